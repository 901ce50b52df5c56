#include "biquad.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// w0 = 2 pi f / fs; the curve code only ever runs at 48 or 192 kHz.
double omega(double f, double fs)
{
    return f * (kTwoPi / fs);
}

} // namespace

double Biquad::magnitudeDb(double f, double fs) const
{
    const double w = omega(f, fs);
    const double s = std::sin(w);
    const double c = std::cos(w);
    // Numerator and denominator are both multiplied by e^(jw), which leaves the magnitude
    // unchanged and folds the b0 and b2 terms into one cosine and one sine.
    const double reNum = c * (double(b0) + b2) + b1;
    const double imNum = s * (double(b0) - b2);
    const double reDen = c * (1.0 + a2) + a1;
    const double imDen = s * (1.0 - a2);
    const double num = reNum * reNum + imNum * imNum;
    const double den = reDen * reDen + imDen * imDen;
    // Same floor as the curves: a zero of the response reads as -300 dB, not minus infinity.
    const double ratio = num / den;
    // The ratio is a squared magnitude, hence 10 and not 20; a NaN ratio fails the comparison and
    // also reads as -300 dB.
    return float(10.0 * std::log10(ratio > 1e-30 ? ratio : 1e-30));
}

Biquad Biquad::peaking(double f0, double gainDb, double q, double fs)
{
    const double w0 = omega(f0, fs);
    const float c = float(std::cos(w0));
    const float s = float(std::sin(w0));
    // The gain at f0 is a squared, hence 40: 20 dB gives a = 3.162 and a tenfold amplitude.
    const float a = float(std::pow(10.0, gainDb / 40.0));
    const float alpha = float(s / (2.0 * q));
    const float a0 = 1.0f + alpha / a;
    Biquad bq;
    bq.b0 = (1.0f + alpha * a) / a0;
    bq.b1 = -2.0f * c / a0;
    bq.b2 = (1.0f - alpha * a) / a0;
    bq.a1 = -2.0f * c / a0;
    bq.a2 = (1.0f - alpha / a) / a0;
    return bq;
}

Biquad Biquad::highPass(double fc, double q, double fs)
{
    const double w0 = omega(fc, fs);
    const float c = float(std::cos(w0));
    const float s = float(std::sin(w0));
    const float alpha = float(s / (2.0 * q));
    const float a0 = 1.0f + alpha;
    Biquad bq;
    // b0 + b1 + b2 is zero, which blocks DC.
    bq.b0 = (1.0f + c) / 2.0f / a0;
    bq.b1 = -(1.0f + c) / a0;
    bq.b2 = bq.b0;
    bq.a1 = -2.0f * c / a0;
    bq.a2 = (1.0f - alpha) / a0;
    return bq;
}

Biquad Biquad::lowPass(double fc, double q, double fs)
{
    const double w0 = omega(fc, fs);
    const float c = float(std::cos(w0));
    const float s = float(std::sin(w0));
    const float alpha = float(s / (2.0 * q));
    const float a0 = 1.0f + alpha;
    Biquad bq;
    // The numerator sums to 2(1 - c) / a0, as does the denominator, so DC passes at 0 dB.
    bq.b0 = (1.0f - c) / 2.0f / a0;
    bq.b1 = (1.0f - c) / a0;
    bq.b2 = bq.b0;
    bq.a1 = -2.0f * c / a0;
    bq.a2 = (1.0f - alpha) / a0;
    return bq;
}

