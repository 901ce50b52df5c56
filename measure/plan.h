#pragma once

#include "sweep.h"

#include <vector>

namespace Measure {

// One recording of one output: what is played into the DSP's input, in this order,
//
//   lead-in silence | marker | gap | sweep | gap | marker | tail
//
// The markers are short sweeps on the reference output (a tweeter) with every other output
// muted; the sweep plays on the measured output alone. The first marker's arrival gives
// t = 0, the spacing of the two the clock drift between playback and capture. The gaps give
// the DSP time to switch outputs (at the switch points, in the middle of each gap) however
// late the sound comes out: the play-to-record latency of a stream (and of Bluetooth) is
// unknown, up to maxLatencySeconds. Without markers only the sweep is played; its arrival
// then includes that latency.
struct MeasurementPlan
{
    SweepSettings sweep;  // the measuring sweep (its sample rate is the plan's)
    SweepSettings marker; // the timing marker
    bool useMarkers = true;
    double leadInSeconds = 0.5;     // silence first: the noise floor is measured on it
    double gapSeconds = 1.2;        // between marker and sweep, and sweep and marker
    double tailSeconds = 0.3;       // silence after the last sound
    double maxLatencySeconds = 0.6; // the recording runs this much longer than the signal
    double impulseSeconds = 0.5;    // impulse response kept after t = 0
    double preSeconds = 0.05;       // ... and before it (sound earlier than the reference)

    MeasurementPlan();
    // The default plan at another sample rate (44.1, 48 or 96 kHz): the sweep keeps its
    // length in seconds (2^18 samples at 48 kHz) and ends at the Nyquist frequency or 24 kHz.
    static MeasurementPlan standard(double sampleRate = 48000);

    double sampleRate() const { return sweep.sampleRate; }
    bool isValid() const;

    // Sample positions in the played signal.
    int firstMarkerStart() const;
    int sweepStart() const;
    int secondMarkerStart() const;
    int signalLength() const;
    // Samples to record, started with the playback: the signal plus the largest latency.
    int recordLength() const;
    // Play positions at which the DSP switches from the reference output to the measured
    // one, and back; empty without markers.
    std::vector<int> switchPoints() const;

    // The whole mono signal to play.
    std::vector<float> signal() const;
};

} // namespace Measure
