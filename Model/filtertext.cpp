/*
 * Reads equalizer filter lists from text, writes them, and plans how a list goes onto a device
 * that has 31 peaking bands. Parsing turns each filter line into a TextFilter and stops at the
 * first malformed one. The plan then clamps peaking filters to the device limits, drops the
 * weakest when there are too many, imitates shelves with groups of peaking bands fitted by the
 * automatic EQ, and assigns the result to bands in rising frequency order. What was changed,
 * skipped or converted is collected as translated messages, so an import can go ahead and still
 * report its losses.
 */
#include "filtertext.h"

#include "autoeq.h"
#include "imagelayout.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>

namespace {

// The texts of this file, translated in the context "FilterText".
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(FilterText)
};

bool fail(ParseError* error, int line, const QString& message)
{
    if (error)
        *error = ParseError{line, message};
    return false;
}

// Q of a band whose width is n octaves between its -3 dB points.
double qFromOctaves(double n)
{
    // One octave gives p = 2 and Q = 1.414; a third of an octave gives p = 1.26 and Q = 4.32. A
    // width of 0 would divide by zero, so parse() rejects it before calling.
    const double p = std::pow(2.0, n);
    return std::sqrt(p) / (p - 1.0);
}

// Used for messages only and expects upper case. The prefix tests also take variants such as LSC
// or HPQ, and are wider than isShelf(): a type LSX is named a low shelf here but not converted as
// one.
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

// A line written as "Filter:" has number 0, and so has one whose number does not fit an int; such
// filters are named by their line.
QString filterName(const TextFilter& f)
{
    return f.number > 0 ? Texts::tr("Filter %1").arg(f.number) : Texts::tr("Line %1").arg(f.line);
}

QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// A number of a filter line. A unit glued to it ("100Hz", "-3dB") or the first letter of
// one broken off it ("100H z", Equalizer APO's demo) is dropped. In the frequency field a
// dot followed by exactly three digits groups thousands, as German REW writes 1250 Hz:
// "1.250".
bool fieldNumber(QString token, bool frequency, double* v)
{
    // The lookbehind wants a digit, dot or comma before the unit, so a word that merely ends in h
    // or db is left alone.
    static const QRegularExpression unit(QStringLiteral("(?<=[0-9.,])(hz|h|db)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+(,\\d+)?$"));
    // The unit goes first because the grouping pattern is anchored at the end: "1.250Hz" matches
    // it only as "1.250". In the frequency field that becomes 1250, while a gain of "1.250" stays
    // as it is.
    token.remove(unit);
    if (frequency && grouped.match(token).hasMatch())
        token.remove(QLatin1Char('.'));
    return TextInput::toNumber(token, v);
}

} // namespace

// The type tests compare upper case; parse() converts the type before storing it.
bool TextFilter::isPeaking() const
{
    return type == QLatin1String("PK") || type == QLatin1String("PEQ") ||
           type == QLatin1String("MODAL");
}

bool TextFilter::isShelf() const
{
    static const QRegularExpression shelf(QStringLiteral("^(LS|HS)(C|Q)?$"));
    return shelf.match(type).hasMatch();
}

bool TextFilter::isLowShelf() const
{
    return isShelf() && type.startsWith(QLatin1String("LS"));
}

bool TextFilter::isEmptySlot() const
{
    return type == QLatin1String("NONE");
}

