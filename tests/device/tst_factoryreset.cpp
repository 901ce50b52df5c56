// Factory reset against the simulated DSP: the menu variant that asks first, and the variant
// after a firmware upgrade that recalls slot 0 before the configuration is read again.

#include "cmdcodes.h"
#include "configmanger.h"
#include "datatransfer.h"
#include "deviceflows.h"
#include "devicerig.h"
#include "frames.h"
#include "paramdevice.h"
#include "recordingfeedback.h"
#include "shortdeadlines.h"

#include <QtTest>

using Frames::Bytes;

namespace {

// Notices and questions are compared as whole strings, including the blank line before the unit's
// name.
const QString AskReset =
    QStringLiteral("The device will be restored to the factory settings and all "
                   "configurations will be erased. Do you want to continue?");
// The question names the unit: its USB product name until the model name has been read.
const QString AskResetThisUnit =
    AskReset + QStringLiteral("\n\nUnit: DSP 16x16 Simulator, serial number SIM0001");
const QString Resetting = QStringLiteral("Factory reseting, please wait ...");
const QString ResetDone = QStringLiteral("Factory reset success !");
const QString ResetFailed = QStringLiteral("Factory reset failed !");

dspsim::DeviceConfig simConfig()
{
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    c.packetLog = true;
    return c;
}

Bytes imageBytes(const ParamDevice* dev)
{
    return Bytes(dev->image().data(), dev->image().data() + dev->image().size());
}

// The names are POS1 to POS10 before any reset, whereas a completed reset after an upgrade leaves
// Pos0 to Pos9. Both the letter case and the first number differ, so a test can tell whether the
// names were rewritten.
QStringList defaultLocalNames()
{
    QStringList names;
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("POS%1").arg(i);
    return names;
}

} // namespace

// A test usually loads a simulated unit, moves it away from the factory state with customise(),
// runs one reset variant with scripted answers, and then looks at three things: the notices, the
// requests sent since a mark, and whether a setter still reaches the unit.
class tst_FactoryReset : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void askAnsweredNoSendsNothing();
    void askAndReset_data();
    void askAndReset();
    void askWithoutDevice();
    void resetAfterUpgrade_data();
    void resetAfterUpgrade();

private:
    void load(const dspsim::DeviceConfig& config);
    // Leaves the device away from its factory state: a stored scene and an edited level.
    void customise();
    bool setterReachesDevice();

    std::unique_ptr<TemporarySettings> m_settings;
    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    // Not owned: it points to an object of the rig and is valid from load() until the rig is
    // destroyed.
    ParamDevice* m_dev = nullptr;
};

void tst_FactoryReset::init()
{
    m_settings = std::make_unique<TemporarySettings>();
    QVERIFY(m_settings->isValid());
    m_rig = std::make_unique<DeviceRig>();
}

// Runs in the reverse order of init(), so the temporary settings are still in place while the
// devices are being destroyed.
void tst_FactoryReset::cleanup()
{
    m_dev = nullptr;
    m_rig.reset();
    m_peer.reset();
    m_settings.reset();
}

// The configuration is fixed at plugging in, so faults must be set before this call. A failure
// here returns from the helper alone, which is why the tests ask currentTestFailed() after it.
void tst_FactoryReset::load(const dspsim::DeviceConfig& config)
{
    m_peer = m_rig->plug(config);
    m_rig->createDevices();
    m_dev = static_cast<ParamDevice*>(m_rig->i16o16());
    QVERIFY(m_dev->isOpen());
    QVERIFY(m_rig->waitLoaded(m_dev));
}

// Stores scenes 3 and 6, which gives a validity mask of 8 + 64 = 72, and sets output 2 to -9.5.
// Each must be gone after a successful reset and still there after a declined one.
void tst_FactoryReset::customise()
{
    m_dev->setOutputLevel(2, -9.5, true);
    QVERIFY(m_dev->sceneOperation(0, 3));
    QVERIFY(m_dev->sceneOperation(0, 6));
    QCOMPARE(int(m_peer->sim().sceneValidMask()), (1 << 3) | (1 << 6));
}

// Shows that the write path works after a reset, whether it succeeded or failed: one new delay
// must arrive in the unit's image. The offset is one channel block plus the delay field, so
// channel 1. 4.25 has an exact float value, which makes the plain comparison valid.
bool tst_FactoryReset::setterReachesDevice()
{
    m_dev->setOutputDelay(1, 4.25);
    if (!m_rig->drainWrites(m_dev))
        return false;
    const int at = m_dev->layout().chnSize + m_dev->layout().delay;
    return Frames::getFloat(m_peer->sim().image(), at) == 4.25f;
}

