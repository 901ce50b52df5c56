/*
 * Builds recordings whose delay, clock offset, noise and frequency response are known, runs them
 * through the analyzer and compares its figures with that truth. Each test fills a Room, renders a
 * capture of the plan's signal with Synthetic::record, damages it where a fault is wanted, and
 * hands it to the analyzer with the same plan, since the layout of markers and sweep must agree on
 * both sides. Averaging is then checked on accepted and rejected results together, and the level
 * meter on plain generated tones. Fixed seeds keep the noise the same from run to run.
 */
#include "analysis.h"
#include "average.h"
#include "syntheticroom.h"

#include <QtTest>

#include <cmath>
#include <random>

using namespace Measure;

// Whole recordings of known truth through the analysis: timing against the reference
// marker, drift, levels, and the recordings that must be refused.
class tst_MeasurementAnalyzer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the _data function first and then runs the test of the same name once per row;
    // QFETCH finds a column by its name, so the names must match in both.
    void arrivalAndDrift_data();
    void arrivalAndDrift();
    void jitteredStreams();
    void wooferByGroupDelay();
    void calibrationIsTakenOut();
    void secondHarmonicDistortion();
    void magnitudeAt40DbSnr();
    void withoutMarkers();
    void refusesBadRecordings_data();
    void refusesBadRecordings();
    void rejectedAreNeverAveraged();
    void levelCheck_data();
    void levelCheck();
};

namespace {

// Turns positions in samples into seconds. It has to equal the default rate of Synthetic::bandPass
// and the plan's rate, or every truth computed here would be scaled wrongly.
constexpr double fs = 48000;

// A plan with a shorter sweep (2^16 samples) than the default: the timing figures do not depend
// on the sweep's length, and the suite stays fast.
MeasurementPlan shortPlan()
{
    MeasurementPlan plan;
    plan.sweep.length = 1 << 16;
    return plan;
}

// Arrivals are measured from the reference, so this centre is subtracted from the measured
// kernel's centre: 77.3 - 40 = 37.3 samples, or 0.777 ms, is the truth for the first row of
// arrivalAndDrift.
const double referenceCentre = 40.0; // samples: the reference tweeter's peak

// Impulse response of one kind of driver, with its peak at `centre` samples. The lower the band,
// the longer the kernel needed to shape it, so the mid and woofer centres used below lie beyond
// 600 and 900 samples to leave room for the whole left half. Any name other than tweeter or mid
// gives the woofer.
std::vector<double> kernel(const QString& kind, double centre)
{
    if (kind == "tweeter")
        return Synthetic::bandPass(2000, 20000, centre, 64);
    if (kind == "mid")
        return Synthetic::bandPass(200, 3000, centre, 600);
    return Synthetic::bandPass(40, 300, centre, 900);
}

} // namespace

void tst_MeasurementAnalyzer::arrivalAndDrift_data()
{
    QTest::addColumn<bool>("fullLength");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("centre");
    QTest::addColumn<int>("latency");
    QTest::addColumn<double>("ppm");
    // An snr of 300 is the value at which Synthetic::record adds no noise.
    QTest::addColumn<double>("snr");
    // The centres are fractional on purpose: an analysis that only found the nearest whole sample
    // would carry that rounding into the arrival.
    QTest::newRow("tweeter, clean") << false << "tweeter" << 77.3 << 960 << 0.0 << 300.0;
    QTest::newRow("mid, 40 dB") << false << "mid" << 651.8 << 2400 << 0.0 << 40.0;
    QTest::newRow("tweeter, 250 ms, +100 ppm, 40 dB")
        << false << "tweeter" << 101.45 << 12000 << 100.0 << 40.0;
    QTest::newRow("mid, 250 ms, -100 ppm, 40 dB")
        << false << "mid" << 640.2 << 12000 << -100.0 << 40.0;
    QTest::newRow("tweeter, default sweep, 250 ms, +73 ppm, 40 dB")
        << true << "tweeter" << 90.6 << 12000 << 73.0 << 40.0;
}

