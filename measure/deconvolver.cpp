#include "deconvolver.h"

#include "fft.h"

#include <cmath>

namespace Measure {

Deconvolver::Deconvolver(const Sweep& sweep)
    : m_sweep(sweep)
{
}

Deconvolver::~Deconvolver() = default;

const std::vector<std::complex<double>>& Deconvolver::inverseSpectrum(const RealFft& fft) const
{
    if (m_cachedSize != fft.size()) {
        m_cachedSpectrum = fft.forward(m_sweep.inverseFilter());
        m_cachedSize = fft.size();
    }
    return m_cachedSpectrum;
}

ImpulseResponse Deconvolver::deconvolve(const std::vector<float>& recording, double start,
                                        int before, int after) const
{
    ImpulseResponse out;
    out.sampleRate = m_sweep.settings().sampleRate;
    const int n = m_sweep.length();
    if (n <= 0 || m_sweep.inverseFilter().empty() || before < 0 || after < 0)
        return out;
    const double whole = std::floor(start);
    const double fraction = start - whole;
    // Recording part: from `before` samples ahead of the sweep's start to `after` samples
    // past its end.
    const long first = long(whole) - before;
    const int partLength = before + n + after;
    std::vector<double> part(std::size_t(partLength), 0.0);
    for (int i = 0; i < partLength; ++i) {
        const long j = first + i;
        if (j >= 0 && j < long(recording.size()))
            part[std::size_t(i)] = recording[std::size_t(j)];
    }
    // The linear convolution y = part * inverse spans partLength + n - 1 samples. A circular
    // one of size M >= partLength adds y[i + M] to y[i]; for the kept samples, i >= n - 1, that
    // lies beyond the convolution's end (i + M > partLength + n - 2), and no kept i reaches M:
    // the kept samples are exactly the linear ones, on a transform of about half the size.
    const int size = RealFft::fastSize(partLength);
    if (!m_fft || m_fft->size() != size)
        m_fft = std::make_unique<RealFft>(size);
    std::vector<std::complex<double>> spectrum = m_fft->forward(part);
    const std::vector<std::complex<double>>& inverse = inverseSpectrum(*m_fft);
    // Product, with the fractional start shifted out: exp(+i w fraction) advances by it.
    const double step = 2 * M_PI * fraction / size;
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        spectrum[k] *= inverse[k] * std::polar(1.0, step * double(k));
    if (fraction != 0) {
        // The Nyquist bin of a real signal cannot carry a fractional shift; drop it.
        spectrum.back() = 0;
    }
    const std::vector<double> full = m_fft->inverse(spectrum);
    // The sweep at part index `before` gives the impulse at before + n - 1.
    out.samples.assign(full.begin() + (n - 1), full.begin() + (n - 1) + before + after + 1);
    out.zeroIndex = before;
    return out;
}

} // namespace Measure