// Declining must have no effect at all: one question, no notice, no report to the unit, and scenes
// and image as before. The drain before the report count is taken keeps customise()'s own writes
// out of the comparison.
void tst_FactoryReset::askAnsweredNoSendsNothing()
{
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    customise();
    QVERIFY(m_rig->drainWrites(m_dev));
    const auto reports = m_peer->sim().stats().reportsIn;
    const Bytes image = imageBytes(m_dev);
    RecordingFeedback feedback;
    feedback.answers << false;
    QVERIFY(!m_dev->factoryResetAsk());
    QCOMPARE(feedback.calls.size(), 1);
    QCOMPARE(feedback.calls.at(0).args, QStringList{AskResetThisUnit});
    QVERIFY(feedback.notices.isEmpty());
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    QCOMPARE(int(m_peer->sim().sceneValidMask()), (1 << 3) | (1 << 6));
    QCOMPARE(imageBytes(m_dev), image);
}

void tst_FactoryReset::askAndReset_data()
{
    QTest::addColumn<bool>("acknowledged");
    QTest::newRow("acknowledged") << true;
    QTest::newRow("not acknowledged") << false;
}

// An acknowledged reset is followed by a fresh read of the configuration; one without an answer
// ends with the failure notice, and neither side changes. In both cases the device must remain
// usable.
void tst_FactoryReset::askAndReset()
{
    QFETCH(bool, acknowledged);
    dspsim::DeviceConfig c = simConfig();
    if (!acknowledged)
        c.faults.neverAck = {quint32(CmdFactoryReset)};
    load(c);
    if (QTest::currentTestFailed())
        return;
    // The reset is never answered: its write deadline is shortened (tst_dspdevice waits that
    // deadline out in real time).
    const ShortDeadlines shortened =
        acknowledged ? ShortDeadlines::none() : ShortDeadlines({quint32(CmdFactoryReset)});
    dspsim::Device& sim = m_peer->sim();
    customise();
    const Bytes image = imageBytes(m_dev);
    // The load has already sent a configuration read of its own. Cutting the request list at this
    // mark leaves just what the reset causes.
    const int mark = int(hostRequests(sim).size());

    RecordingFeedback feedback;
    feedback.answers << true;
    QSignalSpy loaded(m_dev, &DSPDevice::dspParamLoaded);
    QCOMPARE(m_dev->factoryResetAsk(), acknowledged);
    QCOMPARE(feedback.calls.size(), 1);

    if (!acknowledged) {
        // The failure notice is the sole one recorded: the waiting notice does not appear unless
        // the unit has acknowledged the reset.
        QCOMPARE(feedback.texts(), QStringList{ResetFailed});
        QVERIFY(feedback.lastHasButton());
        QTest::qWait(100); // room for a configuration read that must not come
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(requestCount(hostRequests(sim).mid(mark), QStringLiteral("CmdReadDspParam")), 0);
        QCOMPARE(imageBytes(m_dev), image);
        QVERIFY(setterReachesDevice());
        return;
    }

    // The waiting notice cannot be closed; the result can.
    const int waiting = int(feedback.texts().indexOf(Resetting));
    QVERIFY(waiting >= 0);
    QVERIFY(!feedback.notices.at(waiting).withButton);
    QVERIFY(feedback.inOrder({Resetting, ResetDone}));
    QVERIFY(feedback.notices.at(int(feedback.texts().indexOf(ResetDone))).withButton);

    // The reset configuration is read back: the program shows the factory state.
    QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
    // Both sides are checked: the unit has dropped its stored scenes, and the program's image,
    // scene flags and the level that was -9.5 show it.
    QCOMPARE(sim.sceneValidMask(), 0u);
    QVERIFY(imageBytes(m_dev) == sim.image());
    QCOMPARE(m_dev->sceneValidFlags(), QVector<bool>(10, false));
    QCOMPARE(m_dev->outputLevel(2), 0.0);
    const QStringList requests = hostRequests(sim).mid(mark);
    const int reset = requestIndex(requests, QStringLiteral("CmdFactoryReset"));
    QVERIFY(reset >= 0);
    // The search starts at the reset request, so a read sent before it could not satisfy the
    // check.
    QVERIFY(requestIndex(requests, QStringLiteral("CmdReadDspParam"), reset) > reset);
    // The menu variant neither recalls a scene nor touches the names kept on the PC.
    QCOMPARE(requestCount(requests, QStringLiteral("CmdLoadScene")), 0);
    QCOMPARE(ConfigManger::instance()->localSceneNames(), defaultLocalNames());
    QVERIFY(setterReachesDevice());
}

