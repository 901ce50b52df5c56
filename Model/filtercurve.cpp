/*
 * Turns the settings of one band into a response curve: settings become filter coefficients, the
 * coefficients a value per frequency, and those a row of pixels plus a handle position. EQ bands
 * are computed as digital peaking filters and crossovers as analog prototypes, and both paths
 * share the section count that tells whether there is anything to draw. The coefficients must be
 * set before the kernels run, so evaluate() computes them first. Values that are not finite are
 * replaced on the way in, so that one corrupt setting does not spread through a curve.
 */
#include "filtercurve.h"

#include "imagelayout.h"

#include "curvescale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// px = pxPer5dB / 5 * 10 * log10(|H|^2) = pxPer5dB * 2 * log10(2) * log2(|H|^2).
constexpr double kDbPerLog2Twice = 0.6020599913279624;
// Gains beyond this are not a setting but a corrupt value; they are limited before 10^(G/40).
constexpr double kGainLimit = 200.0;

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// NaN and infinite gains both become 0 dB, not the limit; the clamp acts on finite values only, so
// 1000 dB becomes 200 dB.
double sanitizedGain(double gain)
{
    return std::clamp(finiteOr(gain, 0.0), -kGainLimit, kGainLimit);
}

// A Q of zero, a negative or a NaN Q would make alpha infinite; they and other tiny Qs take
// this smallest one.
constexpr double kMinQ = 0.05;

// A NaN fails the first comparison and an infinite Q the second, so both end at kMinQ as well.
double sanitizedQ(double q)
{
    return q >= kMinQ && std::isfinite(q) ? q : kMinQ;
}

// 1 - cos w0, exact also for tiny w0.
double oneMinusCos(double w0)
{
    // The half-angle form avoids subtracting two nearly equal numbers: at 20 Hz and 192 kHz w0 is
    // about 0.00065 and the result about 2.1e-7, whose digits 1 - cos would partly cancel.
    const double s = std::sin(w0 / 2.0);
    return 2.0 * s * s;
}

} // namespace

bool CurveBand::contributes(int band) const
{
    // Written as a negated comparison so that a NaN order counts as inactive.
    if (!(order > ActiveThreshold))
        return false;
    return band >= HighPassBand || type != AllPassType;
}

// An index outside 0..32 gets the plain CurveBand, whose order of 0 makes it inactive.
CurveBand CurveBand::defaults(int band)
{
    CurveBand b;
    if (band >= 0 && band < 31) {
        b.freq = IsoThirdOctave[band];
        b.gain = 0.0;
        b.q = 3.0;
        b.type = 0;
        b.order = 1.0;
    } else if (band == HighPassBand || band == LowPassBand) {
        b.freq = band == HighPassBand ? 20 : 20000;
        // Being nonzero, this gain also keeps isSilent() from judging a crossover by its gain; the
        // order alone switches it off.
        b.gain = -3.0;
        b.q = CurveMath::ButterworthQ;
        b.type = band == HighPassBand ? 3 : 4;
        b.order = 0.0;
    }
    return b;
}

CurveBandTable::CurveBandTable()
{
    for (auto& channel : m_bands)
        for (int b = 0; b < CurveBandCount; ++b)
            channel[b] = CurveBand::defaults(b);
}

CurveBand CurveBandTable::curveBand(int chnId, int band) const
{
    if (chnId < 0 || chnId >= ChannelCount || band < 0 || band >= CurveBandCount)
        return CurveBand();
    return m_bands[chnId][band];
}

void CurveBandTable::setBand(int chnId, int band, const CurveBand& values)
{
    if (chnId < 0 || chnId >= ChannelCount || band < 0 || band >= CurveBandCount)
        return;
    m_bands[chnId][band] = values;
}

// For a peaking filter |H|^2 is ((cos w - cos w0)^2 + kNum sin^2 w) / ((cos w - cos w0)^2 + kDen
// sin^2 w), so three constants describe it. At w0 only kNum / kDen = a^4 remains: for 6 dB that is
// 10^0.6 = 3.98, which is 6 dB again.
CurveKernels::Section FilterCurve::peakingSection(double f0, double gain, double q, double fs)
{
    const double w0 = f0 * (kTwoPi / fs);
    const float a = float(std::pow(10.0, gain / 40.0));
    const float alpha = float(std::sin(w0) / (2.0 * q));
    CurveKernels::Section s;
    s.h0 = float(oneMinusCos(w0));
    s.kNum = (alpha * a) * (alpha * a);
    s.kDen = (alpha / a) * (alpha / a);
    return s;
}

FilterCurve::FilterCurve(int band)
    : m_band(band)
{
}

