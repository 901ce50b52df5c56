#include "sweep.h"

#include <cmath>

namespace Measure {

bool SweepSettings::isValid() const
{
    return length >= 256 && sampleRate >= 8000 && startHz > 0 && endHz > startHz &&
           endHz <= sampleRate / 2 && rmsDbfs <= 0 && rmsDbfs > -120;
}

Sweep::Sweep(const SweepSettings& settings)
    : m_settings(settings)
{
    if (!settings.isValid())
        return;
    const int n = settings.length;
    const double fs = settings.sampleRate;
    const double seconds = n / fs;
    m_rate = seconds / std::log(settings.endHz / settings.startHz);
    m_amplitude = std::sqrt(2.0) * std::pow(10.0, settings.rmsDbfs / 20);
    const double k = 2 * M_PI * settings.startHz * m_rate;
    // Phase at each sample; the sweep ends after the last sample before its phase passes the
    // last multiple of pi it reaches, so the next (silent) sample continues a zero crossing.
    const double lastPhase = k * (std::exp((n - 1) / fs / m_rate) - 1);
    const double endPhase = std::floor(lastPhase / M_PI) * M_PI;
    m_signal.assign(std::size_t(n), 0.0f);
    std::vector<double> exact(std::size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double phase = k * (std::exp(i / fs / m_rate) - 1);
        if (phase > endPhase)
            break;
        exact[std::size_t(i)] = m_amplitude * std::sin(phase);
        m_signal[std::size_t(i)] = float(exact[std::size_t(i)]);
    }
    // Inverse: the reversed sweep weighted by its instantaneous frequency f (amplitude
    // proportional to f: 6 dB per octave), scaled to unit gain by the stationary-phase
    // spectrum of the sweep, |S(f)|^2 = A^2 fs^2 L / (4 f) for the unscaled DFT.
    m_inverse.assign(std::size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const int j = n - 1 - i;
        const double f = settings.startHz * std::exp(j / fs / m_rate);
        m_inverse[std::size_t(i)] = exact[std::size_t(j)] * f;
    }
    // |S(f)| |Inv(f)| = A^2 fs^2 L / 4 at every f in the band.
    const double gain = m_amplitude * m_amplitude * fs * fs * m_rate / 4;
    for (double& v : m_inverse)
        v /= gain;
}

double Sweep::harmonicLead(int n) const
{
    return n > 1 ? m_rate * std::log(double(n)) : 0.0;
}

} // namespace Measure
