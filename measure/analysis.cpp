/*
 * Turns the recording of a played plan into a verdict, an impulse response, its harmonics and a
 * frequency response. The analysis runs in stages: length and level checks, the two timing
 * markers, deconvolution of the sweep, then noise, gap and arrival figures. The first marker sets
 * t = 0 and the spacing of both gives the clock drift, which is resampled away before the sweep is
 * deconvolved. Without markers the largest peak of the sweep response supplies the latency. A
 * problem that leaves nothing to work on ends the analysis at once; others are collected, so one
 * recording can name several.
 */
#include "analysis.h"

#include "resampler.h"
#include "timing.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Measure {

namespace {

// The texts of this library, translated in the context "Measurement".
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(Measurement)
};

// Mean square of the samples in [from, to), cut to the recording. An empty range gives 0, which
// powerDb turns into -300 dB.
double meanPower(const std::vector<float>& x, long from, long to)
{
    from = std::max(0L, from);
    to = std::min(long(x.size()), to);
    if (to <= from)
        return 0;
    double sum = 0;
    for (long i = from; i < to; ++i)
        sum += double(x[std::size_t(i)]) * x[std::size_t(i)];
    return sum / double(to - from);
}

// Longest run of identical samples in [from, to).
int longestRun(const std::vector<float>& x, long from, long to)
{
    from = std::max(0L, from);
    to = std::min(long(x.size()), to);
    int best = 0, run = 0;
    for (long i = from; i < to; ++i) {
        // The first sample of the range starts a run of its own, without a look at the sample
        // before the range: 0.1, 0.1, 0.1, 0.2 gives 3, and a range of one sample gives 1.
        run = (i > from && x[std::size_t(i)] == x[std::size_t(i - 1)]) ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

// Samples [from, from + length) of x, silence outside it.
std::vector<float> part(const std::vector<float>& x, long from, long length)
{
    // The result keeps the requested length even past the ends of x, so out[i] stands for x[from +
    // i] and callers can convert positions by adding from.
    std::vector<float> out(std::size_t(std::max(0L, length)), 0.0f);
    for (long i = 0; i < length; ++i)
        if (from + i >= 0 && from + i < long(x.size()))
            out[std::size_t(i)] = x[std::size_t(from + i)];
    return out;
}

// The sign is ignored, so a sample at +1 followed by one at -1 is a run of two. A single sample at
// full scale passes when minRun is 2.
bool clips(const std::vector<float>& x, double level, int minRun)
{
    int run = 0;
    for (float v : x) {
        run = std::abs(v) >= level ? run + 1 : 0;
        if (run >= minRun)
            return true;
    }
    return false;
}

double powerDb(double p)
{
    // The floor keeps the logarithm finite: a power of 0 reads as -300 dB.
    return 10 * std::log10(std::max(p, 1e-30));
}

} // namespace

// A marker as findMarker located it. The response is cut out around its peak but keeps the time
// axis of its search, so comparing two markers takes both the delay between their responses and
// the difference of their axisLag.
struct MeasurementAnalyzer::Marker
{
    double lag = 0;     // samples from the planned play position to the arrival of its peak
    double axisLag = 0; // the lag at t = 0 of ir
    ImpulseResponse ir;
};

bool MeasurementResult::has(Problem p) const
{
    return std::find(problems.begin(), problems.end(), p) != problems.end();
}

RecordingLevel measureLevel(const std::vector<float>& capture, const AnalysisSettings& settings)
{
    RecordingLevel out;
    if (capture.empty())
        return out;
    float lo = capture.front(), hi = capture.front(), peak = 0;
    for (float v : capture) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        peak = std::max(peak, std::abs(v));
    }
    // The span is tested, not the peak, so a constant offset without any signal on it counts as
    // silence too.
    out.silent = hi - lo < 1e-7f;
    out.peakDbfs = 20 * std::log10(std::max(double(peak), 1e-15));
    // A mean square through 10 log10 equals the RMS through 20 log10, so this compares directly
    // with peakDbfs.
    out.rmsDbfs = powerDb(meanPower(capture, 0, long(capture.size())));
    out.clipped = clips(capture, settings.clipLevel, settings.clipRun);
    return out;
}

double MeasurementResult::bandArrival(double lowHz, double highHz) const
{
    return Timing::bandGroupDelay(impulse, lowHz, highHz);
}

