/*
 * Turns measurement text into curves of level, and where present phase, over frequency, and
 * evaluates such curves between their points. Bytes pass from TextInput::readFile() through
 * decode() to parseTable(), which sorts lines into header, number rows and footer; columnRoles()
 * then decides which columns form a curve. Failures leave through fail(), and the parse functions
 * write their result only on success. FrequencyResponse::valueAt() depends on the positive,
 * strictly rising frequencies that parseTable() enforces.
 */
#include "frequencyresponse.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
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

// Expects a trimmed line, as it looks only at the start. parseTable() drops such lines wherever
// they stand, so they count neither as header nor as footer.
bool isComment(const QString& line)
{
    return line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('#')) ||
           line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1String("//"));
}

// The columns of one number line (see the namespace comment for the separators).
QStringList columns(const QString& line)
{
    static const QRegularExpression separators(QStringLiteral("[\\s;]+"));
    QStringList tokens = line.split(separators, Qt::SkipEmptyParts);
    // With no blank or semicolon in the line, commas separate: "20.0,85.1" gives two columns.
    // Otherwise a comma inside a token is left for toNumber() as a decimal point, so "20,5 85,1"
    // also gives two.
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

// The cells of a header line in their places, empty ones kept, quotes taken off:
// "\"Left (94 dB)\",,Right," gives "Left (94 dB)", "", "Right", "".
QStringList headerCells(const QString& line)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList cells;
    // The strongest separator present wins, so "SPL (dB)" stays one cell in a tabbed line. Empty
    // cells are kept there because a cell's index must match its data column.
    if (line.contains(QLatin1Char('\t')))
        cells = line.split(QLatin1Char('\t'));
    else if (line.contains(QLatin1Char(';')))
        cells = line.split(QLatin1Char(';'));
    else if (line.contains(QLatin1Char(',')))
        cells = line.split(QLatin1Char(','));
    else
        cells = line.split(space, Qt::SkipEmptyParts);
    for (QString& c : cells) {
        c = c.trimmed();
        // A lone quote character both starts and ends with itself; the size check keeps it from
        // being taken as a pair.
        if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
            c = c.mid(1, c.size() - 2).trimmed();
    }
    return cells;
}

enum class Role
{
    Unknown,
    Freq,
    Level,
    Phase
};

// What a header label names: "Freq(Hz)", "frequency_hz", "X", "Hz" a frequency;
// "Phase(degrees)", "phase_deg" a phase; "SPL(dB)", "dBSPL", "Y", "Impedance" a level.
Role labelRole(const QString& label)
{
    const QString l = label.toLower();
    if (l.isEmpty())
        return Role::Unknown;
    if (l.contains(QLatin1String("phase")) || l.contains(QLatin1String("deg")) ||
        l.contains(QChar(0x00B0)))
        return Role::Phase;
    if (l.contains(QLatin1String("freq")) || l == QLatin1String("x") || l == QLatin1String("f") ||
        l == QLatin1String("hz") || l.startsWith(QLatin1String("hz")) || l == QLatin1String("(hz)"))
        return Role::Freq;
    // Any other text counts as a level. A title such as "Measured" therefore never starts a label
    // row in parseTable(), which wants a frequency in the first cell.
    return Role::Level;
}

// Looks at the first character only, so "-40x" passes too. After the data has begun, parseTable()
// uses this to tell a damaged number line, which is an error, from closing text.
bool startsLikeNumber(const QString& token)
{
    if (token.isEmpty())
        return false;
    const QChar c = token.at(0);
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
}

bool fail(ParseError* error, int line, const QString& message)
{
    if (error)
        *error = ParseError{line, message};
    return false;
}

} // namespace