void FilterCurve::computeCoefficients(const CurveBand& values)
{
    const double f = CurveMath::clampFreq(values.freq);
    if (!isCrossover()) {
        const double gain = sanitizedGain(values.gain);
        const double q = sanitizedQ(values.q);
        m_sampleRate = CurveMath::peakingSampleRate(f);
        m_stage = Biquad::peaking(f, gain, q, m_sampleRate);
        m_section = peakingSection(f, gain, q, m_sampleRate);
        m_sectionCount = 1;
        return;
    }

    // Crossover filter: the analog prototype the order and the characteristic (in the Q
    // field) name, at the set frequency.
    const int order = CurveMath::roundHalfAway(finiteOr(values.order, 0.0));
    // Cleared before the early return, so a crossover that is off reports rate 0 and no sections
    // instead of those of its last setting.
    m_sampleRate = 0.0;
    m_sectionCount = 0;
    if (order < 1)
        return; // off: the band adds nothing
    const CurveMath::CrossoverPrototype& proto = CurveMath::crossoverPrototype(
        CurveMath::crossoverCharacteristic(finiteOr(values.q, 0.0)), order);
    const bool highPass = m_band == HighPassBand;
    const double fcKHz = f / 1000.0;
    for (int i = 0; i < proto.count; ++i) {
        const CurveMath::CrossoverSection& sec = proto.sections[i];
        // The high-pass mirrors the low-pass prototype about the cutoff: with p = 2 at 1000 Hz the
        // pole lies at 0.5 kHz for the high-pass and at 2 kHz for the low-pass.
        const double pole = highPass ? fcKHz / sec.p : fcKHz * sec.p;
        // The array holds MaxStages = 4 sections, enough for order 8 in pairs; a prototype's count
        // has to stay within that.
        CurveKernels::AnalogSection& s = m_analog[m_sectionCount++];
        s.a = float(pole * pole);
        // A section Q of 0 marks a first-order section; it has no c term, and skipping it avoids a
        // division by zero.
        s.firstOrder = sec.q == 0.0;
        s.c = s.firstOrder ? 0.0f : float(pole * pole / (sec.q * sec.q));
    }
}

bool FilterCurve::isSilent(const CurveBand& values)
{
    return values.gain == 0.0 || !(std::fabs(values.order) >= CurveBand::ActiveThreshold);
}

bool FilterCurve::evaluate(const CurveBand& values, const CurveRateTable& low,
                           const CurveRateTable& high, int count, float scale, float* out)
{
    computeCoefficients(values);
    // The section count catches a crossover that isSilent() lets through: order 0.4 is above the
    // threshold but rounds to 0 sections.
    if (isSilent(values) || m_sectionCount == 0) {
        std::fill(out, out + count, 0.0f);
        return false;
    }
    if (isCrossover()) {
        CurveKernels::analogCrossover(low.f2.constData(), low.f4.constData(), count,
                                      m_band == HighPassBand, m_analog, m_sectionCount, scale, out);
        return true;
    }
    // The table must belong to the rate the coefficients were computed at, as the same frequency
    // has a different w at 48 and 192 kHz.
    const CurveRateTable& t = m_sampleRate > CurveMath::SampleRateLow ? high : low;
    CurveKernels::peaking(t.h.constData(), t.v.constData(), count, m_section, scale, out);
    return true;
}

bool FilterCurve::evaluateDb(const CurveBand& values, const CurveRateTable& low,
                             const CurveRateTable& high, int count, float* out)
{
    return evaluate(values, low, high, count, DbPerLog2, out);
}

void FilterCurve::recompute(const CurveBand& values, const CurveScale& scale)
{
    const int count = scale.pixelCount();
    // Has to be read before the resize, which makes the sizes equal.
    const bool wasSameSize = m_values.size() == count;
    m_values.resize(count);
    if (isSilent(values)) {
        // Most bands of a channel sit at 0 dB; their zeros are written once, not per recompute.
        computeCoefficients(values);
        if (!m_flat || !wasSameSize)
            std::fill(m_values.begin(), m_values.end(), 0.0f);
        m_flat = true;
    } else {
        // Pixels per doubling of |H|^2: at 20 px per 5 dB a doubling, 3.01 dB, is 12.04 px high.
        const float pxPerLog2 = float(scale.pxPer5dB() * kDbPerLog2Twice);
        m_flat = !evaluate(values, scale.rateTable(CurveMath::SampleRateLow),
                           scale.rateTable(CurveMath::SampleRateHigh), count, pxPerLog2,
                           m_values.data());
    }
    // Done for silent bands too, since their handle still follows the frequency and gain.
    updateHandle(values, scale);
}

void FilterCurve::updateHandle(const CurveBand& values, const CurveScale& scale)
{
    m_handle =
        QPointF(scale.freqToX(float(values.freq)), scale.dbToPx(float(sanitizedGain(values.gain))));
}
