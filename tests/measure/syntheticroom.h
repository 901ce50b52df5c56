#pragma once

// Recordings of known truth for the measurement engine: the plan's signal sent through known
// impulse responses, delayed, drifted, with noise at a set signal-to-noise ratio. Drift is
// made here by windowed-sinc interpolation, independently of the engine's resampler.

#include "fft.h"
#include "plan.h"
#include "sweep.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace Synthetic {

// Blackman-windowed value of a kernel defined at continuous time t (samples), |t| < half.
inline double blackman(double t, double half)
{
    if (std::abs(t) >= half)
        return 0;
    const double u = (t + half) / (2 * half);
    return 0.42 - 0.5 * std::cos(2 * M_PI * u) + 0.08 * std::cos(4 * M_PI * u);
}

inline double sinc(double x)
{
    return std::abs(x) < 1e-12 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
}

// A linear-phase band pass lowHz..highHz (lowHz 0: a low pass) whose centre, and so its
// peak and its group delay, lies at `centre` samples (fractional), `half` samples either side.
inline std::vector<double> bandPass(double lowHz, double highHz, double centre, int half,
                                    double fs = 48000)
{
    const int length = int(std::ceil(centre)) + half + 1;
    std::vector<double> h(std::size_t(length), 0.0);
    const double a = 2 * lowHz / fs, b = 2 * highHz / fs;
    for (int n = 0; n < length; ++n) {
        const double t = n - centre;
        h[std::size_t(n)] = (b * sinc(b * t) - a * sinc(a * t)) * blackman(t, half);
    }
    return h;
}

// Linear convolution by FFT.
inline std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& h)
{
    if (x.empty() || h.empty())
        return {};
    const int length = int(x.size() + h.size() - 1);
    Measure::RealFft fft(Measure::RealFft::fastSize(length));
    std::vector<std::complex<double>> a = fft.forward(x);
    const std::vector<std::complex<double>> b = fft.forward(h);
    for (std::size_t k = 0; k < a.size(); ++k)
        a[k] *= b[k];
    std::vector<double> y = fft.inverse(a);
    y.resize(std::size_t(length));
    return y;
}

inline std::vector<double> toDouble(const std::vector<float>& x)
{
    return std::vector<double>(x.begin(), x.end());
}

// y(k) = x(k / (1 + ppm 1e-6)): what a capture clock running ppm faster records. A Blackman-
// windowed sinc of 2 x 48 taps, tabulated at 1/1024 sample and interpolated linearly.
inline std::vector<double> drift(const std::vector<double>& x, double ppm)
{
    if (ppm == 0)
        return x;
    constexpr int taps = 48;
    constexpr int steps = 1024;
    static const std::vector<double> table = [] {
        std::vector<double> t(std::size_t(2 * taps * steps + 2));
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double u = double(i) / steps - taps;
            t[i] = sinc(u) * blackman(u, taps);
        }
        return t;
    }();
    const double ratio = 1 + ppm * 1e-6;
    const int n = int(double(x.size()) * ratio);
    std::vector<double> y(std::size_t(n), 0.0);
    for (int k = 0; k < n; ++k) {
        const double t = k / ratio;
        const int c = int(std::floor(t));
        const double frac = t - c;
        double sum = 0;
        for (int j = std::max(0, c - taps + 1); j <= c + taps && j < int(x.size()); ++j) {
            // Kernel at u = t - j, in -taps..taps.
            const double pos = (t - j + taps) * steps;
            const int i = int(pos);
            const double w = pos - i;
            sum += x[std::size_t(j)] *
                   (table[std::size_t(i)] * (1 - w) + table[std::size_t(i + 1)] * w);
        }
        (void)frac;
        y[std::size_t(k)] = sum;
    }
    return y;
}

struct Room
{
    std::vector<double> reference; // impulse response of the reference output (markers)
    std::vector<double> measured;  // ... of the measured output (sweep)
    double latency = 0;            // whole samples before anything is heard
    double driftPpm = 0;
    double snrDb = 300; // sweep power over noise power; 300: no noise
    unsigned seed = 1;
};

// The capture of one plan's signal in a room, recordLength() samples long.
inline std::vector<float> record(const Measure::MeasurementPlan& plan, const Room& room)
{
    const std::vector<float> sweep = Measure::Sweep(plan.sweep).signal();
    std::vector<double> sweepPart(std::size_t(plan.signalLength()), 0.0);
    std::copy(sweep.begin(), sweep.end(), sweepPart.begin() + plan.sweepStart());
    std::vector<double> y = convolve(sweepPart, room.measured);
    if (plan.useMarkers) {
        const std::vector<float> marker = Measure::Sweep(plan.marker).signal();
        std::vector<double> markerPart(std::size_t(plan.signalLength()), 0.0);
        std::copy(marker.begin(), marker.end(), markerPart.begin() + plan.firstMarkerStart());
        std::copy(marker.begin(), marker.end(), markerPart.begin() + plan.secondMarkerStart());
        const std::vector<double> m = convolve(markerPart, room.reference);
        y.resize(std::max(y.size(), m.size()), 0.0);
        for (std::size_t i = 0; i < m.size(); ++i)
            y[i] += m[i];
    }
    y.insert(y.begin(), std::size_t(room.latency), 0.0);
    y = drift(y, room.driftPpm);
    y.resize(std::size_t(plan.recordLength()), 0.0);
    if (room.snrDb < 300) {
        // Noise power from the sweep's recorded power.
        const long from = long((plan.sweepStart() + room.latency) * (1 + room.driftPpm * 1e-6));
        double power = 0;
        for (long i = from; i < from + plan.sweep.length && i < long(y.size()); ++i)
            power += y[std::size_t(i)] * y[std::size_t(i)];
        power /= plan.sweep.length;
        const double sigma = std::sqrt(power * std::pow(10.0, -room.snrDb / 10));
        std::mt19937 random(room.seed);
        std::normal_distribution<double> gauss(0.0, sigma);
        for (double& v : y)
            v += gauss(random);
    }
    return std::vector<float>(y.begin(), y.end());
}

} // namespace Synthetic
