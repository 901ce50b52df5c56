#pragma once

#include "impulseresponse.h"

#include <complex>
#include <vector>

namespace Measure {

// A frequency response on a logarithmic grid: level, phase and group delay per frequency.
struct Response
{
    std::vector<double> freqs;      // Hz, rising
    std::vector<double> db;         // level, dB (20 log10 of the linear gain)
    std::vector<double> phase;      // degrees, relative to t = 0, wrapped to -180..180
    std::vector<double> groupDelay; // seconds, relative to t = 0

    bool isEmpty() const { return freqs.empty(); }
    int size() const { return int(freqs.size()); }
    // The complex gain at point i (from level and phase).
    std::complex<double> gain(int i) const;
    // Level at f Hz, interpolated on the log-frequency axis, end values held.
    double dbAt(double f) const;
};

// Fractional-octave smoothing: the power averaged over a band of `fraction` octaves around
// each frequency (1/1 .. 1/48 octave), or the variable kind: 1/48 octave up to 100 Hz,
// 1/3 octave from 10 kHz, in between a width that grows evenly on the log-frequency axis.
struct Smoothing
{
    enum class Kind
    {
        None,
        Fraction,
        Variable
    };
    Kind kind = Kind::None;
    int denominator = 6; // 1 .. 48: the band is 1/denominator octave wide

    static Smoothing none() { return {}; }
    static Smoothing octave(int denominator) { return {Kind::Fraction, denominator}; }
    static Smoothing variable() { return {Kind::Variable, 48}; }
    // Band width in octaves at f Hz; 0 for none.
    double widthAt(double f) const;
};

// How an impulse response becomes a frequency response.
struct ResponseSettings
{
    double lowHz = 10;          // grid from here ...
    double highHz = 24000;      // ... to here (clamped to the Nyquist frequency)
    int pointsPerOctave = 48;   // grid density
    double leftWindowMs = 10;   // rising half-Hann before the peak
    double rightWindowMs = 500; // Tukey (flat, then a half-Hann over its last quarter) after it
    bool frequencyDependent = false; // window of `cycles` periods per frequency instead
    double cycles = 15;              // periods of the right window at each frequency (FDW)
    Smoothing smoothing;             // applied to the level; phase and group delay are not
};

// The response of an impulse response, windowed around its peak (the largest sample).
// With the frequency-dependent window each frequency sees `cycles` periods after the peak
// (at most rightWindowMs, at least 1 ms), so low frequencies see the room and high ones
// only the direct sound.
Response computeResponse(const ImpulseResponse& ir, const ResponseSettings& settings);

// Smooths the level of a response already on a grid (an average, a loaded file): power
// averaged over the band on the log-frequency axis. Phase and group delay are kept.
Response smooth(const Response& response, const Smoothing& smoothing);

} // namespace Measure
