// Hostile devices on the virtual bus: the simulator served over real SEQPACKET sockets, with
// the link faults it can inject (a killed process, a hang-up, a late listen, a unit that stops
// reading, zero-length datagrams, chunk replies with lying word counts). Each case checks the
// outcome the user sees: the device is closed or reopened, nothing hangs, the right notice,
// nothing half-loaded.
#include "cmdcodes.h"
#include "configmanger.h"
#include "datatransfer.h"
#include "dspsim.h"
#include "hidbus.h"
#include "hidwatcher.h"
#include "paramdevice.h"
#include "platform/virtualbus.h"
#include "recordingfeedback.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "vhidserver.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Generous bounds: a wait ends as soon as its condition holds.
constexpr int MustHappenMs = 60000;

// One simulated unit: the firmware and its socket server.
struct Unit
{
    Unit(quint16 pid, const char* serial, int lateListenMs = 0)
    {
        dspsim::DeviceConfig cfg;
        cfg.productId = pid;
        cfg.serial = serial;
        dev = std::make_unique<dspsim::Device>(cfg);
        server = std::make_unique<dspsim::VhidServer>(*dev);
        server->setLateListen(lateListenMs);
    }
    ~Unit()
    {
        server.reset();
        dev.reset();
    }
    bool start()
    {
        std::string error;
        const bool ok = server->start(&error);
        if (!ok)
            qWarning("unit not started: %s", error.c_str());
        return ok;
    }
    std::unique_ptr<dspsim::Device> dev;
    std::unique_ptr<dspsim::VhidServer> server;
};

QByteArray bytesOf(const ParamImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), image.size());
}

QByteArray bytesOf(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

ParamDevice* param(DSPDevice* d)
{
    return static_cast<ParamDevice*>(d);
}

// Calls listenNow() on the unit bound late as soon as the program says its connection was
// refused: the retry that follows must then get through.
dspsim::VhidServer* s_lateUnit = nullptr;
QtMessageHandler s_previousHandler = nullptr;
void listenWhenRefused(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (s_lateUnit && msg.contains(QLatin1String("not listening yet")))
        s_lateUnit->listenNow();
    if (s_previousHandler)
        s_previousHandler(type, context, msg);
}

} // namespace

class tst_LinkFaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reconnectsAfterTheProcessDies();
    void hangUpReopensTheUnit();
    void lateListenIsRetried();
    void removalOfAnotherUnitKeepsTheOpenOne();
    void otherFamilyOpensWhenTheOpenUnitLeaves();
    void unitThatStopsReadingIsGivenUp();
    void quitIsQuickWhateverTheUnitDoes();
    void zeroDatagramsAreNotTheEndOfStream();
    void lyingWordCountIsResent_data();
    void lyingWordCountIsResent();
    void persistentLiesEndTheLoadWithANotice();

private:
    void createDevices();
    bool loaded(DSPDevice* dev)
    {
        return QSignalSpy(dev, &DSPDevice::dspParamLoaded).wait(MustHappenMs);
    }

    QTemporaryDir m_runtime{QStringLiteral("/tmp/vh-XXXXXX")};
    std::unique_ptr<TemporarySettings> m_settings;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<VirtualBus> m_bus;
    std::unique_ptr<HidWatcher> m_watcher;
    std::unique_ptr<RecordingFeedback> m_feedback;
    DSPDevice* m_i8o12 = nullptr;
    DSPDevice* m_i16o16 = nullptr;
};

