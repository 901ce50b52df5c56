// Firmware upgrade against the simulated DSP: the local and the remote target end to end, the
// upgrade record's checksum and guard words, the file-name rules, the watchdog, every failure
// message, the automatic offer of a carried image, and the program's state after each failure.

#include "cmdcodes.h"
#include "configmanger.h"
#include "datatransfer.h"
#include "deviceflows.h"
#include "devicerig.h"
#include "frames.h"
#include "hiddevice.h"
#include "paramdevice.h"
#include "recordingfeedback.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using dspsim::UpgradeTarget;
using Frames::Bytes;

namespace {

const QString InvalidPackage =
    QStringLiteral("Invaid package ! Please select the correct upgrade file");
const QString AskUpgrade =
    QStringLiteral("Device will reboot and enter upgrade process! Do you want continue ?");
const QString AskUpgradeRestoring = QStringLiteral(
    "Device will reboot and enter upgrade process! The system automatically restores the factory "
    "Settings. After the system restores the factory Settings, presets will be reset. You need to "
    "save the required preset in the PC before this step. Do you want continue ?");
const QString AskRemoteUpgrade =
    QStringLiteral("Remote Device will reboot and enter upgrade process! Do you want continue ?");
const QString AskInvalidInDebug = QStringLiteral("Invaid package ! continue?");
const QString AskOffer =
    QStringLiteral("A new version of the software can be upgraded. Whether to upgrade it?");
const QString ResetFailed = QStringLiteral("Reset DSP failed !");
const QString NullPackage = QStringLiteral("Null package !");
const QString WatchdogExpired =
    QStringLiteral("Upgrade timeout, please re-plug the USB, and then try to upgrade again!");

// The texts that differ between the local and the remote target.
struct TargetTexts
{
    QString prepare;
    QString size; // with %1
    QString sending100;
    QString success;
    QString crc; // with %1, %2
    QString timeout;
    QString failed;
};

TargetTexts textsFor(bool remote)
{
    if (remote)
        return {
            QStringLiteral("Prepare for remote upgrade ..."),
            QStringLiteral("Prepare Remote upgrading, app size:%1 ..."),
            QStringLiteral("Sending Remote app ... 100%"),
            QStringLiteral("Remote upgrade success!"),
            QStringLiteral("Remote upgrade failed, recived crc(%1), need(%2) !"),
            QStringLiteral("Remote upgrade timeout, please re-plug the USB, and then try again!"),
            QStringLiteral("Remote upgrade failed, please re-plug the USB, and then try again!")};
    return {QStringLiteral("Prepare for upgrade ..."),
            QStringLiteral("Prepare upgrading, app size:%1 ..."),
            QStringLiteral("Sending app ... 100%"),
            QStringLiteral("Upgrade success!"),
            QStringLiteral("Upgrade failed, recived crc(%1), need(%2) !"),
            QStringLiteral("Upgrade timeout, please re-plug the USB, and then try again!"),
            QStringLiteral("Upgrade failed, please re-plug the USB, and then try again!")};
}

dspsim::DeviceConfig simConfig()
{
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    c.packetLog = true;
    c.loaderReadyMs = 0;
    return c;
}

// An opaque image: no structure the program could rely on.
QByteArray firmwareImage(int size, int salt)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + salt * 17 + (i >> 8)) & 0xFF);
    return b;
}

// The word sum of the upgrade record, written out here on its own.
quint32 wordSum(const QByteArray& b)
{
    quint32 sum = 0;
    for (int i = 0; i + 4 <= b.size(); i += 4)
        sum += quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 |
               quint32(quint8(b[i + 2])) << 16 | quint32(quint8(b[i + 3])) << 24;
    return sum;
}

UpgradeTarget targetOf(bool remote)
{
    return remote ? UpgradeTarget::Remote : UpgradeTarget::Local;
}

} // namespace