// Divides the n-th harmonic by the fundamental, in dB. The harmonic of an excitation at f lies at
// n * f: for n = 3 and f = 100 Hz, the level at 300 Hz in the harmonic's response minus the
// fundamental's level at 100 Hz.
Response MeasurementResult::distortion(int n, const ResponseSettings& settings) const
{
    Response out;
    // harmonics[0] is the 2nd harmonic, hence the offset of two.
    if (n < 2 || std::size_t(n - 2) >= harmonics.size() || impulse.isEmpty())
        return out;
    ResponseSettings s = settings;
    const Response fundamental = computeResponse(impulse, s);
    // Starts the harmonic's grid at the frequency that the lowest excitation frequency produces.
    s.lowHz = settings.lowHz * n;
    const Response harmonic = computeResponse(harmonics[std::size_t(n - 2)], s);
    if (harmonic.isEmpty())
        return out;
    for (int i = 0; i < fundamental.size(); ++i) {
        const double f = fundamental.freqs[std::size_t(i)];
        // Above this the harmonic has no data. The tiny margin keeps a last point that misses the
        // end only by rounding.
        if (f * n > harmonic.freqs.back() * 1.0000001)
            break;
        out.freqs.push_back(f);
        out.db.push_back(harmonic.dbAt(f * n) - fundamental.db[std::size_t(i)]);
    }
    return out;
}

// Messages with a %1 take the value in the unit they print; the others ignore it, so a caller may
// pass whatever it has.
QString problemMessage(Problem problem, double value)
{
    switch (problem) {
    case Problem::TooShort:
        return Texts::tr("The recording ended before the measurement signal did.");
    case Problem::NoMicrophone:
        return Texts::tr(
            "The microphone delivers no signal: check that it is connected and selected.");
    case Problem::Clipping:
        return Texts::tr("The recording clips: lower the output level or the microphone gain.");
    case Problem::Dropout:
        return Texts::tr("The recording has a gap of %1 ms: samples were lost on the way.")
            .arg(value, 0, 'f', 1);
    case Problem::SampleLoss:
        return Texts::tr("The timing markers are %1 ppm off their places: the recording "
                         "lost or repeated samples.")
            .arg(value, 0, 'f', 0);
    case Problem::NoSignal:
        return Texts::tr(
            "No sound was recorded: check the DSP input, the output level and the microphone.");
    case Problem::MarkerMissing:
        return Texts::tr("The timing marker of the reference output was not heard: check that "
                         "the reference output plays.");
    case Problem::NoSweep:
        return Texts::tr("The measured output gave no sound: check its speaker and its level.");
    case Problem::LowSnr:
        return Texts::tr("The sound is too weak against the noise (signal-to-noise ratio %1 dB).")
            .arg(value, 0, 'f', 1);
    case Problem::PoorSnr:
        return Texts::tr("The signal-to-noise ratio is low (%1 dB): the result may be unsteady.")
            .arg(value, 0, 'f', 1);
    }
    return QString();
}

MeasurementAnalyzer::MeasurementAnalyzer(const MeasurementPlan& plan)
    : m_plan(plan)
    , m_sweep(plan.sweep)
    , m_sweepDeconvolver(m_sweep)
{
    // Stays null for a plan without markers, so findMarker may be called only when useMarkers is
    // set.
    if (plan.useMarkers)
        m_markerDeconvolver = std::make_unique<Deconvolver>(Sweep(plan.marker));
}

MeasurementAnalyzer::~MeasurementAnalyzer() = default;