void tst_LinkFaults::initTestCase()
{
    registerUCharBuffer();
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void tst_LinkFaults::init()
{
    TimeScale::setFactor(0.02);
    QDir(VirtualBus::directory()).removeRecursively();
    QVERIFY(VirtualBus::ensureDirectory());
    m_settings = std::make_unique<TemporarySettings>();
    m_config = std::make_unique<ConfigManger>();
    m_bus = std::make_unique<VirtualBus>();
    HidBuses::install({m_bus.get()});
    m_watcher.reset(HidWatcher::create(0x2018));
    m_feedback = std::make_unique<RecordingFeedback>();
}

void tst_LinkFaults::cleanup()
{
    delete m_i16o16;
    delete m_i8o12;
    m_i16o16 = m_i8o12 = nullptr;
    DSPDevice::setCurrent(nullptr);
    m_feedback.reset();
    m_watcher.reset();
    HidBuses::install({});
    m_bus.reset();
    m_config.reset();
    m_settings.reset();
}

void tst_LinkFaults::createDevices()
{
    m_i8o12 = new I8O12Param;
    m_i16o16 = new I16O16Param;
    DSPDevice::setCurrent(m_i16o16);
}

void tst_LinkFaults::reconnectsAfterTheProcessDies()
{
    auto first = std::make_unique<Unit>(0x0103, "SIM0001");
    QVERIFY(first->start());
    createDevices();
    QVERIFY(loaded(m_i16o16));

    // Killed: the connection ends, the socket file stays behind.
    first->server->crash();
    QTRY_VERIFY_WITH_TIMEOUT(!m_i16o16->isOpen(), MustHappenMs);
    QVERIFY(m_i16o16->device().isNull());

    // Restarted at the same path (it replaces its stale socket): opened and loaded again.
    auto second = std::make_unique<Unit>(0x0103, "SIM0001");
    QSignalSpy reloaded(m_i16o16, &DSPDevice::dspParamLoaded);
    QVERIFY(second->start());
    QVERIFY(reloaded.wait(MustHappenMs));
    QVERIFY(m_i16o16->isOpen());
    QCOMPARE(bytesOf(param(m_i16o16)->image()), bytesOf(second->dev->image()));
    first.reset();
}

void tst_LinkFaults::hangUpReopensTheUnit()
{
    Unit unit(0x0103, "SIM0001");
    QVERIFY(unit.start());
    createDevices();
    QVERIFY(loaded(m_i16o16));
    // Held weakly: a reference would keep the link taken.
    const QWeakPointer<HidDevice> before = m_i16o16->device();

    // The unit resets its USB side but stays plugged in: closed like a removal, then found
    // present and opened again.
    QSignalSpy reloaded(m_i16o16, &DSPDevice::dspParamLoaded);
    unit.server->hangUp();
    QVERIFY(reloaded.wait(MustHappenMs));
    QVERIFY(m_i16o16->isOpen());
    QVERIFY(before.isNull()); // closed, and a new device opened
}

void tst_LinkFaults::lateListenIsRetried()
{
    Unit unit(0x0103, "SIM0001", -1);
    unit.dev->unplug();
    QVERIFY(unit.start());
    createDevices();
    QVERIFY(!m_i16o16->isOpen());

    s_lateUnit = unit.server.get();
    s_previousHandler = qInstallMessageHandler(listenWhenRefused);
    QSignalSpy loadedSpy(m_i16o16, &DSPDevice::dspParamLoaded);
    unit.dev->plugIn(); // the file appears bound, but nobody listens on it yet
    const bool ok = loadedSpy.wait(MustHappenMs);
    qInstallMessageHandler(s_previousHandler);
    s_lateUnit = nullptr;
    QVERIFY(ok);
    QVERIFY(m_i16o16->isOpen());
}

void tst_LinkFaults::removalOfAnotherUnitKeepsTheOpenOne()
{
    // Two units of the 8/12 family: the first product id of the list opens.
    Unit open(0x0101, "SIM0001");
    Unit other(0x0102, "SIM0002");
    QVERIFY(open.start());
    QVERIFY(other.start());
    createDevices();
    QVERIFY(loaded(m_i8o12));
    QCOMPARE(m_i8o12->productId(), 0x0101);

    QSignalSpy state(m_i8o12, &DSPDevice::connectStateChanged);
    QSignalSpy removed(m_watcher.get(), &HidWatcher::i8o12DevRemoved);
    other.server->stop(); // its socket file goes
    QVERIFY(removed.wait(MustHappenMs));
    // The removal has been handled once the open unit still answers a read.
    unsigned char info[28] = {};
    QVERIFY(m_i8o12->transfer()->readData(CmdReadDevInfo, 28, info, false, 1000));
    QVERIFY(m_i8o12->isOpen());
    QCOMPARE(m_i8o12->productId(), 0x0101);
    QCOMPARE(state.size(), 0);
}

void tst_LinkFaults::otherFamilyOpensWhenTheOpenUnitLeaves()
{
    Unit small(0x0101, "SIM0001");
    Unit big(0x0103, "SIM0002");
    QVERIFY(small.start());
    QVERIFY(big.start());
    createDevices();
    // The 8/12 object comes first and wins the link; the 16/16 one gives up.
    QVERIFY(loaded(m_i8o12));
    QVERIFY(!m_i16o16->isOpen());

    QSignalSpy bigLoaded(m_i16o16, &DSPDevice::dspParamLoaded);
    small.server->stop();
    QVERIFY(bigLoaded.wait(MustHappenMs));
    QVERIFY(!m_i8o12->isOpen());
    QVERIFY(m_i16o16->isOpen());
    QCOMPARE(DSPDevice::current(), m_i16o16);
}

void tst_LinkFaults::unitThatStopsReadingIsGivenUp()
{
    Unit unit(0x0103, "SIM0001");
    QVERIFY(unit.start());
    createDevices();
    QVERIFY(loaded(m_i16o16));

    unit.server->setReading(false);
    // Reads of codes nobody answers go out without waiting, one packet each, until the
    // socket is full and the writer has to wait for room.
    const QWeakPointer<HidDevice> stuck = m_i16o16->device();
    for (CmdCode code = 0x7F000000; code < 0x7F000000 + 4000; ++code)
        m_i16o16->transfer()->readData(code, 4);
    // Given up and closed (the unit is still plugged in, so it may be opened again at once).
    QTRY_VERIFY_WITH_TIMEOUT(stuck.isNull(), MustHappenMs);
}

void tst_LinkFaults::quitIsQuickWhateverTheUnitDoes()
{
    Unit unit(0x0103, "SIM0001");
    QVERIFY(unit.start());
    createDevices();
    QVERIFY(loaded(m_i16o16));
    unit.server->setReading(false);
    for (CmdCode code = 0x7F000000; code < 0x7F000000 + 4000; ++code)
        m_i16o16->transfer()->readData(code, 4);

    // The writer may sit in a write that waits for room: the objects go at once anyway.
    QElapsedTimer t;
    t.start();
    delete m_i16o16;
    delete m_i8o12;
    m_i16o16 = m_i8o12 = nullptr;
    QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
}

void tst_LinkFaults::zeroDatagramsAreNotTheEndOfStream()
{
    Unit unit(0x0103, "SIM0001");
    unit.server->setZeroDatagrams(true);
    QVERIFY(unit.start());
    createDevices();
    QVERIFY(loaded(m_i16o16));
    QVERIFY(m_i16o16->isOpen());
    QVERIFY(!m_i16o16->device()->isLost());
    QCOMPARE(bytesOf(param(m_i16o16)->image()), bytesOf(unit.dev->image()));
}

void tst_LinkFaults::lyingWordCountIsResent_data()
{
    QTest::addColumn<bool>("zero");
    QTest::newRow("word count 0") << true;
    QTest::newRow("word count past the request") << false;
}

void tst_LinkFaults::lyingWordCountIsResent()
{
    QFETCH(bool, zero);
    Unit unit(0x0103, "SIM0001");
    QVERIFY(unit.start());
    // Reply 1 is the device information, replies 2.. the chunks of the image.
    dspsim::Faults faults;
    (zero ? faults.zeroCountReplies : faults.overCountReplies) = {2, 40};
    unit.dev->setFaults(faults);
    createDevices();
    QVERIFY(loaded(m_i16o16));
    // The whole image, byte for byte: nothing was counted that did not arrive.
    QCOMPARE(bytesOf(param(m_i16o16)->image()), bytesOf(unit.dev->image()));
    // 414 chunks and the two that were asked again, after the device information.
    QCOMPARE(unit.dev->stats().reportsIn, 1u + 414u + 2u);
}

void tst_LinkFaults::persistentLiesEndTheLoadWithANotice()
{
    Unit unit(0x0103, "SIM0001");
    QVERIFY(unit.start());
    dspsim::Faults faults;
    faults.overCountReplies = {3, 4, 5, 6, 7, 8}; // the second chunk, every time it is asked
    unit.dev->setFaults(faults);
    createDevices();
    QSignalSpy imageLoaded(m_i16o16, &DSPDevice::dspParamLoaded);
    QTRY_VERIFY_WITH_TIMEOUT(!m_feedback->lastActionText().isEmpty(), MustHappenMs);
    QCOMPARE(m_feedback->lastActionText(), QStringLiteral("Retry"));
    QVERIFY(m_feedback->last().contains(QLatin1String("Replug")));
    QCOMPARE(imageLoaded.size(), 0);
    // Given up: nothing more goes out for it.
    const quint64 sent = unit.dev->stats().reportsIn;
    QCOMPARE(sent, 1u + 1u + 6u);

    // Retry starts the load again, which now gets through.
    unit.dev->setFaults({});
    m_feedback->lastAction();
    QVERIFY(imageLoaded.wait(MustHappenMs));
    QCOMPARE(bytesOf(param(m_i16o16)->image()), bytesOf(unit.dev->image()));
}

QTEST_GUILESS_MAIN(tst_LinkFaults)
#include "tst_linkfaults.moc"