class tst_FirmwareUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void imageChecksum_data();
    void imageChecksum();
    void acceptsFirmwareName_data();
    void acceptsFirmwareName();
    void firmwareUpgradeChecksName_data();
    void firmwareUpgradeChecksName();
    void debugModeAsksAboutInvalidName();
    void cancelledFileDialog();
    void remoteFileName_data();
    void remoteFileName();
    void upgradeSucceeds_data();
    void upgradeSucceeds();
    void checksumMismatchStillCompletes_data();
    void checksumMismatchStillCompletes();
    void startNotAcknowledged_data();
    void startNotAcknowledged();
    void loaderNeverReady_data();
    void loaderNeverReady();
    void watchdogBeforeImage_data();
    void watchdogBeforeImage();
    void transferFails_data();
    void transferFails();
    void badFile_data();
    void badFile();
    void deviceStopsAnswering_data();
    void deviceStopsAnswering();
    void automaticOffer_data();
    void automaticOffer();
    void upgradeRestoringFactorySettings();

private:
    void load(const dspsim::DeviceConfig& config);
    QString writeFile(const QString& name, const QByteArray& content);
    bool setterReachesDevice();

    std::unique_ptr<TemporarySettings> m_settings;
    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    ParamDevice* m_dev = nullptr;
    std::unique_ptr<QTemporaryDir> m_files;
};

void tst_FirmwareUpgrade::init()
{
    m_settings = std::make_unique<TemporarySettings>();
    QVERIFY(m_settings->isValid());
    m_rig = std::make_unique<DeviceRig>();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

void tst_FirmwareUpgrade::cleanup()
{
    m_dev = nullptr;
    m_rig.reset();
    m_peer.reset();
    m_settings.reset();
    m_files.reset();
}

void tst_FirmwareUpgrade::load(const dspsim::DeviceConfig& config)
{
    m_peer = m_rig->plug(config);
    m_rig->createDevices();
    m_dev = static_cast<ParamDevice*>(m_rig->i16o16());
    QVERIFY(m_dev->isOpen());
    QVERIFY(m_rig->waitLoaded(m_dev));
}

QString tst_FirmwareUpgrade::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = m_files->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// The device takes live edits again: an output delay sent now is in its image afterwards.
bool tst_FirmwareUpgrade::setterReachesDevice()
{
    const float before = m_dev->outputDelay(3) == 2.5 ? 3.5f : 2.5f;
    m_dev->setOutputDelay(3, before);
    if (!m_rig->drainWrites(m_dev))
        return false;
    const int at = 3 * m_dev->layout().chnSize + m_dev->layout().delay;
    return Frames::getFloat(m_peer->sim().image(), at) == before;
}

void tst_FirmwareUpgrade::imageChecksum_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<uint>("checksum");
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("3 bytes: no whole word") << QByteArray("\x01\x02\x03", 3) << 0u;
    QTest::newRow("one word, little-endian") << QByteArray("\x01\x02\x03\x04", 4) << 0x04030201u;
    QTest::newRow("10 bytes: 2 words, the last 2 bytes not counted")
        << QByteArray("\x10\x00\x00\x00\x20\x00\x00\x01\xFF\xFF", 10) << 0x01000030u;
    QTest::newRow("sum wraps at 2^32")
        << QByteArray("\xFF\xFF\xFF\xFF\x02\x00\x00\x00\x00\x00\x00\x80", 12) << 0x80000001u;
}

void tst_FirmwareUpgrade::imageChecksum()
{
    QFETCH(QByteArray, image);
    QFETCH(uint, checksum);
    QCOMPARE(ParamDevice::imageChecksum(image), quint32(checksum));
}

