#include "autoeq.h"

#include "curvekernels.h"
#include "imagelayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

ResponseGrid::ResponseGrid(const QVector<double>& freqs)
    : m_freqs(freqs)
{
    m_low.build(m_freqs.constData(), size(), CurveMath::SampleRateLow);
    m_high.build(m_freqs.constData(), size(), CurveMath::SampleRateHigh);
}

QVector<double> ResponseGrid::logSpaced(double lo, double hi, int pointsPerOctave)
{
    QVector<double> f;
    if (!(lo > 0.0) || !(hi >= lo) || pointsPerOctave < 1)
        return f;
    const int steps = int(std::ceil(std::log2(hi / lo) * pointsPerOctave - 1e-9));
    for (int i = 0; i <= steps; ++i)
        f << (i == steps ? hi : lo * std::pow(2.0, double(i) / pointsPerOctave));
    return f;
}

void ResponseGrid::bandDb(int band, const CurveBand& values, float* out) const
{
    if (!values.contributes(band)) {
        std::fill(out, out + size(), 0.0f);
        return;
    }
    FilterCurve curve(band);
    curve.evaluateDb(values, m_low, m_high, size(), out);
}

void ResponseGrid::peakingDb(double f0, double gain, double q, float* out) const
{
    const double f = CurveMath::clampFreq(f0);
    const double fs = CurveMath::peakingSampleRate(f);
    const CurveRateTable& t = fs > CurveMath::SampleRateLow ? m_high : m_low;
    CurveKernels::peaking(t.h.constData(), t.v.constData(), size(),
                          FilterCurve::peakingSection(f, gain, q, fs), FilterCurve::DbPerLog2, out);
}

namespace {

// v (within lo..hi) as the nearest single-precision value that still lies within lo..hi.
double deviceFloat(double v, double lo, double hi)
{
    float f = float(v);
    if (double(f) < lo)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    if (double(f) > hi)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return double(f);
}

} // namespace

namespace {

// One band of the fit: log frequency, gain and log Q, and its response on the grid.
struct FitBand
{
    double x = 0.0; // ln(f)
    double g = 0.0; // dB
    double y = 0.0; // ln(q)
    QVector<float> db;
};

struct Bounds
{
    double xLo, xHi, gLo, gHi, yLo, yHi;
};

class Fitter
{
public:
    // weight: 1 where the grid point is fitted, 0 where it is left alone (the crossover's
    // stop band).
    Fitter(const ResponseGrid& grid, QVector<double> base, QVector<double> target,
           QVector<double> weight, Bounds bounds, bool freeLevel, double gainPenalty)
        : m_grid(grid)
        , m_base(std::move(base))
        , m_target(std::move(target))
        , m_weight(std::move(weight))
        , m_b(bounds)
        , m_n(grid.size())
        , m_fitted(std::accumulate(m_weight.cbegin(), m_weight.cend(), 0.0))
        , m_regWeight(gainPenalty * m_fitted)
        , m_freeLevel(freeLevel)
    {
    }

    QVector<FitBand> bands;

    void evaluate(FitBand& band) const
    {
        band.db.resize(m_n);
        m_grid.peakingDb(std::exp(band.x), band.g, std::exp(band.y), band.db.data());
    }

    // prediction - target, before the level is taken out.
    QVector<double> rawResidual() const
    {
        QVector<double> r(m_n);
        for (int k = 0; k < m_n; ++k)
            r[k] = m_base.at(k) - m_target.at(k);
        for (const FitBand& b : bands)
            for (int k = 0; k < m_n; ++k)
                r[k] += b.db.at(k);
        return r;
    }

    // The mean of v over the fitted points; 0 when the level is fixed.
    double mean(const QVector<double>& v) const
    {
        if (!m_freeLevel)
            return 0.0;
        double s = 0.0;
        for (int k = 0; k < m_n; ++k)
            s += m_weight.at(k) * v.at(k);
        return m_fitted > 0.0 ? s / m_fitted : 0.0;
    }

    // The residual with the free level taken out, 0 where nothing is fitted.
    QVector<double> residual() const
    {
        QVector<double> r = rawResidual();
        const double m = mean(r);
        for (int k = 0; k < m_n; ++k)
            r[k] = m_weight.at(k) * (r.at(k) - m);
        return r;
    }

    double cost() const
    {
        double c = 0.0;
        for (double x : residual())
            c += x * x;
        for (const FitBand& b : bands)
            c += m_regWeight * b.g * b.g;
        return c;
    }