// Deconvolves a window of searchSeconds either side of the expected arrival and accepts its peak
// if it stands out. playStart and expectedLag are in samples of the given recording. On failure
// *out is left untouched.
bool MeasurementAnalyzer::findMarker(const std::vector<float>& recording, int playStart,
                                     double expectedLag, double searchSeconds,
                                     const AnalysisSettings& settings, Marker* out) const
{
    const double fs = m_plan.sampleRate();
    const int search = int(std::ceil(searchSeconds * fs));
    const ImpulseResponse ir =
        m_markerDeconvolver->deconvolve(recording, playStart + expectedLag, search, search);
    const int peak = ir.peakIndex();
    if (peak < 0)
        return false;
    // The peak must stand above the rest of the window (5 ms around it left out).
    const int guard = int(0.005 * fs);
    // Mean power of the window without the peak's surroundings. With the default of 15 dB the peak
    // must reach about 5.6 times the RMS of this rest.
    double rest = 0;
    int count = 0;
    for (int i = 0; i < ir.size(); ++i) {
        if (std::abs(i - peak) <= guard)
            continue;
        rest += ir.samples[std::size_t(i)] * ir.samples[std::size_t(i)];
        ++count;
    }
    const double peakPower = ir.samples[std::size_t(peak)] * ir.samples[std::size_t(peak)];
    if (peakPower <= 0 || (count > 0 && rest > 0 &&
                           powerDb(peakPower) - powerDb(rest / count) < settings.markerPeakDb))
        return false;
    // The window's zero index stands for expectedLag. Expected 100, zero index 480 and a peak at
    // 485.3 give a lag of 105.3 samples.
    out->lag = expectedLag + (Timing::subSamplePeak(ir, peak) - ir.zeroIndex);
    out->axisLag = expectedLag;
    const double peakTime = ir.timeAt(peak);
    out->ir = ir.slice(peakTime - 0.005, peakTime + 0.02);
    return true;
}