void tst_MeasurementAnalyzer::arrivalAndDrift()
{
    QFETCH(bool, fullLength);
    QFETCH(QString, kind);
    QFETCH(double, centre);
    QFETCH(int, latency);
    QFETCH(double, ppm);
    QFETCH(double, snr);
    const MeasurementPlan plan = fullLength ? MeasurementPlan() : shortPlan();
    Synthetic::Room room;
    room.reference = kernel("tweeter", referenceCentre);
    room.measured = kernel(kind, centre);
    room.latency = latency;
    room.driftPpm = ppm;
    room.snrDb = snr;
    room.seed = 7;
    const MeasurementResult r = MeasurementAnalyzer(plan).analyze(Synthetic::record(plan, room));
    QVERIFY2(r.accepted(), qPrintable(r.messages.join(' ')));
    const double truth = (centre - referenceCentre) / fs;
    // The limit of 0.02 ms is just under one sample (0.96). At +100 ppm the 65792 samples from
    // first marker to sweep stretch by about 6.6 samples, so the test passes only if the clock
    // offset is taken out of the arrival.
    QVERIFY2(std::abs(r.peakArrival - truth) <= 0.02e-3,
             qPrintable(QString("arrival %1 ms, truth %2 ms")
                            .arg(r.peakArrival * 1e3, 0, 'f', 5)
                            .arg(truth * 1e3, 0, 'f', 5)));
    QVERIFY2(std::abs(r.driftPpm - ppm) <= 1.0, qPrintable(QString::number(r.driftPpm)));
    // The latency runs to the reference's peak, hence the added centre. It needs the drift
    // correction too: at 100 ppm and 12000 samples of latency the first marker is recorded about
    // 3.6 samples late, more than the 2.4 samples allowed here.
    QVERIFY2(std::abs(r.latencySeconds - (latency + referenceCentre) / fs) < 0.05e-3,
             qPrintable(QString::number(r.latencySeconds * 1e3)));
    // Without added noise there is no true ratio to compare with.
    if (snr < 300)
        QVERIFY2(std::abs(r.snrDb - snr) < 1.0, qPrintable(QString::number(r.snrDb)));
}

// Every stream start with its own latency (a Bluetooth link: 100..300 ms on top of 20..250 ms
// of the PC) and the same clock offset: the arrival differences between outputs stay true.
void tst_MeasurementAnalyzer::jitteredStreams()
{
    const MeasurementPlan plan = shortPlan();
    MeasurementAnalyzer analyzer(plan);
    std::mt19937 random(11);
    // In samples: 5760 to 26400. The upper end has to stay below the spare time recordLength()
    // leaves after the signal, or the second marker would be cut off.
    std::uniform_real_distribution<double> latency(0.12 * fs, 0.55 * fs);
    struct Output
    {
        const char* kind;
        double centre;
    };
    const Output outputs[] = {
        {"tweeter", 52.25}, {"tweeter", 95.5}, {"mid", 611.1}, {"mid", 700.9}};
    std::vector<double> arrivals;
    for (const Output& o : outputs) {
        Synthetic::Room room;
        room.reference = kernel("tweeter", referenceCentre);
        room.measured = kernel(o.kind, o.centre);
        // Synthetic::record inserts whole samples only, so the fraction is dropped here.
        room.latency = std::floor(latency(random));
        room.driftPpm = -47;
        room.snrDb = 40;
        // Drawn after the latency from the same generator; swapping the two draws would change the
        // recordings of the whole series.
        room.seed = unsigned(random());
        const MeasurementResult r = analyzer.analyze(Synthetic::record(plan, room));
        QVERIFY2(r.accepted(), qPrintable(r.messages.join(' ')));
        QVERIFY2(std::abs(r.driftPpm + 47) <= 1.0, qPrintable(QString::number(r.driftPpm)));
        arrivals.push_back(r.peakArrival);
    }
    // Only differences from the first output are compared, as these are what aligning the outputs
    // relies on. The second output, for instance, must come 95.5 - 52.25 = 43.25 samples, or 0.901
    // ms, after the first, although their latencies differ by an unrelated amount.
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        const double measured = arrivals[i] - arrivals[0];
        const double truth = (outputs[i].centre - outputs[0].centre) / fs;
        QVERIFY2(std::abs(measured - truth) <= 0.02e-3,
                 qPrintable(QString("output %1: %2 ms, truth %3 ms")
                                .arg(i)
                                .arg(measured * 1e3, 0, 'f', 5)
                                .arg(truth * 1e3, 0, 'f', 5)));
    }
}