void tst_FirmwareUpgrade::acceptsFirmwareName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<bool>("modelValid");
    QTest::addColumn<uint>("version"); // major << 16 | minor << 8 | patch
    QTest::addColumn<bool>("versionValid");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("restoresFactory");

    const QString ab = QStringLiteral("A/B");
    QTest::newRow("A/B becomes A-B, minor 7, same major")
        << "A-B_APP_V3.7.1.bin" << ab << true << 0x030701u << true << true << false;
    QTest::newRow("other major restores factory settings")
        << "A-B_APP_V3.7.1.bin" << ab << true << 0x020704u << true << true << true;
    QTest::newRow("other minor") << "A-B_APP_V3.6.1.bin" << ab << true << 0x030701u << true << false
                                 << false;
    QTest::newRow("two-digit minor")
        << "A-B_APP_V2.12.0.bin" << ab << true << 0x020C00u << true << true << false;
    QTest::newRow("slash left in the file name")
        << "A/B_APP_V3.7.1.bin" << ab << true << 0x030701u << true << false << false;
    QTest::newRow("other model") << "C-D_APP_V3.7.1.bin" << ab << true << 0x030701u << true << false
                                 << false;
    QTest::newRow("model name is case-sensitive")
        << "a-b_APP_V3.7.1.bin" << ab << true << 0x030701u << true << false << false;
    QTest::newRow("no digit after the prefix")
        << "A-B_APP_V.7.1.bin" << ab << true << 0x030701u << true << false << false;
    QTest::newRow("prefix inside a longer name")
        << "new-A-B_APP_V3.7.9-final.bin" << ab << true << 0x030701u << true << true << false;
    QTest::newRow("per cent sign in the model name")
        << "Q%1_APP_V3.7.0.bin"
        << "Q%1" << true << 0x030700u << true << true << false;
    QTest::newRow("no device information: any version")
        << "A-B_APP_V5.9.bin" << ab << true << 0x030701u << false << true << false;
    QTest::newRow("no device information: still the model")
        << "C-D_APP_V5.9.bin" << ab << true << 0x030701u << false << false << false;
    QTest::newRow("no model name: anything goes")
        << "whatever.hex" << QString() << false << 0x030701u << true << true << false;
    QTest::newRow("no model name: major not compared")
        << "A-B_APP_V9.7.bin" << ab << false << 0x030701u << true << true << false;
}

void tst_FirmwareUpgrade::acceptsFirmwareName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, modelName);
    QFETCH(bool, modelValid);
    QFETCH(uint, version);
    QFETCH(bool, versionValid);
    QFETCH(bool, accepted);
    QFETCH(bool, restoresFactory);
    bool restores = !restoresFactory; // must be written either way
    QCOMPARE(ParamDevice::acceptsFirmwareName(fileName, modelName, modelValid, version,
                                              versionValid, &restores),
             accepted);
    if (accepted)
        QCOMPARE(restores, restoresFactory);
}

// The menu command with the device's own model name and firmware version.
void tst_FirmwareUpgrade::firmwareUpgradeChecksName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("modelRead");
    QTest::addColumn<QString>("question"); // empty: refused with the notice

    QTest::newRow("matching name") << "A-B_APP_V3.7.2.bin" << true << AskUpgrade;
    QTest::newRow("other major") << "A-B_APP_V4.7.0.bin" << true << AskUpgradeRestoring;
    QTest::newRow("other minor") << "A-B_APP_V3.8.2.bin" << true << QString();
    QTest::newRow("model name not read yet") << "any.bin" << false << AskUpgrade;
}

void tst_FirmwareUpgrade::firmwareUpgradeChecksName()
{
    QFETCH(QString, fileName);
    QFETCH(bool, modelRead);
    QFETCH(QString, question);
    dspsim::DeviceConfig c = simConfig();
    c.productModelName = std::string("A/B");
    c.firmwareVersion = 0x030701;
    load(c);
    if (QTest::currentTestFailed())
        return;
    if (modelRead) {
        QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
        m_dev->loadProuctModel();
        QVERIFY(model.wait(3000));
        QCOMPARE(m_dev->productModelName(), QStringLiteral("A/B"));
    }
    const QString path = writeFile(fileName, firmwareImage(64, 1));
    QVERIFY(!path.isEmpty());
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    feedback.answers << path << false; // the file, then No to the upgrade question
    QVERIFY(!m_dev->firmwareUpgrde());
    QCOMPARE(feedback.calls.value(0).kind, QStringLiteral("openFileName"));
    QCOMPARE(feedback.calls.value(0).args, (QStringList{QStringLiteral("Select a upgrade file ..."),
                                                        QString(), QStringLiteral("*.bin")}));
    if (question.isEmpty()) {
        QCOMPARE(feedback.asks(), QStringList());
        QCOMPARE(feedback.texts(), QStringList{InvalidPackage});
        QVERIFY(feedback.lastHasButton());
    } else {
        QCOMPARE(feedback.asks(), QStringList{question});
        QVERIFY(feedback.notices.isEmpty());
    }
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    QVERIFY(!m_dev->isBusy());
    QVERIFY(setterReachesDevice());
}

