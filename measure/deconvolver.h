#pragma once

#include "impulseresponse.h"
#include "sweep.h"

#include <complex>
#include <memory>
#include <vector>

namespace Measure {

class RealFft;

// Turns a recording of a sweep into the impulse response of the path it went through:
// linear convolution with the sweep's inverse filter, computed by FFT on a zero-padded size
// on which none of the samples kept wraps around onto another (see deconvolve()). Keeps the inverse
// filter's spectrum of the last size used; not to be used from two threads at once.
class Deconvolver
{
public:
    explicit Deconvolver(const Sweep& sweep);
    ~Deconvolver();

    const Sweep& sweep() const { return m_sweep; }

    // The response to a sweep that starts at (fractional) sample `start` of the recording,
    // from `before` samples before that time to `after` samples after it; the fraction of
    // start is removed exactly (band-limited shift), so t = 0 is at zeroIndex == before.
    // Samples outside the recording count as silence. The n-th harmonic's response lies at
    // t = -harmonicLead(n).
    ImpulseResponse deconvolve(const std::vector<float>& recording, double start, int before,
                               int after) const;

private:
    const std::vector<std::complex<double>>& inverseSpectrum(const RealFft& fft) const;

    Sweep m_sweep;
    mutable int m_cachedSize = 0;
    mutable std::vector<std::complex<double>> m_cachedSpectrum;
    mutable std::unique_ptr<RealFft> m_fft;
};

} // namespace Measure
