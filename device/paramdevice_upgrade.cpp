// Firmware upgrade (the DSP's own application and the remote unit's) and factory reset.
#include "cmdcodes.h"
#include "configmanger.h"
#include "datatransfer.h"
#include "devicefeedback.h"
#include "filekind.h"
#include "paramdevice.h"
#include "qeventwaiter.h"
#include "timescale.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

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
    // Only a plain file: a pipe or a device node would block the read or never end.
    if (fileKindOf(path) != FileKind::Regular)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The 28-byte record of the check and finish commands.
QByteArray upgradeRecord(quint32 guard, int length, quint32 checksum)
{
    // The record starts zero-filled, so the bytes not written below, 4 to 7 and 16 to 27, go out
    // as zeros. Offset 12 holds the checksum here, the same place where runUpgrade reads the
    // device's own value from the check reply.
    QByteArray record(ParamDevice::UpgradeRecordSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(record.data());
    le::put32(p, guard);
    le::put32(p + 8, std::uint32_t(length));
    le::put32(p + 12, checksum);
    return record;
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; "/tmp/a.bin" gives
// "a.bin".
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The version a firmware file's name carries: "2.2.76" of "VLN310.4_APP_V2.2.76.bin", else
// of the last "V<n>.<n>..." in the name; empty when the name carries none.
QString fileVersionOf(const QString& fileName)
{
    static const QRegularExpression app(QStringLiteral("_APP_V(\\d+(?:\\.\\d+)*)"));
    static const QRegularExpression any(QStringLiteral("[Vv](\\d+(?:\\.\\d+)+)"));
    QRegularExpressionMatch m = app.match(fileName);
    if (m.hasMatch())
        return m.captured(1);
    QString last;
    for (QRegularExpressionMatchIterator it = any.globalMatch(fileName); it.hasNext();)
        last = it.next().captured(1);
    return last;
}

// What a firmware question names below its own text: the file and its folder (or that the
// program carries it), the version the unit runs (unless withUnit is false: the remote unit's
// is not known here) and the version the file carries.
QString upgradeFacts(const QString& path, bool withUnit, const QString& unitVersion)
{
    const QString name = fileNameOf(path);
    const QString unknown = DSPDevice::tr("unknown");
    QStringList lines;
    if (path.startsWith(QLatin1String(":/"))) {
        lines << DSPDevice::tr("File: %1 (carried by the program)").arg(name);
    } else {
        lines << DSPDevice::tr("File: %1").arg(name)
              << DSPDevice::tr("Folder: %1")
                     .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    }
    if (withUnit)
        lines << DSPDevice::tr("Firmware on the unit: %1")
                     .arg(unitVersion.isEmpty() ? unknown : unitVersion);
    const QString carried = fileVersionOf(name);
    lines << DSPDevice::tr("Firmware in the file: %1").arg(carried.isEmpty() ? unknown : carried);
    return lines.join(QLatin1Char('\n'));
}

// A question's own text with the facts it asks about in a block below.
QString withFacts(const QString& question, const QString& facts)
{
    return question + QStringLiteral("\n\n") + facts;
}

} // namespace

// What the DSP's own firmware and the remote unit's do differently on the way through the
// same procedure: command codes, guard word, texts, which step notices carry the button, and
// a few pauses (ms).
struct ParamDevice::UpgradeTarget
{
    CmdCode startCmd;
    CmdCode stateCmd;
    CmdCode dataCmd;
    CmdCode verifyCmd;
    CmdCode finishCmd;
    // A pointer to member, because the tables are constants while the guard word is fetched from
    // the ConfigManger instance during the upgrade.
    quint32 (ConfigManger::*guardWord)() const;
    // These texts are untranslated sources. runUpgrade passes them through DSPDevice::tr when a
    // notice is shown, so they follow the language in use at that moment.
    const char* prepareText;
    const char* sizeText; // %1: image length in bytes
    const char* successText;
    const char* crcText; // %1: checksum the device computed, %2: the program's
    const char* timeoutText;
    const char* failedText;
    bool stepNoticesWithButton;  // "Reset device ...", "Waiting ...", the size notice
    bool pauseBeforeReadyNotice; // the 1000 ms after entering the loader: before or after
                                 // "Waiting device ready to upgrade ..."
    int pauseAfterSizeMs;
    int pauseBeforeCheckMs;
    bool checksumInCheck; // the check request carries the checksum (else 0; finish always does)
    int pauseAtEndMs;
    bool stopsDevInfoTimer;
};

// The values are matched to the fields by position, so a new field in UpgradeTarget needs a value
// at the same place in both tables. QT_TRANSLATE_NOOP only marks a literal for extraction; its
// context has to stay "DSPDevice" or the later DSPDevice::tr finds no translation.
const ParamDevice::UpgradeTarget ParamDevice::LocalTarget = {
    CmdUpgradeStart,
    CmdUpgradeState,
    CmdUpgradeData,
    CmdUpgradeVerify,
    CmdUpgradeFinish,
    &ConfigManger::upgradeGuardWord,
    QT_TRANSLATE_NOOP("DSPDevice", "Prepare for upgrade ..."),
    QT_TRANSLATE_NOOP("DSPDevice", "Prepare upgrading, app size:%1 ..."),
    QT_TRANSLATE_NOOP("DSPDevice", "Upgrade success!"),
    QT_TRANSLATE_NOOP("DSPDevice", "Upgrade failed, recived crc(%1), need(%2) !"),
    QT_TRANSLATE_NOOP("DSPDevice", "Upgrade timeout, please re-plug the USB, and then try again!"),
    QT_TRANSLATE_NOOP("DSPDevice", "Upgrade failed, please re-plug the USB, and then try again!"),
    false, // stepNoticesWithButton
    false, // pauseBeforeReadyNotice
    1000,  // pauseAfterSizeMs
    1000,  // pauseBeforeCheckMs
    true,  // checksumInCheck
    0,     // pauseAtEndMs
    true,  // stopsDevInfoTimer
};

const ParamDevice::UpgradeTarget ParamDevice::RemoteTarget = {
    CmdRemoteUpgradeStart,
    CmdRemoteUpgradeState,
    CmdRemoteUpgradeData,
    CmdRemoteUpgradeVerify,
    CmdRemoteUpgradeFinish,
    &ConfigManger::remoteUpgradeGuardWord,
    QT_TRANSLATE_NOOP("DSPDevice", "Prepare for remote upgrade ..."),
    QT_TRANSLATE_NOOP("DSPDevice", "Prepare Remote upgrading, app size:%1 ..."),
    QT_TRANSLATE_NOOP("DSPDevice", "Remote upgrade success!"),
    QT_TRANSLATE_NOOP("DSPDevice", "Remote upgrade failed, recived crc(%1), need(%2) !"),
    QT_TRANSLATE_NOOP("DSPDevice",
                      "Remote upgrade timeout, please re-plug the USB, and then try again!"),
    QT_TRANSLATE_NOOP("DSPDevice",
                      "Remote upgrade failed, please re-plug the USB, and then try again!"),
    true,  // stepNoticesWithButton
    true,  // pauseBeforeReadyNotice
    0,     // pauseAfterSizeMs
    2000,  // pauseBeforeCheckMs
    false, // checksumInCheck
    4000,  // pauseAtEndMs: the remote unit restarts behind the DSP
    false, // stopsDevInfoTimer
};

// Adds up the image as little-endian 32-bit words, wrapping modulo 2^32. One to three bytes left
// over at the end do not count: 01 00 00 00 02 00 00 00 05 gives 1 + 2 = 3.
quint32 ParamDevice::imageChecksum(const QByteArray& image)
{
    const auto* p = reinterpret_cast<const unsigned char*>(image.constData());
    quint32 sum = 0;
    for (int i = 0; i + 4 <= image.size(); i += 4)
        sum += le::u32(p + i);
    return sum;
}

// Checks a file name against the model and the running version, and reports through
// restoresFactory whether the major number changes. For model "A/B" at version 0x010203,
// "A-B_APP_V2.2.bin" is accepted, since the middle byte 2 matches, and restoresFactory becomes
// true because major 2 differs from 1. "A-B_APP_V2.3.bin" is refused. The flag is written in
// either case, so a caller that overrides a refusal can still use it.
bool ParamDevice::acceptsFirmwareName(const QString& fileName, const QString& modelName,
                                      bool modelValid, quint32 deviceVersion, bool versionValid,
                                      bool* restoresFactory)
{
    *restoresFactory = false;
    if (!modelValid)
        return true; // nothing to check against: any file goes
    QString prefix = modelName + QStringLiteral("_APP_V");
    // A file name cannot contain a slash, so a model name with one is looked for with a dash in
    // its place.
    prefix.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString minor;
    if (versionValid) {
        const int at = fileName.indexOf(QStringLiteral("_APP_V"));
        // "_APP_V" is six characters long, so at + 6 is the major digit; the bound covers a name
        // that ends right after the marker. A character that is no digit becomes -1, which matches
        // no version byte and so sets the flag. Without the marker the flag stays false.
        if (at >= 0 && at + 6 < fileName.size()) {
            const QChar c = fileName.at(at + 6);
            const int major = c.isDigit() ? c.digitValue() : -1;
            *restoresFactory = major != int((deviceVersion >> 16) & 0xFF);
        }
        // When the version is unknown, minor stays empty and the pattern ends at the dot:
        // "_APP_V3." then matches whatever minor number follows.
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
    const QString path = DeviceFeedback::current()->openFileName(
        DSPDevice::tr("Select a upgrade file ..."), QString(), QStringLiteral("*.bin"));
    // A missing file or a folder gets the package notice below; a pipe or a device node is
    // refused before anything reads it.
    if (path.isEmpty() ||
        (fileKindOf(path) == FileKind::Special && DeviceFeedback::refuseUnlessRegular(path)))
        return false;
    bool restoresFactory = false;
    if (!acceptsFirmwareName(fileNameOf(path), productModelName(), isProductModelValid(),
                             firmwareVersion(), isDevInfoValid(), &restoresFactory)) {
        if (!ConfigManger::instance()->isDebugMode()) {
            DeviceFeedback::current()->showNotice(
                DSPDevice::tr("Invaid package ! Please select the correct upgrade file"));
            return false;
        }
        if (!DeviceFeedback::current()->ask(DSPDevice::tr("Invaid package ! continue?")))
            return false;
    }
    return upgradeFromFile(path, restoresFactory);
}

// Repeats the state request until the device answers. A failed read simply means "not yet", so the
// one other way out is m_upgradeTimedOut: the watchdog has to be running before this is called, or
// a silent device would keep the loop going forever.
bool ParamDevice::pollUntilReady(CmdCode stateCmd)
{
    // Just the success of the read matters; the six bytes are not looked at.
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
        DeviceFeedback::current()->showNotice(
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
    if (!DeviceFeedback::current()->ask(
            withFacts(question, upgradeFacts(path, true, firmwareVersionText()))))
        return false;
    return runUpgrade(LocalTarget, image, restoresFactory);
}

bool ParamDevice::remoteUpgrade()
{
    const QString path = DeviceFeedback::current()->openFileName(
        DSPDevice::tr("Select a Remote upgrade file ..."), QString(), QString());
    // A missing file or a folder gets the package notice below; a pipe or a device node is
    // refused before anything reads it.
    if (path.isEmpty() ||
        (fileKindOf(path) == FileKind::Special && DeviceFeedback::refuseUnlessRegular(path)))
        return false;
    const QString name = fileNameOf(path);
    if (!name.startsWith(QStringLiteral("Remote")) || !name.contains(QStringLiteral(".bin"))) {
        DeviceFeedback::current()->showNotice(
            DSPDevice::tr("Invaid package ! Please select the correct upgrade file"));
        return false;
    }
    const QByteArray image = readImage(path);
    if (image.isEmpty()) {
        DeviceFeedback::current()->showNotice(DSPDevice::tr("Null package !"));
        return false;
    }
    if (!DeviceFeedback::current()->ask(withFacts(
            DSPDevice::tr(
                "Remote Device will reboot and enter upgrade process! Do you want continue ?"),
            upgradeFacts(path, false, QString()))))
        return false;
    return runUpgrade(RemoteTarget, image, false);
}

bool ParamDevice::runUpgrade(const UpgradeTarget& target, const QByteArray& image,
                             bool restoresFactory)
{
    DeviceFeedback* feedback = DeviceFeedback::current();
    auto text = [](const char* source) {
        return DSPDevice::tr(source);
    };
    const bool button = target.stepNoticesWithButton;

    feedback->showNotice(text(target.prepareText), QString(), false);
    transfer()->clearRequests();
    wait(1000);
    feedback->showNotice(DSPDevice::tr("Reset device ..."), QString(), button);
    if (!writeAndWait(target.startCmd, nullptr, 0)) {
        feedback->showNotice(DSPDevice::tr("Reset DSP failed !"));
        return false;
    }

    // From here on the device is in its loader: every read of the load sequence stays off and
    // the watchdog runs. Until an image is installed the unit comes up as its loader; the
    // mark tells the next program that opens it.
    if (&target == &LocalTarget)
        ConfigManger::instance()->setUpgradeUnfinished(serialNumberString(), true);
    setBusy(true);
    m_upgradeTimedOut = false;
    restartUpgradeWatchdog();
    if (target.pauseBeforeReadyNotice)
        wait(1000);
    feedback->showNotice(DSPDevice::tr("Waiting device ready to upgrade ..."), QString(), button);
    if (!target.pauseBeforeReadyNotice)
        wait(1000);
    bool result = pollUntilReady(target.stateCmd);

    feedback->showNotice(text(target.sizeText).arg(image.size()), QString(), button);
    if (target.pauseAfterSizeMs > 0)
        wait(target.pauseAfterSizeMs);
    restartUpgradeWatchdog();
    // After the watchdog the user has been told to re-plug: no image goes out any more.
    if (result && !m_upgradeTimedOut) {
        wait(1000);
        restartUpgradeWatchdog();
        result = writeLarge(target.dataCmd, image.constData(), image.size(), DataTimeoutMs);
    }
    const quint32 guard = (ConfigManger::instance()->*target.guardWord)();
    const quint32 checksum = imageChecksum(image);
    const QByteArray checkRecord =
        upgradeRecord(guard, image.size(), target.checksumInCheck ? checksum : 0);
    const QByteArray finishRecord = upgradeRecord(guard, image.size(), checksum);
    unsigned char reply[UpgradeRecordSize] = {};
    if (result && !m_upgradeTimedOut) {
        wait(target.pauseBeforeCheckMs);
        restartUpgradeWatchdog();
        result = transfer()->queryData(
            target.verifyCmd, reinterpret_cast<const unsigned char*>(checkRecord.constData()),
            checkRecord.size(), UpgradeRecordSize, reply, false, VerifyTimeoutMs);
    }
    if (result && !m_upgradeTimedOut) {
        wait(1000);
        restartUpgradeWatchdog();
        result = writeAndWait(target.finishCmd, finishRecord.constData(), finishRecord.size());
    }
    if (result && !m_upgradeTimedOut) {
        const quint32 received = le::u32(reply + 12);
        // The loader acknowledged the finish: the image is installed, the application runs.
        if (&target == &LocalTarget)
            ConfigManger::instance()->setUpgradeUnfinished(serialNumberString(), false);
        if (received == checksum)
            feedback->showNotice(text(target.successText));
        else
            feedback->showNotice(text(target.crcText).arg(received).arg(checksum));
    }
    if (m_upgradeTimedOut) {
        result = false; // a timed-out upgrade never counts as done
        feedback->showNotice(text(target.timeoutText));
    } else if (!result) {
        feedback->showNotice(text(target.failedText));
    }

    setBusy(false);
    m_upgradeTimedOut = false;
    m_upgradeTimer.stop();
    // An upgrade that finished an interrupted one brings the application back: the unit is
    // loaded as after a plug-in.
    const bool finishedLoader = result && isInLoader() && &target == &LocalTarget;
    if (finishedLoader) {
        setInLoader(false);
        QTimer::singleShot(TimeScale::scaled(1000), this, &DSPDevice::loadDevInfo);
    }

    if (restoresFactory) {
        feedback->showNotice(DSPDevice::tr("Wait for a minutes..."));
        wait(3000);
        factoryResetAndReload();
    }
    // The remote unit restarts behind the DSP; give it time before anything else is sent.
    if (target.pauseAtEndMs > 0)
        wait(target.pauseAtEndMs);
    if (target.stopsDevInfoTimer && !finishedLoader)
        stopDevInfoTimer();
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
    if (!DeviceFeedback::current()->ask(withFacts(
            DSPDevice::tr("A new version of the software can be upgraded. Whether to upgrade it?"),
            upgradeFacts(config->upgradeImagePath(model), true, firmwareVersionText()))))
        return false;
    const bool restoresFactory = ((embedded >> 16) & 0xFF) != ((v >> 16) & 0xFF);
    upgradeFromFile(config->upgradeImagePath(model), restoresFactory);
    return true;
}

bool ParamDevice::factoryResetAsk()
{
    // The question names the unit it erases.
    const QString serial = serialNumberString().trimmed();
    const QString unit = serial.isEmpty()
                             ? DSPDevice::tr("Unit: %1").arg(unitName())
                             : DSPDevice::tr("Unit: %1, serial number %2").arg(unitName(), serial);
    if (!DeviceFeedback::current()->ask(
            withFacts(DSPDevice::tr("The device will be restored to the factory settings and all "
                                    "configurations will be erased. Do you want to continue?"),
                      unit)))
        return false;
    if (!writeAndWait(CmdFactoryReset, nullptr, 0)) {
        DeviceFeedback::current()->showNotice(DSPDevice::tr("Factory reset failed !"));
        return false;
    }
    DeviceFeedback::current()->showNotice(DSPDevice::tr("Factory reseting, please wait ..."),
                                          QString(), false);
    wait(12000);
    DeviceFeedback::current()->showNotice(DSPDevice::tr("Factory reset success !"));
    wait(1000);
    loadDspConfigs();
    return true;
}

// The reset that follows an upgrade. It asks nothing, because the question in upgradeFromFile has
// already announced it.
bool ParamDevice::factoryResetAndReload()
{
    if (!writeAndWait(CmdFactoryReset, nullptr, 0)) {
        DeviceFeedback::current()->showNotice(DSPDevice::tr("Factory reset failed !"));
        return false;
    }
    DeviceFeedback::current()->showNotice(DSPDevice::tr("Factory reseting, please wait ..."),
                                          QString(), false);
    wait(2000);
    DeviceFeedback::current()->showNotice(DSPDevice::tr("Factory reset success !"));
    wait(1000);
    // The scene operation has to succeed before anything is reloaded. If it fails, the loaded
    // configuration and the local scene names stay as they are.
    if (!sceneOperation(1, 0))
        return false;
    loadDspConfigs();
    ConfigManger::instance()->resetLocalSceneNames();
    return true;
}
