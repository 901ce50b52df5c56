/*
 * Converts names between fixed-size byte fields, typed text and displayable text. Stored bytes
 * pass through fromField() and toField() without decoding, while display() tries one encoding
 * after another and falls back to escapes.
 */
#include "namebytes.h"

#include <QStringDecoder>

#include <cstring>

namespace NameBytes {

namespace {

// Decodes all of bytes, or returns a null string when any of them is not valid.
QString decodeStrictly(QStringConverter::Encoding encoding, const QByteArray& bytes)
{
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for a further call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString();
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    return text;
}

bool printable(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

QString escapedBytes(const QByteArray& bytes)
{
    QString out;
    for (const char ch : bytes) {
        const uchar b = uchar(ch);
        // The backslash is escaped too, so in the result "\x" always introduces a byte value: 0x0A
        // becomes \x0a and a backslash \x5c.
        if (b >= 0x20 && b < 0x7F && b != '\\')
            out += QLatin1Char(char(b));
        else
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

QByteArray fromField(const char* field, int size)
{
    const int limit = qBound(0, size, FieldSize);
    const void* nul = std::memchr(field, 0, size_t(limit));
    const int len = nul ? int(static_cast<const char*>(nul) - field) : limit;
    return QByteArray(field, len);
}

QByteArray toField(const QByteArray& name)
{
    QByteArray field = name.left(FieldSize);
    field.append(QByteArray(FieldSize - field.size(), '\0'));
    return field;
}

QByteArray fromText(const QString& text)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() > FieldSize) {
        // For 31 ASCII letters and a two-byte character, 33 bytes in all, byte 32 is a
        // continuation byte, so the cut moves back to 31 and the whole character goes.
        int cut = FieldSize;
        // Back off to the start of the character the cut falls into.
        while (cut > 0 && (uchar(utf8.at(cut)) & 0xC0) == 0x80)
            --cut;
        utf8.truncate(cut);
    }
    return utf8;
}

QString display(const QByteArray& name)
{
    QString text = decodeStrictly(QStringConverter::Utf8, name);
    if (!text.isNull() && printable(text))
        return text;
    text = decodeStrictly(QStringConverter::System, name);
    if (!text.isNull() && printable(text))
        return text;
    return escapedBytes(name);
}

QString escapeControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if ((u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u{%1}").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace NameBytes
