// Firmware upgrade failures against the simulated DSP: a start, image, check or finish the unit
// never answers, a unit that stops answering in the middle of the image, every failure message,
// and the program's state afterwards.

#include "firmwareflows.h"
#include "shortdeadlines.h"

#include <optional>

class tst_FirmwareFailures : public QObject, private FirmwareFixture
{
    Q_OBJECT
private slots:
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    void startNotAcknowledged_data();
    void startNotAcknowledged();
    void transferFails_data();
    void transferFails();
    void deviceStopsAnswering_data();
    void deviceStopsAnswering();
};

void tst_FirmwareFailures::startNotAcknowledged_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareFailures::startNotAcknowledged()
{
    QFETCH(bool, remote);
    dspsim::DeviceConfig c = simConfig();
    const quint32 start = remote ? quint32(CmdRemoteUpgradeStart) : quint32(CmdUpgradeStart);
    c.faults.neverAck = {start};
    load(c);
    if (QTest::currentTestFailed())
        return;
    // The start is never answered: its write deadline is shortened (tst_dspdevice waits that
    // deadline out in real time).
    const ShortDeadlines shortened({start});
    const int mark = int(hostRequests(m_peer->sim()).size());
    const QString path = writeFile(
        remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("f.bin"), firmwareImage(100, 9));
    RecordingFeedback feedback;
    feedback.answers << path << true;
    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    QCOMPARE(feedback.last(), ResetFailed);
    QVERIFY(feedback.lastHasButton());
    QVERIFY(!m_dev->isBusy());
    const QStringList requests = hostRequests(m_peer->sim()).mid(mark);
    QVERIFY(requestIndex(requests, remote ? QStringLiteral("CmdRemoteUpgradeStart")
                                          : QStringLiteral("CmdUpgradeStart")) >= 0);
    QCOMPARE(requestCount(requests, remote ? QStringLiteral("CmdRemoteUpgradeState")
                                           : QStringLiteral("CmdUpgradeState")),
             0);
    QCOMPARE(feedback.count(textsFor(remote).failed), 0);
}

void tst_FirmwareFailures::transferFails_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<uint>("unanswered");
    QTest::newRow("local data") << false << uint(CmdUpgradeData);
    QTest::newRow("local check") << false << uint(CmdUpgradeVerify);
    QTest::newRow("local finish") << false << uint(CmdUpgradeFinish);
    QTest::newRow("remote data") << true << uint(CmdRemoteUpgradeData);
    QTest::newRow("remote check") << true << uint(CmdRemoteUpgradeVerify);
    QTest::newRow("remote finish") << true << uint(CmdRemoteUpgradeFinish);
}

void tst_FirmwareFailures::transferFails()
{
    QFETCH(bool, remote);
    QFETCH(uint, unanswered);
    dspsim::DeviceConfig c = simConfig();
    c.faults.neverAck = {unanswered};
    load(c);
    if (QTest::currentTestFailed())
        return;
    // The local image and check rows wait their deadlines out in real time; the other rows
    // shorten the deadline of the request that is never answered (the finish is a write, whose
    // deadline tst_dspdevice waits out in real time).
    const bool realTime = !remote && unanswered != CmdUpgradeFinish;
    const ShortDeadlines shortened =
        realTime ? ShortDeadlines::none() : ShortDeadlines({quint32(unanswered)});
    const QString path = writeFile(
        remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("f.bin"), firmwareImage(400, 13));
    RecordingFeedback feedback;
    feedback.answers << path << true;
    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    const TargetTexts t = textsFor(remote);
    QCOMPARE(feedback.last(), t.failed);
    QVERIFY(feedback.lastHasButton());
    QCOMPARE(feedback.count(t.success), 0);
    QCOMPARE(feedback.count(t.timeout), 0);
    QVERIFY(!m_dev->isBusy());
}

// The unit stops answering in the middle of the image; after a re-plug all is well again.
void tst_FirmwareFailures::deviceStopsAnswering_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareFailures::deviceStopsAnswering()
{
    QFETCH(bool, remote);
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const QString path = writeFile(
        remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("f.bin"), firmwareImage(2000, 15));
    const TargetTexts t = textsFor(remote);
    RecordingFeedback feedback;
    feedback.answers << path << true;
    bool silenced = false;
    // From the moment the unit answers nothing, every reply deadline is shortened;
    // transferFails waits the image's deadline out in real time.
    std::optional<ShortDeadlines> shortened;
    feedback.onNotice = [&](const RecordingFeedback::Notice& n) {
        if (!silenced && n.text.startsWith(QLatin1String("Sending"))) {
            silenced = true;
            dspsim::Faults f;
            f.dropReplyRate = 1.0;
            sim.setFaults(f);
            shortened.emplace(ShortDeadlines::everyReply());
        }
    };
    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    shortened.reset(); // real deadlines again before the unit is plugged in anew
    QVERIFY(silenced);
    QCOMPARE(feedback.last(), t.failed);
    QVERIFY(!m_dev->isBusy());
    QCOMPARE(sim.firmwareInstalls(targetOf(remote)), 0);

    // Re-plugged as the message asks: the device is read again and takes edits.
    feedback.onNotice = nullptr;
    QSignalSpy state(m_dev, &DSPDevice::connectStateChanged);
    m_rig->unplug(m_peer);
    QVERIFY(state.wait(2000));
    QVERIFY(!m_dev->isOpen());
    sim.setFaults({});
    sim.plugIn();
    QTRY_VERIFY(!HidDevice::anyDeviceOpen());
    // The upgrade is marked unfinished, so the load asks for the loader first; the unit runs
    // its application, which answers no state poll.
    ShortDeadlines probe({CmdUpgradeState});
    m_rig->bus().plug(m_peer);
    QVERIFY(m_rig->waitLoaded(m_dev));
    probe.end();
    QVERIFY(setterReachesDevice());
}

QTEST_MAIN(tst_FirmwareFailures)
#include "tst_firmwarefailures.moc"