// Puts the point for f on the unit circle into the shelf's transfer function and returns its
// magnitude in dB. A given Q takes precedence over a slope; without a Q, a slope of exactly 6 dB
// selects a first-order shelf, and a missing slope counts as 12 dB.
double shelfResponseDb(const TextFilter& shelf, double f)
{
    // The rate the PC equalizers that write these files run at.
    constexpr double Fs = 48000.0;
    constexpr double Pi = 3.14159265358979323846;
    // Keeps the corner above 0 and below half the sample rate, where the tangent and sine below
    // stay positive and finite.
    const double f0 = std::clamp(shelf.freq, 1.0, 0.49 * Fs);
    const bool low = shelf.isLowShelf();
    const std::complex<double> z1 = std::polar(1.0, -2.0 * Pi * std::clamp(f, 0.0, 0.5 * Fs) / Fs);
    const std::complex<double> z2 = z1 * z1;
    std::complex<double> num;
    std::complex<double> den;
    if (shelf.q <= 0.0 && shelf.slope == 6.0) {
        // First order: the analog shelf (s + w sqrt g) / (s + w / sqrt g) through the bilinear
        // transform, w prewarped so that the midpoint stays at f0.
        const double rg = std::pow(10.0, shelf.gain / 40.0); // sqrt of the linear gain
        const double w = std::tan(Pi * f0 / Fs);
        const std::complex<double> s = 1.0 - z1;
        const std::complex<double> t = w * (1.0 + z1);
        // At 0 Hz s is 0, so the low shelf yields rg squared, the full gain; at half the sample
        // rate t is 0 and it yields 1. The high shelf is the reverse. For 6 dB rg is 1.413 and its
        // square 1.995, with 3 dB reached at f0.
        num = low ? s + rg * t : rg * s + t;
        den = low ? s + t / rg : s / rg + t;
    } else {
        const double a = std::pow(10.0, shelf.gain / 40.0);
        const double w0 = 2.0 * Pi * f0 / Fs;
        const double cw = std::cos(w0);
        double alpha = 0.0;
        if (shelf.q > 0.0) {
            alpha = std::sin(w0) / (2.0 * shelf.q);
        } else {
            // The slope is taken relative to 12 dB per octave: 9 dB gives 0.75, while 12 dB, more,
            // or none gives 1. At 1 the root below is sqrt 2, the same alpha as a Q of 0.707.
            const double slope = shelf.slope > 0.0 && shelf.slope < 12.0 ? shelf.slope / 12.0 : 1.0;
            alpha = std::sin(w0) / 2.0 * std::sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
        }
        const double ra = 2.0 * std::sqrt(a) * alpha;
        // Low and high shelf differ only in the signs around the cosine terms, so one set of
        // formulas serves both.
        const double sign = low ? 1.0 : -1.0;
        const double b0 = a * ((a + 1.0) - sign * (a - 1.0) * cw + ra);
        const double b1 = sign * 2.0 * a * ((a - 1.0) - sign * (a + 1.0) * cw);
        const double b2 = a * ((a + 1.0) - sign * (a - 1.0) * cw - ra);
        const double a0 = (a + 1.0) + sign * (a - 1.0) * cw + ra;
        const double a1 = -sign * 2.0 * ((a - 1.0) + sign * (a + 1.0) * cw);
        const double a2 = (a + 1.0) + sign * (a - 1.0) * cw - ra;
        num = b0 + b1 * z1 + b2 * z2;
        den = a0 + a1 * z1 + a2 * z2;
    }
    // Only the ratio counts, so the coefficients need no division by a0.
    return 20.0 * std::log10(std::abs(num) / std::abs(den));
}