    void clampBand(FitBand& b) const
    {
        b.x = std::clamp(b.x, m_b.xLo, m_b.xHi);
        b.g = std::clamp(b.g, m_b.gLo, m_b.gHi);
        b.y = std::clamp(b.y, m_b.yLo, m_b.yHi);
    }

    // A new band at the largest deviation the bounds let a band correct; false when every
    // deviation is below minDeviation.
    bool addBand(double minDeviation)
    {
        const QVector<double> r = residual();
        int at = -1;
        double best = minDeviation;
        for (int k = 0; k < m_n; ++k) {
            // r > 0: the prediction lies above the target and needs a cut.
            const double need = -r.at(k);
            if (need > 0.0 && m_b.gHi <= 0.0)
                continue;
            if (std::fabs(r.at(k)) > best) {
                best = std::fabs(r.at(k));
                at = k;
            }
        }
        if (at < 0)
            return false;
        // Width between the points where the deviation falls to half.
        const double half = r.at(at) / 2.0;
        int lo = at;
        int hi = at;
        while (lo > 0 && r.at(lo - 1) * r.at(at) > 0 && std::fabs(r.at(lo - 1)) > std::fabs(half))
            --lo;
        while (hi + 1 < m_n && r.at(hi + 1) * r.at(at) > 0 &&
               std::fabs(r.at(hi + 1)) > std::fabs(half))
            ++hi;
        const QVector<double>& f = m_grid.freqs();
        const double octaves = std::max(std::log2(f.at(hi) / f.at(lo)), 0.1);
        const double p = std::pow(2.0, octaves);
        FitBand band;
        band.x = std::log(f.at(at));
        band.g = -r.at(at);
        band.y = std::log(std::sqrt(p) / (p - 1.0));
        clampBand(band);
        evaluate(band);
        bands << band;
        // The new band together with its neighbours within an octave, so that a band that
        // took too little of a peak takes the rest instead of a second band beside it.
        QVector<int> near;
        for (int i = 0; i < bands.size(); ++i)
            if (std::fabs(bands.at(i).x - band.x) < std::log(2.0))
                near << i;
        refine(near, 8);
        return true;
    }

    void refineAll(int iterations)
    {
        QVector<int> all;
        for (int i = 0; i < bands.size(); ++i)
            all << i;
        refine(all, iterations);
    }

    // Bands that ended up at (about) the same frequency and width become one band with their
    // gains added; the caller refines afterwards.
    void mergeTwins()
    {
        for (int i = 0; i < bands.size(); ++i) {
            for (int j = int(bands.size()) - 1; j > i; --j) {
                if (std::fabs(bands.at(i).x - bands.at(j).x) < 0.07 &&
                    std::fabs(bands.at(i).y - bands.at(j).y) < 0.3) {
                    bands[i].g = std::clamp(bands.at(i).g + bands.at(j).g, m_b.gLo, m_b.gHi);
                    bands.remove(j);
                }
            }
            evaluate(bands[i]);
        }
    }

