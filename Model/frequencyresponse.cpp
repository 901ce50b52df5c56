/*
 * Turns measurement text into a FrequencyResponse and answers level queries on it.
 * ResponseFile::read loads the bytes through TextInput::readFile and hands them to parse, which
 * has checkText refuse binary data before it splits the lines into columns and converts them with
 * toNumber. Points gather in a local result that reaches the caller only when the whole text was
 * accepted. The strictly rising, positive frequencies enforced there are what the binary search
 * and the logarithms in valueAt rely on, and averageDb builds on valueAt.
 */
#include "frequencyresponse.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The texts of this file, translated in the context "ResponseFile".
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(ResponseFile)
};

bool isComment(const QString& line)
{
    return line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('#')) ||
           line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('"')) ||
           line.startsWith(QLatin1String("//"));
}

// The columns of one line (see the namespace comment for the separators).
QStringList columns(const QString& line)
{
    static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
    QStringList tokens = line.split(separators, Qt::SkipEmptyParts);
    // A line without blanks or semicolons is a single token, so here the comma separates columns:
    // "20,85.1" gives 20 and 85.1. In "63,5 -4,2" there are two tokens already, and their commas
    // stay as decimal points for toNumber.
    if (tokens.size() == 1)
        return tokens.first().split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList out;
    for (QString t : std::as_const(tokens)) {
        // "20.0, 85.1": the comma belongs to the separator, not to the number.
        while (t.endsWith(QLatin1Char(',')))
            t.chop(1);
        while (t.startsWith(QLatin1Char(',')))
            t.remove(0, 1);
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

bool startsLikeNumber(const QString& token)
{
    if (token.isEmpty())
        return false;
    const QChar c = token.at(0);
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
}

bool fail(ParseError* error, int line, const QString& message)
{
    // Callers may pass a null error when they don't need the reason. The constant false lets them
    // report and return in one statement.
    if (error)
        *error = ParseError{line, message};
    return false;
}

} // namespace

double FrequencyResponse::valueAt(double f) const
{
    if (freqs.isEmpty())
        return 0.0;
    // Written as a negated comparison so that a NaN frequency also ends here instead of reaching
    // the search below.
    if (!(f > freqs.first()))
        return db.first();
    if (f >= freqs.last())
        return db.last();
    // Finds the first point strictly above f. The two checks before leave f between the end
    // points, so i is at least 1 and both neighbours exist.
    const auto it = std::upper_bound(freqs.cbegin(), freqs.cend(), f);
    const int i = int(it - freqs.cbegin());
    // With 80 dB at 100 Hz and 86 dB at 400 Hz, f = 200 gives t = log 2 / log 4 = 0.5 and thus 83
    // dB.
    const double t = std::log(f / freqs.at(i - 1)) / std::log(freqs.at(i) / freqs.at(i - 1));
    return db.at(i - 1) + t * (db.at(i) - db.at(i - 1));
}

double FrequencyResponse::averageDb(double lo, double hi) const
{
    if (freqs.isEmpty())
        return 0.0;
    // An empty or reversed range, or one starting at or below 0 Hz, has no usable logarithm and
    // falls back to the level at lo.
    if (!(hi > lo) || !(lo > 0))
        return valueAt(lo);
    // The octave from 100 to 200 Hz gives 48 steps and, as both ends are sampled, 49 values; hence
    // the division by steps + 1.
    const int steps = std::max(1, int(std::ceil(std::log2(hi / lo) * 48.0)));
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i)
        sum += valueAt(lo * std::pow(hi / lo, double(i) / steps));
    return sum / (steps + 1);
}