// Interpolates the dB values linearly over the logarithm of frequency and holds the end levels
// outside the range. With 0 dB at 100 Hz and 6 dB at 400 Hz, 200 Hz gives t = 0.5 and so 3 dB. An
// empty curve gives 0.
double FrequencyResponse::valueAt(double f) const
{
    if (freqs.isEmpty())
        return 0.0;
    // The negated comparison sends NaN here as well. Past both end checks f lies strictly inside
    // the range, so the index found below has a neighbour on each side.
    if (!(f > freqs.first()))
        return db.first();
    if (f >= freqs.last())
        return db.last();
    const auto it = std::upper_bound(freqs.cbegin(), freqs.cend(), f);
    const int i = int(it - freqs.cbegin());
    const double t = std::log(f / freqs.at(i - 1)) / std::log(freqs.at(i) / freqs.at(i - 1));
    return db.at(i - 1) + t * (db.at(i) - db.at(i - 1));
}

// Takes the plain mean of the dB values, not of power, at points evenly spaced in log frequency,
// both ends included. From 1000 to 2000 Hz that is 48 steps and 49 points.
double FrequencyResponse::averageDb(double lo, double hi) const
{
    if (freqs.isEmpty())
        return 0.0;
    // An empty, reversed or non-positive range has no logarithmic width, so the level at lo stands
    // for it.
    if (!(hi > lo) || !(lo > 0))
        return valueAt(lo);
    // At least one step, as the loop divides by steps; a very narrow band is still sampled at both
    // ends.
    const int steps = std::max(1, int(std::ceil(std::log2(hi / lo) * 48.0)));
    double sum = 0.0;
    for (int i = 0; i <= steps; ++i)
        sum += valueAt(lo * std::pow(hi / lo, double(i) / steps));
    return sum / (steps + 1);
}

