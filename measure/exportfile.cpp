/*
 * Builds a text table from a response and WAV bytes from an impulse response, each complete in
 * memory before the disk is touched. The two writers pass those bytes to one shared helper, which
 * replaces the target file in a single step. All WAV integers go through the little-endian
 * helpers, so the bytes are the same on any host.
 */
#include "exportfile.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace Measure::ExportFile {

namespace {

class Texts
{
    Q_DECLARE_TR_FUNCTIONS(Measurement)
};

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// QSaveFile writes to a temporary file that commit() moves into place, so a failed open, a short
// write or a failed commit leaves an existing file as it was. error may be null.
bool write(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    if (error)
        *error = Texts::tr("The file %1 cannot be written.").arg(path);
    return false;
}

} // namespace

QByteArray responseText(const Response& response, const QStringList& notes)
{
    QByteArray out;
    for (const QString& note : notes)
        out += "* " + note.toUtf8() + '\n';
    out += "* Freq(Hz) SPL(dB) Phase(degrees)\n";
    for (int i = 0; i < response.size(); ++i) {
        const std::size_t k = std::size_t(i);
        // QByteArray::number ignores the locale, so the decimal point is the same everywhere. A
        // response without phase still gets a third column, filled with 0.00.
        out += QByteArray::number(response.freqs[k], 'f', 4) + ' ' +
               QByteArray::number(response.db[k], 'f', 3) + ' ' +
               QByteArray::number(k < response.phase.size() ? response.phase[k] : 0.0, 'f', 2) +
               '\n';
    }
    return out;
}

QByteArray impulseWav(const ImpulseResponse& ir)
{
    const quint32 frames = quint32(ir.samples.size());
    const quint32 rate = quint32(ir.sampleRate + 0.5);
    QByteArray out;
    out += "RIFF";
    // The size counts all that follows this field: "WAVE", then the fmt, fact and data chunks with
    // their 8-byte headers. That is 50 + 4 * frames, so one frame gives 54.
    put32(out, 4 + (8 + 18) + (8 + 4) + (8 + frames * 4));
    out += "WAVE";
    out += "fmt ";
    put32(out, 18);
    put16(out, 3); // IEEE float
    put16(out, 1); // mono
    put32(out, rate);
    put32(out, rate * 4);
    put16(out, 4);
    put16(out, 32);
    put16(out, 0); // no extension
    out += "fact";
    put32(out, 4);
    put32(out, frames);
    out += "data";
    put32(out, frames * 4);
    for (double v : ir.samples) {
        const float f = float(v);
        quint32 bits;
        // Copies the float's bit pattern, so that put32 can order its bytes.
        std::memcpy(&bits, &f, 4);
        put32(out, bits);
    }
    return out;
}

bool writeResponseText(const QString& path, const Response& response, const QStringList& notes,
                       QString* error)
{
    return write(path, responseText(response, notes), error);
}

bool writeImpulseWav(const QString& path, const ImpulseResponse& ir, QString* error)
{
    return write(path, impulseWav(ir), error);
}

} // namespace Measure::ExportFile
