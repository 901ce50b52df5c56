#include "curvekernels.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define RUVO_CURVE_SSE2 1
#include <emmintrin.h>
#endif

// Where the compiler can build a function for AVX2 alone, the peaking section also has an
// eight-pixel path, taken when the processor has AVX2 (asked once at run time). It uses the
// same operations in the same order as the other paths (no fused multiply-add), so every
// pixel gets the same bits whichever path ran.
#if defined(RUVO_CURVE_SSE2) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define RUVO_CURVE_AVX2 1
#include <immintrin.h>
#endif

namespace {

std::atomic<bool> s_wideAllowed{true};

// Zeros of the response (and ratios beyond float range) are floored here, about -300 dB for a
// single section; far below the plot, and never minus infinity.
constexpr float kRatioFloor = 1e-30f;
// The product of two section ratios is floored here (about -365 dB), clear of denormals.
constexpr float kPairFloor = 2e-37f;
constexpr float kPointLimit = 1e9f;

// log2(1 + x) / x on x in [sqrt(0.5) - 1, sqrt(2) - 1], interpolated at Chebyshev nodes;
// log2(1 + x) = x * p(x) is then within 5e-6, that is 1.5e-5 dB.
constexpr float kC0 = 1.442700440e+00f;
constexpr float kC1 = -7.211957524e-01f;
constexpr float kC2 = 4.799255735e-01f;
constexpr float kC3 = -3.669257710e-01f;
constexpr float kC4 = 3.168981872e-01f;
constexpr float kC5 = -2.022892637e-01f;

// Bit pattern of sqrt(0.5): subtracting it splits x into 2^e * m with m in [sqrt(0.5), sqrt(2)).
constexpr uint32_t kSqrtHalfBits = 0x3f3504f3u;
// Keeps the subtraction non-negative for every positive normal float, so the shift is unsigned.
constexpr uint32_t kExpBias = 128u << 23;

float floorAt(float x, float limit)
{
    return x > limit ? x : limit; // NaN takes the floor as well
}

float ratio(float num, float den)
{
    return floorAt(num / floorAt(den, kRatioFloor), kRatioFloor);
}

#ifdef RUVO_CURVE_SSE2

inline __m128 log2Approx4(__m128 x)
{
    const __m128i bits = _mm_castps_si128(x);
    const __m128i shifted = _mm_add_epi32(_mm_sub_epi32(bits, _mm_set1_epi32(int(kSqrtHalfBits))),
                                          _mm_set1_epi32(int(kExpBias)));
    const __m128i e = _mm_sub_epi32(_mm_srli_epi32(shifted, 23), _mm_set1_epi32(128));
    const __m128 m = _mm_castsi128_ps(_mm_sub_epi32(bits, _mm_slli_epi32(e, 23)));
    const __m128 y = _mm_sub_ps(m, _mm_set1_ps(1.0f));
    __m128 p = _mm_set1_ps(kC5);
    p = _mm_add_ps(_mm_mul_ps(p, y), _mm_set1_ps(kC4));
    p = _mm_add_ps(_mm_mul_ps(p, y), _mm_set1_ps(kC3));
    p = _mm_add_ps(_mm_mul_ps(p, y), _mm_set1_ps(kC2));
    p = _mm_add_ps(_mm_mul_ps(p, y), _mm_set1_ps(kC1));
    p = _mm_add_ps(_mm_mul_ps(p, y), _mm_set1_ps(kC0));
    return _mm_add_ps(_mm_cvtepi32_ps(e), _mm_mul_ps(y, p));
}

// max(x, limit) that also replaces NaN by the limit (maxps returns its second operand then).
inline __m128 floorAt4(__m128 x, __m128 limit)
{
    return _mm_max_ps(x, limit);
}

inline __m128 ratio4(__m128 num, __m128 den, __m128 floor)
{
    return floorAt4(_mm_div_ps(num, floorAt4(den, floor)), floor);
}

#endif

#ifdef RUVO_CURVE_AVX2

__attribute__((target("avx2"))) inline __m256 log2Approx8(__m256 x)
{
    const __m256i bits = _mm256_castps_si256(x);
    const __m256i shifted =
        _mm256_add_epi32(_mm256_sub_epi32(bits, _mm256_set1_epi32(int(kSqrtHalfBits))),
                         _mm256_set1_epi32(int(kExpBias)));
    const __m256i e = _mm256_sub_epi32(_mm256_srli_epi32(shifted, 23), _mm256_set1_epi32(128));
    const __m256 m = _mm256_castsi256_ps(_mm256_sub_epi32(bits, _mm256_slli_epi32(e, 23)));
    const __m256 y = _mm256_sub_ps(m, _mm256_set1_ps(1.0f));
    __m256 p = _mm256_set1_ps(kC5);
    p = _mm256_add_ps(_mm256_mul_ps(p, y), _mm256_set1_ps(kC4));
    p = _mm256_add_ps(_mm256_mul_ps(p, y), _mm256_set1_ps(kC3));
    p = _mm256_add_ps(_mm256_mul_ps(p, y), _mm256_set1_ps(kC2));
    p = _mm256_add_ps(_mm256_mul_ps(p, y), _mm256_set1_ps(kC1));
    p = _mm256_add_ps(_mm256_mul_ps(p, y), _mm256_set1_ps(kC0));
    return _mm256_add_ps(_mm256_cvtepi32_ps(e), _mm256_mul_ps(y, p));
}

// Pixels 0 .. n - n % 8 - 1 of peaking(); returns how many it did.
__attribute__((target("avx2"))) int peakingAvx2(const float* h, const float* v, int n,
                                                const CurveKernels::Section& s, float pxPerLog2,
                                                float* out)
{
    const __m256 h0 = _mm256_set1_ps(s.h0);
    const __m256 kNum = _mm256_set1_ps(s.kNum);
    const __m256 kDen = _mm256_set1_ps(s.kDen);
    const __m256 scale = _mm256_set1_ps(pxPerLog2);
    const __m256 floor = _mm256_set1_ps(kRatioFloor);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 d = _mm256_sub_ps(h0, _mm256_loadu_ps(h + i));
        const __m256 d2 = _mm256_mul_ps(d, d);
        const __m256 vi = _mm256_loadu_ps(v + i);
        const __m256 num = _mm256_add_ps(d2, _mm256_mul_ps(kNum, vi));
        const __m256 den = _mm256_add_ps(d2, _mm256_mul_ps(kDen, vi));
        // max with the floor second: NaN takes the floor, as in the other paths.
        const __m256 r = _mm256_max_ps(_mm256_div_ps(num, _mm256_max_ps(den, floor)), floor);
        _mm256_storeu_ps(out + i, _mm256_mul_ps(scale, log2Approx8(r)));
    }
    return i;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

namespace CurveKernels {

bool setWidePathAllowed(bool allowed)
{
    return s_wideAllowed.exchange(allowed);
}

bool widePathActive()
{
#ifdef RUVO_CURVE_AVX2
    return s_wideAllowed.load(std::memory_order_relaxed) && hasAvx2();
#else
    return false;
#endif
}

float log2Approx(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int e = int((bits - kSqrtHalfBits + kExpBias) >> 23) - 128;
    const uint32_t mbits = bits - (uint32_t(e) << 23);
    float m;
    std::memcpy(&m, &mbits, sizeof m);
    const float y = m - 1.0f;
    float p = kC5;
    p = p * y + kC4;
    p = p * y + kC3;
    p = p * y + kC2;
    p = p * y + kC1;
    p = p * y + kC0;
    return float(e) + y * p;
}

void peaking(const float* h, const float* v, int n, const Section& s, float pxPerLog2, float* out)
{
    int i = 0;
#ifdef RUVO_CURVE_AVX2
    if (widePathActive())
        i = peakingAvx2(h, v, n, s, pxPerLog2, out);
#endif
#ifdef RUVO_CURVE_SSE2
    const __m128 h0 = _mm_set1_ps(s.h0);
    const __m128 kNum = _mm_set1_ps(s.kNum);
    const __m128 kDen = _mm_set1_ps(s.kDen);
    const __m128 scale = _mm_set1_ps(pxPerLog2);
    const __m128 floor = _mm_set1_ps(kRatioFloor);
    for (; i + 4 <= n; i += 4) {
        const __m128 d = _mm_sub_ps(h0, _mm_loadu_ps(h + i));
        const __m128 d2 = _mm_mul_ps(d, d);
        const __m128 vi = _mm_loadu_ps(v + i);
        const __m128 num = _mm_add_ps(d2, _mm_mul_ps(kNum, vi));
        const __m128 den = _mm_add_ps(d2, _mm_mul_ps(kDen, vi));
        _mm_storeu_ps(out + i, _mm_mul_ps(scale, log2Approx4(ratio4(num, den, floor))));
    }
#endif
    for (; i < n; ++i) {
        const float d = s.h0 - h[i];
        const float d2 = d * d;
        const float r = ratio(d2 + s.kNum * v[i], d2 + s.kDen * v[i]);
        out[i] = pxPerLog2 * log2Approx(r);
    }
}

namespace {

// |H|^2 of one analog section at F (F2 = F^2).
inline float analogRatio(const AnalogSection& s, bool highPass, float f, float f2)
{
    if (s.firstOrder)
        return ratio(highPass ? f : s.a, s.a + f);
    const float d = s.a - f;
    return ratio(highPass ? f2 : s.a * s.a, d * d + s.c * f);
}

#ifdef RUVO_CURVE_SSE2
inline __m128 analogRatio4(const AnalogSection& s, bool highPass, __m128 f, __m128 f2, __m128 floor)
{
    const __m128 a = _mm_set1_ps(s.a);
    if (s.firstOrder)
        return ratio4(highPass ? f : a, _mm_add_ps(a, f), floor);
    const __m128 d = _mm_sub_ps(a, f);
    const __m128 den = _mm_add_ps(_mm_mul_ps(d, d), _mm_mul_ps(_mm_set1_ps(s.c), f));
    return ratio4(highPass ? f2 : _mm_set1_ps(s.a * s.a), den, floor);
}
#endif

} // namespace

void analogCrossover(const float* f2, const float* f4, int n, bool highPass,
                     const AnalogSection* sections, int sectionCount, float pxPerLog2, float* out)
{
    if (sectionCount < 1 || sectionCount > 4) {
        for (int i = 0; i < n; ++i)
            out[i] = 0.0f;
        return;
    }
    int i = 0;
#ifdef RUVO_CURVE_SSE2
    const __m128 scale = _mm_set1_ps(pxPerLog2);
    const __m128 floor = _mm_set1_ps(kRatioFloor);
    const __m128 pairFloor = _mm_set1_ps(kPairFloor);
    for (; i + 4 <= n; i += 4) {
        const __m128 f = _mm_loadu_ps(f2 + i);
        const __m128 ff = _mm_loadu_ps(f4 + i);
        __m128 acc = _mm_setzero_ps();
        // Two sections per logarithm: their product stays well inside the float range.
        for (int k = 0; k < sectionCount; k += 2) {
            __m128 prod = analogRatio4(sections[k], highPass, f, ff, floor);
            if (k + 1 < sectionCount)
                prod = _mm_mul_ps(prod, analogRatio4(sections[k + 1], highPass, f, ff, floor));
            acc = _mm_add_ps(acc, log2Approx4(floorAt4(prod, pairFloor)));
        }
        _mm_storeu_ps(out + i, _mm_mul_ps(scale, acc));
    }
#endif
    for (; i < n; ++i) {
        float acc = 0.0f;
        for (int k = 0; k < sectionCount; k += 2) {
            float prod = analogRatio(sections[k], highPass, f2[i], f4[i]);
            if (k + 1 < sectionCount)
                prod *= analogRatio(sections[k + 1], highPass, f2[i], f4[i]);
            acc += log2Approx(floorAt(prod, kPairFloor));
        }
        out[i] = pxPerLog2 * acc;
    }
}

void sum(const float* const* bands, int bandCount, int n, float* acc)
{
    if (bandCount <= 0) {
        for (int i = 0; i < n; ++i)
            acc[i] = 0.0f;
        return;
    }
    for (int i = 0; i < n; ++i)
        acc[i] = bands[0][i];
    for (int b = 1; b < bandCount; ++b) {
        const float* src = bands[b];
        int i = 0;
#ifdef RUVO_CURVE_SSE2
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps(acc + i, _mm_add_ps(_mm_loadu_ps(acc + i), _mm_loadu_ps(src + i)));
#endif
        for (; i < n; ++i)
            acc[i] += src[i];
    }
}

void toPoints(const float* acc, int n, QPoint* out)
{
    for (int i = 0; i < n; ++i) {
        float y = acc[i];
        if (!(y > -kPointLimit))
            y = -kPointLimit; // also NaN
        else if (y > kPointLimit)
            y = kPointLimit;
        out[i] = QPoint(i, int(y));
    }
}

} // namespace CurveKernels
