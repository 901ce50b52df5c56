/*
 * Estimates when the sound arrives in an impulse response, by sub-sample peak, by threshold
 * crossing, by power-weighted group delay in a band, or by comparing two responses. The peak,
 * onset and group delay functions start from the response's largest sample, work in fractional
 * indices and turn these into seconds with timeAt() at the end. relativeDelay() needs no peak and
 * returns samples, not seconds. Nothing is kept between calls, and a response without a peak gives
 * 0.
 */
#include "timing.h"

#include "fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Measure::Timing {

namespace {

using cpx = std::complex<double>;

// Band-limited value of the response at fractional index t.
double interpolate(const ImpulseResponse& ir, double t)
{
    // Samples outside the response count as zero, so t near either end is allowed. At t = 10.25
    // the sum runs from n = -5 to 26 and skips the five negative indices.
    constexpr int taps = 16;
    const int centre = int(std::floor(t));
    double sum = 0;
    for (int n = centre - taps + 1; n <= centre + taps; ++n) {
        if (n < 0 || n >= ir.size())
            continue;
        const double x = t - n;
        // The guard avoids 0 / 0 when t falls on a sample. There the sinc and the window are both
        // 1 and the other sincs vanish, so the sample itself comes back.
        const double sinc = std::abs(x) < 1e-12 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        // Blackman window over +-taps samples.
        const double u = (x + taps) / (2.0 * taps);
        const double w = 0.42 - 0.5 * std::cos(2 * M_PI * u) + 0.08 * std::cos(4 * M_PI * u);
        sum += ir.samples[std::size_t(n)] * sinc * w;
    }
    return sum;
}

} // namespace

double subSamplePeak(const ImpulseResponse& ir, int index)
{
    if (index < 0 || index >= ir.size())
        return index;
    // Flipping a negative peak upwards lets one search for a maximum serve both polarities.
    const double sign = ir.samples[std::size_t(index)] < 0 ? -1.0 : 1.0;
    auto value = [&](double t) {
        return sign * interpolate(ir, t);
    };
    // Coarse search over +-1 sample, then a golden-section refinement.
    double best = index, bestValue = value(index);
    for (int k = -32; k <= 32; ++k) {
        const double t = index + k / 32.0;
        const double v = value(t);
        if (v > bestValue) {
            bestValue = v;
            best = t;
        }
    }
    // The bracket reaches one coarse step to each side of the best point. Forty rounds, each
    // keeping 0.618 of the width, shrink 1/16 sample to about 3e-10.
    double a = best - 1 / 32.0, b = best + 1 / 32.0;
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a);
    double vc = value(c), vd = value(d);
    // The golden ratio makes one inner point of the old bracket an inner point of the new one, so
    // each round needs just one new interpolation.
    for (int i = 0; i < 40; ++i) {
        if (vc > vd) {
            b = d;
            d = c;
            vd = vc;
            c = b - g * (b - a);
            vc = value(c);
        } else {
            a = c;
            c = d;
            vc = vd;
            d = a + g * (b - a);
            vd = value(d);
        }
    }
    return 0.5 * (a + b);
}

double peakTime(const ImpulseResponse& ir)
{
    const int peak = ir.peakIndex();
    return peak < 0 ? 0.0 : ir.timeAt(subSamplePeak(ir, peak));
}

double onsetTime(const ImpulseResponse& ir, double belowPeakDb)
{
    const int peak = ir.peakIndex();
    if (peak < 0)
        return 0;
    const double level =
        std::abs(ir.samples[std::size_t(peak)]) * std::pow(10.0, -belowPeakDb / 20);
    // Walking back from the peak makes the first crossing found the last one before it. With level
    // 0.1, before 0.05 and here 0.25, the onset lies 0.25 sample after i - 1.
    for (int i = peak; i > 0; --i) {
        const double here = std::abs(ir.samples[std::size_t(i)]);
        const double before = std::abs(ir.samples[std::size_t(i - 1)]);
        if (before < level && here >= level)
            return ir.timeAt(i - 1 + (level - before) / (here - before));
    }
    // Without a crossing, as when the peak is sample 0, the start of the response stands in for
    // the onset.
    return ir.timeAt(0);
}

