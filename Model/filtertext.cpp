/*
 * Reads equaliser filters from a text file, fits them to the device's 31 bands and writes bands
 * back in the same text form. parse() turns each filter line into a TextFilter and stops at the
 * first malformed one. FilterImportPlan::make() then drops what the device cannot do, clamps the
 * rest to the limits, and hands them in rising frequency to place(), which assigns each to a band.
 * Everything dropped or altered is recorded as text in the plan, so the caller can show it before
 * anything is applied.
 */
#include "filtertext.h"

#include "imagelayout.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The texts of this file, translated in the context "FilterText".
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(FilterText)
};

// Returns false in every case, so callers can report and leave in one statement; error may be
// null.
bool fail(ParseError* error, int line, const QString& message)
{
    if (error)
        *error = ParseError{line, message};
    return false;
}

// Q of a band whose width is n octaves between its -3 dB points.
double qFromOctaves(double n)
{
    // One octave gives p = 2 and Q = 1.414; two octaves give p = 4 and Q = 0.667. n must be above
    // 0, since p - 1 is the divisor.
    const double p = std::pow(2.0, n);
    return std::sqrt(p) / (p - 1.0);
}

// Shelves and passes are matched by prefix, so variants such as LSC or LPQ get the same name; the
// other types must match exactly. The type is expected in upper case, as parse() stores it.
QString typeName(const QString& type)
{
    if (type.startsWith(QLatin1String("LS")))
        return Texts::tr("low shelf");
    if (type.startsWith(QLatin1String("HS")))
        return Texts::tr("high shelf");
    if (type == QLatin1String("NO"))
        return Texts::tr("notch");
    if (type.startsWith(QLatin1String("LP")))
        return Texts::tr("low pass");
    if (type.startsWith(QLatin1String("HP")))
        return Texts::tr("high pass");
    if (type == QLatin1String("BP"))
        return Texts::tr("band pass");
    if (type == QLatin1String("AP"))
        return Texts::tr("all pass");
    return Texts::tr("unknown type");
}

