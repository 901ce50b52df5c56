/*
 * Cuts a time range out of an impulse response and finds its strongest sample, working on indices
 * into the sample array.
 */
#include "impulseresponse.h"

#include <algorithm>
#include <cmath>

namespace Measure {

ImpulseResponse ImpulseResponse::slice(double fromSeconds, double toSeconds) const
{
    ImpulseResponse out;
    out.sampleRate = sampleRate;
    const int from = std::clamp(int(std::floor(zeroIndex + fromSeconds * sampleRate)), 0, size());
    // The + 1 makes the end sample part of the slice; the lower bound `from` turns a reversed
    // range into an empty one.
    const int to = std::clamp(int(std::ceil(zeroIndex + toSeconds * sampleRate)) + 1, from, size());
    out.samples.assign(samples.begin() + from, samples.begin() + to);
    // Falls outside the slice's samples when t = 0 was cut away, yet timeAt() stays right.
    out.zeroIndex = zeroIndex - from;
    return out;
}

int ImpulseResponse::peakIndex() const
{
    if (samples.empty())
        return -1;
    int best = 0;
    for (int i = 1; i < size(); ++i)
        if (std::abs(samples[std::size_t(i)]) > std::abs(samples[std::size_t(best)]))
            best = i;
    return best;
}

} // namespace Measure
