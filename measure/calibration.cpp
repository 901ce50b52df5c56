/*
 * Reads a microphone's calibration text into rising frequencies with levels and, where given,
 * phases, and takes that curve out of a measured response. Text lines that do not begin with a
 * number are kept as the header, from which the stated angle and the sensitivity are read later.
 * Lookups interpolate between the points, relying on the order that parsing enforces.
 */
#include "calibration.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Measure {

namespace {

class Texts
{
    Q_DECLARE_TR_FUNCTIONS(Measurement)
};

// Returns false so that callers can report and leave in one statement; error may be null.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Calibration files are small; anything far larger is not one.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

} // namespace

// Collects into local variables and assigns the members only at the end, so a failed parse leaves
// the previous calibration in place. The angle is not touched here; load sets it.
bool MicCalibration::parse(const QByteArray& text, QString* error)
{
    QStringList header;
    std::vector<double> freqs, db, phase;
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // Decides between data and header: "20 0.5" and "-.5 1" are data, "Freq 20" is header. A
    // heading that begins with a digit is therefore read as data and must parse as such.
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?(\\d|\\.\\d)"));
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    int number = 0;
    bool withPhase = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        if (!leadingNumber.match(line).hasMatch()) {
            header << line;
            continue;
        }
        const QStringList cols = line.split(separators, Qt::SkipEmptyParts);
        // The third column is optional; a missing level leaves ok2 false and fails the line.
        bool ok1 = false, ok2 = false, ok3 = cols.size() >= 3;
        const double f = cols.value(0).toDouble(&ok1);
        const double level = cols.size() >= 2 ? cols.at(1).toDouble(&ok2) : 0.0;
        const double p = ok3 ? cols.at(2).toDouble(&ok3) : 0.0;
        if (!ok1 || !ok2 || !std::isfinite(f) || !std::isfinite(level))
            return fail(error, Texts::tr("Line %1 of the calibration file is not a frequency and "
                                         "a level.")
                                   .arg(i + 1));
        // Strictly rising frequencies above 0 are what interpolate needs for its search and its
        // logarithms; a repeated frequency would make it divide by 0.
        if (f <= 0 || (!freqs.empty() && f <= freqs.back()))
            return fail(error, Texts::tr("Line %1 of the calibration file: the frequencies must "
                                         "rise from above 0 Hz.")
                                   .arg(i + 1));
        // One point without a usable phase discards the phase of the whole file, so that m_phase
        // is either empty or as long as m_freqs.
        withPhase = withPhase && ok3 && std::isfinite(p);
        freqs.push_back(f);
        db.push_back(level);
        phase.push_back(p);
        ++number;
    }
    if (number < 2)
        return fail(error, Texts::tr("The calibration file holds fewer than two points."));
    m_header = header;
    m_freqs = std::move(freqs);
    m_db = std::move(db);
    m_phase = withPhase ? std::move(phase) : std::vector<double>();
    return true;
}

bool MicCalibration::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, Texts::tr("The calibration file %1 cannot be read.").arg(path));
    // Checked before reading, so that a huge file never gets into memory.
    if (file.size() > MaxFileSize)
        return fail(error, Texts::tr("The file %1 is too large for a calibration file.").arg(path));
    if (!parse(file.readAll(), error))
        return false;
    // Must follow parse, since the header it has just stored is searched as well.
    m_angle = statedAngle(QFileInfo(path).completeBaseName());
    return true;
}

MicCalibration::Angle MicCalibration::statedAngle(const QString& fileName) const
{
    // Makers mark the file of the microphone pointing up with "90" in its name
    // ("7012345_90deg.txt") or with "90 deg" / "90°" in its header.
    static const QRegularExpression inName(QStringLiteral("(?<![\\d.])90(?!\\d)"));
    // Header text can contain a 90 of another meaning, so the unit is required here.
    static const QRegularExpression inHeader(QStringLiteral("(?<![\\d.])90\\s*(?:\u00b0|deg)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (inName.match(fileName).hasMatch())
        return Angle::Ninety;
    for (const QString& line : m_header)
        if (inHeader.match(line).hasMatch())
            return Angle::Ninety;
    return Angle::Zero;
}

// Takes the first header line that matches: "Sens Factor =-1.2dB" gives -1.2. db may be null when
// only the presence matters.
bool MicCalibration::sensitivityDb(double* db) const
{
    static const QRegularExpression sens(
        QStringLiteral("Sens\\s*Factor\\s*=\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))\\s*dB"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : m_header) {
        const QRegularExpressionMatch m = sens.match(line);
        if (m.hasMatch()) {
            if (db)
                *db = m.captured(1).toDouble();
            return true;
        }
    }
    return false;
}

// Linear in the values over the logarithm of frequency, holding the end values outside the file's
// range. With 0 dB at 100 Hz and 2 dB at 1000 Hz, 316.2 Hz gives t = 0.5 and so 1 dB.
double MicCalibration::interpolate(const std::vector<double>& values, double f) const
{
    // Written as a negation so that NaN is caught too.
    if (values.empty() || !(f > 0))
        return 0;
    if (f <= m_freqs.front())
        return values.front();
    if (f >= m_freqs.back())
        return values.back();
    auto it = std::upper_bound(m_freqs.begin(), m_freqs.end(), f);
    // The last point at or below f. The two range checks above guarantee that point i + 1 exists.
    const std::size_t i = std::size_t(it - m_freqs.begin()) - 1;
    const double t = std::log(f / m_freqs[i]) / std::log(m_freqs[i + 1] / m_freqs[i]);
    return values[i] + t * (values[i + 1] - values[i]);
}

double MicCalibration::dbAt(double f) const
{
    return interpolate(m_db, f);
}

double MicCalibration::phaseAt(double f) const
{
    return interpolate(m_phase, f);
}

// Subtracts the microphone's own level and phase from a copy; the group delay is passed on
// unchanged. An empty calibration returns the response as it is.
Response MicCalibration::apply(const Response& response) const
{
    Response out = response;
    if (isEmpty())
        return out;
    for (std::size_t i = 0; i < out.freqs.size(); ++i) {
        out.db[i] -= dbAt(out.freqs[i]);
        if (hasPhase() && i < out.phase.size()) {
            // Wraps the difference into [-180, 180): 170 - (-30) = 200 becomes -160. fmod keeps
            // the sign of its argument, so a negative remainder needs another 360: -200 gives -20,
            // then 340, then 160.
            double p = std::fmod(out.phase[i] - phaseAt(out.freqs[i]) + 180.0, 360.0);
            out.phase[i] = (p < 0 ? p + 360.0 : p) - 180.0;
        }
    }
    return out;
}

} // namespace Measure