double bandGroupDelay(const ImpulseResponse& ir, double lowHz, double highHz, double windowMs)
{
    const int peak = ir.peakIndex();
    if (peak < 0)
        return 0;
    const double fs = ir.sampleRate;
    const int from = std::max(0, peak - int(0.02 * fs));
    const int to = std::min(ir.size() - 1, peak + int(windowMs * 1e-3 * fs));
    const int span = to - from + 1;
    const int taper = std::max(1, span / 8);
    // Zero padding makes the bins fine enough for a low band: lowHz = 20 at 48 kHz asks for at
    // least 19200 points, a spacing of 2.5 Hz.
    RealFft fft(RealFft::fastSize(std::max(4 * span, int(8 * fs / std::max(lowHz, 1.0)))));
    std::vector<double> x(std::size_t(fft.size()), 0.0), nx(std::size_t(fft.size()), 0.0);
    for (int i = from; i <= to; ++i) {
        // Flat, with a half-Hann fall over the last eighth.
        const int toEnd = to - i;
        const double w = toEnd >= taper ? 1.0 : 0.5 - 0.5 * std::cos(M_PI * toEnd / taper);
        x[std::size_t(i - from)] = ir.samples[std::size_t(i)] * w;
        // The transform of n x[n] divided by that of x[n] has the group delay in samples as its
        // real part. Here n counts from `from`, which is added back at the end.
        nx[std::size_t(i - from)] = double(i - from) * ir.samples[std::size_t(i)] * w;
    }
    const std::vector<cpx> h = fft.forward(x);
    const std::vector<cpx> ht = fft.forward(nx);
    double weighted = 0, weights = 0;
    for (int k = 0; k < fft.bins(); ++k) {
        const double f = k * fs / fft.size();
        if (f < lowHz || f > highHz)
            continue;
        const double p = std::norm(h[std::size_t(k)]);
        if (p <= 0)
            continue;
        // Re(Ht conj(H)) is the group delay already multiplied by the power |H|^2, so no bin needs
        // a division and weak bins count little.
        weighted += (ht[std::size_t(k)] * std::conj(h[std::size_t(k)])).real();
        weights += p;
    }
    if (weights <= 0)
        return 0;
    return ir.timeAt(from + weighted / weights);
}

double relativeDelay(const ImpulseResponse& a, const ImpulseResponse& b, double lowHz,
                     double highHz)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    const double fs = a.sampleRate;
    // Whole samples first: the peak of the cross correlation.
    const int size = RealFft::fastSize(2 * std::max(a.size(), b.size()));
    RealFft fft(size);
    const std::vector<cpx> fa = fft.forward(a.samples);
    std::vector<cpx> fb = fft.forward(b.samples);
    std::vector<cpx> cross(fa.size());
    for (std::size_t k = 0; k < fa.size(); ++k)
        cross[k] = fb[k] * std::conj(fa[k]);
    const std::vector<double> correlation = fft.inverse(cross);
    int lag = 0;
    double best = -1;
    for (int i = 0; i < size; ++i) {
        const double v = std::abs(correlation[std::size_t(i)]);
        if (v > best) {
            best = v;
            lag = i;
        }
    }
    // The correlation is circular, so its upper half holds the negative lags: with size 1024,
    // index 1020 means -4.
    if (lag > size / 2)
        lag -= size;
    // Then the phase slope of the cross spectrum with that lag removed (below half a
    // sample's turn at the top of the band, so no unwrapping is needed).
    double sxy = 0, sxx = 0;
    for (int k = 1; k < fft.bins(); ++k) {
        const double f = k * fs / size;
        if (f < lowHz || f > highHz)
            continue;
        const double w = 2 * M_PI * k / size;
        const cpx c = cross[std::size_t(k)] * std::polar(1.0, w * lag);
        const double weight = std::abs(c);
        const double phase = std::arg(c);
        // phase = -w * residual
        sxy += weight * w * -phase;
        sxx += weight * w * w;
    }
    // This is the least-squares slope of a line through the origin. If no bin in the band carries
    // weight, the whole-sample lag stands alone.
    const double residual = sxx > 0 ? sxy / sxx : 0.0;
    // On the responses' own time axes.
    return lag + residual + (a.zeroIndex - b.zeroIndex);
}

} // namespace Measure::Timing