// Works line by line on a local result and copies it to out only at the end, so a failed parse
// leaves the caller's object untouched. Lines that are neither preamp nor filter lines are passed
// over as free text.
bool FilterText::parse(const QByteArray& data, FilterText* out, ParseError* error)
{
    QString text;
    FilterText result;
    if (!TextInput::decode(data, &text, &result.encodingNote, error))
        return false;
    static const QRegularExpression filterLine(QStringLiteral("^filter\\s*(\\d*)\\s*:(.*)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Separates a filter line that lost its colon, "Filter 3 ON PK ...", from a heading such as
    // "Filter Settings file": only the former has a digit after the word, and only it is an error.
    static const QRegularExpression brokenFilterLine(QStringLiteral("^filter\\s*\\d"),
                                                     QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression preampLine(
        QStringLiteral("^preamp\\s*:\\s*(\\S+)\\s*(db)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // The slope written after a shelf's type: "LS 12dB", "HSC 6 dB".
    static const QRegularExpression slopeToken(QStringLiteral("^(\\d+(?:[.,]\\d+)?)(db)?$"),
                                               QRegularExpression::CaseInsensitiveOption);

    // The two-character line end comes first in the pattern; otherwise it would count as two
    // breaks and the line numbers in the messages would be wrong.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        const QString line = lines.at(n).trimmed();
        // A line that starts with this word must parse in full, as a preamp dropped without a word
        // would change the level. If there are several, the last one counts.
        if (line.startsWith(QLatin1String("preamp"), Qt::CaseInsensitive)) {
            const QRegularExpressionMatch m = preampLine.match(line);
            double v = 0.0;
            if (!m.hasMatch() || !fieldNumber(m.captured(1), false, &v))
                return fail(error, lineNo,
                            Texts::tr("Line %1: the preamp line is not \"Preamp: <gain> dB\".")
                                .arg(lineNo));
            result.hasPreamp = true;
            result.preamp = v;
            continue;
        }
        const QRegularExpressionMatch m = filterLine.match(line);
        if (!m.hasMatch()) {
            if (brokenFilterLine.match(line).hasMatch())
                return fail(error, lineNo,
                            Texts::tr("Line %1: a filter line needs a colon after its number.")
                                .arg(lineNo));
            continue; // header and free text
        }
        TextFilter f;
        f.line = lineNo;
        f.number = m.captured(1).toInt();
        const QStringList tokens = m.captured(2).split(space, Qt::SkipEmptyParts);
        // value() returns an empty string past the end, so a line with nothing after its colon
        // ends in the error below and not in an access out of range.
        const QString state = tokens.value(0).toUpper();
        if (state != QLatin1String("ON") && state != QLatin1String("OFF"))
            return fail(error, lineNo,
                        Texts::tr("Line %1: a filter must be switched ON or OFF.").arg(lineNo));
        f.on = state == QLatin1String("ON");
        // May be empty for "Filter 1: ON"; that is no error here, and the import plan lists the
        // filter as skipped, without a type.
        f.type = tokens.value(1).toUpper();
        int first = 2;
        const QRegularExpressionMatch slope = slopeToken.match(tokens.value(2));
        // A number here is a slope only with a dB: "LS 12dB" continues at token 3 and "LS 12 dB"
        // at token 4. Without one, the loop below sees the number and ignores it.
        if (slope.hasMatch() &&
            (!slope.captured(2).isEmpty() || tokens.value(3).toUpper() == QLatin1String("DB"))) {
            TextInput::toNumber(slope.captured(1), &f.slope);
            first = slope.captured(2).isEmpty() ? 4 : 3;
        }
        bool hasQ = false;
        // Keywords may come in any order, and unknown words are stepped over. In "Fc 100 Hz Gain
        // -3 dB" the loop takes Fc with 100, ignores Hz, then takes Gain with -3.
        for (int i = first; i < tokens.size(); ++i) {
            const QString key = tokens.at(i).toUpper();
            double v = 0.0;
            // Reads the token at the given position into v, or reports the keyword at i as lacking
            // its number. The caller then only has to return false.
            auto value = [&](int at, bool frequency) {
                if (at >= tokens.size() || !fieldNumber(tokens.at(at), frequency, &v)) {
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
                {"FC", &f.freq, &f.hasFreq}, {"GAIN", &f.gain, &f.hasGain}, {"Q", &f.q, &hasQ}};
            const auto field =
                std::find_if(std::begin(fields), std::end(fields),
                             [&](const Field& x) { return key == QLatin1String(x.key); });
            if (field != std::end(fields)) {
                // Comparing the target pointers picks out the Fc field, the only one in which a
                // dot may group thousands.
                if (!value(i + 1, field->value == &f.freq))
                    return false;
                *field->value = v;
                *field->seen = true;
                // Steps over the number just read; the loop's own increment moves on to the next
                // keyword.
                ++i;
            } else if (key == QLatin1String("BW") &&
                       tokens.value(i + 1).toUpper() == QLatin1String("OCT")) {
                if (!value(i + 2, false))
                    return false;
                // Negated so that a NaN is rejected too, before it reaches the Q formula.
                if (!(v > 0.0))
                    return fail(error, lineNo,
                                Texts::tr("Line %1: the bandwidth must be above 0.").arg(lineNo));
                // The width is stored as a Q: "BW Oct 1" gives 1.414. A line that carries both a
                // width and a Q keeps whichever stands last.
                f.q = qFromOctaves(v);
                hasQ = true;
                i += 2;
            }
        }
        // Only filters that will become bands directly have to be complete. Filters switched off
        // and other types pass, and shelves are checked when the plan is made.
        if (f.on && f.isPeaking()) {
            if (!f.hasFreq || !f.hasGain || !hasQ)
                return fail(
                    error, lineNo,
                    Texts::tr("Line %1: a peaking filter needs Fc, Gain and Q.").arg(lineNo));
            if (!(f.freq > 0.0) || !(f.q > 0.0))
                return fail(error, lineNo,
                            Texts::tr("Line %1: frequency and Q must be above 0.").arg(lineNo));
        }
        result.filters << f;
    }
    // Filters that are switched off count as lines here, so a file of nothing but OFF filters is
    // accepted.
    if (result.filters.isEmpty())
        return fail(error, 0, Texts::tr("The file holds no filter lines."));
    *out = result;
    return true;
}

bool FilterText::read(const QString& path, FilterText* out, ParseError* error)
{
    QByteArray data;
    // When reading fails the parser is not reached, so the error from readFile() stays in place.
    return TextInput::readFile(path, &data, error) && parse(data, out, error);
}

// Writes lines that parse() can read again, numbered from 1 in the order given, with the gain
// rounded to two decimals and Q to three. With no bands the text is a heading alone, which parse()
// refuses as holding no filter lines.
QByteArray FilterText::write(const QVector<EqBandSetting>& bands)
{
    QByteArray text = "Filter Settings file\r\n\r\n";
    int n = 0;
    for (const EqBandSetting& b : bands) {
        text += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB Q %4\r\n")
                    .arg(++n)
                    .arg(b.freq)
                    .arg(number(b.gain, 2))
                    .arg(number(b.q, 3))
                    .toLatin1();
    }
    return text;
}

namespace {

// The peaking bands the automatic EQ fits to a shelf's response within the limits, and how
// far they stay from it.
struct ShelfFit
{
    QVector<EqBandSetting> bands;
    double residual = 0.0; // dB, largest |bands - shelf| over the transition band
    double lo = 0.0;       // Hz, the transition band: where the shelf has 10 to 90 % of its gain
    double hi = 0.0;
    double overall = 0.0; // dB, largest |bands - shelf| over the device's range
};

// Asks the automatic EQ to correct a flat response towards the shelf's curve, so the bands it
// returns add up to an imitation of the shelf. The error is then measured where the shelf bends,
// since the flat parts on either side say little about how well the bend is matched.
ShelfFit fitShelfWith(const TextFilter& shelf, const EqLimits& limits, int maxBands)
{
    AutoEqSettings settings;
    settings.freqLo = limits.freqMin;
    settings.freqHi = limits.freqMax;
    settings.maxBoost = limits.gainMax;
    settings.bandCount = maxBands;
    settings.limits = limits;
    settings.freeLevel = false; // the shelf's own level is meant: 0 dB on its flat side
    settings.pointsPerOctave = 24;
    // Stacked bands of a shelf work together: their gains are not held back.
    settings.gainPenalty = 0.0002;
    for (double f : ResponseGrid::logSpaced(limits.freqMin, limits.freqMax, 48)) {
        settings.target.freqs << f;
        settings.target.db << shelfResponseDb(shelf, f);
    }
    // Two points at 0 dB span the whole range: with nothing to correct, the target alone shapes
    // the fit.
    FrequencyResponse flat;
    flat.freqs = {limits.freqMin, limits.freqMax};
    flat.db = {0.0, 0.0};
    const AutoEqResult fit = AutoEq::fit(flat, CurveBand(), CurveBand(), settings);
    ShelfFit out;
    out.bands = fit.fitted;
    out.overall = fit.maxDeviation;
    for (int k = 0; k < fit.freqs.size(); ++k) {
        const double f = fit.freqs.at(k);
        // The share of the full gain reached at f, which also works for cuts: -3 dB of a -6 dB
        // shelf is 0.5. For a 6 dB shelf the transition therefore runs from 0.6 to 5.4 dB. A shelf
        // of 0 dB gets a share of 0 everywhere and so falls through to the whole-range case below.
        const double part = shelf.gain != 0.0 ? shelfResponseDb(shelf, f) / shelf.gain : 0.0;
        if (part < 0.1 || part > 0.9)
            continue;
        // A lo of 0 means that no frequency has been found yet, so the first one is taken as it
        // is.
        out.lo = out.lo > 0.0 ? std::min(out.lo, f) : f;
        out.hi = std::max(out.hi, f);
        out.residual =
            std::max(out.residual, std::fabs(fit.predictedDb.at(k) - fit.targetDb.at(k)));
    }
    if (!(out.hi > 0.0)) { // the transition lies beyond the device's range: all of it counts
        out.lo = limits.freqMin;
        out.hi = limits.freqMax;
        out.residual = fit.maxDeviation;
    }
    return out;
}

// The fewest bands (of a few steps up to maxBands) that keep the transition band within
// ShelfGoalDb; else the closest fit.
ShelfFit fitShelf(const TextFilter& shelf, const EqLimits& limits, int maxBands)
{
    constexpr double ShelfGoalDb = 0.5;
    ShelfFit best;
    bool any = false;
    // With room for 4 bands this tries 3, then 4 in place of 5, and stops; with room for 2 it
    // makes a single try with 2.
    for (int count : {3, 5, FilterImportPlan::MaxBandsPerShelf}) {
        const ShelfFit fit = fitShelfWith(shelf, limits, std::min(count, maxBands));
        // A larger count does not have to give a closer fit, so a later try replaces the best one
        // only if its residual is smaller.
        if (!any || fit.residual < best.residual)
            best = fit;
        any = true;
        if (best.residual <= ShelfGoalDb || count >= maxBands)
            break;
    }
    return best;
}

} // namespace

// Collects the bands that shape the response, in rising frequency. All-pass bands and bands at 0
// dB are left out, and the stable sort keeps bands of equal frequency in band order.
QVector<EqBandSetting> FilterText::exportedBands(const CurveSource& source, int chnId)
{
    QVector<EqBandSetting> bands;
    for (int b = 0; b < FilterImportPlan::BandCount; ++b) {
        const CurveBand v = source.curveBand(chnId, b);
        if (v.contributes(b) && v.gain != 0.0) // an active peaking band that does something
            bands << EqBandSetting{v.freq, v.gain, v.q};
    }
    std::stable_sort(
        bands.begin(), bands.end(),
        [](const EqBandSetting& a, const EqBandSetting& b) { return a.freq < b.freq; });
    return bands;
}

// Peaking filters are settled first and shelves get the bands left over, because one shelf may
// need several. Filters that cannot be used become messages instead of errors, so a plan always
// results.
FilterImportPlan FilterImportPlan::make(const FilterText& text, const EqLimits& limits,
                                        Shelves shelves)
{
    FilterImportPlan plan;
    plan.bands = place({});
    if (!text.encodingNote.isEmpty())
        plan.notes << text.encodingNote;
    if (text.hasPreamp)
        plan.notes << Texts::tr(
                          "The preamp of %1 dB is not applied; set the channel level if needed.")
                          .arg(number(text.preamp, 1));

    // Keeps the source filter beside its band, so that a filter dropped later can still be named
    // in its message.
    struct Taken
    {
        TextFilter filter;
        EqBandSetting band;
    };
    QVector<Taken> taken;
    QVector<TextFilter> toConvert;
    for (const TextFilter& f : text.filters) {
        // Switched off, it has no effect in the other program either; an empty slot is none.
        if (!f.on || f.isEmptySlot())
            continue;
        const QString typeText = f.type.isEmpty() ? Texts::tr("no type") : f.type;
        if (f.isShelf()) {
            // Counted before the checks below, so shelves that are skipped are included.
            ++plan.shelfCount;
            if (shelves == SkipShelves)
                plan.skipped << Texts::tr("%1: %2 (%3) skipped, the device has peaking bands only.")
                                    .arg(filterName(f), typeText, typeName(f.type));
            else if (!f.hasFreq || !f.hasGain || !(f.freq > 0.0))
                plan.skipped << Texts::tr("%1: %2 (%3) skipped, it has no Fc or no Gain.")
                                    .arg(filterName(f), typeText, typeName(f.type));
            else
                toConvert << f;
            continue;
        }
        if (!f.isPeaking()) {
            plan.skipped << Texts::tr("%1: %2 (%3) skipped, the device has peaking bands only.")
                                .arg(filterName(f), typeText, typeName(f.type));
            continue;
        }
        EqBandSetting b;
        const double freq = std::clamp(f.freq, limits.freqMin, limits.freqMax);
        b.freq = int(std::lround(freq));
        b.gain = std::clamp(f.gain, limits.gainMin, limits.gainMax);
        b.q = std::clamp(f.q, limits.qMin, limits.qMax);
        const QString name = filterName(f);
        // Compares the limited value, not the rounded one: 1000.4 Hz becomes 1000 Hz without a
        // message, while a frequency outside the limits is reported.
        if (freq != f.freq)
            plan.clamped << Texts::tr("%1: frequency %2 Hz set to %3 Hz.")
                                .arg(name, number(f.freq, 1))
                                .arg(b.freq);
        // An exact comparison suffices, since the clamp returns the value unchanged unless a limit
        // applies.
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
        // Ranks by the size of the gain after clamping, so -12 dB goes before +9 dB. Among equal
        // gains the sort keeps the file's order, and the later filters are dropped.
        std::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) {
            return std::fabs(a.band.gain) > std::fabs(b.band.gain);
        });
        for (int i = BandCount; i < taken.size(); ++i)
            plan.skipped << Texts::tr("%1: skipped, all 31 bands are taken by stronger filters.")
                                .arg(filterName(taken.at(i).filter));
        // Cut only now, as the loop above still needs the surplus entries for their names.
        taken.resize(BandCount);
    }
    // Shelves take the bands the peaking filters leave.
    int free = BandCount - int(taken.size());
    for (const TextFilter& f : std::as_const(toConvert)) {
        const QString typeText = f.type;
        // Shelves are served in file order, so earlier ones can use up the bands; those after them
        // are listed as skipped.
        if (free <= 0) {
            plan.skipped << Texts::tr("%1: %2 (%3) skipped, no band is left for it.")
                                .arg(filterName(f), typeText, typeName(f.type));
            continue;
        }
        const ShelfFit fit = fitShelf(f, limits, std::min(free, int(MaxBandsPerShelf)));
        // The first arg() call fills %1 to %5 together; each later one fills the lowest
        // placeholder left, so their order has to follow %6 to %10.
        plan.converted << Texts::tr("%1: %2 (%3) at %4 Hz, %5 dB, as peaking bands (%6), at "
                                    "most %7 dB off over %8 to %9 Hz, %10 dB over the whole range.")
                              .arg(filterName(f), typeText, typeName(f.type), number(f.freq, 0),
                                   number(f.gain, 1))
                              .arg(fit.bands.size())
                              .arg(number(fit.residual, 2))
                              .arg(int(std::lround(fit.lo)))
                              .arg(int(std::lround(fit.hi)))
                              .arg(number(fit.overall, 2));
        plan.maxResidual = std::max(plan.maxResidual, fit.residual);
        for (const EqBandSetting& b : fit.bands)
            taken << Taken{f, b};
        // Subtracts the number of bands the fit returned, not the number it was allowed, so unused
        // ones remain for the next shelf.
        free -= int(fit.bands.size());
    }
    // place() matches filters to bands in order and needs them rising; the bands made from shelves
    // were appended at the end.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const Taken& a, const Taken& b) { return a.band.freq < b.band.freq; });

    QVector<EqBandSetting> rising;
    for (const Taken& t : std::as_const(taken))
        rising << t.band;
    plan.bands = place(rising, &plan.usedBands);
    return plan;
}

// Spreads the filters over the bands by dynamic programming and leaves the other bands flat at
// their ISO frequency. Filters keep their own frequency; only the band they sit on is chosen. For
// 1000 and 1010 Hz, bands 1000 and 1250 cost 0 + 0.213, while 800 and 1000 cost 0.223 + 0.010, so
// the 1010 Hz filter goes onto the 1250 Hz band.
QVector<EqBandSetting> FilterImportPlan::place(const QVector<EqBandSetting>& rising,
                                               QVector<int>* used)
{
    QVector<EqBandSetting> bands;
    for (int i = 0; i < BandCount; ++i)
        bands << EqBandSetting{IsoThirdOctave[i], 0.0, ResetBandQ};
    // Cleared before the early return, so an empty list also leaves no old indices behind.
    if (used)
        used->clear();
    // Filters beyond the number of bands are ignored, which keeps at least one valid arrangement
    // for the search.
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
        // Logarithms make equal ratios equally far: 500 to 1000 Hz costs 0.693, as does 1000 to
        // 2000 Hz. The lower bound of 1 Hz keeps a frequency of 0 out of the logarithm.
        return std::fabs(std::log(std::max(1.0, double(rising.at(i).freq)) / IsoThirdOctave[j]));
    };
    for (int j = 0; j < BandCount; ++j)
        cost[0][j] = distance(0, j);
    for (int i = 1; i < n; ++i) {
        double best = Inf;
        int bestAt = -1;
        // Leaves i bands below for the filters before this one and n - 1 - i above for those after
        // it: with three filters the middle one may use bands 1 to 29.
        for (int j = i; j < BandCount - (n - 1 - i); ++j) {
            // A running minimum over the bands below j replaces a search for each j. Being strict,
            // the comparison gives a tie to the lower band.
            if (cost[i - 1][j - 1] < best) {
                best = cost[i - 1][j - 1];
                bestAt = j - 1;
            }
            cost[i][j] = best + distance(i, j);
            from[i][j] = bestAt;
        }
    }
    // The search starts at band n - 1, the lowest the last filter can have with the others below
    // it; subtracting the row's start turns the position into a band index.
    int j = int(std::min_element(cost[n - 1].cbegin() + (n - 1), cost[n - 1].cend()) -
                cost[n - 1].cbegin());
    // Follows the stored choices from the last filter back to the first, which is why the indices
    // are prepended: they end up rising, in step with the filters. The -1 stored for filter 0 is
    // read last and no longer used as an index.
    for (int i = n - 1; i >= 0; --i) {
        bands[j] = rising.at(i);
        if (used)
            used->prepend(j);
        j = from[i][j];
    }
    return bands;
}