void tst_FirmwareUpgrade::debugModeAsksAboutInvalidName()
{
    dspsim::DeviceConfig c = simConfig();
    c.productModelName = std::string("A/B");
    c.firmwareVersion = 0x030701;
    load(c);
    if (QTest::currentTestFailed())
        return;
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    m_dev->loadProuctModel();
    QVERIFY(model.wait(3000));
    ConfigManger::instance()->setDebugMode(true);
    const QString path = writeFile(QStringLiteral("other.bin"), firmwareImage(64, 2));
    const auto reports = m_peer->sim().stats().reportsIn;

    {
        RecordingFeedback feedback;
        feedback.answers << path << false;
        QVERIFY(!m_dev->firmwareUpgrde());
        QCOMPARE(feedback.asks(), QStringList{AskInvalidInDebug});
        QVERIFY(feedback.notices.isEmpty());
    }
    {
        // Going on anyway leads to the upgrade question.
        RecordingFeedback feedback;
        feedback.answers << path << true << false;
        QVERIFY(!m_dev->firmwareUpgrde());
        QCOMPARE(feedback.asks(), (QStringList{AskInvalidInDebug, AskUpgrade}));
    }
    ConfigManger::instance()->setDebugMode(false);
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
}

void tst_FirmwareUpgrade::cancelledFileDialog()
{
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    const auto reports = m_peer->sim().stats().reportsIn;
    RecordingFeedback feedback;
    feedback.answers << QString() << QString();
    QVERIFY(!m_dev->firmwareUpgrde());
    QVERIFY(!m_dev->remoteUpgrade());
    QCOMPARE(feedback.calls.size(), 2);
    QCOMPARE(
        feedback.calls.at(1).args,
        (QStringList{QStringLiteral("Select a Remote upgrade file ..."), QString(), QString()}));
    QVERIFY(feedback.notices.isEmpty());
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
}

void tst_FirmwareUpgrade::remoteFileName_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Remote....bin") << "Remote_amp_V1.2.bin" << true;
    QTest::newRow(".bin anywhere in the name") << "Remote.bin.old" << true;
    QTest::newRow("lower-case remote") << "remote_amp.bin" << false;
    QTest::newRow("not .bin") << "Remote_amp.hex" << false;
    QTest::newRow("Remote not at the start") << "new_Remote_amp.bin" << false;
    QTest::newRow("Remote only in the folder") << "Remote/amp.bin" << false;
}

void tst_FirmwareUpgrade::remoteFileName()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, accepted);
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QDir(m_files->path()).mkpath(QStringLiteral("Remote")));
    const QString path = writeFile(relativePath, firmwareImage(40, 3));
    QVERIFY(!path.isEmpty());
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    feedback.answers << path << false;
    QVERIFY(!m_dev->remoteUpgrade());
    if (accepted) {
        QCOMPARE(feedback.asks(), QStringList{AskRemoteUpgrade});
        QVERIFY(feedback.notices.isEmpty());
    } else {
        QCOMPARE(feedback.asks(), QStringList());
        QCOMPARE(feedback.texts(), QStringList{InvalidPackage});
    }
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    QVERIFY(!m_dev->isBusy());
    QVERIFY(setterReachesDevice());
}

void tst_FirmwareUpgrade::upgradeSucceeds_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("loaderReadyMs");
    QTest::newRow("local") << false << 4000 << 0;
    QTest::newRow("local, loader slow to start") << false << 4000 << 60;
    QTest::newRow("local, 10 bytes") << false << 10 << 0;
    QTest::newRow("remote") << true << 4000 << 0;
    QTest::newRow("remote, 10 bytes") << true << 10 << 0;
}

