/*
 * Runs whole measurements on a simulated unit in a simulated car and compares the outcome with
 * what the simulation knows to be true. The rig plugs the unit in, the data manager changes its
 * parameters, and the car supplies the line that is played to and the microphone that is recorded
 * from. A run switches the source and the outputs as it goes, so several tests also compare the
 * unit's image before and after. startCar() has to come before settings(), which asks the car for
 * its device names. Results are read once finished has arrived.
 */
#include "carrig.h"
#include "datamanager.h"
#include "devicerig.h"
#include "measurementrun.h"
#include "paramdevice.h"
#include "paramimage.h"
#include "timescale.h"
#include "undohistory.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using K = ParamKey;
// Not the source 0 that tune() sets, so a run on a tuned unit has to switch the source and switch
// it back.
constexpr int kAux = 2; // the source the sedan's line is wired to

// Outputs of the sedan (0-based): tweeter, mid, woofer left; tweeter, mid, woofer right; sub.
constexpr int kTweeterL = 0, kMidL = 1, kTweeterR = 3, kMidR = 4;

} // namespace

class tst_MeasurementRun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and for each data row
    // too, so no row sees a unit that an earlier one has changed.
    void init();
    void cleanup();

    void stoppedRunLeavesTheUnitAsItWas_data();
    void stoppedRunLeavesTheUnitAsItWas();
    void measuresOneOutputAtATime();
    void arrivalsMatchTheCar_data();
    void arrivalsMatchTheCar();
    void levelsMatchTheCar();
    void clippingIsRejected();

private:
    // A tuning that the measurement must change (source, a muted output, a bypassed EQ, a
    // delay) and give back.
    void tune();
    bool startCar(const dspsim::CarConfig& car = dspsim::CarConfig::sedan());
    MeasurementRun::Settings settings() const;
    static bool runToEnd(QSignalSpy& finished);
    // What the simulated unit holds, as against programImage(), the program's own copy. Writes
    // still on their way make the two differ, so the tests call drainWrites first.
    Bytes simImage() const { return m_peer->sim().image(); }
    Bytes programImage() const
    {
        // The cast relies on init() having plugged in a ParamDevice product. The bytes are copied
        // out, so a result kept by a test does not follow later changes.
        const ParamImage& image = static_cast<ParamDevice*>(m_dev)->image();
        return Bytes(image.data(), image.data() + image.size());
    }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<UndoHistory> m_history;
    std::unique_ptr<CarRig> m_car;
    // Obtained from the rig and not owned here; init() sets it anew each time.
    DSPDevice* m_dev = nullptr;
};

void tst_MeasurementRun::init()
{
    // Set before the rig is built, so that loading the unit already runs under this factor.
    TimeScale::setFactor(0.02);
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_history = std::make_unique<UndoHistory>(m_data.get());
    m_dev = m_rig->i16o16();
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
}