// A woofer is timed by its group delay in band, against the same truth.
void tst_MeasurementAnalyzer::wooferByGroupDelay()
{
    const MeasurementPlan plan = shortPlan();
    Synthetic::Room room;
    room.reference = kernel("tweeter", referenceCentre);
    room.measured = kernel("woofer", 960.7);
    room.latency = 9000;
    room.driftPpm = 64;
    room.snrDb = 40;
    room.seed = 9;
    const MeasurementResult r = MeasurementAnalyzer(plan).analyze(Synthetic::record(plan, room));
    QVERIFY2(r.accepted(), qPrintable(r.messages.join(' ')));
    const double truth = (960.7 - referenceCentre) / fs;
    // 60 to 200 Hz lies well inside the kernel's 40 to 300 Hz pass band. The kernel is linear
    // phase, so its group delay there is its centre, and the truth is 920.7 samples, or 19.18 ms.
    const double arrival = r.bandArrival(60, 200);
    QVERIFY2(std::abs(arrival - truth) <= 0.02e-3,
             qPrintable(QString("%1 ms, truth %2 ms").arg(arrival * 1e3).arg(truth * 1e3)));
}

void tst_MeasurementAnalyzer::calibrationIsTakenOut()
{
    const MeasurementPlan plan = shortPlan();
    Synthetic::Room room;
    room.reference = kernel("tweeter", referenceCentre);
    room.measured = kernel("tweeter", 60);
    room.latency = 3000;
    MeasurementAnalyzer analyzer(plan);
    const std::vector<float> rec = Synthetic::record(plan, room);
    AnalysisSettings settings;
    // Both analyses read the same noiseless recording, so the two responses can differ only
    // through the calibration.
    const MeasurementResult plain = analyzer.analyze(rec, settings);
    // The microphone reads 2 dB high at 10 kHz and right at 1 kHz, so the calibrated response must
    // drop by 2 dB at the first and stay put at the second. The check at 1 kHz also shows that the
    // -1.2 dB of the sensitivity line does not shift the curve.
    QVERIFY(settings.calibration.parse("Sens Factor =-1.2dB\n1000 0\n10000 2\n", nullptr));
    const MeasurementResult calibrated = analyzer.analyze(rec, settings);
    QVERIFY(std::abs(calibrated.response.dbAt(10000) - (plain.response.dbAt(10000) - 2)) < 0.05);
    QVERIFY(std::abs(calibrated.response.dbAt(1000) - plain.response.dbAt(1000)) < 0.05);
}

// A path that adds a x^2 to the sound: its second harmonic, relative to the fundamental, is
// a A / 2 at every excitation frequency.
void tst_MeasurementAnalyzer::secondHarmonicDistortion()
{
    const MeasurementPlan plan = shortPlan();
    Synthetic::Room room;
    room.reference = kernel("tweeter", referenceCentre);
    room.measured.assign(61, 0.0);
    // A single unit tap passes the sweep at gain 1, so the amplitude reaching the distortion is
    // the sweep's own and the expected figure can use it directly.
    room.measured[60] = 1;
    room.latency = 2000;
    const double a = 0.1;
    std::vector<float> rec = Synthetic::record(plan, room);
    // Squaring A sin(wt) gives A^2 / 2 times (1 - cos(2wt)), so the second harmonic is a A^2 / 2
    // against a fundamental of A. With A = 0.5 the ratio would be 0.025, or -32 dB.
    for (float& v : rec)
        v = float(v + a * double(v) * v);
    const MeasurementResult r = MeasurementAnalyzer(plan).analyze(rec);
    QVERIFY2(r.accepted(), qPrintable(r.messages.join(' ')));
    QVERIFY(r.harmonics.size() >= 2);
    const Response d2 = r.distortion(2, ResponseSettings());
    const Response d3 = r.distortion(3, ResponseSettings());
    QVERIFY(!d2.isEmpty());
    const double expected = 20 * std::log10(a * Sweep(plan.sweep).amplitude() / 2);
    for (double f : {200.0, 1000.0, 5000.0}) {
        QVERIFY2(std::abs(d2.dbAt(f) - expected) < 0.5,
                 qPrintable(
                     QString("%1 dB at %2 Hz, expected %3").arg(d2.dbAt(f)).arg(f).arg(expected)));
        // A square term creates no third harmonic, so whatever shows up at order 3 is leakage from
        // the other orders and must stay 40 dB below the second.
        QVERIFY(d3.dbAt(f) < expected - 40);
    }
    // An order the result does not hold gives an empty response.
    QVERIFY(r.distortion(9, ResponseSettings()).isEmpty());
}