void tst_FirmwareUpgrade::upgradeSucceeds()
{
    QFETCH(bool, remote);
    QFETCH(int, size);
    QFETCH(int, loaderReadyMs);
    dspsim::DeviceConfig c = simConfig();
    c.loaderReadyMs = loaderReadyMs;
    load(c);
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const QByteArray image = firmwareImage(size, size);
    const QString path = writeFile(remote ? QStringLiteral("Remote_amp.bin")
                                          : QStringLiteral("SIM-1616_APP_V2.2.80.bin"),
                                   image);
    const int mark = int(hostRequests(sim).size());
    const TargetTexts t = textsFor(remote);

    RecordingFeedback feedback;
    feedback.answers << path << true;
    const bool result = remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde();
    QVERIFY(result);
    QVERIFY(!m_dev->isBusy());
    QCOMPARE(feedback.asks(), QStringList{remote ? AskRemoteUpgrade : AskUpgrade});

    // The unit installed exactly the file; the other target was not touched.
    QCOMPARE(sim.firmwareInstalls(targetOf(remote)), 1);
    QCOMPARE(sim.firmwareInstalls(targetOf(!remote)), 0);
    const Bytes installed = sim.installedFirmware(targetOf(remote));
    QVERIFY2(installed == bytesOf(image), qPrintable(firstDifference(installed, bytesOf(image))));
    // What travelled is the file padded with zeros to whole words.
    QByteArray padded = image;
    padded.append(QByteArray((4 - size % 4) % 4, '\0'));
    QCOMPARE(sim.receivedFirmware(targetOf(remote)), bytesOf(padded));

    // The record: the target's guard word, the length in bytes, the word sum (the remote check
    // request carries 0 there).
    const QStringList requests = hostRequests(sim).mid(mark);
    const quint32 sum = wordSum(image);
    const QString record =
        QStringLiteral(" guard=0x%1 length=%2 checksum=%3")
            .arg(remote ? QStringLiteral("55AA0B55") : QStringLiteral("55AA0A55"))
            .arg(size);
    const QString prefix =
        remote ? QStringLiteral("CmdRemoteUpgrade") : QStringLiteral("CmdUpgrade");
    QVERIFY(requestIndex(requests, prefix + QStringLiteral("Start")) >= 0);
    QVERIFY(requestIndex(requests,
                         prefix + QStringLiteral("Verify") + record.arg(remote ? 0u : sum)) >= 0);
    QVERIFY(requestIndex(requests, prefix + QStringLiteral("Finish") + record.arg(sum)) >= 0);
    if (size == 10)
        QCOMPARE(sum, ParamDevice::imageChecksum(image.left(8)));

    const QStringList steps{t.prepare,
                            QStringLiteral("Reset device ..."),
                            QStringLiteral("Waiting device ready to upgrade ..."),
                            t.size.arg(size),
                            t.sending100,
                            t.success};
    QVERIFY2(feedback.inOrder(steps), qPrintable(feedback.texts().join(QLatin1String(" | "))));
    QCOMPARE(feedback.last(), t.success);
    QVERIFY(feedback.lastHasButton());
    QCOMPARE(feedback.count(WatchdogExpired), 0);

    // The device runs its application again and takes edits.
    QVERIFY(setterReachesDevice());
}

void tst_FirmwareUpgrade::checksumMismatchStillCompletes_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareUpgrade::checksumMismatchStillCompletes()
{
    QFETCH(bool, remote);
    dspsim::DeviceConfig c = simConfig();
    c.faults.wrongVerifyChecksum = true; // the check reply names the sum plus one
    load(c);
    if (QTest::currentTestFailed())
        return;
    const QByteArray image = firmwareImage(1000, 7);
    const quint32 sum = wordSum(image);
    const QString path =
        writeFile(remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("fw.bin"), image);
    RecordingFeedback feedback;
    feedback.answers << path << true;
    QVERIFY(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde());
    const QString expected = textsFor(remote).crc.arg(sum + 1).arg(sum);
    QCOMPARE(feedback.count(expected), 1);
    QCOMPARE(feedback.last(), expected);
    QCOMPARE(feedback.count(textsFor(remote).success), 0);
    QVERIFY(!m_dev->isBusy());
}

