#pragma once

#include <complex>
#include <memory>
#include <vector>

namespace Measure {

// Forward and inverse FFT of real signals in double precision. The one place of the program
// that knows the FFT library: everything else works on these vectors.
//
// A transform of size n (even, made of the factors 2, 3 and 5 for speed: see fastSize) turns
// n real samples into n/2 + 1 bins from 0 Hz to the Nyquist frequency, unscaled; inverse()
// divides by n, so inverse(forward(x)) == x.
class RealFft
{
public:
    explicit RealFft(int size);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    int size() const { return m_size; }
    int bins() const { return m_size / 2 + 1; }

    // in: up to size() samples (zero-padded to size()); returns bins() bins.
    std::vector<std::complex<double>> forward(const std::vector<double>& in) const;
    // in: bins() bins; returns size() samples.
    std::vector<double> inverse(const std::vector<std::complex<double>>& in) const;

    // The smallest even n >= minimum whose only prime factors are 2, 3 and 5.
    static int fastSize(int minimum);

private:
    struct Engine;
    int m_size;
    std::unique_ptr<Engine> m_engine;
};

} // namespace Measure
