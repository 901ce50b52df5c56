// The firmware upgrade watchdog against the simulated DSP: a loader that never gets ready, and
// the watchdog expiring before the image is sent.

#include "firmwareflows.h"
#include "shortdeadlines.h"

class tst_FirmwareWatchdog : public QObject, private FirmwareFixture
{
    Q_OBJECT
private slots:
    void init() { initFixture(); }
    void cleanup() { cleanupFixture(); }

    void loaderNeverReady_data();
    void loaderNeverReady();
    void watchdogBeforeImage_data();
    void watchdogBeforeImage();
};

void tst_FirmwareWatchdog::loaderNeverReady_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareWatchdog::loaderNeverReady()
{
    QFETCH(bool, remote);
    dspsim::DeviceConfig c = simConfig();
    c.faults.loaderNeverReady = true;
    load(c);
    if (QTest::currentTestFailed())
        return;
    // The local row waits the 15 s watchdog and the polls' deadlines out in real time; the
    // remote row shortens both, as no state poll is ever answered.
    const ShortDeadlines shortened =
        remote ? ShortDeadlines({quint32(CmdRemoteUpgradeState), TimeScale::UpgradeWatchdog})
               : ShortDeadlines::none();
    dspsim::Device& sim = m_peer->sim();
    const int mark = int(hostRequests(sim).size());
    const QString path = writeFile(
        remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("f.bin"), firmwareImage(100, 11));
    RecordingFeedback feedback;
    feedback.answers << path << true;
    // While the loader is awaited the device's reads stay off.
    bool busyWhileWaiting = false;
    feedback.onNotice = [&](const RecordingFeedback::Notice& n) {
        if (n.text != QLatin1String("Waiting device ready to upgrade ..."))
            return;
        busyWhileWaiting = m_dev->isBusy();
        m_dev->loadDspConfigs();
        m_dev->loadSceneNames();
        m_dev->loadSubChnMix();
    };

    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    QVERIFY(busyWhileWaiting);
    QVERIFY(!m_dev->isBusy());
    // The timeout is told twice: by the watchdog, then at the end of the procedure.
    const TargetTexts t = textsFor(remote);
    QCOMPARE(feedback.count(WatchdogExpired), 1);
    QCOMPARE(feedback.count(t.timeout), 1);
    QVERIFY(feedback.inOrder({WatchdogExpired, t.timeout}));
    QCOMPARE(feedback.last(), t.timeout);
    QCOMPARE(feedback.count(t.failed), 0);

    const QStringList requests = hostRequests(sim).mid(mark);
    const QString prefix =
        remote ? QStringLiteral("CmdRemoteUpgrade") : QStringLiteral("CmdUpgrade");
    QVERIFY(requestCount(requests, prefix + QStringLiteral("State")) >= 2); // polled on
    QCOMPARE(requestCount(requests, prefix + QStringLiteral("Data")), 0);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdReadDspParam")), 0);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdReadSceneNames")), 0);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdReadSubChnMix")), 0);
    QCOMPARE(sim.firmwareInstalls(targetOf(remote)), 0);
}

// The watchdog expires while the loader answers its first poll: the user has been told to
// re-plug, so the image is not sent and the upgrade does not count as done.
void tst_FirmwareWatchdog::watchdogBeforeImage_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareWatchdog::watchdogBeforeImage()
{
    QFETCH(bool, remote);
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const int mark = int(hostRequests(sim).size());
    const QString path = writeFile(
        remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("f.bin"), firmwareImage(400, 21));
    RecordingFeedback feedback;
    feedback.answers << path << true;
    feedback.onNotice = [&](const RecordingFeedback::Notice& n) {
        if (n.text == QLatin1String("Waiting device ready to upgrade ..."))
            QMetaObject::invokeMethod(m_dev, "doUpgradeTimeout", Qt::QueuedConnection);
    };
    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    const TargetTexts t = textsFor(remote);
    QCOMPARE(feedback.count(WatchdogExpired), 1);
    QCOMPARE(feedback.last(), t.timeout);
    QCOMPARE(feedback.count(t.success), 0);
    QVERIFY(!m_dev->isBusy());
    const QStringList requests = hostRequests(sim).mid(mark);
    const QString prefix =
        remote ? QStringLiteral("CmdRemoteUpgrade") : QStringLiteral("CmdUpgrade");
    QVERIFY(requestCount(requests, prefix + QStringLiteral("State")) >= 1);
    QCOMPARE(requestCount(requests, prefix + QStringLiteral("Data")), 0);
    QCOMPARE(sim.firmwareInstalls(targetOf(remote)), 0);
}

QTEST_MAIN(tst_FirmwareWatchdog)
#include "tst_firmwarewatchdog.moc"