void tst_FirmwareUpgrade::startNotAcknowledged_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareUpgrade::startNotAcknowledged()
{
    QFETCH(bool, remote);
    dspsim::DeviceConfig c = simConfig();
    c.faults.neverAck = {remote ? quint32(CmdRemoteUpgradeStart) : quint32(CmdUpgradeStart)};
    load(c);
    if (QTest::currentTestFailed())
        return;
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

void tst_FirmwareUpgrade::loaderNeverReady_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareUpgrade::loaderNeverReady()
{
    QFETCH(bool, remote);
    dspsim::DeviceConfig c = simConfig();
    c.faults.loaderNeverReady = true;
    load(c);
    if (QTest::currentTestFailed())
        return;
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
void tst_FirmwareUpgrade::watchdogBeforeImage_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareUpgrade::watchdogBeforeImage()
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

void tst_FirmwareUpgrade::transferFails_data()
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

void tst_FirmwareUpgrade::transferFails()
{
    QFETCH(bool, remote);
    QFETCH(uint, unanswered);
    dspsim::DeviceConfig c = simConfig();
    c.faults.neverAck = {unanswered};
    load(c);
    if (QTest::currentTestFailed())
        return;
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

// An empty, missing or unreadable file: the message, nothing sent, nothing left busy.
void tst_FirmwareUpgrade::badFile_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("notice");
    const QString empty = QStringLiteral("empty");
    const QString missing = QStringLiteral("missing");
    const QString folder = QStringLiteral("folder");
    QTest::newRow("local, empty file") << false << empty << InvalidPackage;
    QTest::newRow("local, missing file") << false << missing << InvalidPackage;
    QTest::newRow("local, a folder") << false << folder << InvalidPackage;
    QTest::newRow("remote, empty file") << true << empty << NullPackage;
    QTest::newRow("remote, missing file") << true << missing << NullPackage;
}

void tst_FirmwareUpgrade::badFile()
{
    QFETCH(bool, remote);
    QFETCH(QString, kind);
    QFETCH(QString, notice);
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    const QString name = remote ? QStringLiteral("Remote_x.bin") : QStringLiteral("f.bin");
    QString path = m_files->filePath(name);
    if (kind == QLatin1String("empty"))
        QVERIFY(!writeFile(name, QByteArray()).isEmpty());
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(m_files->path()).mkdir(name));
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    feedback.answers << path << true;
    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
    QCOMPARE(feedback.texts(), QStringList{notice});
    QVERIFY(feedback.lastHasButton());
    QCOMPARE(feedback.asks(), QStringList());
    QVERIFY(!m_dev->isBusy());
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    QVERIFY(setterReachesDevice());
}

// The unit stops answering in the middle of the image; after a re-plug all is well again.
void tst_FirmwareUpgrade::deviceStopsAnswering_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("local") << false;
    QTest::newRow("remote") << true;
}

void tst_FirmwareUpgrade::deviceStopsAnswering()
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
    feedback.onNotice = [&](const RecordingFeedback::Notice& n) {
        if (!silenced && n.text.startsWith(QLatin1String("Sending"))) {
            silenced = true;
            dspsim::Faults f;
            f.dropReplyRate = 1.0;
            sim.setFaults(f);
        }
    };
    QVERIFY(!(remote ? m_dev->remoteUpgrade() : m_dev->firmwareUpgrde()));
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
    m_rig->bus().plug(m_peer);
    QVERIFY(m_rig->waitLoaded(m_dev));
    QVERIFY(setterReachesDevice());
}