QString filterName(const TextFilter& f)
{
    // The number is 0 when the line carried none, and the line number identifies the filter
    // instead.
    return f.number > 0 ? Texts::tr("Filter %1").arg(f.number) : Texts::tr("Line %1").arg(f.line);
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

bool TextFilter::isPeaking() const
{
    // A type added here also becomes subject to parse()'s demand for Fc, Gain and Q, and is
    // imported as a peaking band.
    return type == QLatin1String("PK") || type == QLatin1String("PEQ") ||
           type == QLatin1String("MODAL");
}

// out is assigned only after the whole text has been accepted; on failure it keeps its former
// content.
bool FilterText::parse(const QByteArray& data, FilterText* out, ParseError* error)
{
    if (!TextInput::checkText(data, error))
        return false;
    static const QRegularExpression filterLine(QStringLiteral("^filter\\s*(\\d*)\\s*:(.*)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression brokenFilterLine(QStringLiteral("^filter\\s*\\d"),
                                                     QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression preampLine(
        QStringLiteral("^preamp\\s*:\\s*(\\S+)\\s*(db)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression space(QStringLiteral("\\s+"));

    // CRLF comes first in the pattern, otherwise each one would count as two line ends and the
    // line numbers in messages would be wrong. Empty lines are kept for the same reason.
    const QStringList lines =
        QString::fromUtf8(data).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    FilterText result;
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        const QString line = lines.at(n).trimmed();
        if (line.startsWith(QLatin1String("preamp"), Qt::CaseInsensitive)) {
            const QRegularExpressionMatch m = preampLine.match(line);
            double v = 0.0;
            if (!m.hasMatch() || !TextInput::toNumber(m.captured(1), &v))
                return fail(error, lineNo,
                            Texts::tr("Line %1: the preamp line is not \"Preamp: <gain> dB\".")
                                .arg(lineNo));
            result.hasPreamp = true;
            result.preamp = v;
            continue;
        }
        const QRegularExpressionMatch m = filterLine.match(line);
        if (!m.hasMatch()) {
            // "Filter 3 ON PK" is an error rather than free text, so a damaged filter is not lost
            // silently. A heading such as "Filter Settings file" has no digit after the word and
            // passes.
            if (brokenFilterLine.match(line).hasMatch())
                return fail(error, lineNo,
                            Texts::tr("Line %1: a filter line needs a colon after its number.")
                                .arg(lineNo));
            continue; // header and free text
        }
        TextFilter f;
        f.line = lineNo;
        f.number = m.captured(1).toInt();
        // For "ON PK Fc 100 Hz Gain -3 dB Q 2" token 0 is the state and token 1 the type; keywords
        // are searched from token 2. value() returns an empty string for a missing token, so an
        // empty body fails the state check.
        const QStringList tokens = m.captured(2).split(space, Qt::SkipEmptyParts);
        const QString state = tokens.value(0).toUpper();
        if (state != QLatin1String("ON") && state != QLatin1String("OFF"))
            return fail(error, lineNo,
                        Texts::tr("Line %1: a filter must be switched ON or OFF.").arg(lineNo));
        f.on = state == QLatin1String("ON");
        f.type = tokens.value(1).toUpper();
        bool hasFreq = false;
        bool hasGain = false;
        bool hasQ = false;
        // Words that are no keyword, such as the units Hz and dB, are stepped over. If a keyword
        // repeats, the last one wins, and BW and Q overwrite each other likewise.
        for (int i = 2; i < tokens.size(); ++i) {
            const QString key = tokens.at(i).toUpper();
            double v = 0.0;
            // Reads the number at the given token into v; the message names the keyword at i, not
            // the token that failed.
            auto value = [&](int at) {
                if (at >= tokens.size() || !TextInput::toNumber(tokens.at(at), &v)) {
                    fail(error, lineNo,
                         Texts::tr("Line %1: \"%2\" is not followed by a number.")
                             .arg(lineNo)
                             .arg(tokens.at(i)));
                    return false;
                }
                return true;
            };
            // "Fc <Hz>", "Gain <dB>" and "Q <q>": the keyword, then its number.
            struct Field
            {
                const char* key;
                double* value;
                bool* seen;
            };
            const Field fields[] = {
                {"FC", &f.freq, &hasFreq}, {"GAIN", &f.gain, &hasGain}, {"Q", &f.q, &hasQ}};
            const auto field =
                std::find_if(std::begin(fields), std::end(fields),
                             [&](const Field& x) { return key == QLatin1String(x.key); });
            if (field != std::end(fields)) {
                if (!value(i + 1))
                    return false;
                *field->value = v;
                *field->seen = true;
                // Steps over the number just read, so it is not looked at as a keyword.
                ++i;
            } else if (key == QLatin1String("BW") &&
                       tokens.value(i + 1).toUpper() == QLatin1String("OCT")) {
                // In "BW Oct 0.5" the number stands two tokens after BW.
                if (!value(i + 2))
                    return false;
                if (!(v > 0.0))
                    return fail(error, lineNo,
                                Texts::tr("Line %1: the bandwidth must be above 0.").arg(lineNo));
                f.q = qFromOctaves(v);
                hasQ = true;
                i += 2;
            }
        }
        // Filters that are off or of another type are kept without these checks, because the
        // import ignores or skips them anyway.
        if (f.on && f.isPeaking()) {
            if (!hasFreq || !hasGain || !hasQ)
                return fail(
                    error, lineNo,
                    Texts::tr("Line %1: a peaking filter needs Fc, Gain and Q.").arg(lineNo));
            if (!(f.freq > 0.0) || !(f.q > 0.0))
                return fail(error, lineNo,
                            Texts::tr("Line %1: frequency and Q must be above 0.").arg(lineNo));
        }
        result.filters << f;
    }
    if (result.filters.isEmpty())
        return fail(error, 0, Texts::tr("The file holds no filter lines."));
    *out = result;
    return true;
}

bool FilterText::read(const QString& path, FilterText* out, ParseError* error)
{
    QByteArray data;
    // parse() runs only after a successful read, so a read error is not overwritten by a parse
    // error.
    return TextInput::readFile(path, &data, error) && parse(data, out, error);
}

QByteArray FilterText::write(const QVector<EqBandSetting>& bands)
{
    // The heading starts with "Filter" but has no digit or colon after it, which lets parse()
    // accept this output again.
    QByteArray text = "Filter Settings file\r\n\r\n";
    int n = 0;
    for (const EqBandSetting& b : bands) {
        // Every band is written as ON, flat ones included, numbered from 1. Gain keeps two
        // decimals and Q three, so finer differences are lost when the text is read back.
        text += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB Q %4\r\n")
                    .arg(++n)
                    .arg(b.freq)
                    .arg(number(b.gain, 2))
                    .arg(number(b.q, 3))
                    .toLatin1();
    }
    return text;
}

FilterImportPlan FilterImportPlan::make(const FilterText& text, const EqLimits& limits)
{
    FilterImportPlan plan;
    plan.bands = place({});
    if (text.hasPreamp)
        plan.notes << Texts::tr(
                          "The preamp of %1 dB is not applied; set the channel level if needed.")
                          .arg(number(text.preamp, 1));

    struct Taken
    {
        TextFilter filter;
        EqBandSetting band;
    };
    QVector<Taken> taken;
    for (const TextFilter& f : text.filters) {
        if (!f.on)
            continue; // switched off: it has no effect in the other program either
        if (!f.isPeaking()) {
            plan.skipped << Texts::tr("%1: %2 (%3) skipped, the device has peaking bands only.")
                                .arg(filterName(f),
                                     f.type.isEmpty() ? Texts::tr("no type") : f.type,
                                     typeName(f.type));
            continue;
        }
        EqBandSetting b;
        // Clamping comes before rounding, and the notes below compare the clamped value: 1000.4 Hz
        // becomes 1000 without a note, while 10 Hz with a minimum of 20 is reported.
        const double freq = std::clamp(f.freq, limits.freqMin, limits.freqMax);
        b.freq = int(std::lround(freq));
        b.gain = std::clamp(f.gain, limits.gainMin, limits.gainMax);
        b.q = std::clamp(f.q, limits.qMin, limits.qMax);
        const QString name = filterName(f);
        if (freq != f.freq)
            plan.clamped << Texts::tr("%1: frequency %2 Hz set to %3 Hz.")
                                .arg(name, number(f.freq, 1))
                                .arg(b.freq);
        if (b.gain != f.gain)
            plan.clamped << Texts::tr("%1: gain %2 dB set to %3 dB.")
                                .arg(name, number(f.gain, 2), number(b.gain, 2));
        if (b.q != f.q)
            plan.clamped
                << Texts::tr("%1: Q %2 set to %3.").arg(name, number(f.q, 3), number(b.q, 3));
        taken << Taken{f, b};
    }
    // More filters than bands: the strongest ones stay.
    if (taken.size() > BandCount) {
        // Strength is the absolute clamped gain, so a -9 dB cut outranks a +6 dB boost. The sort
        // is stable, which lets the earlier filter in the file win a tie.
        std::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) {
            return std::fabs(a.band.gain) > std::fabs(b.band.gain);
        });
        // The names have to be collected before the resize discards these entries.
        for (int i = BandCount; i < taken.size(); ++i)
            plan.skipped << Texts::tr("%1: skipped, all 31 bands are taken by stronger filters.")
                                .arg(filterName(taken.at(i).filter));
        taken.resize(BandCount);
    }
    // place() relies on rising frequencies, an order the sort by strength may have destroyed.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const Taken& a, const Taken& b) { return a.band.freq < b.band.freq; });

    QVector<EqBandSetting> rising;
    for (const Taken& t : std::as_const(taken))
        rising << t.band;
    plan.bands = place(rising, &plan.usedBands);
    return plan;
}

QVector<EqBandSetting> FilterImportPlan::place(const QVector<EqBandSetting>& rising,
                                               QVector<int>* used)
{
    QVector<EqBandSetting> bands;
    for (int i = 0; i < BandCount; ++i)
        bands << EqBandSetting{IsoThirdOctave[i], 0.0, ResetBandQ};
    // Cleared before the early return, so the list is empty, not stale, when there are no filters.
    if (used)
        used->clear();
    // Entries beyond the 31st would be ignored; make() has already cut the list to that length.
    const int n = std::min(int(rising.size()), int(BandCount));
    if (n == 0)
        return bands;
    // Filters in frequency order onto rising bands, the sum of the log distances between a
    // filter's frequency and its band's ISO frequency as small as possible.
    constexpr double Inf = 1e300;
    // cost[i][j]: best for filters 0..i with filter i on band j; from[i][j]: band of i - 1.
    QVector<QVector<double>> cost(n, QVector<double>(BandCount, Inf));
    QVector<QVector<int>> from(n, QVector<int>(BandCount, -1));
    auto distance = [&](int i, int j) {
        // Distance is a ratio, so an octave up costs the same as an octave down, 0.693. The floor
        // of 1 Hz keeps the logarithm finite for a frequency of 0 or less.
        return std::fabs(std::log(std::max(1.0, double(rising.at(i).freq)) / IsoThirdOctave[j]));
    };
    for (int j = 0; j < BandCount; ++j)
        cost[0][j] = distance(0, j);
    for (int i = 1; i < n; ++i) {
        double best = Inf;
        int bestAt = -1;
        // Filter i needs i bands below it and n - 1 - i above it for the others: with three
        // filters, the middle one may take bands 1 to 29.
        for (int j = i; j < BandCount - (n - 1 - i); ++j) {
            // best carries the cheapest placement of filter i - 1 on any band below j, so each row
            // needs a single pass. Filters at 1000 and 1010 Hz land on the 1000 and 1250 Hz bands
            // at a cost of 0.213; using 800 and 1000 would cost 0.233.
            if (cost[i - 1][j - 1] < best) {
                best = cost[i - 1][j - 1];
                bestAt = j - 1;
            }
            cost[i][j] = best + distance(i, j);
            from[i][j] = bestAt;
        }
    }
    // The last filter cannot lie below band n - 1, so the search for the cheapest total starts
    // there.
    int j = int(std::min_element(cost[n - 1].cbegin() + (n - 1), cost[n - 1].cend()) -
                cost[n - 1].cbegin());
    // Follows the stored choices back from the last filter. Bands therefore appear in falling
    // order, and prepending makes used[k] the band of filter k.
    for (int i = n - 1; i >= 0; --i) {
        // The whole setting is replaced, so the band takes the filter's own frequency, not the ISO
        // centre.
        bands[j] = rising.at(i);
        if (used)
            used->prepend(j);
        // For filter 0 this yields -1, which is never used as an index because the loop ends.
        j = from[i][j];
    }
    return bands;
}
