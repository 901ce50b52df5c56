/*
 * Turns an impulse response into level, phase and group delay on a logarithmic frequency grid, and
 * smooths levels by fractions of an octave. computeResponse() windows the samples around the peak,
 * then either sums directly for each frequency with a window that depends on it, or runs one FFT
 * and interpolates its bins. Both ways measure time from the peak and add the peak's own time back
 * at the end. Averages are taken on power through RunningIntegral, over Hz in the FFT way and over
 * log frequency in smooth().
 */
#include "response.h"

#include "fft.h"

#include <algorithm>
#include <cmath>

namespace Measure {

namespace {

using cpx = std::complex<double>;

// The result lies in [-180, 180): 190 gives -170 and 180 gives -180. fmod keeps the sign of its
// argument, hence the correction for negative values.
double wrapDegrees(double degrees)
{
    double d = std::fmod(degrees + 180.0, 360.0);
    if (d < 0)
        d += 360.0;
    return d - 180.0;
}

// The floor keeps log10 away from zero; silence comes out as -300 dB.
double toDb(double power)
{
    return 10 * std::log10(std::max(power, 1e-30));
}

std::vector<double> logGrid(double low, double high, int perOctave)
{
    std::vector<double> out;
    if (!(low > 0) || !(high > low) || perOctave <= 0)
        return out;
    // The 1e-9 keeps the last point when rounding puts the logarithm just under a whole number.
    // From 20 to 40 Hz at 3 per octave this gives 4 points: 20, 25.2, 31.7 and 40.
    const int count = int(std::floor(std::log2(high / low) * perOctave + 1e-9)) + 1;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back(low * std::pow(2.0, double(i) / perOctave));
    return out;
}

// Mean of the piecewise-linear function through (x[i], y[i]) over [a, b], x rising;
// the function is held constant beyond its ends.
class RunningIntegral
{
public:
    RunningIntegral(const std::vector<double>& x, const std::vector<double>& y)
        : m_x(x)
        , m_y(y)
    {
        // m_sum[i] is the trapezoid area from x[0] to x[i], so a mean needs two lookups instead of
        // a loop over the points. For x = {0, 1, 3} and y = {2, 4, 4} it holds {0, 3, 11}.
        m_sum.assign(x.size(), 0.0);
        for (std::size_t i = 1; i < x.size(); ++i)
            m_sum[i] = m_sum[i - 1] + 0.5 * (y[i] + y[i - 1]) * (x[i] - x[i - 1]);
    }
    double valueAt(double x) const
    {
        if (x <= m_x.front())
            return m_y.front();
        if (x >= m_x.back())
            return m_y.back();
        const std::size_t i = segment(x);
        const double t = (x - m_x[i]) / (m_x[i + 1] - m_x[i]);
        return m_y[i] + t * (m_y[i + 1] - m_y[i]);
    }
    double mean(double a, double b) const
    {
        // A range of almost no width would divide two tiny differences; the value at its middle is
        // the limit of the mean.
        if (b - a <= 1e-12 * std::max(1.0, std::abs(a)))
            return valueAt(0.5 * (a + b));
        return (integral(b) - integral(a)) / (b - a);
    }

private:
    std::size_t segment(double x) const
    {
        // The last point at or below x. Callers deal with x at or beyond either end first, so
        // point i + 1 exists.
        auto it = std::upper_bound(m_x.begin(), m_x.end(), x);
        return std::size_t(std::max<long>(0, long(it - m_x.begin()) - 1));
    }
    // Integral from x[0] to x, with the end values held outside.
    double integral(double x) const
    {
        if (x <= m_x.front())
            return (x - m_x.front()) * m_y.front();
        if (x >= m_x.back())
            return m_sum.back() + (x - m_x.back()) * m_y.back();
        const std::size_t i = segment(x);
        const double d = x - m_x[i];
        const double slope = (m_y[i + 1] - m_y[i]) / (m_x[i + 1] - m_x[i]);
        return m_sum[i] + m_y[i] * d + 0.5 * slope * d * d;
    }
    // References, not copies: both vectors must outlive this object and stay unchanged, or m_sum
    // no longer fits them.
    const std::vector<double>& m_x;
    const std::vector<double>& m_y;
    std::vector<double> m_sum;
};

double halfHann(double t)
{
    // 0 at t = 0, 1 at t = 1.
    t = std::clamp(t, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(M_PI * t);
}

// Window weight at `offset` samples from the peak: left samples before it, right after it.
double windowWeight(int offset, int left, int right)
{
    if (offset < 0) {
        if (-offset > left)
            return 0;
        // Rises from 0 at the window's left edge to 1 at the peak.
        return left > 0 ? halfHann(double(left + offset) / left) : 1.0;
    }
    if (offset > right)
        return 0;
    // The first three quarters after the peak keep full weight and the last quarter fades out: for
    // right = 100, offsets up to 75 weigh 1 and offset 100 weighs 0. Below right = 4 the quarter
    // is 0 and there is no fade.
    const int flat = right - right / 4;
    if (offset <= flat)
        return 1.0;
    return halfHann(double(right - offset) / std::max(1, right - flat));
}

} // namespace

// A response without phase counts as zero phase, which makes the gain real.
cpx Response::gain(int i) const
{
    const double magnitude = std::pow(10.0, db[std::size_t(i)] / 20);
    const double radians = phase.empty() ? 0.0 : phase[std::size_t(i)] * M_PI / 180;
    return std::polar(magnitude, radians);
}

double Response::dbAt(double f) const
{
    if (freqs.empty())
        return 0;
    if (f <= freqs.front())
        return db.front();
    if (f >= freqs.back())
        return db.back();
    // f is strictly inside the range here, so points i and i + 1 both exist. The interpolation is
    // linear in log f: 200 Hz lies halfway between 100 and 400 Hz.
    auto it = std::upper_bound(freqs.begin(), freqs.end(), f);
    const std::size_t i = std::size_t(it - freqs.begin()) - 1;
    const double t = std::log(f / freqs[i]) / std::log(freqs[i + 1] / freqs[i]);
    return db[i] + t * (db[i + 1] - db[i]);
}

// The width is in octaves; 0 means no smoothing.
double Smoothing::widthAt(double f) const
{
    switch (kind) {
    case Kind::None:
        return 0;
    case Kind::Fraction:
        return 1.0 / std::clamp(denominator, 1, 48);
    case Kind::Variable: {
        // log2 of the denominator falls linearly in log f from 48 at 100 Hz to 3 at 10 kHz.
        const double t = std::clamp(std::log10(f / 100.0) / 2.0, 0.0, 1.0);
        // At 1 kHz t is 0.5 and the denominator is sqrt(48 * 3) = 12, a twelfth of an octave.
        return 1.0 / std::pow(2.0, std::log2(48.0) + t * (std::log2(3.0) - std::log2(48.0)));
    }
    }
    return 0;
}

Response computeResponse(const ImpulseResponse& ir, const ResponseSettings& settings)
{
    Response out;
    const int peak = ir.peakIndex();
    if (peak < 0)
        return out;
    const double fs = ir.sampleRate;
    out.freqs =
        logGrid(settings.lowHz, std::min(settings.highHz, fs / 2), settings.pointsPerOctave);
    if (out.freqs.empty())
        return out;
    // Both window sides are cut to the samples that exist around the peak, so peak + n stays a
    // valid index in the FFT way.
    const int left = std::min(peak, int(std::lround(settings.leftWindowMs * 1e-3 * fs)));
    const int right =
        std::min(ir.size() - 1 - peak, int(std::lround(settings.rightWindowMs * 1e-3 * fs)));
    const double peakTime = ir.timeAt(peak);
    const std::size_t count = out.freqs.size();
    out.db.resize(count);
    out.phase.resize(count);
    out.groupDelay.resize(count);

    if (settings.frequencyDependent) {
        // Direct sums per frequency, the window narrowing as 1/f.
        for (std::size_t k = 0; k < count; ++k) {
            const double f = out.freqs[k];
            // The window spans a fixed number of periods: 10 cycles at 1 kHz and 48 kHz are 480
            // samples, and the left side then gets at most 120.
            const int r = std::clamp(int(std::lround(settings.cycles / f * fs)),
                                     int(std::lround(1e-3 * fs)), std::max(1, right));
            const int l = std::min(left, std::max(1, r / 4));
            cpx sum(0, 0), timed(0, 0);
            const cpx rotate = std::polar(1.0, -2 * M_PI * f / fs);
            cpx w = std::polar(1.0, 2 * M_PI * f / fs * l); // exp(-i w n) at n = -l
            // w turns by one sample's angle per step, which saves a sine and cosine for each
            // sample.
            for (int n = -l; n <= r; ++n, w *= rotate) {
                const double v = ir.samples[std::size_t(peak + n)] * windowWeight(n, l, r);
                sum += v * w;
                timed += double(n) * v * w;
            }
            out.db[k] = toDb(std::norm(sum));
            // The sum takes the peak as time zero, so the peak's delay is added back as phase: a
            // peak at 1 ms turns 250 Hz by -90 degrees.
            out.phase[k] = wrapDegrees((std::arg(sum) - 2 * M_PI * f * peakTime) * 180 / M_PI);
            // The real part of the time-weighted sum over the plain sum is the group delay in
            // samples, found without differentiating a wrapped phase. A zero sum would divide by
            // zero, so it reports the peak's time.
            out.groupDelay[k] = (std::norm(sum) > 0 ? (timed / sum).real() / fs : 0.0) + peakTime;
        }
        if (settings.smoothing.kind != Smoothing::Kind::None)
            return smooth(out, settings.smoothing);
        return out;
    }

    // One FFT of the windowed response, the peak at index 0 (the samples before it wrap to the
    // end), padded four times: the window is at most 1/4 of the transform, so the bins are spaced
    // closer than its resolution and interpolate smoothly to the grid.
    const int span = left + right + 1;
    const int size = RealFft::fastSize(std::max({4 * span, 8192}));
    RealFft fft(size);
    std::vector<double> x(std::size_t(size), 0.0), nx(std::size_t(size), 0.0);
    for (int n = -left; n <= right; ++n) {
        const double v = ir.samples[std::size_t(peak + n)] * windowWeight(n, left, right);
        const std::size_t at = std::size_t((n + size) % size);
        x[at] = v;
        nx[at] = double(n) * v;
    }
    const std::vector<cpx> spectrum = fft.forward(x);
    const std::vector<cpx> timed = fft.forward(nx);
    const int bins = fft.bins();
    std::vector<double> binFreq(static_cast<std::size_t>(bins)), power(binFreq.size());
    for (int k = 0; k < bins; ++k) {
        binFreq[std::size_t(k)] = k * fs / size;
        power[std::size_t(k)] = std::norm(spectrum[std::size_t(k)]);
    }
    RunningIntegral integral(binFreq, power);
    for (std::size_t k = 0; k < count; ++k) {
        const double f = out.freqs[k];
        const double pos = f * size / fs;
        // At the Nyquist frequency pos equals bins - 1; the limit keeps b + 1 in range and t
        // becomes 1.
        const int b = std::min(int(pos), bins - 2);
        const double t = pos - b;
        // Complex values can be interpolated linearly because the peak sits at index 0: a later
        // peak would turn the phase quickly from bin to bin, and neighbours would partly cancel.
        const cpx h = (1 - t) * spectrum[std::size_t(b)] + t * spectrum[std::size_t(b + 1)];
        const cpx ht = (1 - t) * timed[std::size_t(b)] + t * timed[std::size_t(b + 1)];
        const double width = settings.smoothing.widthAt(f);
        // The band is centred on f in octaves: a width of 1/3 at 1000 Hz averages from about 891
        // to 1122 Hz.
        const double p =
            width > 0 ? integral.mean(f * std::pow(2.0, -width / 2), f * std::pow(2.0, width / 2))
                      : integral.valueAt(f);
        // Without smoothing the level comes from the same h as the phase, not from p. Smoothing
        // changes the level alone.
        out.db[k] = toDb(width > 0 ? p : std::norm(h));
        out.phase[k] = wrapDegrees((std::arg(h) - 2 * M_PI * f * peakTime) * 180 / M_PI);
        out.groupDelay[k] = (std::norm(h) > 0 ? (ht / h).real() / fs : 0.0) + peakTime;
    }
    return out;
}

// Phase and group delay are copied unchanged. Frequencies must be above zero and rising, as their
// logarithms form the integration axis.
Response smooth(const Response& response, const Smoothing& smoothing)
{
    if (smoothing.kind == Smoothing::Kind::None || response.size() < 2)
        return response;
    Response out = response;
    std::vector<double> logF(response.freqs.size()), power(response.freqs.size());
    for (std::size_t i = 0; i < logF.size(); ++i) {
        logF[i] = std::log2(response.freqs[i]);
        power[i] = std::pow(10.0, response.db[i] / 10);
    }
    RunningIntegral integral(logF, power);
    for (std::size_t i = 0; i < logF.size(); ++i) {
        const double width = smoothing.widthAt(response.freqs[i]);
        // The mean is of power, not of decibels: equal shares of 0 dB and 10 dB give 7.4 dB, not
        // 5. Near the ends the window reaches past the data and counts the held end value.
        out.db[i] = toDb(integral.mean(logF[i] - width / 2, logF[i] + width / 2));
    }
    return out;
}

} // namespace Measure
