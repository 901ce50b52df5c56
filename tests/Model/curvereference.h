#pragma once

// Reference values for the curve tests, straight from the filter formulas in double
// precision: cookbook peaking, high-pass and low-pass sections and the section magnitude from
// the real and imaginary parts of numerator and denominator. Independent of the program's
// single-precision, cancellation-free evaluation.

#include <cmath>

namespace ref {

constexpr double kPi = 3.14159265358979323846;

struct Section
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

inline double peakingRate(double f0)
{
    return f0 > 1000.0 ? 192000.0 : 48000.0;
}

inline Section peaking(double f0, double gainDb, double q)
{
    const double fs = peakingRate(f0);
    const double w0 = 2 * kPi * f0 / fs;
    const double c = std::cos(w0), s = std::sin(w0);
    const double a = std::pow(10.0, gainDb / 40.0);
    const double alpha = s / (2 * q);
    const double a0 = 1 + alpha / a;
    return {(1 + alpha * a) / a0, -2 * c / a0, (1 - alpha * a) / a0, -2 * c / a0,
            (1 - alpha / a) / a0};
}

inline Section highPass(double fc, double q, double fs)
{
    const double w0 = 2 * kPi * fc / fs;
    const double c = std::cos(w0), s = std::sin(w0);
    const double alpha = s / (2 * q);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

inline Section lowPass(double fc, double q, double fs)
{
    const double w0 = 2 * kPi * fc / fs;
    const double c = std::cos(w0), s = std::sin(w0);
    const double alpha = s / (2 * q);
    const double a0 = 1 + alpha;
    return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

inline double magnitudeDb(const Section& k, double f, double fs)
{
    const double w = 2 * kPi * f / fs;
    const double s = std::sin(w), c = std::cos(w);
    const double reNum = c * (k.b0 + k.b2) + k.b1;
    const double imNum = s * (k.b0 - k.b2);
    const double reDen = c * (1 + k.a2) + k.a1;
    const double imDen = s * (1 - k.a2);
    return 20 *
           std::log10(std::sqrt((reNum * reNum + imNum * imNum) / (reDen * reDen + imDen * imDen)));
}

// Plot geometry for a widget of w x h pixels.
struct Geometry
{
    double plotHeight, zeroY, leftMargin, plotWidth, pxPer5dB;
};

inline Geometry geometry(int w, int h)
{
    Geometry g;
    g.plotHeight = h * 0.8;
    g.zeroY = (h - g.plotHeight) / 2 + g.plotHeight * 3 / 7;
    g.leftMargin = w * 0.04;
    g.plotWidth = w - 2 * g.leftMargin;
    g.pxPer5dB = g.plotHeight / 7;
    return g;
}

// Frequency at plot x: 20 Hz at x = 9, 28/9 decades across the rest of the plot.
inline double xToFreq(double x, double plotWidth)
{
    return 20.0 * std::pow(10.0, (x - 9.0) * 28.0 / (9.0 * (plotWidth - 9.0)));
}

inline double freqToX(double f, double plotWidth)
{
    return 9.0 + std::log10(f / 20.0) * (plotWidth - 9.0) * 9.0 / 28.0;
}

} // namespace ref
