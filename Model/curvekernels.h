#pragma once

#include <QPoint>

// Inner loops of the response curves: one band evaluated over every plot pixel, and the sum
// of the bands. They run four pixels at a time with SSE2 where the compiler targets it and
// one at a time otherwise; both paths compute the same formulas.
//
// The section magnitudes use forms that avoid cancellation: with h = 1 - cos w and
// v = sin^2 w of the pixel, h0 = 1 - cos w0 of the section and d = h0 - h (= cos w - cos w0),
//   peaking:   |H|^2 = (d^2 + (alpha A)^2 v) / (d^2 + (alpha / A)^2 v)
//   high-pass: |H|^2 = (1 + cos w0)^2 / 4 * h^2       / (d^2 + alpha^2 v)
//   low-pass:  |H|^2 = (1 - cos w0)^2 / 4 * (2 - h)^2 / (d^2 + alpha^2 v)
// which equal the cookbook sections' |N(e^jw)|^2 / |D(e^jw)|^2 and stay accurate for low
// frequencies at 192 kHz, where 1 - cos w is far below the resolution of a float near 1.
namespace CurveKernels {

// One section in the form above: kNum, kDen are the two constant factors.
struct Section
{
    float h0 = 0.0f;
    float kNum = 1.0f;
    float kDen = 1.0f;
};

// log2(x) for a positive normal float, within 5e-6 of the exact value.
float log2Approx(float x);

// out[i] = pxPerLog2 * log2(|H|^2) of a peaking section, i = 0 .. n - 1.
void peaking(const float* h, const float* v, int n, const Section& s, float pxPerLog2, float* out);

// out[i] = pxPerLog2 * sum over the sections of log2(|H|^2); shape is hh for high-pass and gg
// for low-pass sections (see CurveRateTable). sectionCount is 1..4.
void crossover(const float* h, const float* v, const float* shape, int n, const Section* sections,
               int sectionCount, float pxPerLog2, float* out);

// acc[i] = sum of bands[b][i] over b = 0 .. bandCount - 1 (0 when bandCount is 0).
void sum(const float* const* bands, int bandCount, int n, float* acc);

// out[i] = (i, acc[i] truncated towards zero), clamped to +-1e9 first.
void toPoints(const float* acc, int n, QPoint* out);

} // namespace CurveKernels
