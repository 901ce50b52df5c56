/*
 * Transforms real signals through complex kissfft plans of half their length. The constructor
 * builds one plan per direction and a twiddle table that both directions read. forward() packs
 * sample pairs, transforms them and splits the result into bins; inverse() undoes the split first,
 * then transforms and unpacks. The split relies on the symmetry of a real signal's spectrum, by
 * which bin k and bin half - k are handled together.
 */
#include "fft.h"

#include <kissfft/kissfft.hh>

#include <cmath>
#include <stdexcept>

namespace Measure {

// A real transform of n samples is a complex transform of n/2 points on the even and odd
// samples packed as real and imaginary parts, followed by a split into the n/2 + 1 bins.
struct RealFft::Engine
{
    explicit Engine(int half)
        : forward(std::size_t(half), false)
        , inverse(std::size_t(half), true)
    {
        twiddles.resize(std::size_t(half));
        const double step = -M_PI / half;
        for (int k = 0; k < half; ++k)
            twiddles[std::size_t(k)] = std::polar(1.0, step * k);
    }
    kissfft<double> forward;
    kissfft<double> inverse;
    std::vector<std::complex<double>> twiddles; // exp(-i pi k / half)
};

RealFft::RealFft(int size)
    : m_size(size)
{
    // Samples are packed in pairs, so an odd size would leave one without a partner.
    if (size < 2 || size % 2 != 0)
        throw std::invalid_argument("RealFft: size must be even and at least 2");
    m_engine = std::make_unique<Engine>(size / 2);
}

RealFft::~RealFft() = default;

std::vector<std::complex<double>> RealFft::forward(const std::vector<double>& in) const
{
    using cpx = std::complex<double>;
    const int half = m_size / 2;
    std::vector<cpx> packed(std::size_t(half), cpx(0, 0));
    // Input beyond m_size is ignored; a shorter one leaves the rest of packed at zero, which is
    // the padding.
    const int n = std::min<int>(int(in.size()), m_size);
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0)
            packed[std::size_t(i / 2)].real(in[std::size_t(i)]);
        else
            packed[std::size_t(i / 2)].imag(in[std::size_t(i)]);
    }
    // The static_cast matters: with std::size_t(half) here the line would declare a function
    // instead of a vector.
    std::vector<cpx> z(static_cast<std::size_t>(half));
    m_engine->forward.transform(packed.data(), z.data());
    std::vector<cpx> out(std::size_t(half + 1));
    for (int k = 0; k <= half; ++k) {
        // z repeats with period half, so k = 0 and k = half both use z[0]. For size 2 and input
        // {3, 1}, z[0] = 3 + i, even = 3 and odd = 1, giving the bins 3 + 1 = 4 and 3 - 1 = 2.
        const cpx a = z[std::size_t(k % half)];
        const cpx b = std::conj(z[std::size_t((half - k) % half)]);
        const cpx even = 0.5 * (a + b);
        const cpx odd = cpx(0, -0.5) * (a - b);
        // The table ends at half - 1; the factor for k = half is exp(-i pi) = -1.
        const cpx w = k < half ? m_engine->twiddles[std::size_t(k)] : cpx(-1, 0);
        out[std::size_t(k)] = even + w * odd;
    }
    return out;
}

std::vector<double> RealFft::inverse(const std::vector<std::complex<double>>& in) const
{
    using cpx = std::complex<double>;
    const int half = m_size / 2;
    if (int(in.size()) != half + 1)
        throw std::invalid_argument("RealFft::inverse: wrong number of bins");
    std::vector<cpx> z(static_cast<std::size_t>(half));
    for (int k = 0; k < half; ++k) {
        const cpx a = in[std::size_t(k)];
        const cpx b = std::conj(in[std::size_t(half - k)]);
        const cpx even = 0.5 * (a + b);
        // Here a = even + w * odd and b = even - w * odd, so half their difference times conj(w)
        // leaves odd.
        const cpx odd = 0.5 * (a - b) * std::conj(m_engine->twiddles[std::size_t(k)]);
        z[std::size_t(k)] = even + cpx(0, 1) * odd;
    }
    std::vector<cpx> t(static_cast<std::size_t>(half));
    m_engine->inverse.transform(z.data(), t.data());
    std::vector<double> out(static_cast<std::size_t>(m_size));
    // kissfft does not scale, so a round trip over half points comes back multiplied by half.
    const double scale = 1.0 / half;
    for (int i = 0; i < half; ++i) {
        out[std::size_t(2 * i)] = t[std::size_t(i)].real() * scale;
        out[std::size_t(2 * i + 1)] = t[std::size_t(i)].imag() * scale;
    }
    return out;
}

// Tries sizes upwards and divides out 2, 3 and 5; a remainder of 1 means no other factor. From 13:
// 14 leaves 7, 15 is odd, 16 is returned.
int RealFft::fastSize(int minimum)
{
    int n = std::max(2, minimum);
    for (;; ++n) {
        if (n % 2 != 0)
            continue;
        int m = n;
        for (int p : {2, 3, 5})
            while (m % p == 0)
                m /= p;
        if (m == 1)
            return n;
    }
}

} // namespace Measure
