// Host time of the measurement engine at 48 kHz, medians of several runs:
//   one 4 s sweep (192000 samples) recorded through a speaker, into its impulse response and
//   its 1/6-octave smoothed response, the analyzer made once (its inverse filters cached);
//   the same with the analyzer made anew (the sweep and its inverse filter built too);
//   a whole sequence of 7 outputs with the default plan (2^18-sample sweep, timing markers,
//   +80 ppm drift taken out by resampling), excluding playback.

#include "analysis.h"
#include "deconvolver.h"
#include "syntheticroom.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Measure;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    // One 4 s sweep, no markers: the impulse response and a smoothed response.
    MeasurementPlan sweepPlan;
    sweepPlan.useMarkers = false;
    sweepPlan.sweep.length = 192000;
    sweepPlan.maxLatencySeconds = 0.1;
    Synthetic::Room room;
    room.measured = Synthetic::bandPass(60, 18000, 400.25, 400);
    room.latency = 1200;
    room.snrDb = 50;
    const std::vector<float> single = Synthetic::record(sweepPlan, room);
    AnalysisSettings settings;
    settings.response.smoothing = Smoothing::octave(6);
    std::vector<double> cached, fresh;
    {
        MeasurementAnalyzer analyzer(sweepPlan);
        analyzer.analyze(single, settings);
        for (int run = 0; run < 9; ++run) {
            QElapsedTimer t;
            t.start();
            const MeasurementResult r = analyzer.analyze(single, settings);
            cached.push_back(t.nsecsElapsed() / 1e6);
            if (!r.accepted())
                return 1;
        }
    }
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        MeasurementAnalyzer analyzer(sweepPlan);
        analyzer.analyze(single, settings);
        fresh.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("sweep_4s_ir_and_smoothed_response: %.1f ms\n", median(cached));
    std::printf("sweep_4s_ir_and_smoothed_response_new_analyzer: %.1f ms\n", median(fresh));

    // Seven outputs with the default plan, each recording with markers and drift.
    const MeasurementPlan plan;
    std::vector<std::vector<float>> recordings;
    for (int output = 0; output < 7; ++output) {
        Synthetic::Room r;
        r.reference = Synthetic::bandPass(2000, 20000, 40, 64);
        r.measured = Synthetic::bandPass(output < 4 ? 2000 : 60, output < 4 ? 20000 : 3000,
                                         60 + 13.5 * output, output < 4 ? 64 : 800);
        r.latency = 6000 + 900 * output;
        r.driftPpm = 80;
        r.snrDb = 45;
        r.seed = unsigned(output + 1);
        recordings.push_back(Synthetic::record(plan, r));
    }
    std::vector<double> sequence;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        MeasurementAnalyzer analyzer(plan);
        for (const std::vector<float>& rec : recordings)
            if (!analyzer.analyze(rec, settings).accepted())
                return 1;
        sequence.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("sequence_7_outputs_host_time: %.1f ms\n", median(sequence));
    return 0;
}