// A speaker with a resonance, a dip and a reflection, measured at 40 dB SNR: after 1/6-octave
// smoothing its level is within 0.5 dB of the same smoothing of its true response.
void tst_MeasurementAnalyzer::magnitudeAt40DbSnr()
{
    const MeasurementPlan plan;
    // Minimum-phase sections: a 2nd-order high pass at 35 Hz, a peak of +6 dB at 900 Hz (Q 2),
    // a dip of -8 dB at 5 kHz (Q 3), and a reflection 3.1 ms later at -8 dB.
    struct Biquad
    {
        double b0, b1, b2, a1, a2;
    };
    auto peaking = [](double f, double gainDb, double q) {
        // The gain is divided by 40, not 20, because `a` enters both numerator and denominator: at
        // the centre frequency the section's gain is a squared. For +6 dB, a = 1.41 and the peak
        // is 1.995.
        const double a = std::pow(10.0, gainDb / 40), w = 2 * M_PI * f / fs;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha / a;
        return Biquad{(1 + alpha * a) / a0, -2 * std::cos(w) / a0, (1 - alpha * a) / a0,
                      -2 * std::cos(w) / a0, (1 - alpha / a) / a0};
    };
    auto highPass = [](double f) {
        // A Q of 0.707 makes this a Butterworth high pass, 3 dB down at its corner.
        const double w = 2 * M_PI * f / fs, alpha = std::sin(w) / (2 * M_SQRT1_2);
        const double a0 = 1 + alpha, c = std::cos(w);
        return Biquad{(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0,
                      (1 - alpha) / a0};
    };
    const Biquad sections[] = {highPass(35), peaking(900, 6, 2), peaking(5000, -8, 3)};
    std::vector<double> ir(std::size_t(0.4 * fs), 0.0);
    ir[100] = 1;
    // 0.0031 s is 148.8 samples, cut to 148, so the reflection starts at index 248; 0.4 is -8 dB.
    // It is placed before the filters run and so gets the same colouring as the direct sound.
    ir[100 + std::size_t(0.0031 * fs)] = 0.4;
    // The sections run in series over the same buffer, each with cleared state. The input v must
    // be saved in x1 before it is overwritten with the output.
    for (const Biquad& s : sections) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : ir) {
            const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    Synthetic::Room room;
    room.reference = kernel("tweeter", referenceCentre);
    room.measured = ir;
    room.latency = 5000;
    room.snrDb = 40;
    room.seed = 3;
    AnalysisSettings settings;
    settings.response.smoothing = Smoothing::octave(6);
    const MeasurementResult r =
        MeasurementAnalyzer(plan).analyze(Synthetic::record(plan, room), settings);
    QVERIFY2(r.accepted(), qPrintable(r.messages.join(' ')));

    // Truth: the same response, placed as the analysis places it, with the same windows.
    ImpulseResponse truth;
    truth.samples = ir;
    // The analysis puts time zero at the reference's arrival, 40 samples after the latency. The
    // direct sound at index 100 therefore lies 60 samples after zero in both responses, and the
    // windows cut them alike.
    truth.zeroIndex = int(referenceCentre);
    const Response expected = computeResponse(truth, settings.response);
    double worst = 0, at = 0;
    for (int i = 0; i < r.response.size(); ++i) {
        const double f = r.response.freqs[std::size_t(i)];
        // The ends of the band are left out of the comparison. The worst frequency is kept only
        // for the failure message.
        if (f < 40 || f > 16000)
            continue;
        const double error = std::abs(r.response.db[std::size_t(i)] - expected.dbAt(f));
        if (error > worst) {
            worst = error;
            at = f;
        }
    }
    QVERIFY2(worst <= 0.5, qPrintable(QString("%1 dB off at %2 Hz").arg(worst).arg(at)));
}

// Without markers the arrival holds the stream's latency, and the response is the same.
void tst_MeasurementAnalyzer::withoutMarkers()
{
    MeasurementPlan plan = shortPlan();
    // Synthetic::record skips the reference path as well, so room.reference may stay empty.
    plan.useMarkers = false;
    Synthetic::Room room;
    room.measured = kernel("tweeter", 33.5);
    room.latency = 7000;
    room.snrDb = 50;
    const MeasurementResult r = MeasurementAnalyzer(plan).analyze(Synthetic::record(plan, room));
    QVERIFY2(r.accepted(), qPrintable(r.messages.join(' ')));
    QVERIFY(std::abs(r.peakArrival - (7000 + 33.5) / fs) <= 0.02e-3);
    // With no second marker there is no spacing to measure, so the drift is reported as exactly
    // zero.
    QCOMPARE(r.driftPpm, 0.0);
    // 8 kHz is inside the kernel's pass band, where its gain is 1, so the level must come out at 0
    // dB whatever the sweep's amplitude.
    QVERIFY(r.response.dbAt(8000) > -0.3 && r.response.dbAt(8000) < 0.3);
}

void tst_MeasurementAnalyzer::refusesBadRecordings_data()
{
    QTest::addColumn<QString>("fault");
    // The Problem value travels as an int and is cast back in the test.
    QTest::addColumn<int>("problem");
    QTest::newRow("disconnected microphone") << "zeros" << int(Problem::NoMicrophone);
    QTest::newRow("silence (noise only)") << "silence" << int(Problem::NoSignal);
    QTest::newRow("clipping") << "clip" << int(Problem::Clipping);
    QTest::newRow("dropout in the sweep") << "dropout" << int(Problem::Dropout);
    QTest::newRow("samples lost between the markers") << "loss" << int(Problem::SampleLoss);
    QTest::newRow("a few samples lost, the clock known") << "smallloss" << int(Problem::SampleLoss);
    QTest::newRow("reference output silent") << "noreference" << int(Problem::MarkerMissing);
    QTest::newRow("measured output silent") << "nosweep" << int(Problem::NoSweep);
    QTest::newRow("too noisy") << "noisy" << int(Problem::LowSnr);
    QTest::newRow("cut short") << "short" << int(Problem::TooShort);
}

void tst_MeasurementAnalyzer::refusesBadRecordings()
{
    QFETCH(QString, fault);
    QFETCH(int, problem);
    const MeasurementPlan plan = shortPlan();
    Synthetic::Room room;
    room.reference = kernel("tweeter", referenceCentre);
    room.measured = kernel("tweeter", 60);
    room.latency = 3000;
    room.snrDb = 45;
    // These three faults alter the room and must be set before the recording is made; the others
    // damage the finished samples.
    if (fault == "noreference")
        room.reference = {0.0};
    // Synthetic::record scales its noise from the recorded sweep, so a silent sweep means no noise
    // either: only the markers remain in this recording.
    if (fault == "nosweep")
        room.measured = {0.0};
    if (fault == "noisy")
        room.snrDb = 6;
    std::vector<float> rec = Synthetic::record(plan, room);
    // Where the sweep begins in the recording. No drift is set, so plan position plus latency is
    // enough.
    const int sweepAt = plan.sweepStart() + int(room.latency);
    if (fault == "zeros")
        std::fill(rec.begin(), rec.end(), 0.0f);
    if (fault == "silence") {
        std::mt19937 random(5);
        std::normal_distribution<float> noise(0, 1e-3f);
        for (float& v : rec)
            v = noise(random);
    }
    if (fault == "clip") {
        for (float& v : rec)
            v = std::clamp(v * 8, -1.0f, 1.0f);
    }
    if (fault == "dropout")
        std::fill(rec.begin() + sweepAt + 20000, rec.begin() + sweepAt + 20480, 0.0f);
    // Removing 480 samples (10 ms) moves the second marker forward by about 2500 ppm of the
    // spacing. The dropout above instead blanks 10 ms and leaves the timing untouched.
    if (fault == "loss")
        rec.erase(rec.begin() + sweepAt + 30000, rec.begin() + sweepAt + 30480);
    AnalysisSettings settings;
    if (fault == "smallloss") {
        // 8 samples: 43 ppm of the markers' spacing, a clock offset on its own, but not the
        // series'.
        rec.erase(rec.begin() + sweepAt + 30000, rec.begin() + sweepAt + 30008);
        settings.knownDriftPpm = 0;
    }
    // Ends 100 samples before the signal itself would, even without any latency.
    if (fault == "short")
        rec.resize(std::size_t(plan.signalLength() - 100));
    const MeasurementResult r = MeasurementAnalyzer(plan).analyze(rec, settings);
    // Asks whether the expected problem is among those found, since one fault may raise several.
    // Each problem must bring its own non-empty message.
    QVERIFY2(r.has(Problem(problem)), qPrintable(r.messages.join(' ')));
    QCOMPARE(r.verdict, Verdict::Rejected);
    QVERIFY(!r.accepted());
    QCOMPARE(r.messages.size(), int(r.problems.size()));
    for (const QString& m : r.messages)
        QVERIFY(!m.isEmpty());
}

void tst_MeasurementAnalyzer::rejectedAreNeverAveraged()
{
    const MeasurementPlan plan = shortPlan();
    MeasurementAnalyzer analyzer(plan);
    Synthetic::Room room;
    room.reference = kernel("tweeter", referenceCentre);
    room.measured = kernel("tweeter", 60);
    room.latency = 3000;
    room.snrDb = 45;
    std::vector<MeasurementResult> results;
    results.push_back(analyzer.analyze(Synthetic::record(plan, room)));
    // The same room and seed give the same samples as the first recording, so clipping is the only
    // difference between the two results.
    std::vector<float> clipped = Synthetic::record(plan, room);
    for (float& v : clipped)
        v = std::clamp(v * 8, -1.0f, 1.0f);
    results.push_back(analyzer.analyze(clipped));
    QVERIFY(results[0].accepted());
    QVERIFY(!results[1].accepted());
    // With one of two results left out, the average must equal the accepted one to within
    // rounding; a trace of the clipped one would show.
    for (const AverageResult& a : {Average::power(results), Average::vector(results)}) {
        QCOMPARE(a.used, 1);
        QCOMPARE(a.leftOut, 1);
        QCOMPARE(a.response.size(), results[0].response.size());
        for (int i = 0; i < a.response.size(); ++i)
            QVERIFY(std::abs(a.response.db[std::size_t(i)] -
                             results[0].response.db[std::size_t(i)]) < 1e-9);
    }
    // Only the rejected result remains: the average must be empty and say why.
    results.erase(results.begin());
    const AverageResult none = Average::power(results);
    QCOMPARE(none.used, 0);
    QVERIFY(none.response.isEmpty());
    QVERIFY(!none.message.isEmpty());
}

void tst_MeasurementAnalyzer::levelCheck_data()
{
    QTest::addColumn<float>("amplitude");
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("rms");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<bool>("silent");
    // A sine's RMS lies 3.01 dB below its peak; a square wave's equals its peak, which gives the 0
    // and 0 of the next row. The -300 figures are never compared, as the test skips levels for a
    // silent capture.
    QTest::newRow("-20 dBFS sine") << 0.1f << -20.0 << -23.01 << false << false;
    QTest::newRow("full-scale square") << 1.0f << 0.0 << 0.0 << true << false;
    QTest::newRow("no microphone") << 0.0f << -300.0 << -300.0 << false << true;
}

void tst_MeasurementAnalyzer::levelCheck()
{
    QFETCH(float, amplitude);
    QFETCH(double, peak);
    QFETCH(double, rms);
    QFETCH(bool, clipped);
    QFETCH(bool, silent);
    // 4800 samples hold exactly 100 periods of 1 kHz, so the RMS is not skewed by a partial
    // period.
    std::vector<float> capture(4800);
    for (std::size_t i = 0; i < capture.size(); ++i) {
        const double phase = 2 * M_PI * 1000 * double(i) / fs;
        capture[i] = clipped ? (std::sin(phase) >= 0 ? amplitude : -amplitude)
                             : float(amplitude * std::sin(phase + 0.25));
    }
    const RecordingLevel level = measureLevel(capture);
    QCOMPARE(level.silent, silent);
    QCOMPARE(level.clipped, clipped);
    if (!silent) {
        QVERIFY2(std::abs(level.peakDbfs - peak) < 0.05,
                 qPrintable(QString::number(level.peakDbfs)));
        QVERIFY2(std::abs(level.rmsDbfs - rms) < 0.05, qPrintable(QString::number(level.rmsDbfs)));
    }
}

QTEST_GUILESS_MAIN(tst_MeasurementAnalyzer)
#include "tst_measurementanalyzer.moc"
