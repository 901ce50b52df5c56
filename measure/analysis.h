#pragma once

#include "calibration.h"
#include "deconvolver.h"
#include "impulseresponse.h"
#include "plan.h"
#include "response.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

namespace Measure {

// Why a recording was rejected or is doubtful.
enum class Problem
{
    TooShort,      // the recording ends before the signal does
    NoMicrophone,  // digital silence: nothing comes from the microphone
    Clipping,      // samples at full scale
    Dropout,       // a run of identical samples where sound is expected
    SampleLoss,    // the markers' spacing is off by more than any clock: samples lost
    NoSignal,      // nothing above the noise floor
    MarkerMissing, // the reference output's marker was not heard
    NoSweep,       // the markers were heard, the measured output not
    LowSnr,        // too much noise for a result
    PoorSnr,       // usable, but noisy (a warning only)
};

enum class Verdict
{
    Good,
    Poor,
    Rejected
};

struct AnalysisSettings
{
    ResponseSettings response;
    MicCalibration calibration; // taken out of the response; empty: none
    double clipLevel = 0.999;   // |sample| at or above this counts as clipped ...
    int clipRun = 2;            // ... in runs of at least this many samples
    int dropoutRun = 32;        // identical samples in a row where sound is expected
    double maxDriftPpm = 1000;  // beyond this the spacing of the markers means lost samples
    // The clock offset found by the first recordings of a series (the same microphone and
    // PC keep it): a recording off it by more than the tolerance lost or gained samples,
    // even a few. NaN: not known yet.
    double knownDriftPpm = std::numeric_limits<double>::quiet_NaN();
    double driftTolerancePpm = 3;
    double minSnrDb = 10;     // below: rejected
    double poorSnrDb = 30;    // below: a warning
    double markerPeakDb = 15; // marker peak above the rest of its search window
    int harmonics = 5;        // highest harmonic separated (as far as the gaps allow)
};

struct MeasurementResult
{
    Verdict verdict = Verdict::Rejected;
    std::vector<Problem> problems;
    QStringList messages; // translated, one per problem, for the user

    // The linear impulse response; t = 0 is the arrival of the reference output's marker peak
    // (with markers), or the start of the sweep's playback (without).
    ImpulseResponse impulse;
    Response response;
    // Harmonic impulse responses, 2nd, 3rd, ... as far as they fit.
    std::vector<ImpulseResponse> harmonics;

    double peakArrival = 0;    // seconds: sub-sample impulse peak
    double onsetArrival = 0;   // seconds: onset 20 dB under the peak
    double driftPpm = 0;       // capture clock relative to playback, removed before analysis
    double snrDb = 0;          // sweep power over the lead-in's noise power
    double latencySeconds = 0; // play-to-record delay of the reference marker's peak
    double dropoutMs = 0;      // the longest gap found, when Problem::Dropout
    double recordingPeakDbfs = -300;

    bool accepted() const { return verdict != Verdict::Rejected; }
    // The arrival of a woofer or subwoofer: its mean group delay within its pass band
    // (seconds from t = 0), where the peak of its slowly rising response would mislead.
    double bandArrival(double lowHz, double highHz) const;
    bool has(Problem p) const;
    // Level of the n-th harmonic relative to the fundamental (dB) over the excitation
    // frequency; empty when that harmonic was not separated.
    Response distortion(int n, const ResponseSettings& settings) const;
};

// The level of a capture, for the level check before a measurement: a test signal played while
// the user sets the output level and the microphone gain.
struct RecordingLevel
{
    double peakDbfs = -300; // largest |sample|, dB relative to full scale
    double rmsDbfs = -300;  // RMS, dB relative to full scale (a constant of 1)
    bool clipped = false;   // a run of samples at full scale (as the analysis counts it)
    bool silent = true;     // digital silence: no microphone signal at all
};
RecordingLevel measureLevel(const std::vector<float>& capture,
                            const AnalysisSettings& settings = {});

// The translated message for a problem; `value` is the figure it names (ms, ppm, dB).
QString problemMessage(Problem problem, double value = 0);

// Analyses recordings of one plan. Keeps the inverse filters' spectra between calls; one
// analyzer serves one thread.
class MeasurementAnalyzer
{
public:
    explicit MeasurementAnalyzer(const MeasurementPlan& plan);
    ~MeasurementAnalyzer();

    const MeasurementPlan& plan() const { return m_plan; }
    // recording: the capture, started with the playback, at the plan's sample rate.
    MeasurementResult analyze(const std::vector<float>& recording,
                              const AnalysisSettings& settings = {}) const;

private:
    struct Marker;
    bool findMarker(const std::vector<float>& recording, int playStart, double expectedLag,
                    double searchSeconds, const AnalysisSettings& settings, Marker* out) const;

    MeasurementPlan m_plan;
    Sweep m_sweep;
    Deconvolver m_sweepDeconvolver;
    std::unique_ptr<Deconvolver> m_markerDeconvolver;
};

} // namespace Measure
