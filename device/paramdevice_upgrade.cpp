// Firmware upgrade (the DSP's own application and the remote unit's) and factory reset.
#include "cmdcodes.h"
#include "configmanger.h"
#include "datatransfer.h"
#include "msgbox.h"
#include "paramdevice.h"
#include "qeventwaiter.h"
#include "userprompts.h"

#include <QDebug>
#include <QFile>

namespace {

constexpr int StateReplySize = 6;
constexpr int PollTimeoutMs = 1000;
constexpr int DataTimeoutMs = 3000;
constexpr int VerifyTimeoutMs = 1000;

void wait(int ms)
{
    QEventWaiter(ms, nullptr);
}

QByteArray readImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The 28-byte record of the check and finish commands.
QByteArray upgradeRecord(quint32 guard, int length, quint32 checksum)
{
    QByteArray record(ParamDevice::UpgradeRecordSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(record.data());
    le::put32(p, guard);
    le::put32(p + 8, std::uint32_t(length));
    le::put32(p + 12, checksum);
    return record;
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

quint32 ParamDevice::imageChecksum(const QByteArray& image)
{
    const auto* p = reinterpret_cast<const unsigned char*>(image.constData());
    quint32 sum = 0;
    for (int i = 0; i + 4 <= image.size(); i += 4)
        sum += le::u32(p + i);
    return sum;
}

bool ParamDevice::acceptsFirmwareName(const QString& fileName, const QString& modelName,
                                      bool modelValid, quint32 deviceVersion, bool versionValid,
                                      bool* restoresFactory)
{
    *restoresFactory = false;
    if (!modelValid)
        return true; // nothing to check against: any file goes
    QString prefix = modelName + QStringLiteral("_APP_V");
    prefix.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString minor;
    if (versionValid) {
        const int at = fileName.indexOf(QStringLiteral("_APP_V"));
        if (at >= 0 && at + 6 < fileName.size()) {
            const QChar c = fileName.at(at + 6);
            const int major = c.isDigit() ? c.digitValue() : -1;
            *restoresFactory = major != int((deviceVersion >> 16) & 0xFF);
        }
        minor = QString::number((deviceVersion >> 8) & 0xFF);
    }
    // One multi-argument arg(): a model name holding "%1" or the like stays literal text.
    for (int i = 0; i <= 9; ++i)
        if (fileName.contains(QStringLiteral("%1%2.%3").arg(prefix, QString::number(i), minor)))
            return true;
    return false;
}

bool ParamDevice::firmwareUpgrde()
{
    const QString path = UserPrompts::current()->openFileName(
        DSPDevice::tr("Select a upgrade file ..."), QString(), QStringLiteral("*.bin"));
    if (path.isEmpty())
        return false;
    bool restoresFactory = false;
    if (!acceptsFirmwareName(fileNameOf(path), productModelName(), isProductModelValid(),
                             firmwareVersion(), isDevInfoValid(), &restoresFactory)) {
        if (!ConfigManger::instance()->isDebugMode()) {
            MsgBox::showNotice(
                DSPDevice::tr("Invaid package ! Please select the correct upgrade file"));
            return false;
        }
        if (!UserPrompts::current()->ask(DSPDevice::tr("Invaid package ! continue?")))
            return false;
    }
    return upgradeFromFile(path, restoresFactory);
}

bool ParamDevice::pollUntilReady(CmdCode stateCmd)
{
    unsigned char state[StateReplySize];
    while (!transfer()->readData(stateCmd, StateReplySize, state, false, PollTimeoutMs)) {
        if (m_upgradeTimedOut)
            return false;
        wait(100);
    }
    return true;
}

bool ParamDevice::upgradeFromFile(const QString& path, bool restoresFactory)
{
    const QByteArray image = readImage(path);
    if (image.isEmpty()) {
        MsgBox::showNotice(
            DSPDevice::tr("Invaid package ! Please select the correct upgrade file"));
        return false;
    }
    const QString question =
        restoresFactory
            ? DSPDevice::tr(
                  "Device will reboot and enter upgrade process! The system automatically restores "
                  "the factory Settings. After the system restores the factory Settings, presets "
                  "will be reset. You need to save the required preset in the PC before this step. "
                  "Do you want continue ?")
            : DSPDevice::tr("Device will reboot and enter upgrade process! Do you want continue ?");
    if (!UserPrompts::current()->ask(question))
        return false;

    MsgBox::showNotice(DSPDevice::tr("Prepare for upgrade ..."), QString(), false);
    transfer()->clearRequests();
    wait(1000);
    MsgBox::showNotice(DSPDevice::tr("Reset device ..."), QString(), false);
    if (!writeAndWait(CmdUpgradeStart, nullptr, 0)) {
        MsgBox::showNotice(DSPDevice::tr("Reset DSP failed !"));
        return false;
    }

    setBusy(true);
    m_upgradeTimedOut = false;
    restartUpgradeWatchdog();
    MsgBox::showNotice(DSPDevice::tr("Waiting device ready to upgrade ..."), QString(), false);
    wait(1000);
    bool result = pollUntilReady(CmdUpgradeState);

    MsgBox::showNotice(DSPDevice::tr("Prepare upgrading, app size:%1 ...").arg(image.size()),
                       QString(), false);
    wait(1000);
    restartUpgradeWatchdog();
    // After the watchdog the user has been told to re-plug: no image goes out any more.
    if (result && !m_upgradeTimedOut) {
        wait(1000);
        restartUpgradeWatchdog();
        result = writeLarge(CmdUpgradeData, image.constData(), image.size(), DataTimeoutMs);
    }
    const quint32 checksum = imageChecksum(image);
    const QByteArray record =
        upgradeRecord(ConfigManger::instance()->upgradeGuardWord(), image.size(), checksum);
    unsigned char reply[UpgradeRecordSize] = {};
    if (result && !m_upgradeTimedOut) {
        wait(1000);
        restartUpgradeWatchdog();
        result = transfer()->queryData(
            CmdUpgradeVerify, reinterpret_cast<const unsigned char*>(record.constData()),
            record.size(), UpgradeRecordSize, reply, false, VerifyTimeoutMs);
    }
    if (result && !m_upgradeTimedOut) {
        wait(1000);
        restartUpgradeWatchdog();
        result = writeAndWait(CmdUpgradeFinish, record.constData(), record.size());
    }
    if (result && !m_upgradeTimedOut) {
        const quint32 received = le::u32(reply + 12);
        if (received == checksum)
            MsgBox::showNotice(DSPDevice::tr("Upgrade success!"));
        else
            MsgBox::showNotice(DSPDevice::tr("Upgrade failed, recived crc(%1), need(%2) !")
                                   .arg(received)
                                   .arg(checksum));
    }
    if (m_upgradeTimedOut) {
        result = false; // a timed-out upgrade never counts as done
        MsgBox::showNotice(
            DSPDevice::tr("Upgrade timeout, please re-plug the USB, and then try again!"));
    } else if (!result) {
        MsgBox::showNotice(
            DSPDevice::tr("Upgrade failed, please re-plug the USB, and then try again!"));
    }

    setBusy(false);
    m_upgradeTimedOut = false;
    m_upgradeTimer.stop();

    if (restoresFactory) {
        MsgBox::showNotice(DSPDevice::tr("Wait for a minutes..."));
        wait(3000);
        factoryResetAndReload();
    }
    stopDevInfoTimer();
    return result;
}

bool ParamDevice::remoteUpgrade()
{
    const QString path = UserPrompts::current()->openFileName(
        DSPDevice::tr("Select a Remote upgrade file ..."), QString(), QString());
    if (path.isEmpty())
        return false;
    const QString name = fileNameOf(path);
    if (!name.startsWith(QStringLiteral("Remote")) || !name.contains(QStringLiteral(".bin"))) {
        MsgBox::showNotice(
            DSPDevice::tr("Invaid package ! Please select the correct upgrade file"));
        return false;
    }
    const QByteArray image = readImage(path);
    if (image.isEmpty()) {
        MsgBox::showNotice(DSPDevice::tr("Null package !"));
        return false;
    }
    if (!UserPrompts::current()->ask(DSPDevice::tr(
            "Remote Device will reboot and enter upgrade process! Do you want continue ?")))
        return false;

    MsgBox::showNotice(DSPDevice::tr("Prepare for remote upgrade ..."), QString(), false);
    transfer()->clearRequests();
    wait(1000);
    MsgBox::showNotice(DSPDevice::tr("Reset device ..."));
    if (!writeAndWait(CmdRemoteUpgradeStart, nullptr, 0)) {
        MsgBox::showNotice(DSPDevice::tr("Reset DSP failed !"));
        return false;
    }

    setBusy(true);
    m_upgradeTimedOut = false;
    restartUpgradeWatchdog();
    wait(1000);
    MsgBox::showNotice(DSPDevice::tr("Waiting device ready to upgrade ..."));
    bool result = pollUntilReady(CmdRemoteUpgradeState);

    MsgBox::showNotice(
        DSPDevice::tr("Prepare Remote upgrading, app size:%1 ...").arg(image.size()));
    restartUpgradeWatchdog();
    if (result && !m_upgradeTimedOut) { // see upgradeFromFile
        wait(1000);
        restartUpgradeWatchdog();
        result = writeLarge(CmdRemoteUpgradeData, image.constData(), image.size(), DataTimeoutMs);
    }
    const quint32 guard = ConfigManger::instance()->remoteUpgradeGuardWord();
    QByteArray record = upgradeRecord(guard, image.size(), 0);
    const quint32 checksum = imageChecksum(image);
    unsigned char reply[UpgradeRecordSize] = {};
    if (result && !m_upgradeTimedOut) {
        wait(2000);
        restartUpgradeWatchdog();
        result = transfer()->queryData(
            CmdRemoteUpgradeVerify, reinterpret_cast<const unsigned char*>(record.constData()),
            record.size(), UpgradeRecordSize, reply, false, VerifyTimeoutMs);
    }
    if (result && !m_upgradeTimedOut) {
        record = upgradeRecord(guard, image.size(), checksum);
        wait(1000);
        restartUpgradeWatchdog();
        result = writeAndWait(CmdRemoteUpgradeFinish, record.constData(), record.size());
    }
    if (result && !m_upgradeTimedOut) {
        const quint32 received = le::u32(reply + 12);
        if (received == checksum)
            MsgBox::showNotice(DSPDevice::tr("Remote upgrade success!"));
        else
            MsgBox::showNotice(DSPDevice::tr("Remote upgrade failed, recived crc(%1), need(%2) !")
                                   .arg(received)
                                   .arg(checksum));
    }
    if (m_upgradeTimedOut) {
        result = false;
        MsgBox::showNotice(
            DSPDevice::tr("Remote upgrade timeout, please re-plug the USB, and then try again!"));
    } else if (!result) {
        MsgBox::showNotice(
            DSPDevice::tr("Remote upgrade failed, please re-plug the USB, and then try again!"));
    }

    setBusy(false);
    m_upgradeTimedOut = false;
    m_upgradeTimer.stop();
    wait(4000);
    return result;
}

bool ParamDevice::_cheackAppAndUpgrade()
{
    ConfigManger* config = ConfigManger::instance();
    const quint32 model = quint32(productModel());
    const quint32 v = firmwareVersion();
    if (!config->hasUpgradeImage(model))
        return false;
    const quint32 embedded = config->upgradeImageVersion(model);
    qDebug("%s embedded version:%#x device version:%#x", Q_FUNC_INFO, embedded, v & 0xFFFFFF);
    if (embedded <= (v & 0xFFFFFF) || ((embedded >> 8) & 0xFF) != ((v >> 8) & 0xFF))
        return false;
    if (!UserPrompts::current()->ask(
            DSPDevice::tr("A new version of the software can be upgraded. Whether to upgrade it?")))
        return false;
    const bool restoresFactory = ((embedded >> 16) & 0xFF) != ((v >> 16) & 0xFF);
    upgradeFromFile(config->upgradeImagePath(model), restoresFactory);
    return true;
}

bool ParamDevice::factoryResetAsk()
{
    if (!UserPrompts::current()->ask(DSPDevice::tr(
            "The device will be restored to the factory settings and all configurations will "
            "be erased. Do you want to continue?")))
        return false;
    if (!writeAndWait(CmdFactoryReset, nullptr, 0)) {
        MsgBox::showNotice(DSPDevice::tr("Factory reset failed !"));
        return false;
    }
    MsgBox::showNotice(DSPDevice::tr("Factory reseting, please wait ..."), QString(), false);
    wait(12000);
    MsgBox::showNotice(DSPDevice::tr("Factory reset success !"));
    wait(1000);
    loadDspConfigs();
    return true;
}

bool ParamDevice::factoryResetAndReload()
{
    if (!writeAndWait(CmdFactoryReset, nullptr, 0)) {
        MsgBox::showNotice(DSPDevice::tr("Factory reset failed !"));
        return false;
    }
    MsgBox::showNotice(DSPDevice::tr("Factory reseting, please wait ..."), QString(), false);
    wait(2000);
    MsgBox::showNotice(DSPDevice::tr("Factory reset success !"));
    wait(1000);
    if (!sceneOperation(1, 0))
        return false;
    loadDspConfigs();
    ConfigManger::instance()->resetLocalSceneNames();
    return true;
}
