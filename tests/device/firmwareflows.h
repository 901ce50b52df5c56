#pragma once

// The firmware upgrade suites against the simulated DSP (files and names, the upgrade itself,
// its failures, the watchdog): the texts they look for, firmware images, and the bench they
// share.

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

inline TargetTexts textsFor(bool remote)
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

inline dspsim::DeviceConfig simConfig()
{
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    c.packetLog = true;
    c.loaderReadyMs = 0;
    return c;
}

// An opaque image: no structure the program could rely on.
inline QByteArray firmwareImage(int size, int salt)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + salt * 17 + (i >> 8)) & 0xFF);
    return b;
}

// The word sum of the upgrade record, written out here on its own.
inline quint32 wordSum(const QByteArray& b)
{
    quint32 sum = 0;
    for (int i = 0; i + 4 <= b.size(); i += 4)
        sum += quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 |
               quint32(quint8(b[i + 2])) << 16 | quint32(quint8(b[i + 3])) << 24;
    return sum;
}

inline UpgradeTarget targetOf(bool remote)
{
    return remote ? UpgradeTarget::Remote : UpgradeTarget::Local;
}

// Settings in a temporary directory, the device rig with one simulated 16/16 unit, and a
// folder for the files the user picks. A suite calls initFixture() and cleanupFixture() from
// its init() and cleanup().
class FirmwareFixture
{
protected:
    void initFixture()
    {
        m_settings = std::make_unique<TemporarySettings>();
        QVERIFY(m_settings->isValid());
        m_rig = std::make_unique<DeviceRig>();
        m_files = std::make_unique<QTemporaryDir>();
        QVERIFY(m_files->isValid());
    }

    void cleanupFixture()
    {
        m_dev = nullptr;
        m_rig.reset();
        m_peer.reset();
        m_settings.reset();
        m_files.reset();
    }

    void load(const dspsim::DeviceConfig& config)
    {
        m_peer = m_rig->plug(config);
        m_rig->createDevices();
        m_dev = static_cast<ParamDevice*>(m_rig->i16o16());
        QVERIFY(m_dev->isOpen());
        QVERIFY(m_rig->waitLoaded(m_dev));
    }

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_files->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return QString();
        return path;
    }

    // The device takes live edits again: an output delay sent now is in its image afterwards.
    bool setterReachesDevice()
    {
        const float before = m_dev->outputDelay(3) == 2.5 ? 3.5f : 2.5f;
        m_dev->setOutputDelay(3, before);
        if (!m_rig->drainWrites(m_dev))
            return false;
        const int at = 3 * m_dev->layout().chnSize + m_dev->layout().delay;
        return Frames::getFloat(m_peer->sim().image(), at) == before;
    }

    std::unique_ptr<TemporarySettings> m_settings;
    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    ParamDevice* m_dev = nullptr;
    std::unique_ptr<QTemporaryDir> m_files;
};