namespace TextInput {

namespace {

// The 8-bit code page a Windows program of the user's locale writes.
QStringDecoder localCodePage(QString* name)
{
    const QLocale locale;
    if (locale.language() == QLocale::Chinese) {
        const bool traditional = locale.script() == QLocale::TraditionalChineseScript;
        *name = traditional ? QStringLiteral("Big5") : QStringLiteral("GBK");
        // GB 18030 is the superset of GBK that decoders carry.
        QStringDecoder d(traditional ? "Big5" : "GB18030");
        // A decoder is invalid when the Qt build has no converter for that name; the Western code
        // page is then tried and name is overwritten.
        if (d.isValid())
            return d;
    }
    *name = QStringLiteral("Windows-1252");
    QStringDecoder d("windows-1252");
    if (d.isValid())
        return d;
    return QStringDecoder(QStringDecoder::Latin1);
}

} // namespace

// Tries UTF-16 if a byte order mark announces it, then UTF-8, and the local code page only when
// UTF-8 fails. On failure text and encodingNote stay unchanged; encodingNote and error may be
// null. Plain UTF-8 gives an empty note.
bool decode(const QByteArray& data, QString* text, QString* encodingNote, ParseError* error)
{
    if (data.size() > ResponseFile::MaxFileSize)
        return fail(error, 0, Texts::tr("The file is larger than 10 MB and was not read."));
    QString decoded;
    QString note;
    const bool utf16le = data.startsWith("\xff\xfe");
    const bool utf16be = data.startsWith("\xfe\xff");
    bool broken = false;
    if (utf16le || utf16be) {
        // Stateless makes an incomplete sequence at the end an error instead of something kept for
        // a next call.
        QStringDecoder decoder(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        decoded = decoder(data.mid(2));
        broken = decoder.hasError() || data.size() % 2 != 0;
        note = Texts::tr("The file is UTF-16 text.");
    } else {
        // A zero byte marks binary data at once. It also rules out the code page attempt, since an
        // 8-bit page can turn almost any bytes into characters.
        broken = data.contains('\0');
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The byte order mark is cut off, or it would stick to the first cell and keep it from
        // reading as a number.
        decoded = utf8(data.startsWith("\xef\xbb\xbf") ? data.mid(3) : data);
        if (!broken && utf8.hasError()) {
            QString name;
            QStringDecoder local = localCodePage(&name);
            decoded = local(data);
            broken = local.hasError();
            note =
                Texts::tr("The file is not UTF-8 text; it was read in the code page %1.").arg(name);
        }
    }
    // Control characters other than tab, line breaks and form feed mean binary content. This
    // catches data that decoded without an error.
    for (int i = 0; !broken && i < decoded.size(); ++i) {
        const QChar c = decoded.at(i);
        broken = c.category() == QChar::Other_Control && c != QLatin1Char('\t') &&
                 c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\f');
    }
    if (broken)
        return fail(error, 0, Texts::tr("The file is not a text file."));
    *text = decoded;
    if (encodingNote)
        *encodingNote = note;
    return true;
}

// Checks the size before reading so that a huge file is not loaded; decode() checks the bytes
// actually read against the same limit.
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

// Accepts a comma or a dot as decimal point but no grouping: "1,234.5" becomes "1.234.5" and
// fails. The value is left unchanged on failure.
bool toNumber(QString text, double* value)
{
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

namespace {

// The groups of columns in a line of n numbers. labels: the header's label rows, nearest to
// the data last; titles: its other rows (group names such as "Left (94 dB)").
QVector<ResponseColumns> columnRoles(int n, const QVector<QVector<double>>& rows,
                                     const QVector<QStringList>& labels,
                                     const QVector<QStringList>& titles)
{
    QVector<Role> roles(n, Role::Unknown);
    QStringList names(n);
    // The label row nearest the data decides; rows farther up fill only columns that are still
    // unknown.
    for (int r = int(labels.size()) - 1; r >= 0; --r)
        for (int c = 0; c < n; ++c)
            if (roles.at(c) == Role::Unknown) {
                roles[c] = labelRole(labels.at(r).value(c));
                if (names.at(c).isEmpty())
                    names[c] = labels.at(r).value(c);
            }
    const bool labelled = !labels.isEmpty();
    roles[0] = Role::Freq;
    for (int c = 1; c < n; ++c) {
        // A column that repeats the frequencies is a frequency column, whatever its label.
        bool repeats = true;
        // The tolerance is relative, 0.000001 Hz at 1000 Hz, so only rounding differences pass.
        // One differing row is enough to rule the column out.
        for (const QVector<double>& row : rows)
            repeats = repeats && std::fabs(row.at(c) - row.at(0)) <= 1e-9 * std::fabs(row.at(0));
        if (repeats)
            roles[c] = Role::Freq;
        else if (roles.at(c) == Role::Freq || roles.at(c) == Role::Unknown)
            roles[c] = labelled && roles.at(c) == Role::Freq ? Role::Freq : Role::Level;
    }
    // Unlabelled frequency, level and phase: the FRD and REW layout.
    if (!labelled && n == 3 && roles.at(2) == Role::Level)
        roles[2] = Role::Phase;

    // The title row nearest the data wins. Title rows may be shorter than the data, and value()
    // gives an empty string past their end.
    auto title = [&](int c) {
        for (int r = int(titles.size()) - 1; r >= 0; --r)
            if (!titles.at(r).value(c).isEmpty())
                return titles.at(r).value(c);
        return QString();
    };
    QVector<ResponseColumns> out;
    int freq = 0;
    // Index in out of the first level column belonging to the current frequency column. It keeps a
    // phase from being attached to a level of the group before.
    int groupStart = 0;
    for (int c = 0; c < n; ++c) {
        switch (roles.at(c)) {
        case Role::Freq:
            freq = c;
            groupStart = int(out.size());
            break;
        case Role::Level:
        case Role::Unknown: {
            ResponseColumns col;
            col.freq = freq;
            col.db = c;
            col.name = title(c);
            // A group title often stands over the frequency column: "Left" over column 0 and
            // "Right" over column 3 name the levels in columns 1 and 4.
            if (col.name.isEmpty())
                col.name = title(freq);
            // Further levels of a group without a title of their own take their label, so that
            // they do not all carry the group's title.
            if (col.name.isEmpty() || (out.size() > groupStart && title(c).isEmpty()))
                col.name = names.at(c);
            if (col.name.isEmpty())
                col.name = Texts::tr("Column %1").arg(c + 1);
            out << col;
            break;
        }
        case Role::Phase:
            // A phase belongs to the level before it in the same group. One with no such level, or
            // a second one for the same level, is left out.
            if (out.size() > groupStart && out.last().phase < 0)
                out.last().phase = c;
            break;
        }
    }
    return out;
}

QString skippedNote(bool header, int first, int last)
{
    if (first == last)
        return header ? Texts::tr("The text before the data was skipped (line %1).").arg(first)
                      : Texts::tr("The text after the data was skipped (line %1).").arg(first);
    return header ? Texts::tr("The text before the data was skipped (lines %1 to %2).")
                        .arg(first)
                        .arg(last)
                  : Texts::tr("The text after the data was skipped (lines %1 to %2).")
                        .arg(first)
                        .arg(last);
}

} // namespace

// Lines are header until the first one with at least two columns, all numbers; from then on they
// are data, and text after the data is footer. out is written only at the end, so it stays
// unchanged on failure.
bool parseTable(const QByteArray& data, ResponseTable* out, ParseError* error, int minPoints)
{
    QString text;
    QString encoding;
    if (!TextInput::decode(data, &text, &encoding, error))
        return false;
    // The two-character break comes first in the pattern, so it counts as one line end and the
    // reported line numbers agree with an editor's.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QVector<QVector<double>> rows;
    QVector<int> rowLines;
    QVector<QStringList> header;
    int headerFirst = 0;
    int headerLast = 0;
    int footerFirst = 0;
    int footerLast = 0;
    int width = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        const int lineNo = n + 1;
        if (line.isEmpty() || isComment(line))
            continue;
        const QStringList cols = columns(line);
        QVector<double> row;
        int notNumber = -1; // the first column that is no number
        // Stops at the first column that is no number; its index later selects the message.
        for (int c = 0; c < cols.size() && notNumber < 0; ++c) {
            double v = 0.0;
            if (TextInput::toNumber(cols.at(c), &v))
                row << v;
            else
                notNumber = c;
        }
        const bool numberLike = !cols.isEmpty() && startsLikeNumber(cols.first());
        if (rows.isEmpty() && (notNumber >= 0 || row.size() < 2)) {
            // A header line: "Freq(Hz) SPL(dB) Phase(degrees)", a title, a date, also one that
            // starts with a number ("10 Hz - 20 kHz, 1/24 octave").
            header << headerCells(line);
            if (headerFirst == 0)
                headerFirst = lineNo;
            headerLast = lineNo;
            continue;
        }
        if (!numberLike) {
            if (footerFirst == 0)
                footerFirst = lineNo;
            footerLast = lineNo;
            continue;
        }
        if (footerFirst > 0)
            return fail(error, footerFirst,
                        Texts::tr("Line %1: a frequency and a level in dB were expected.")
                            .arg(footerFirst));
        if (notNumber >= 2)
            return fail(error, lineNo,
                        Texts::tr("Line %1: the phase is not a number.").arg(lineNo));
        if (notNumber >= 0 || row.size() < 2)
            return fail(
                error, lineNo,
                Texts::tr("Line %1: a frequency and a level in dB were expected.").arg(lineNo));
        if (width == 0)
            width = int(row.size());
        // columnRoles() and the loops below index every row up to width, so all rows must have as
        // many columns as the first.
        if (row.size() != width)
            return fail(error, lineNo,
                        Texts::tr("Line %1: the number of columns differs from the lines before.")
                            .arg(lineNo));
        rows << row;
        rowLines << lineNo;
    }
    // At least one row is required even when minPoints is 0 or less, because the code below needs
    // a width and a first row.
    if (int(rows.size()) < std::max(1, minPoints))
        return fail(error, 0,
                    Texts::tr("The file holds %1 data points; at least %2 are needed.")
                        .arg(rows.size())
                        .arg(std::max(1, minPoints)));

    // Label rows name every column and start with the frequency's; other header rows are
    // titles, dates and notes.
    QVector<QStringList> labels;
    QVector<QStringList> titles;
    for (QStringList cells : std::as_const(header)) {
        // A closing separator, as in "Freq;SPL;", adds an empty cell that the number lines do not
        // have; without its removal the row would not match the width.
        if (cells.size() == width + 1 && cells.last().isEmpty())
            cells.removeLast();
        const bool label = cells.size() == width && labelRole(cells.first()) == Role::Freq &&
                           std::none_of(cells.cbegin(), cells.cend(),
                                        [](const QString& c) { return c.isEmpty(); });
        (label ? labels : titles) << cells;
    }
    // A header made only of label rows was used, not skipped, and gets no note.
    const bool headerHasText = !titles.isEmpty();

    ResponseTable table;
    table.columns = columnRoles(width, rows, labels, titles);
    // Happens when every column counts as a frequency, for example when the second repeats the
    // first.
    if (table.columns.isEmpty())
        return fail(error, rowLines.first(),
                    Texts::tr("Line %1: a frequency and a level in dB were expected.")
                        .arg(rowLines.first()));
    for (const ResponseColumns& col : std::as_const(table.columns)) {
        FrequencyResponse r;
        for (int i = 0; i < rows.size(); ++i) {
            const double f = rows.at(i).at(col.freq);
            const int lineNo = rowLines.at(i);
            // valueAt() takes logarithms of frequency ratios, so zero and negative values cannot
            // be kept.
            if (!(f > 0.0))
                return fail(error, lineNo,
                            Texts::tr("Line %1: the frequency must be above 0 Hz.").arg(lineNo));
            // Equal neighbours would make valueAt() divide by log(1) = 0, and falling ones would
            // break its binary search. The check runs per curve, on the frequency column that
            // curve uses.
            if (!r.isEmpty() && !(f > r.freqs.last()))
                return fail(error, lineNo,
                            Texts::tr("Line %1: the frequency is not above the one before; "
                                      "frequencies must rise without repeats.")
                                .arg(lineNo));
            r.freqs << f;
            r.db << rows.at(i).at(col.db);
            if (col.phase >= 0)
                r.phase << rows.at(i).at(col.phase);
        }
        // Added in the order of table.columns, so the same index gives a curve and its
        // description.
        table.responses << r;
    }
    if (!encoding.isEmpty())
        table.notes << encoding;
    if (headerHasText)
        table.notes << skippedNote(true, headerFirst, headerLast);
    if (footerFirst > 0)
        table.notes << skippedNote(false, footerFirst, footerLast);
    *out = table;
    return true;
}

bool readTable(const QString& path, ResponseTable* out, ParseError* error, int minPoints)
{
    QByteArray data;
    return TextInput::readFile(path, &data, error) && parseTable(data, out, error, minPoints);
}

// Keeps only the first level column and drops the notes; parseTable() gives both in full. first()
// has an entry because parseTable() fails when there is no level column.
bool parse(const QByteArray& data, FrequencyResponse* out, ParseError* error, int minPoints)
{
    ResponseTable table;
    if (!parseTable(data, &table, error, minPoints))
        return false;
    *out = table.responses.first();
    return true;
}

bool read(const QString& path, FrequencyResponse* out, ParseError* error, int minPoints)
{
    QByteArray data;
    return TextInput::readFile(path, &data, error) && parse(data, out, error, minPoints);
}

} // namespace ResponseFile