// The order of the stages matters: drift must be known before the sweep is cut out, and the lag
// before the noise and gap checks can tell where the sound lies.
MeasurementResult MeasurementAnalyzer::analyze(const std::vector<float>& recording,
                                               const AnalysisSettings& settings) const
{
    MeasurementResult result;
    const MeasurementPlan& plan = m_plan;
    const double fs = plan.sampleRate();
    // Every return goes through here, so that verdict and messages match the problems collected so
    // far. One problem other than PoorSnr is enough to reject. The messages keep the order of the
    // problems.
    auto finish = [&]() {
        bool rejected = false, poor = false;
        for (Problem p : result.problems) {
            if (p == Problem::PoorSnr)
                poor = true;
            else
                rejected = true;
        }
        result.verdict = rejected ? Verdict::Rejected : poor ? Verdict::Poor : Verdict::Good;
        double value = 0;
        for (Problem p : result.problems) {
            switch (p) {
            case Problem::LowSnr:
            case Problem::PoorSnr:
                value = result.snrDb;
                break;
            case Problem::SampleLoss:
                // Off the series' clock when it is known, else off none at all.
                value =
                    std::abs(result.driftPpm -
                             (std::isnan(settings.knownDriftPpm) ? 0.0 : settings.knownDriftPpm));
                break;
            default:
                value = result.dropoutMs;
            }
            result.messages << problemMessage(p, value);
        }
        return result;
    };
    if (!plan.isValid() || long(recording.size()) < plan.signalLength()) {
        result.problems.push_back(Problem::TooShort);
        return finish();
    }

    const RecordingLevel level = measureLevel(recording, settings);
    result.recordingPeakDbfs = level.peakDbfs;
    if (level.silent) {
        result.problems.push_back(Problem::NoMicrophone);
        return finish();
    }
    // No return here: a clipped recording is rejected in the end but still analysed, so its other
    // figures are filled in.
    if (level.clipped)
        result.problems.push_back(Problem::Clipping);

    // Noise floor: the lead-in, which no played sound can reach.
    const long leadIn = plan.useMarkers ? plan.firstMarkerStart() : plan.sweepStart();
    const double noise = meanPower(recording, 0, leadIn);

    double lag = 0;        // play-to-record delay of the reference marker's peak, samples
    double ratio = 1;      // resampling ratio that takes the drift out
    double firstPeak = 0;  // capture index of the first marker's peak
    double firstPeakU = 0; // ... on the drift-free time line
    if (plan.useMarkers) {
        Marker first;
        // Centring the search on half the largest latency covers the whole range: for 0.5 s it
        // looks at 0.25 s plus or minus 0.27 s, that is from -0.02 s to 0.52 s.
        const double halfLatency = plan.maxLatencySeconds / 2;
        if (!findMarker(recording, plan.firstMarkerStart(), halfLatency * fs, halfLatency + 0.02,
                        settings, &first)) {
            // Less than 3 dB over the lead-in means that nothing was played at all; more means
            // that something sounded, but not the marker.
            const double sound = meanPower(recording, leadIn, long(recording.size()));
            result.problems.push_back(powerDb(sound) - powerDb(noise) < 3 ? Problem::NoSignal
                                                                          : Problem::MarkerMissing);
            return finish();
        }
        const int spacing = plan.secondMarkerStart() - plan.firstMarkerStart();
        Marker second;
        // Wide enough to find a marker that lost samples before it, and to say so.
        const double search = 3 * settings.maxDriftPpm * 1e-6 * spacing / fs + 0.02;
        // Searching around the first marker's lag leaves only drift and lost samples as the offset
        // to be found.
        if (!findMarker(recording, plan.secondMarkerStart(), first.lag, search, settings,
                        &second)) {
            result.problems.push_back(Problem::MarkerMissing);
            return finish();
        }
        // Their spacing, sub-sample, from the two marker responses (the same shape).
        const double delay =
            Timing::relativeDelay(first.ir, second.ir, plan.marker.startHz, plan.marker.endHz) +
            (second.axisLag - first.axisLag);
        // Positive when the second marker came late, that is when the capture clock runs fast: 4.8
        // samples over a spacing of 480000 are 10 ppm.
        const double drift = delay / spacing;
        result.driftPpm = drift * 1e6;
        // While knownDriftPpm is NaN the second comparison is false, so only the wide limit
        // applies.
        if (std::abs(result.driftPpm) > settings.maxDriftPpm ||
            std::abs(result.driftPpm - settings.knownDriftPpm) > settings.driftTolerancePpm) {
            result.problems.push_back(Problem::SampleLoss);
            return finish();
        }
        // Capture index of the first marker's peak; the drift is taken out by resampling
        // the spans that are analysed (the first marker again, for an unbiased t = 0, and
        // the sweep), on one common time line u = capture index / (1 + drift).
        firstPeak = plan.firstMarkerStart() + first.lag;
        // A smaller drift is not worth resampling; ratio then stays exactly 1, which the sweep's
        // branch below tests for.
        if (std::abs(drift) > 1e-9) {
            ratio = 1.0 / (1.0 + drift);
            const long from = std::max(0L, long(std::floor(firstPeak - 0.02 * fs)));
            const std::vector<float> span = Resampler::resample(
                part(recording, from, plan.marker.length + long(0.04 * fs)), ratio);
            Marker refined;
            // With a play start of 0 the lag found is the peak's position within the span; adding
            // from * ratio puts it on the common time line.
            if (!findMarker(span, 0, (firstPeak - from) * ratio, 0.005, settings, &refined)) {
                result.problems.push_back(Problem::MarkerMissing);
                return finish();
            }
            firstPeakU = from * ratio + refined.lag;
        } else {
            firstPeakU = firstPeak;
        }
        lag = firstPeakU - plan.firstMarkerStart();
    }

    // The sweep: its linear response around t = 0, the harmonics before it.
    double room = plan.useMarkers ? plan.gapSeconds - 0.05 : plan.leadInSeconds - 0.05;
    int harmonics = 0;
    for (int n = 2; n <= settings.harmonics; ++n) {
        if (m_sweep.harmonicLead(n) + plan.preSeconds + 0.01 > room)
            break;
        // A count, not an order: 4 means that the 2nd to the 5th are kept. The loop stops at the
        // first one that does not fit.
        harmonics = n - 1;
    }
    const double lead = harmonics > 0 ? m_sweep.harmonicLead(harmonics + 1) : 0.0;
    const int before = int(std::ceil((lead + plan.preSeconds + 0.01) * fs));
    // Without markers the response may start as late as the largest latency, so the window is
    // longer by that much.
    const int after = int(
        std::ceil((plan.impulseSeconds + (plan.useMarkers ? 0.0 : plan.maxLatencySeconds)) * fs));
    const std::vector<float>* work = &recording;
    std::vector<float> resampled;
    double sweepAt = plan.sweepStart() + lag; // in *work
    if (ratio != 1) {
        const double stretch = 1 / ratio; // capture samples per play sample
        const double capture = firstPeak + stretch * (plan.sweepStart() - plan.firstMarkerStart());
        // Before the sweep only noise was recorded: the span starts just ahead of the earliest
        // sound kept (the deconvolution counts the rest as silence, so the harmonics, which
        // come from the sweep's own samples, lose only noise).
        const int ahead = int(std::ceil(plan.preSeconds * fs)) + 64;
        const long from = std::max(0L, long(std::floor(capture - ahead * stretch)));
        const long length = long(std::ceil((ahead + plan.sweep.length + after + 64) * stretch));
        resampled = Resampler::resample(part(recording, from, length), ratio);
        work = &resampled;
        // The sweep's place on the common time line less the span's start. With the marker at
        // 10000, the sweep 48000 later, from = 52800 and a drift of 100 ppm: 58000 - 52794.72 =
        // 5205.28.
        sweepAt = firstPeakU + (plan.sweepStart() - plan.firstMarkerStart()) - from * ratio;
    }
    const ImpulseResponse full = m_sweepDeconvolver.deconvolve(*work, sweepAt, before, after);
    double start = 0; // seconds: where the linear response begins to matter
    if (!plan.useMarkers) {
        // The arrival includes the unknown latency: the largest peak after the play position.
        const ImpulseResponse linear = full.slice(0, full.timeAt(full.size() - 1));
        start = linear.timeAt(linear.peakIndex());
        lag = start * fs;
    }
    result.latencySeconds = lag / fs;
    result.impulse = full.slice(start - plan.preSeconds, start + plan.impulseSeconds);
    for (int n = 2; n <= harmonics + 1; ++n) {
        const double at = -m_sweep.harmonicLead(n) + start;
        // Distance to the response of the next lower order. The slice ends 5 ms before that one's
        // own pre-roll begins: with a distance of 0.2 s and a pre-roll of 0.01 s, 0.185 s after
        // the harmonic's arrival.
        const double space = m_sweep.harmonicLead(n) - m_sweep.harmonicLead(n - 1);
        ImpulseResponse h =
            full.slice(at - plan.preSeconds,
                       at + std::min(plan.impulseSeconds, space - plan.preSeconds - 0.005));
        // Moves t = 0 to the harmonic's own arrival, which lies at the time at on the axis of the
        // full response.
        h.zeroIndex += int(std::lround(at * fs));
        result.harmonics.push_back(h);
    }

    // Sweep power against the noise floor.
    const long sweepFrom = long(std::floor(plan.sweepStart() + lag));
    // With markers sweepAt already contains the lag; without them it is still the play position,
    // so the lag found from the peak is added here.
    const long sweepFromWork = long(std::floor(sweepAt + (plan.useMarkers ? 0.0 : lag)));
    const double sound = meanPower(*work, sweepFromWork, sweepFromWork + plan.sweep.length);
    // The sweep's span holds noise as well, so the noise power is subtracted first: 1.01e-6 over
    // 1e-8 gives 20 dB. A lead-in of pure zeros would divide by 0 and counts as 300 dB.
    result.snrDb = noise > 0 ? powerDb(std::max(sound - noise, 0.0)) - powerDb(noise) : 300;
    if (result.snrDb < 3)
        result.problems.push_back(plan.useMarkers ? Problem::NoSweep : Problem::NoSignal);
    else if (result.snrDb < settings.minSnrDb)
        result.problems.push_back(Problem::LowSnr);
    else if (result.snrDb < settings.poorSnrDb)
        result.problems.push_back(Problem::PoorSnr);

    // Gaps where sound is expected: the sweep and the markers, on the recording as it came.
    const double scale = 1.0 + result.driftPpm * 1e-6;
    // Leaves out 10 ms at both ends of a span, so that silence next to the sound is not taken for
    // a gap.
    const long guard = long(0.01 * fs);
    int run = longestRun(recording, long(sweepFrom * scale) + guard,
                         long((sweepFrom + plan.sweep.length) * scale) - guard);
    if (plan.useMarkers) {
        for (int at : {plan.firstMarkerStart(), plan.secondMarkerStart()}) {
            const long from = long((at + lag) * scale);
            run = std::max(run,
                           longestRun(recording, from + guard, from + plan.marker.length - guard));
        }
    }
    if (run >= settings.dropoutRun) {
        // A run of 480 samples at 48 kHz is 10 ms.
        result.dropoutMs = run * 1000.0 / fs;
        result.problems.push_back(Problem::Dropout);
    }

    // The calibration corrects only this response; impulse and harmonics stay as recorded, and so
    // does what distortion() derives from them.
    result.response =
        settings.calibration.apply(computeResponse(result.impulse, settings.response));
    result.peakArrival = Timing::peakTime(result.impulse);
    result.onsetArrival = Timing::onsetTime(result.impulse);
    return finish();
}

} // namespace Measure
