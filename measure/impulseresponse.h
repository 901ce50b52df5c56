#pragma once

#include <vector>

namespace Measure {

// A sampled impulse response on a time axis: samples[zeroIndex] is t = 0.
struct ImpulseResponse
{
    std::vector<double> samples;
    double sampleRate = 48000; // Hz
    int zeroIndex = 0;

    bool isEmpty() const { return samples.empty(); }
    int size() const { return int(samples.size()); }
    // Seconds from t = 0 to a (fractional) sample index.
    double timeAt(double index) const { return (index - zeroIndex) / sampleRate; }
    // The part from `from` to `to` seconds (clamped to the samples held).
    ImpulseResponse slice(double fromSeconds, double toSeconds) const;
    // Index of the sample with the largest magnitude; -1 when empty.
    int peakIndex() const;
};

} // namespace Measure