namespace TextInput {

bool checkText(const QByteArray& data, ParseError* error)
{
    if (data.size() > ResponseFile::MaxFileSize)
        return fail(error, 0, Texts::tr("The file is larger than 10 MB and was not read."));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    // hasError() is meaningful only after the decoder has run, so the conversion to text must come
    // first.
    bool binary = decoder.hasError() || data.contains('\0');
    for (int i = 0; !binary && i < text.size(); ++i) {
        const QChar c = text.at(i);
        binary = c.category() == QChar::Other_Control && c != QLatin1Char('\t') &&
                 c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\f');
    }
    if (binary)
        return fail(error, 0, Texts::tr("The file is not a text file."));
    return true;
}

bool readFile(const QString& path, QByteArray* data, ParseError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, 0, Texts::tr("The file cannot be opened."));
    if (file.size() > ResponseFile::MaxFileSize)
        return fail(error, 0, Texts::tr("The file is larger than 10 MB and was not read."));
    // One byte more than allowed, so a file that grows while being read is still refused.
    *data = file.read(ResponseFile::MaxFileSize + 1);
    return true;
}

bool toNumber(QString text, double* value)
{
    // Works on the by-value copy. A number with both a grouping comma and a point, such as
    // "1,234.5", becomes "1.234.5" and is rejected.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace TextInput

namespace ResponseFile {

bool parse(const QByteArray& data, FrequencyResponse* out, ParseError* error, int minPoints)
{
    if (!TextInput::checkText(data, error))
        return false;
    // The pair \r\n comes first in the pattern so that it counts as one line break; otherwise
    // reported line numbers would run ahead.
    const QStringList lines =
        QString::fromUtf8(data).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    FrequencyResponse r;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        const int lineNo = n + 1;
        if (line.isEmpty() || isComment(line))
            continue;
        const QStringList cols = columns(line);
        // Headers are tolerated only until the first point is stored; after that a text line is an
        // error. A line that starts like a number is never taken for a header.
        if (r.isEmpty() && (cols.isEmpty() || !startsLikeNumber(cols.first())))
            continue; // a header line such as "Freq(Hz) SPL(dB) Phase(degrees)"
        double f = 0.0;
        double level = 0.0;
        double phase = 0.0;
        if (cols.size() < 2 || !TextInput::toNumber(cols.at(0), &f) ||
            !TextInput::toNumber(cols.at(1), &level))
            return fail(
                error, lineNo,
                Texts::tr("Line %1: a frequency and a level in dB were expected.").arg(lineNo));
        const bool hasPhase = cols.size() >= 3 && TextInput::toNumber(cols.at(2), &phase);
        if (cols.size() >= 3 && !hasPhase)
            return fail(error, lineNo,
                        Texts::tr("Line %1: the phase is not a number.").arg(lineNo));
        if (!(f > 0.0))
            return fail(error, lineNo,
                        Texts::tr("Line %1: the frequency must be above 0 Hz.").arg(lineNo));
        if (!r.isEmpty() && !(f > r.freqs.last()))
            return fail(error, lineNo,
                        Texts::tr("Line %1: the frequency is not above the one before; frequencies "
                                  "must rise without repeats.")
                            .arg(lineNo));
        // The first point decides whether there is a phase column. This keeps phase either empty
        // or exactly as long as freqs.
        if (!r.isEmpty() && hasPhase != !r.phase.isEmpty())
            return fail(error, lineNo,
                        Texts::tr("Line %1: the number of columns differs from the lines before.")
                            .arg(lineNo));
        r.freqs << f;
        r.db << level;
        if (hasPhase)
            r.phase << phase;
    }
    // Even a minPoints of 0 or less demands one point, so success never yields an empty response.
    if (r.size() < std::max(1, minPoints))
        return fail(error, 0,
                    Texts::tr("The file holds %1 data points; at least %2 are needed.")
                        .arg(r.size())
                        .arg(std::max(1, minPoints)));
    *out = r;
    return true;
}

bool read(const QString& path, FrequencyResponse* out, ParseError* error, int minPoints)
{
    QByteArray data;
    return TextInput::readFile(path, &data, error) && parse(data, out, error, minPoints);
}

} // namespace ResponseFile
