/*
 * Lays out the test signal on a sample axis and renders it. Each position is derived from the one
 * before it, so a change to the lead-in, gap or a length moves everything after it. Durations are
 * rounded to samples one by one, and signal() places the sweeps by the same positions that the
 * other methods report.
 */
#include "plan.h"

#include <algorithm>
#include <cmath>

namespace Measure {

namespace {

int samples(double seconds, double rate)
{
    return int(std::lround(seconds * rate));
}

} // namespace

MeasurementPlan::MeasurementPlan()
{
    // A marker of 8192 samples (0.17 s at 48 kHz) in a tweeter's band.
    marker.length = 8192;
    marker.startHz = 1500;
    marker.endHz = 20000;
}

MeasurementPlan MeasurementPlan::standard(double sampleRate)
{
    MeasurementPlan plan;
    const double scale = sampleRate / 48000;
    plan.sweep.sampleRate = sampleRate;
    // Rounding half the length and doubling it keeps the length even: at 44.1 kHz 120422.4 becomes
    // 120422, hence 240844 samples.
    plan.sweep.length = 2 * int(std::lround((1 << 17) * scale));
    plan.sweep.endHz = std::min(24000.0, sampleRate / 2);
    plan.marker.sampleRate = sampleRate;
    plan.marker.length = 2 * int(std::lround(4096 * scale));
    // Stays below the Nyquist frequency at low rates: 19845 Hz at 44.1 kHz, 20000 Hz at 48 kHz.
    plan.marker.endHz = std::min(20000.0, 0.45 * sampleRate);
    return plan;
}

bool MeasurementPlan::isValid() const
{
    if (!sweep.isValid())
        return false;
    // Both sweeps go into one signal, so they must share its sample rate.
    if (useMarkers && (!marker.isValid() || marker.sampleRate != sweep.sampleRate))
        return false;
    // The impulse response must end before the next marker arrives.
    return leadInSeconds >= 0.1 && gapSeconds > 0 && tailSeconds >= 0 && maxLatencySeconds >= 0 &&
           impulseSeconds > 0 && preSeconds >= 0 &&
           (!useMarkers || impulseSeconds + 0.05 < gapSeconds);
}

int MeasurementPlan::firstMarkerStart() const
{
    return samples(leadInSeconds, sampleRate());
}

int MeasurementPlan::sweepStart() const
{
    if (!useMarkers)
        return samples(leadInSeconds, sampleRate());
    return firstMarkerStart() + marker.length + samples(gapSeconds, sampleRate());
}

int MeasurementPlan::secondMarkerStart() const
{
    return sweepStart() + sweep.length + samples(gapSeconds, sampleRate());
}

// Without markers, room for the impulse response follows the sweep; with them, the second gap
// provides it. For standard(48000) the sweep starts at 89792, the second marker at 409536, and the
// signal is 432128 samples long.
int MeasurementPlan::signalLength() const
{
    const int end = useMarkers
                        ? secondMarkerStart() + marker.length
                        : sweepStart() + sweep.length + samples(impulseSeconds, sampleRate());
    return end + samples(tailSeconds, sampleRate());
}

int MeasurementPlan::recordLength() const
{
    return signalLength() + samples(maxLatencySeconds, sampleRate());
}

std::vector<int> MeasurementPlan::switchPoints() const
{
    if (!useMarkers)
        return {};
    // For standard(48000) half a gap is 28800 samples, which puts the switches at 60992 and
    // 380736.
    const int half = samples(gapSeconds / 2, sampleRate());
    return {firstMarkerStart() + marker.length + half, sweepStart() + sweep.length + half};
}

std::vector<float> MeasurementPlan::signal() const
{
    // An invalid plan yields silence of this length; the max() keeps a negative length from
    // becoming a huge size.
    std::vector<float> out(std::size_t(std::max(0, signalLength())), 0.0f);
    if (!isValid())
        return out;
    // Copies without a bounds check, so a part must end within signalLength().
    auto place = [&](const std::vector<float>& part, int at) {
        std::copy(part.begin(), part.end(), out.begin() + at);
    };
    place(Sweep(sweep).signal(), sweepStart());
    if (useMarkers) {
        const Sweep m(marker);
        place(m.signal(), firstMarkerStart());
        place(m.signal(), secondMarkerStart());
    }
    return out;
}

} // namespace Measure
