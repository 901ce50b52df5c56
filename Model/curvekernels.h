#pragma once

#include <QPoint>

// Inner loops of the response curves: one band evaluated over every plot pixel, and the sum
// of the bands. They run four pixels at a time with SSE2 where the compiler targets it (the
// peaking section eight at a time where the processor has AVX2) and one at a time otherwise;
// every path computes the same formulas.
//
// The peaking section's magnitude uses a form that avoids cancellation: with h = 1 - cos w and
// v = sin^2 w of the pixel, h0 = 1 - cos w0 of the section and d = h0 - h (= cos w - cos w0),
//   |H|^2 = (d^2 + (alpha A)^2 v) / (d^2 + (alpha / A)^2 v)
// which equals the cookbook section's |N(e^jw)|^2 / |D(e^jw)|^2 and stays accurate for low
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

// One section of an analog crossover prototype, in units of kHz^2: a = pole frequency^2,
// c = a / Q^2. With F = (f / 1 kHz)^2 of the pixel:
//   second order: |H|^2 = N / ((a - F)^2 + c F), N = a^2 (low-pass) or F^2 (high-pass)
//   first order:  |H|^2 = N / (a + F),           N = a   (low-pass) or F   (high-pass)
struct AnalogSection
{
    float a = 1.0f;
    float c = 1.0f;
    bool firstOrder = false;
};

// out[i] = pxPerLog2 * sum over the sections of log2(|H|^2) at F = f2[i] (F^2 = f4[i]);
// sectionCount is 1..4, all sections of one kind (highPass).
void analogCrossover(const float* f2, const float* f4, int n, bool highPass,
                     const AnalogSection* sections, int sectionCount, float pxPerLog2, float* out);

// Whether peaking() may take its eight-pixel path where the processor has AVX2 (default yes);
// returns the previous setting. Off, it keeps to the four-pixel path: for comparing the two
// in one run. The results are the same bits either way.
bool setWidePathAllowed(bool allowed);
// Whether peaking() takes the eight-pixel path now.
bool widePathActive();

// acc[i] = sum of bands[b][i] over b = 0 .. bandCount - 1 (0 when bandCount is 0).
void sum(const float* const* bands, int bandCount, int n, float* acc);

// out[i] = (i, acc[i] truncated towards zero), clamped to +-1e9 first.
void toPoints(const float* acc, int n, QPoint* out);

} // namespace CurveKernels