    // Damped least squares over the bands with the given indices, iterations at most.
    void refine(const QVector<int>& which, int iterations)
    {
        const int m = int(which.size());
        const int p = 3 * m;
        if (m <= 0)
            return;
        double mu = 1e-3;
        double current = cost();
        QVector<double> jac(size_t(p) * m_n);
        QVector<double> a(size_t(p) * p);
        QVector<double> rhs(p);
        for (int it = 0; it < iterations; ++it) {
            const QVector<double> r = residual();
            // Jacobian columns by forward differences, centred (the level is free) and
            // weighted like the residual.
            for (int j = 0; j < m; ++j) {
                FitBand probe = bands.at(which.at(j));
                const double steps[3] = {0.01, 0.05, 0.01};
                for (int d = 0; d < 3; ++d) {
                    FitBand moved = probe;
                    double* param = d == 0 ? &moved.x : d == 1 ? &moved.g : &moved.y;
                    *param += steps[d];
                    evaluate(moved);
                    double* col = jac.data() + size_t(3 * j + d) * m_n;
                    double colMean = 0.0;
                    for (int k = 0; k < m_n; ++k) {
                        col[k] = (double(moved.db.at(k)) - probe.db.at(k)) / steps[d];
                        colMean += m_weight.at(k) * col[k];
                    }
                    colMean = m_fitted > 0.0 && m_freeLevel ? colMean / m_fitted : 0.0;
                    for (int k = 0; k < m_n; ++k)
                        col[k] = m_weight.at(k) * (col[k] - colMean);
                }
            }
            for (int u = 0; u < p; ++u) {
                const double* cu = jac.constData() + size_t(u) * m_n;
                double g = 0.0;
                for (int k = 0; k < m_n; ++k)
                    g += cu[k] * r.at(k);
                if (u % 3 == 1)
                    g += m_regWeight * bands.at(which.at(u / 3)).g;
                rhs[u] = -g;
                for (int v = 0; v <= u; ++v) {
                    const double* cv = jac.constData() + size_t(v) * m_n;
                    double s = 0.0;
                    for (int k = 0; k < m_n; ++k)
                        s += cu[k] * cv[k];
                    if (u == v && u % 3 == 1)
                        s += m_regWeight;
                    a[size_t(u) * p + v] = s;
                    a[size_t(v) * p + u] = s;
                }
            }
            bool improved = false;
            for (int attempt = 0; attempt < 6 && !improved; ++attempt) {
                QVector<double> damped = a;
                for (int u = 0; u < p; ++u)
                    damped[size_t(u) * p + u] += mu * (a.at(size_t(u) * p + u) + 1e-6);
                QVector<double> step = rhs;
                if (!solve(damped, step, p)) {
                    mu *= 10.0;
                    continue;
                }
                const QVector<FitBand> saved = bands;
                for (int j = 0; j < m; ++j) {
                    FitBand& b = bands[which.at(j)];
                    b.x += step.at(3 * j);
                    b.g += step.at(3 * j + 1);
                    b.y += step.at(3 * j + 2);
                    clampBand(b);
                    evaluate(b);
                }
                const double next = cost();
                if (next < current) {
                    improved = true;
                    mu = std::max(mu / 3.0, 1e-7);
                    const bool converged = current - next < 1e-4 * current;
                    current = next;
                    if (converged)
                        return;
                } else {
                    bands = saved;
                    mu *= 4.0;
                }
            }
            if (!improved)
                return;
        }
    }

private:
    // Cholesky solve of the symmetric positive definite p x p system a x = b (b becomes x).
    static bool solve(QVector<double>& a, QVector<double>& b, int p)
    {
        for (int j = 0; j < p; ++j) {
            double d = a.at(size_t(j) * p + j);
            for (int k = 0; k < j; ++k)
                d -= a.at(size_t(j) * p + k) * a.at(size_t(j) * p + k);
            if (!(d > 0.0))
                return false;
            d = std::sqrt(d);
            a[size_t(j) * p + j] = d;
            for (int i = j + 1; i < p; ++i) {
                double s = a.at(size_t(i) * p + j);
                for (int k = 0; k < j; ++k)
                    s -= a.at(size_t(i) * p + k) * a.at(size_t(j) * p + k);
                a[size_t(i) * p + j] = s / d;
            }
        }
        for (int i = 0; i < p; ++i) {
            double s = b.at(i);
            for (int k = 0; k < i; ++k)
                s -= a.at(size_t(i) * p + k) * b.at(k);
            b[i] = s / a.at(size_t(i) * p + i);
        }
        for (int i = p - 1; i >= 0; --i) {
            double s = b.at(i);
            for (int k = i + 1; k < p; ++k)
                s -= a.at(size_t(k) * p + i) * b.at(k);
            b[i] = s / a.at(size_t(i) * p + i);
        }
        return true;
    }

    const ResponseGrid& m_grid;
    QVector<double> m_base;
    QVector<double> m_target;
    QVector<double> m_weight;
    Bounds m_b;
    int m_n;
    double m_fitted; // the number of fitted points
    double m_regWeight;
    bool m_freeLevel;
};

// Deviations below this are left alone: a band for them would only chase noise.
constexpr double MinDeviationDb = 0.2;
// Bands whose gain ends below this are dropped.
constexpr double MinBandGainDb = 0.05;
// Where the crossover filters take the response below this, the channel is meant to fall
// off: the EQ leaves those frequencies alone and the level is taken from the rest.
constexpr double CrossoverStopDb = -6.0;

} // namespace

