#pragma once

#include "response.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace Measure {

// A measurement microphone's calibration file: lines that begin with a number are frequency
// (Hz), level (dB) and an optional phase (degrees); the other lines, such as
// "Sens Factor =.58440dB, SERNO: 1234567", are kept as the header to show. Microphones come
// with one file for the microphone pointing at the speaker (0 degrees) and one for it
// pointing up (90 degrees).
class MicCalibration
{
public:
    enum class Angle
    {
        Zero,
        Ninety
    };

    // Parses a file's text; false with a translated message when it holds fewer than two
    // points, a frequency at or below 0 Hz, frequencies that do not rise or numbers that are
    // not finite.
    bool parse(const QByteArray& text, QString* error);
    // Reads the file; its angle is Ninety when its name or header says "90" degrees.
    bool load(const QString& path, QString* error);

    bool isEmpty() const { return m_freqs.empty(); }
    const QStringList& header() const { return m_header; }
    // The sensitivity given as "Sens Factor =<dB>dB" in the header, if any.
    bool sensitivityDb(double* db) const;
    Angle angle() const { return m_angle; }
    void setAngle(Angle angle) { m_angle = angle; }

    // The microphone's deviation at f Hz, interpolated linearly on the log-frequency axis,
    // the end values held beyond the file's range.
    double dbAt(double f) const;
    double phaseAt(double f) const;
    bool hasPhase() const { return !m_phase.empty(); }

    // The response with the microphone's deviation taken out.
    Response apply(const Response& response) const;

private:
    Angle statedAngle(const QString& fileName) const;
    double interpolate(const std::vector<double>& values, double f) const;

    QStringList m_header;
    std::vector<double> m_freqs, m_db, m_phase;
    Angle m_angle = Angle::Zero;
};

} // namespace Measure
