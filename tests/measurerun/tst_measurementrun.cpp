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
constexpr int kAux = 2; // the source the sedan's line is wired to

// Outputs of the sedan (0-based): tweeter, mid, woofer left; tweeter, mid, woofer right; sub.
constexpr int kTweeterL = 0, kMidL = 1, kTweeterR = 3, kMidR = 4;

} // namespace

class tst_MeasurementRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stoppedRunLeavesTheUnitAsItWas_data();
    void stoppedRunLeavesTheUnitAsItWas();
    void measuresOneOutputAtATime();
    void arrivalsMatchTheCar();

private:
    // A tuning that the measurement must change (source, a muted output, a bypassed EQ, a
    // delay) and give back.
    void tune();
    MeasurementRun::Settings settings() const;
    static bool runToEnd(QSignalSpy& finished);
    Bytes simImage() const { return m_peer->sim().image(); }
    Bytes programImage() const
    {
        const ParamImage& image = static_cast<ParamDevice*>(m_dev)->image();
        return Bytes(image.data(), image.data() + image.size());
    }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<UndoHistory> m_history;
    std::unique_ptr<CarRig> m_car;
    DSPDevice* m_dev = nullptr;
};

void tst_MeasurementRun::init()
{
    TimeScale::setFactor(0.02);
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_history = std::make_unique<UndoHistory>(m_data.get());
    m_dev = m_rig->i16o16();
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
    QVERIFY(!model.isEmpty() || model.wait(10000));
    m_car = std::make_unique<CarRig>(dspsim::CarConfig::sedan(), &m_peer->sim());
    QString error;
    QVERIFY2(m_car->start(&error), qPrintable(error));
}

void tst_MeasurementRun::cleanup()
{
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
    s.plan.gapSeconds = 0.8;
    s.routing.reference = kTweeterL;
    s.routing.source = kAux;
    s.bufferFrames = 512;
    return s;
}

bool tst_MeasurementRun::runToEnd(QSignalSpy& finished)
{
    return !finished.isEmpty() || finished.wait(120000);
}

void tst_MeasurementRun::stoppedRunLeavesTheUnitAsItWas_data()
{
    QTest::addColumn<QString>("how");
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
    tune();
    const Bytes before = simImage();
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
    QVERIFY2(run.start(s, {kMidL, kTweeterR}, &error), qPrintable(error));
    if (how == "cancel at start")
        run.cancel();
    QVERIFY(runToEnd(finished));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toBool(), false);
    QCOMPARE(finished[0][1].toString().isEmpty(), !failed);
    QVERIFY(!run.isRunning());
    QVERIFY(m_rig->drainWrites(m_dev));
    QVERIFY(simImage() == before);
    QVERIFY(programImage() == before);
    // Nothing changed, so nothing to undo.
    QCOMPARE(m_history->undoCount(), steps);
    if (how == "cancel between") {
        QCOMPARE(run.results().size(), size_t(1));
    }
}

void tst_MeasurementRun::measuresOneOutputAtATime()
{
    tune();
    const Bytes before = simImage();
    const int steps = m_history->undoCount();
    MeasurementRun run(&m_car->audio(), m_data.get());
    QSignalSpy finished(&run, &MeasurementRun::finished);
    // What the unit plays while each output's sweep is recorded.
    QList<QList<int>> open;
    connect(&run, &MeasurementRun::outputStarted, &run, [&] { open.append(QList<int>()); });
    connect(m_data.get(), &DataManager::paramChanged, &run, [&](const ParamKey& key, double) {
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
    QCOMPARE(open[1].mid(0, 2), (QList<int>{kTweeterR, kTweeterL}));
    QVERIFY(m_rig->drainWrites(m_dev));
    QVERIFY(simImage() == before);
    QCOMPARE(m_history->undoCount(), steps);
}

void tst_MeasurementRun::arrivalsMatchTheCar()
{
    MeasurementRun run(&m_car->audio(), m_data.get());
    QSignalSpy finished(&run, &MeasurementRun::finished);
    QString error;
    const QList<int> outputs{kTweeterL, kTweeterR, kMidL, kMidR};
    QVERIFY2(run.start(settings(), outputs, &error), qPrintable(error));
    QVERIFY(runToEnd(finished));
    QCOMPARE(finished[0][0].toBool(), true);
    const std::vector<dspsim::Arrival> truth = m_car->car().truth().arrivals;
    auto truthOf = [&](int output) {
        for (const dspsim::Arrival& a : truth)
            if (a.output == output)
                return a.seconds();
        return std::nan("");
    };
    auto measured = [&](int output) {
        for (const MeasurementRun::Result& r : run.results())
            if (r.output == output)
                return r.result.peakArrival;
        return std::nan("");
    };
    for (const MeasurementRun::Result& r : run.results())
        QVERIFY2(r.result.accepted(), qPrintable(r.result.messages.join(' ')));
    // The same driver left and right: the difference is the path's alone.
    for (auto [a, b] : {std::pair{kTweeterL, kTweeterR}, std::pair{kMidL, kMidR}}) {
        const double got = measured(b) - measured(a);
        const double want = truthOf(b) - truthOf(a);
        QVERIFY2(std::abs(got - want) < 0.02e-3,
                 qPrintable(QStringLiteral("outputs %1/%2: %3 ms, truth %4 ms")
                                .arg(a + 1)
                                .arg(b + 1)
                                .arg(got * 1e3)
                                .arg(want * 1e3)));
    }
}

QTEST_GUILESS_MAIN(tst_MeasurementRun)
#include "tst_measurementrun.moc"
