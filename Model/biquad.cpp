/*
 * Builds second-order filter sections, evaluates their response in dB, and holds the rules that
 * choose frequency, sample rate and crossover shape. The builders divide their coefficients by a0,
 * so magnitudeDb can take the leading denominator term as 1. A section has to be evaluated at the
 * sample rate it was built for, or its curve shifts in frequency. The builders take their
 * arguments as given and need a nonzero q; the CurveMath helpers bring NaN and out-of-range input
 * back into range.
 */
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

const CrossoverRow& crossoverRow(int characteristic, int order)
{
    // Rows by characteristic, then slope -6 .. -48 dB per octave. Odd orders are approximated
    // with second-order sections only. The eight-digit entries are single-precision values.
    static const CrossoverRow rows[3][MaxCrossoverOrder] = {
        {
            // Butterworth
            {{0.4, 0, 0, 0}, 0.465},
            {{0.67362431, 0, 0, 0}, 1},
            {{0.707, 0.707, 0, 0}, 0.8333},
            {{1.31, 0.53999997, 0, 0}, 1},
            {{1.414, 0.707, 0.56666, 0}, 0.915},
            {{0.52, 0.71, 1.93, 0}, 1},
            {{0.653333, 0.53, 2.199, 0}, 1.03},
            {{0.50999948, 0.6, 0.89999999, 2.56}, 1},
        },
        {
            // Bessel
            {{0.526, 0, 0, 0}, 0.695},
            {{0.56666667, 0, 0, 0}, 1},
            {{0.526, 0.56666667, 0, 0}, 0.725},
            {{0.53999996, 0.66666667, 0, 0}, 0.945},
            {{0.66666667, 0.66666667, 0.5, 0}, 0.87},
            {{0.52999996, 0.66666667, 0.66666668, 0}, 0.92},
            {{0.53999996, 0.66666668, 0.71, 0}, 1},
            {{0.51, 0.56, 0.71, 0.99999}, 1},
        },
        {
            // Linkwitz
            {{0.33333333, 0, 0, 0}, 0.65},
            {{0.5, 0, 0, 0}, 1},
            {{0.5, 0.71, 0, 0}, 0.83},
            {{0.71, 0.71, 0, 0}, 1},
            {{0.56, 0.71, 1, 0}, 0.91},
            {{0.5, 1, 1, 0}, 1},
            {{0.633333, 1, 0.54, 1.34}, 0.965},
            {{0.54, 1.34, 0.54, 1.34}, 1},
        },
    };
    // Orders count from 1: order 4 reads index 3, the -24 dB slope.
    return rows[std::clamp(characteristic, 0, 2)][std::clamp(order, 1, MaxCrossoverOrder) - 1];
}

} // namespace CurveMath