namespace CurveMath {

double clampFreq(double f)
{
    // Negated so that NaN also ends at MinFreq.
    if (!(f >= MinFreq))
        return MinFreq;
    return f > MaxFreq ? MaxFreq : f;
}

double peakingSampleRate(double f0)
{
    // Exactly 1000 Hz still takes the low rate.
    return f0 > 1000.0 ? SampleRateHigh : SampleRateLow;
}

int roundHalfAway(double v)
{
    // Converting NaN or an oversized double to int is undefined, so those give 0.
    if (!(v > double(INT_MIN) + 1.0 && v < double(INT_MAX) - 1.0))
        return 0;
    return int(std::round(v));
}

int crossoverCharacteristic(double q)
{
    // The nearest step wins: a q 1.4 steps above ButterworthQ gives row 1.
    return std::clamp(roundHalfAway((q - ButterworthQ) / CharacteristicQStep), 0, 2);
}

bool isDefinedCrossover(int characteristic, int order)
{
    return characteristic != Linkwitz || order % 2 == 0;
}

int drawnCrossoverOrder(int characteristic, int order)
{
    const int n = std::clamp(order, 1, MaxCrossoverOrder);
    return isDefinedCrossover(std::clamp(characteristic, 0, 2), n) ? n : n + 1;
}

namespace {

// Butterworth of order n: poles on the unit circle, one real pole for odd n, pairs with
// Q = 1 / (2 sin((2k - 1) pi / 2n)). Appends its sections to proto.
void appendButterworth(CrossoverPrototype& proto, int n)
{
    const double pi = kTwoPi / 2.0;
    for (int k = 1; k <= n / 2; ++k)
        proto.sections[proto.count++] = {1.0, 1.0 / (2.0 * std::sin((2 * k - 1) * pi / (2.0 * n)))};
    if (n % 2 == 1)
        proto.sections[proto.count++] = {1.0, 0.0};
}

// Bessel (maximally flat group delay) prototypes scaled to -3 dB at 1: the roots of the
// reverse Bessel polynomials, as pole frequency and Q per section; q = 0 is the real pole.
const CrossoverPrototype kBessel[MaxCrossoverOrder] = {
    {1, {{1.0, 0}}},
    {1, {{1.2720196495, 0.5773502692}}},
    {2, {{1.4476171331, 0.6910466258}, {1.3226757999, 0}}},
    {2, {{1.6033575162, 0.8055382818}, {1.4301715600, 0.5219345817}}},
    {3, {{1.7553777766, 0.9164773739}, {1.5563471223, 0.5635356209}, {1.5023162714, 0}}},
    {3, {{1.9047076123, 1.0233139538}, {1.6891682676, 0.6111945469}, {1.6039191288, 0.5103178247}}},
    {4,
     {{2.0494909003, 1.1262575420},
      {1.8224174789, 0.6608213893},
      {1.7163560449, 0.5323556979},
      {1.6843681793, 0}}},
    {4,
     {{2.1887262305, 1.2256694254},
      {1.9531957590, 0.7108520744},
      {1.8320926012, 0.5596091648},
      {1.7784659118, 0.5059910694}}},
};

struct PrototypeTable
{
    CrossoverPrototype rows[3][MaxCrossoverOrder];

    PrototypeTable()
    {
        for (int n = 1; n <= MaxCrossoverOrder; ++n) {
            CrossoverPrototype& bw = rows[Butterworth][n - 1];
            bw.count = 0;
            appendButterworth(bw, n);
            rows[Bessel][n - 1] = kBessel[n - 1];
            // Linkwitz-Riley: Butterworth of order n / 2 twice; its two real poles of an odd
            // half order together are one section of Q 0.5. Odd orders are drawn as n + 1.
            CrossoverPrototype& lr = rows[Linkwitz][n - 1];
            lr.count = 0;
            const int half = (n % 2 == 0 ? n : n + 1) / 2;
            for (int k = 1; k <= half / 2; ++k) {
                const double q =
                    1.0 / (2.0 * std::sin((2 * k - 1) * (kTwoPi / 2.0) / (2.0 * half)));
                lr.sections[lr.count++] = {1.0, q};
                lr.sections[lr.count++] = {1.0, q};
            }
            if (half % 2 == 1)
                lr.sections[lr.count++] = {1.0, 0.5};
        }
    }
};

} // namespace

const CrossoverPrototype& crossoverPrototype(int characteristic, int order)
{
    static const PrototypeTable table;
    return table
        .rows[std::clamp(characteristic, 0, 2)][drawnCrossoverOrder(characteristic, order) - 1];
}

} // namespace CurveMath