void tst_FirmwareUpgrade::automaticOffer_data()
{
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<uint>("embedded");
    QTest::addColumn<uint>("device");
    QTest::addColumn<bool>("acceptOffer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("questions");

    const QStringList none;
    QTest::newRow("empty table") << false << 0x020250u << 0x020246u << true << false << none;
    QTest::newRow("carried image older") << true << 0x020245u << 0x020246u << true << false << none;
    QTest::newRow("same version") << true << 0x020246u << 0x020246u << true << false << none;
    QTest::newRow("other minor version") << true << 0x020350u << 0x020246u << true << false << none;
    QTest::newRow("newer patch, offer declined")
        << true << 0x020250u << 0x020246u << false << false << QStringList{AskOffer};
    QTest::newRow("newer patch, offer taken")
        << true << 0x020250u << 0x020246u << true << true << QStringList{AskOffer, AskUpgrade};
    QTest::newRow("top byte of the device word ignored")
        << true << 0x020250u << 0x7F020246u << true << true << QStringList{AskOffer, AskUpgrade};
    QTest::newRow("newer major restores factory settings")
        << true << 0x030246u << 0x020246u << true << true
        << QStringList{AskOffer, AskUpgradeRestoring};
}

void tst_FirmwareUpgrade::automaticOffer()
{
    QFETCH(bool, inTable);
    QFETCH(uint, embedded);
    QFETCH(uint, device);
    QFETCH(bool, acceptOffer);
    QFETCH(bool, result);
    QFETCH(QStringList, questions);
    dspsim::DeviceConfig c = simConfig();
    c.firmwareVersion = device;
    load(c);
    if (QTest::currentTestFailed())
        return;
    const QString path = writeFile(QStringLiteral("carried.bin"), firmwareImage(64, 17));
    if (inTable)
        ConfigManger::instance()->setUpgradeImage(quint32(m_dev->productModel()), path, embedded);
    const auto reports = m_peer->sim().stats().reportsIn;

    RecordingFeedback feedback;
    feedback.answers << acceptOffer << false; // the offer, then No to the upgrade itself
    QCOMPARE(m_dev->_cheackAppAndUpgrade(), result);
    QCOMPARE(feedback.asks(), questions);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    ConfigManger::instance()->removeUpgradeImage(quint32(m_dev->productModel()));
}

// An upgrade to another major version ends with the factory reset that recalls slot 0.
void tst_FirmwareUpgrade::upgradeRestoringFactorySettings()
{
    load(simConfig());
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    QVERIFY(m_dev->sceneOperation(0, 4));
    const QByteArray image = firmwareImage(800, 19);
    const QString path = writeFile(QStringLiteral("SIM-1616_APP_V3.2.0.bin"), image);
    const int mark = int(hostRequests(sim).size());

    RecordingFeedback feedback;
    feedback.answers << true;
    QSignalSpy loaded(m_dev, &DSPDevice::dspParamLoaded);
    QVERIFY(m_dev->upgradeFromFile(path, true));
    QCOMPARE(feedback.asks(), QStringList{AskUpgradeRestoring});
    QCOMPARE(sim.installedFirmware(UpgradeTarget::Local), bytesOf(image));
    QVERIFY(feedback.inOrder({QStringLiteral("Upgrade success!"),
                              QStringLiteral("Wait for a minutes..."),
                              QStringLiteral("Factory reseting, please wait ..."),
                              QStringLiteral("Factory reset success !")}));
    QVERIFY(!loaded.isEmpty() || loaded.wait(5000)); // the reset configuration is read
    const QStringList requests = hostRequests(sim).mid(mark);
    const int finish = requestIndex(requests, QStringLiteral("CmdUpgradeFinish"));
    const int reset = requestIndex(requests, QStringLiteral("CmdFactoryReset"), finish);
    const int recall = requestIndex(requests, QStringLiteral("CmdLoadScene slot=0"), reset);
    QVERIFY(finish >= 0);
    QVERIFY(reset > finish);
    QVERIFY(recall > reset);
    QVERIFY(requestIndex(requests, QStringLiteral("CmdReadDspParam"), recall) > recall);
    QCOMPARE(sim.sceneValidMask(), 0u);
    QCOMPARE(ConfigManger::instance()->localSceneNames().value(0), QStringLiteral("Pos0"));
    QCOMPARE(ConfigManger::instance()->localSceneNames().value(9), QStringLiteral("Pos9"));
    QVERIFY(!m_dev->isBusy());
}

QTEST_MAIN(tst_FirmwareUpgrade)
#include "tst_firmwareupgrade.moc"