namespace AutoEq {

AutoEqResult fit(const FrequencyResponse& measurement, const CurveBand& highPass,
                 const CurveBand& lowPass, const AutoEqSettings& settings)
{
    AutoEqResult result;
    result.bands = FilterImportPlan::place({});
    const EqLimits& lim = settings.limits;
    const double lo = std::max(settings.freqLo, lim.freqMin);
    const double hi = std::min(settings.freqHi, lim.freqMax);
    if (measurement.isEmpty() || !(hi > lo))
        return result;

    const ResponseGrid grid(ResponseGrid::logSpaced(lo, hi, std::max(1, settings.pointsPerOctave)));
    const int n = grid.size();
    QVector<double> base(n);
    QVector<double> target(n);
    QVector<double> weight(n);
    QVector<float> xo(n);
    QVector<float> xo2(n);
    grid.bandDb(HighPassBand, highPass, xo.data());
    grid.bandDb(LowPassBand, lowPass, xo2.data());
    for (int k = 0; k < n; ++k) {
        const double f = grid.freqs().at(k);
        base[k] = measurement.valueAt(f) + xo.at(k) + xo2.at(k);
        // The crossover's slope is meant: the target falls off with it, so the bands never
        // try to undo it.
        const double crossover = double(xo.at(k)) + xo2.at(k);
        target[k] = (settings.target.isEmpty() ? 0.0 : settings.target.valueAt(f)) + crossover;
        weight[k] = crossover < CrossoverStopDb ? 0.0 : 1.0;
    }

    Bounds bounds;
    bounds.xLo = std::log(lo);
    bounds.xHi = std::log(hi);
    bounds.gLo = lim.gainMin;
    bounds.gHi = std::min(lim.gainMax, std::max(0.0, settings.maxBoost));
    bounds.yLo = std::log(lim.qMin);
    bounds.yHi = std::log(lim.qMax);

    Fitter fitter(grid, base, target, weight, bounds, settings.freeLevel, settings.gainPenalty);
    const int maxBands = std::clamp(settings.bandCount, 0, int(FilterImportPlan::BandCount));
    while (int(fitter.bands.size()) < maxBands && fitter.addBand(MinDeviationDb)) {
        // Every few bands, all of them move together, so early guesses make room.
        if (fitter.bands.size() % 8 == 0)
            fitter.refineAll(10);
    }
    fitter.refineAll(40);
    fitter.mergeTwins();
    fitter.refineAll(40);

    // Whole hertz, as the device takes them; weak bands out.
    QVector<EqBandSetting> fitted;
    for (FitBand& b : fitter.bands) {
        EqBandSetting s;
        s.freq = int(std::lround(std::clamp(std::exp(b.x), lim.freqMin, lim.freqMax)));
        s.gain = std::clamp(b.g, lim.gainMin, lim.gainMax);
        s.q = std::clamp(std::exp(b.y), lim.qMin, lim.qMax);
        if (std::fabs(s.gain) < MinBandGainDb)
            continue;
        // Gains and Q as the device stores them (single precision), still within the limits
        // (the float nearest 0.7 lies below 0.7).
        s.gain = deviceFloat(s.gain, lim.gainMin, lim.gainMax);
        s.q = deviceFloat(s.q, lim.qMin, lim.qMax);
        fitted << s;
    }
    std::stable_sort(
        fitted.begin(), fitted.end(),
        [](const EqBandSetting& a, const EqBandSetting& b) { return a.freq < b.freq; });
    result.bands = FilterImportPlan::place(fitted);
    result.usedBands = int(fitted.size());
    result.fitted = fitted;

    // The prediction from the bands as they will be written.
    QVector<double> eq(n, 0.0);
    QVector<float> one(n);
    for (const EqBandSetting& s : std::as_const(fitted)) {
        CurveBand band;
        band.freq = s.freq;
        band.gain = s.gain;
        band.q = s.q;
        band.type = 0;
        band.order = 1.0;
        grid.bandDb(0, band, one.data());
        for (int k = 0; k < n; ++k)
            eq[k] += one.at(k);
    }
    // The level over the fitted points (all of them when the crossover leaves none).
    const bool anyFitted = std::find(weight.cbegin(), weight.cend(), 1.0) != weight.cend();
    double level = 0.0;
    double count = 0.0;
    for (int k = 0; k < n; ++k) {
        const double w = anyFitted ? weight.at(k) : 1.0;
        level += w * (base.at(k) + eq.at(k) - target.at(k));
        count += w;
    }
    level = settings.freeLevel ? level / count : 0.0;
    result.level = level;
    result.freqs = grid.freqs();
    result.measuredDb = base;
    result.targetDb.resize(n);
    result.predictedDb.resize(n);
    for (int k = 0; k < n; ++k) {
        result.targetDb[k] = target.at(k) + level;
        result.predictedDb[k] = base.at(k) + eq.at(k);
        if (weight.at(k) > 0.0)
            result.maxDeviation = std::max(
                result.maxDeviation, std::fabs(result.predictedDb.at(k) - result.targetDb.at(k)));
    }
    result.ok = true;
    return result;
}

} // namespace AutoEq
