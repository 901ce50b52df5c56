#pragma once

#include <vector>

namespace Measure {

// An exponential (logarithmic) sine sweep and its inverse filter.
struct SweepSettings
{
    int length = 1 << 18;      // samples, including the silent end after the last zero crossing
    double sampleRate = 48000; // Hz
    double startHz = 10;       // > 0
    double endHz = 24000;      // > startHz, at most sampleRate / 2
    double rmsDbfs = -12;      // RMS level, dB relative to full scale (a constant of 1), so a
                               // sine of amplitude 1 is -3.01 dBFS

    bool isValid() const;
};

// x(t) = A sin(2 pi f1 L (exp(t / L) - 1)), L = T / ln(f2 / f1), T the length in seconds.
// The instantaneous frequency f1 exp(t / L) rises by the same number of octaves each second,
// so the power spectrum falls at 3 dB per octave. The sweep is cut at its last zero crossing
// (the samples after it are zero): no fade-out, which would ring before the impulse
// response's peak after deconvolution.
class Sweep
{
public:
    explicit Sweep(const SweepSettings& settings);

    const SweepSettings& settings() const { return m_settings; }
    const std::vector<float>& signal() const { return m_signal; }
    // The time-reversed sweep with an envelope falling 6 dB per octave of its (falling)
    // frequency: convolved with the sweep it gives a band-limited impulse at index
    // length() - 1 of unit gain (see Deconvolver).
    const std::vector<double>& inverseFilter() const { return m_inverse; }
    int length() const { return m_settings.length; }
    // L in seconds: the sweep takes L ln 2 seconds per octave.
    double rateConstant() const { return m_rate; }
    // Seconds by which the n-th harmonic's impulse response lands before the linear one:
    // L ln n.
    double harmonicLead(int n) const;
    // Peak amplitude of the sweep.
    double amplitude() const { return m_amplitude; }

private:
    SweepSettings m_settings;
    double m_rate = 0;
    double m_amplitude = 0;
    std::vector<float> m_signal;
    std::vector<double> m_inverse;
};

} // namespace Measure