// Builds on the simulation of the unit that init() plugged in. The outcome is returned instead of
// verified here, because a failing QVERIFY leaves only the function it stands in; in the caller it
// ends the test.
bool tst_MeasurementRun::startCar(const dspsim::CarConfig& car)
{
    m_car = std::make_unique<CarRig>(car, &m_peer->sim());
    QString error;
    const bool ok = m_car->start(&error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

void tst_MeasurementRun::cleanup()
{
    // Users go before what they use: the car was given a pointer to the peer's simulation, the
    // history one to the data manager. The unit is unplugged while the data manager and the rig
    // still exist.
    m_car.reset();
    m_history.reset();
    if (m_peer && m_rig)
        m_rig->unplug(m_peer);
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
}

void tst_MeasurementRun::tune()
{
    m_data->setValue(K::global(K::Source), 0);
    m_data->setValue(K::outputOn(kMidR), 0);
    m_data->setValue(K::eqBypass(kTweeterL), 1);
    m_data->setValue(K::delay(kTweeterR), 1.25);
    m_data->setValue(K::polarity(kMidL), 180);
    // Waits for the writes to reach the unit, so that the image a test takes next is the finished
    // tuning and not half of it.
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(simImage(), programImage());
}

MeasurementRun::Settings tst_MeasurementRun::settings() const
{
    MeasurementRun::Settings s;
    s.playbackDevice = m_car->lineId();
    s.captureDevice = m_car->micId();
    // A quarter of the standard sweep keeps the suite fast; the car's noise floor is far
    // below it.
    s.plan.sweep.length = 1 << 16;
    // The reference may also be among the outputs measured, as it is in the arrival and level
    // tests.
    s.routing.reference = kTweeterL;
    s.routing.source = kAux;
    s.bufferFrames = 512;
    return s;
}

bool tst_MeasurementRun::runToEnd(QSignalSpy& finished)
{
    // The spy's wait() sees only signals that come after the call. Without the first check, a run
    // that had already finished would sit out the full two minutes and count as a failure.
    return !finished.isEmpty() || finished.wait(120000);
}

void tst_MeasurementRun::stoppedRunLeavesTheUnitAsItWas_data()
{
    QTest::addColumn<QString>("how");
    // True where the run must end with a message. A cancel also reports no success, but its
    // message stays empty.
    QTest::addColumn<bool>("failed");
    QTest::newRow("cancelled while the unit is routed") << "cancel at start" << false;
    QTest::newRow("cancelled at the sweep") << "cancel at sweep" << false;
    QTest::newRow("cancelled between outputs") << "cancel between" << false;
    QTest::newRow("microphone pulled out") << "disconnect" << true;
    QTest::newRow("no such microphone") << "no mic" << true;
}

void tst_MeasurementRun::stoppedRunLeavesTheUnitAsItWas()
{
    QFETCH(QString, how);
    QFETCH(bool, failed);
    QVERIFY(startCar());
    tune();
    const Bytes before = simImage();
    // Taken after tuning, whose own changes may add steps; only what the run adds is to be seen.
    const int steps = m_history->undoCount();

    MeasurementRun run(&m_car->audio(), m_data.get());
    QSignalSpy finished(&run, &MeasurementRun::finished);
    MeasurementRun::Settings s = settings();
    s.routing.bypassOwnSettings = true;
    if (how == "no mic")
        s.captureDevice = QStringLiteral("virtual:SIM0009:mic");
    // The measured output opening is the switch at the sweep.
    connect(m_data.get(), &DataManager::paramChanged, &run, [&](const ParamKey& key, double) {
        if (key == K::outputOn(kMidL) && m_data->value(key) == 1.0) {
            if (how == "cancel at sweep")
                QTimer::singleShot(0, &run, &MeasurementRun::cancel);
            else if (how == "disconnect")
                m_car->car().disconnectCapture();
        }
    });
    connect(&run, &MeasurementRun::outputMeasured, &run, [&] {
        if (how == "cancel between")
            run.cancel();
    });
    QString error;
    // start() accepts the run in each row, even without the microphone; that failure comes through
    // finished like the others.
    QVERIFY2(run.start(s, {kMidL, kTweeterR}, &error), qPrintable(error));
    if (how == "cancel at start")
        run.cancel();
    QVERIFY(runToEnd(finished));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toBool(), false);
    QCOMPARE(finished[0][1].toString().isEmpty(), !failed);
    QVERIFY(!run.isRunning());
    // The restoring writes may still be under way when finished arrives, so the images are
    // compared only after they are out.
    QVERIFY(m_rig->drainWrites(m_dev));
    QVERIFY(simImage() == before);
    QVERIFY(programImage() == before);
    // Nothing changed, so nothing to undo.
    QCOMPARE(m_history->undoCount(), steps);
    if (how == "cancel between") {
        // The output completed before the cancel keeps its result, and the second one adds none.
        QCOMPARE(run.results().size(), size_t(1));
    }
}

void tst_MeasurementRun::measuresOneOutputAtATime()
{
    QVERIFY(startCar());
    tune();
    const Bytes before = simImage();
    const int steps = m_history->undoCount();
    MeasurementRun run(&m_car->audio(), m_data.get());
    QSignalSpy finished(&run, &MeasurementRun::finished);
    // What the unit plays while each output's sweep is recorded.
    QList<QList<int>> open;
    // Each output started opens a new list, and the handler below fills the latest one.
    connect(&run, &MeasurementRun::outputStarted, &run, [&] { open.append(QList<int>()); });
    connect(m_data.get(), &DataManager::paramChanged, &run, [&](const ParamKey& key, double) {
        // Openings before the first output starts belong to the routing and are dropped; the check
        // also keeps last() from being called on an empty list.
        if (key.kind == K::OutputOn && m_data->value(key) == 1.0 && !open.isEmpty())
            open.last().append(key.channel);
    });
    QString error;
    MeasurementRun::Settings s = settings();
    QVERIFY2(run.start(s, {kMidL, kTweeterR}, &error), qPrintable(error));
    QVERIFY(runToEnd(finished));
    QCOMPARE(finished[0][0].toBool(), true);
    QCOMPARE(run.results().size(), size_t(2));
    for (const MeasurementRun::Result& r : run.results())
        QVERIFY2(r.result.accepted(), qPrintable(r.result.messages.join(' ')));
    // Reference, measured, reference for each; the reference stays open into the next one.
    // After the last one the restore opens what the tuning plays.
    QCOMPARE(open.size(), 2);
    QCOMPARE(open[0], (QList<int>{kMidL, kTweeterL}));
    // Only the first two entries count, because the restore adds its own openings to this last
    // list: 3 for the measured right tweeter, then 0 for the reference.
    QCOMPARE(open[1].mid(0, 2), (QList<int>{kTweeterR, kTweeterL}));
    QVERIFY(m_rig->drainWrites(m_dev));
    QVERIFY(simImage() == before);
    QCOMPARE(m_history->undoCount(), steps);
}

void tst_MeasurementRun::arrivalsMatchTheCar_data()
{
    QTest::addColumn<double>("latencyMinMs");
    QTest::addColumn<double>("latencyMaxMs");
    QTest::addColumn<double>("driftPpm");
    QTest::addColumn<double>("jitterMs");
    QTest::newRow("short latency, clocks together") << 20.0 << 20.0 << 0.0 << 0.0;
    QTest::newRow("250 ms, playback fast") << 250.0 << 250.0 << 100.0 << 0.0;
    // Bluetooth: every stream start its own latency, and a little wander within the stream.
    QTest::newRow("Bluetooth-like, playback slow") << 100.0 << 300.0 << -100.0 << 0.002;
}

void tst_MeasurementRun::arrivalsMatchTheCar()
{
    QFETCH(double, latencyMinMs);
    QFETCH(double, latencyMaxMs);
    QFETCH(double, driftPpm);
    QFETCH(double, jitterMs);
    dspsim::CarConfig car = dspsim::CarConfig::sedan();
    car.latencyMinMs = latencyMinMs;
    car.latencyMaxMs = latencyMaxMs;
    car.driftSet = true;
    car.driftPpm = driftPpm;
    car.jitterMs = jitterMs;
    QVERIFY(startCar(car));
    MeasurementRun run(&m_car->audio(), m_data.get());
    QSignalSpy finished(&run, &MeasurementRun::finished);
    QString error;
    const QList<int> outputs{kTweeterL, kTweeterR, kMidL, kMidR};
    QVERIFY2(run.start(settings(), outputs, &error), qPrintable(error));
    QVERIFY(runToEnd(finished));
    QCOMPARE(finished[0][0].toBool(), true);
    const dspsim::VaudioServer::Truth truth = m_car->car().truth();
    auto truthOf = [&](int output) {
        for (const dspsim::Arrival& a : truth.arrivals)
            if (a.output == output)
                return a.seconds();
        // An output missing from the truth gives NaN. Comparisons with NaN are false, so the check
        // at the end fails instead of passing unnoticed; measured() does the same for a missing
        // result.
        return std::nan("");
    };
    auto measured = [&](int output) {
        for (const MeasurementRun::Result& r : run.results())
            if (r.output == output)
                return r.result.peakArrival;
        return std::nan("");
    };
    // Drift is checked for each output's recording, not as an average. With a truth of +100 ppm a
    // result near -100 ppm is right, and the sum is close to 0.
    for (const MeasurementRun::Result& r : run.results()) {
        QVERIFY2(r.result.accepted(), qPrintable(r.result.messages.join(' ')));
        // The capture clock against the playback clock: the car's figure the other way round.
        QVERIFY2(
            std::abs(r.result.driftPpm + truth.driftPpm) <= 1.0,
            qPrintable(
                QStringLiteral("%1 ppm, truth %2 ppm").arg(r.result.driftPpm).arg(truth.driftPpm)));
    }
    // The same driver left and right: the difference is the path's alone.
    for (auto [a, b] : {std::pair{kTweeterL, kTweeterR}, std::pair{kMidL, kMidR}}) {
        // Taking the difference removes whatever both arrivals share, such as the driver's own
        // delay, so no absolute time has to agree.
        const double got = measured(b) - measured(a);
        const double want = truthOf(b) - truthOf(a);
        // 0.02 ms is just under one sample at 48 kHz, or about 7 mm of path in air.
        QVERIFY2(std::abs(got - want) <= 0.02e-3,
                 qPrintable(QStringLiteral("outputs %1/%2: %3 ms, truth %4 ms")
                                .arg(a + 1)
                                .arg(b + 1)
                                .arg(got * 1e3)
                                .arg(want * 1e3)));
    }
}

void tst_MeasurementRun::levelsMatchTheCar()
{
    QVERIFY(startCar());
    MeasurementRun run(&m_car->audio(), m_data.get());
    QSignalSpy finished(&run, &MeasurementRun::finished);
    QString error;
    const QList<int> outputs{kTweeterL, kMidL};
    QVERIFY2(run.start(settings(), outputs, &error), qPrintable(error));
    QVERIFY(runToEnd(finished));
    QCOMPARE(finished[0][0].toBool(), true);
    // The truth of the car plays what the unit plays now: the unit given back its tuning
    // takes its own source again, so the truth is taken with the line's source.
    m_data->setValue(K::global(K::Source), kAux);
    QVERIFY(m_rig->drainWrites(m_dev));
    Measure::ResponseSettings rs;
    // Truth and measurement go through the same settings, so windowing and smoothing act on both
    // alike.
    rs.smoothing = Measure::Smoothing::octave(6);
    for (const MeasurementRun::Result& r : run.results()) {
        QVERIFY2(r.result.accepted(), qPrintable(r.result.messages.join(' ')));
        Measure::ImpulseResponse ir;
        const std::vector<double> t = m_car->car().impulseResponse(r.output, 1 << 15);
        ir.samples = t;
        const Measure::Response want = Measure::computeResponse(ir, rs);
        const Measure::Response got = Measure::computeResponse(r.result.impulse, rs);
        // The peak of the true response sets the driver's range: with a top of 80 dB, points below
        // 50 dB are skipped.
        double top = -300;
        for (double v : want.db)
            top = std::max(top, v);
        // 40 Hz to 16 kHz, where the driver plays (the rest is the car's noise floor).
        int compared = 0;
        for (int i = 0; i < want.size(); ++i) {
            const double f = want.freqs[size_t(i)];
            if (f < 40 || f > 16000 || want.db[size_t(i)] < top - 30)
                continue;
            ++compared;
            // The measured curve is looked up at the truth's frequency, so the two need not share
            // a grid. Neither is normalised, so an offset in level fails as surely as a wrong
            // shape.
            const double diff = got.dbAt(f) - want.db[size_t(i)];
            QVERIFY2(std::abs(diff) <= 0.5, qPrintable(QStringLiteral("output %1 at %2 Hz: %3 dB")
                                                           .arg(r.output + 1)
                                                           .arg(f)
                                                           .arg(diff)));
        }
        // Guards against a filter that skips nearly everything, which would let the loop pass
        // without having compared much.
        QVERIFY(compared > 100);
    }
}

void tst_MeasurementRun::clippingIsRejected()
{
    QVERIFY(startCar());
    // 40 dB is a hundredfold amplitude, enough to drive the recording into its limits.
    m_car->car().setMicGainDb(40);
    MeasurementRun run(&m_car->audio(), m_data.get());
    QSignalSpy finished(&run, &MeasurementRun::finished);
    QString error;
    QVERIFY2(run.start(settings(), {kMidL}, &error), qPrintable(error));
    QVERIFY(runToEnd(finished));
    // A rejected measurement still appears among the results, with its reasons attached.
    QCOMPARE(run.results().size(), size_t(1));
    const Measure::MeasurementResult& r = run.results()[0].result;
    QVERIFY(!r.accepted());
    // Asks for the reason itself, since a rejection for something else would satisfy the line
    // above.
    QVERIFY(r.has(Measure::Problem::Clipping));
}

QTEST_GUILESS_MAIN(tst_MeasurementRun)
#include "tst_measurementrun.moc"