// With no unit present both variants return false and show the failure notice. The answer is set
// to yes, so a declined question cannot be the reason for the first false. The second list has two
// entries because the notices add up.
void tst_FactoryReset::askWithoutDevice()
{
    m_rig->createDevices();
    auto* dev = static_cast<ParamDevice*>(m_rig->i16o16());
    QVERIFY(!dev->isOpen());
    RecordingFeedback feedback;
    feedback.answers << true;
    QVERIFY(!dev->factoryResetAsk());
    QCOMPARE(feedback.texts(), QStringList{ResetFailed});
    QVERIFY(!dev->factoryResetAndReload());
    QCOMPARE(feedback.texts(), (QStringList{ResetFailed, ResetFailed}));
}

// The sequence is reset, recall of slot 0, configuration read, and it stops at the first step
// without an answer. If the recall fails, the result is false although the last notice still
// reports success, because the reset itself was acknowledged before it.
void tst_FactoryReset::resetAfterUpgrade_data()
{
    QTest::addColumn<uint>("unanswered"); // 0: none
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("recallSent");
    QTest::addColumn<bool>("reloaded");
    QTest::addColumn<QString>("lastNotice");
    QTest::newRow("all acknowledged") << 0u << true << true << true << ResetDone;
    QTest::newRow("recall of slot 0 refused")
        << uint(CmdLoadScene) << false << true << false << ResetDone;
    QTest::newRow("reset not acknowledged")
        << uint(CmdFactoryReset) << false << false << false << ResetFailed;
}

// The variant without a question. The command named by the row is silent from plugging in on, so
// load() and customise() must not depend on it; customise() stores scenes but recalls none.
void tst_FactoryReset::resetAfterUpgrade()
{
    QFETCH(uint, unanswered);
    QFETCH(bool, result);
    QFETCH(bool, recallSent);
    QFETCH(bool, reloaded);
    QFETCH(QString, lastNotice);
    dspsim::DeviceConfig c = simConfig();
    if (unanswered)
        c.faults.neverAck = {unanswered};
    load(c);
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    customise();
    const int mark = int(hostRequests(sim).size());

    // The deadline of the request never answered is shortened (tst_dspdevice waits the write
    // deadline out in real time).
    const ShortDeadlines shortened =
        unanswered ? ShortDeadlines({quint32(unanswered)}) : ShortDeadlines::none();
    RecordingFeedback feedback; // no question is asked
    QSignalSpy loaded(m_dev, &DSPDevice::dspParamLoaded);
    QCOMPARE(m_dev->factoryResetAndReload(), result);
    QVERIFY(feedback.calls.isEmpty());
    QCOMPARE(feedback.last(), lastNotice);
    if (lastNotice == ResetDone)
        QVERIFY(feedback.inOrder({Resetting, ResetDone}));

    if (reloaded)
        QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
    else
        QTest::qWait(100); // room for a configuration read that must not come
    // Covers both directions: a signal must have come if the row expects a reload, and must be
    // absent after the waiting time if it does not.
    QCOMPARE(!loaded.isEmpty(), reloaded);

    const QStringList requests = hostRequests(sim).mid(mark);
    const int reset = requestIndex(requests, QStringLiteral("CmdFactoryReset"));
    const int recall = requestIndex(requests, QStringLiteral("CmdLoadScene slot=0"));
    const int read = requestIndex(requests, QStringLiteral("CmdReadDspParam"));
    QVERIFY(reset >= 0);
    QCOMPARE(recall >= 0, recallSent);
    QCOMPARE(read >= 0, reloaded);
    // The order matters, not just the presence: a recall sent before the reset would be undone by
    // it.
    if (recallSent)
        QVERIFY(recall > reset);
    if (reloaded) {
        QVERIFY(read > recall); // slot 0 is recalled before the configuration is read
        QCOMPARE(sim.currentScene(), 0);
        QVERIFY(imageBytes(m_dev) == sim.image());
    }
    // The names kept on the PC are reset only when the whole sequence went through.
    const QStringList names = ConfigManger::instance()->localSceneNames();
    if (result) {
        QCOMPARE(names.value(0), QStringLiteral("Pos0"));
        QCOMPARE(names.value(9), QStringLiteral("Pos9"));
    } else {
        QCOMPARE(names, defaultLocalNames());
    }
    // In the row with the refused recall the reset did take place, so the scenes are erased even
    // though the whole call returned false.
    if (unanswered != CmdFactoryReset)
        QCOMPARE(sim.sceneValidMask(), 0u);
    // The last check holds for every row: a sequence that was broken off must not leave the write
    // queue blocked.
    QVERIFY(setterReachesDevice());
}

QTEST_MAIN(tst_FactoryReset)
#include "tst_factoryreset.moc"
