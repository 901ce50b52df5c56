// A firmware upgrade that was cut off: the unit comes up as its upgrade loader, which answers
// its device information and the upgrade commands only. The window recognises it, says so,
// offers the upgrade, and the upgrade brings the application back.

#include "cmdcodes.h"
#include "configmanger.h"
#include "deviceflows.h"
#include "devicerig.h"
#include "paramdevice.h"
#include "recordingfeedback.h"
#include "shortdeadlines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString LoaderNotice = QStringLiteral(
    "The device is waiting in its upgrade loader: the last firmware upgrade did not finish. "
    "Upgrade the firmware to bring it back.");

dspsim::DeviceConfig loaderConfig()
{
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    c.serial = "CUT0001";
    c.startInLoader = true;
    c.loaderReadyMs = 0;
    c.packetLog = true;
    return c;
}

} // namespace

class tst_UpgradeResume : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loaderIsRecognisedAndTheUpgradeFinishes_data();
    void loaderIsRecognisedAndTheUpgradeFinishes();
    void finishedElsewhereLoadsAsUsual();

private:
    std::unique_ptr<DeviceRig> m_rig;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_UpgradeResume::init()
{
    m_rig = std::make_unique<DeviceRig>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_UpgradeResume::cleanup()
{
    m_rig.reset();
    m_dir.reset();
}

void tst_UpgradeResume::loaderIsRecognisedAndTheUpgradeFinishes_data()
{
    QTest::addColumn<bool>("marked");
    // This program (or ruvoctl) began the upgrade: the loader is asked for at once.
    QTest::newRow("upgrade began here") << true;
    // Nothing known about the unit: the image read goes unanswered first (about 15 s).
    QTest::newRow("unknown loader") << false;
}

void tst_UpgradeResume::loaderIsRecognisedAndTheUpgradeFinishes()
{
    QFETCH(bool, marked);
    if (marked)
        ConfigManger::instance()->setUpgradeUnfinished(QStringLiteral("CUT0001"), true);
    RecordingFeedback feedback;
    // The loader never answers the image read (nor a state poll before the upgrade started
    // here): no reply can end those waits. Real time again once the loader is known, for the
    // load after the upgrade.
    ShortDeadlines shortened({CmdReadDspParam});
    const std::shared_ptr<SimPeer> peer = m_rig->plug(loaderConfig());
    m_rig->createDevices();
    auto* dev = static_cast<ParamDevice*>(m_rig->i16o16());
    QSignalSpy detected(dev, &DSPDevice::loaderDetected);
    QVERIFY(detected.wait(60000));
    shortened.end();
    QVERIFY(dev->isInLoader());
    QCOMPARE(feedback.notices.last().text, LoaderNotice);
    QCOMPARE(feedback.notices.last().actionText, QStringLiteral("Upgrade"));
    const QStringList requests = hostRequests(peer->sim());
    QCOMPARE(requestIndex(requests, QStringLiteral("CmdReadDspParam")) >= 0, !marked);

    // The user presses "Upgrade", picks the image and agrees.
    const QString path = m_dir->filePath(QStringLiteral("SIM-1616_APP_V2.2.71.bin"));
    QByteArray image(5000, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i * 7);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(image);
    f.close();
    feedback.answers << path << true;
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    feedback.lastAction();
    QCOMPARE(feedback.calls.size(), 2);
    QCOMPARE(peer->sim().firmwareInstalls(dspsim::UpgradeTarget::Local), 1);
    const std::vector<uint8_t> installed =
        peer->sim().installedFirmware(dspsim::UpgradeTarget::Local);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(installed.data()), int(installed.size())),
             image);
    QVERIFY(!dev->isInLoader());
    QVERIFY(!ConfigManger::instance()->isUpgradeUnfinished(QStringLiteral("CUT0001")));
    // The application runs again and is loaded as after a plug-in.
    QVERIFY(!loaded.isEmpty() || loaded.wait(60000));
}

void tst_UpgradeResume::finishedElsewhereLoadsAsUsual()
{
    // Marked as unfinished, but the unit runs its application: the state poll goes
    // unanswered, the load goes on and the mark is dropped.
    ConfigManger::instance()->setUpgradeUnfinished(QStringLiteral("CUT0001"), true);
    RecordingFeedback feedback;
    // The application answers no state poll: nothing can end that wait.
    ShortDeadlines shortened({CmdUpgradeState});
    dspsim::DeviceConfig c = loaderConfig();
    c.startInLoader = false;
    m_rig->plug(c);
    m_rig->createDevices();
    DSPDevice* dev = m_rig->i16o16();
    QVERIFY(m_rig->waitLoaded(dev));
    QVERIFY(!dev->isInLoader());
    QVERIFY(!ConfigManger::instance()->isUpgradeUnfinished(QStringLiteral("CUT0001")));
    QVERIFY(!feedback.texts().contains(LoaderNotice));
}

QTEST_MAIN(tst_UpgradeResume)
#include "tst_upgraderesume.moc"
