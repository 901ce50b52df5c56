#include "dspdevice.h"

#include "cmdcodes.h"
#include "configmanger.h"
#include "datatransfer.h"
#include "devicefeedback.h"
#include "dspevents.h"
#include "hidwatcher.h"
#include "namebytes.h"
#include "timescale.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// Indexed by the constructor's index; not owned. The destructor clears an entry only if it still
// points to the object being destroyed.
DSPDevice* s_models[2] = {nullptr, nullptr};
DSPDevice* s_current = nullptr;

// Some device object is running its write queue (a job is being sent and waited for).
bool s_queueRunning = false;

constexpr int DevInfoDelayMs = 1000;
// Reply deadline of each read of the load sequence (real time); a read is re-sent twice.
constexpr int LoadReplyTimeoutMs = 1000;
// The upgrade state reply: u8 ready, u8 target, u32 bytes received.
constexpr int UpgradeStateSize = 6;
// Automatic re-opens after a lost device without a load getting as far as the device
// information in between: a unit that fails at every open is not opened for ever.
constexpr int MaxReopenStreak = 3;
// Shared by both device objects, so failures of either add up; a valid device information reply
// sets it back to 0.
int s_reopenStreak = 0;
constexpr int ConfigDelayMs = 1000;
constexpr int WriteTimeoutMs = 1000;
constexpr int UpgradeWatchdogMs = 15000;

// devInfo bytes
constexpr int InfoModelWord = 0;
constexpr int InfoFirmware = 4;
constexpr int InfoCabrioletTrigger = 14;
constexpr int InfoOutputs = 16;
constexpr int InfoInputs = 17;
constexpr int InfoLowInputs = 18;
constexpr int InfoCapabilities = 19;
constexpr int InfoSceneSlots = 23;
constexpr int InfoFeatures = 24;
constexpr unsigned char CabrioletTrigger = 0x0D;

// subMixBlock bytes: 4..31 travel with CmdSetSubMix, 32..47 with CmdSetNoiseGate.
constexpr int SubGainEnable = 4;
constexpr int SubChn = 8;
constexpr int SubGain = 12;
constexpr int SubAttack = 16;
constexpr int SubDelay = 20;
constexpr int SubThreshold = 24;
// The Sub offsets count from the start of the cached block, the payload from byte 4, so a field
// sits at offset - SubPayload in the packet: SubGain 12 becomes payload byte 8.
constexpr int SubPayload = 4;
constexpr int SubPayloadSize = 28;
constexpr int NoiseGateEnable = 32;
constexpr int NoiseThreshold = 36;
constexpr int NoiseAttack = 40;
constexpr int NoiseDelay = 44;
constexpr int NoisePayload = 32;
constexpr int NoisePayloadSize = 16;

} // namespace

// Held by a shared pointer in the queue and in the waiting caller, so the caller can still read
// the outcome after the queue or the device object is gone.
struct DSPDevice::WriteJob
{
    CmdCode cmd = 0;
    UCharBuffer data;
    bool ran = false;     // sent, or given up with its device object
    bool result = false;  // acknowledged
    bool awaited = false; // a caller waits for the result and reports a failure itself
};

DSPDevice::DSPDevice(int index, int outputCount, int inputCount, QObject* parent)
    : QObject(parent)
    , m_index(index)
    , m_transfer(new DataTransfer(this))
{
    if (index == 0 || index == 1)
        s_models[index] = this;

    for (int i = 0; i < SceneCount; ++i)
        m_sceneNames << QByteArrayLiteral("POS") + QByteArray::number(i + 1);

    le::put32(m_subMix.data() + SubChn, 2);
    le::putF32(m_subMix.data() + NoiseThreshold, -100.0f);
    le::putF32(m_subMix.data() + NoiseAttack, 50.0f);
    le::putF32(m_subMix.data() + NoiseDelay, 50.0f);

    m_devInfo[InfoOutputs] = static_cast<unsigned char>(outputCount);
    m_devInfo[InfoInputs] = static_cast<unsigned char>(inputCount);
    m_devInfo[InfoLowInputs] = static_cast<unsigned char>(inputCount);
    m_devInfo[InfoCapabilities] = 0xFF;
    m_devInfo[InfoSceneSlots] = SceneCount;

    m_devInfoTimer.setSingleShot(true);
    connect(&m_devInfoTimer, &QTimer::timeout, this, &DSPDevice::loadDevInfo);
    m_upgradeTimer.setSingleShot(true);
    connect(&m_upgradeTimer, &QTimer::timeout, this, &DSPDevice::doUpgradeTimeout);

    connect(m_transfer, &DataTransfer::dataRecieved, this, &DSPDevice::doDataRecieved);
    connect(m_transfer, &DataTransfer::progressChanged, this, &DSPDevice::doProgressChanged);
    connect(m_transfer, &DataTransfer::cmdSendError, this, &DSPDevice::doCmdSendError);
    connect(m_transfer, &DataTransfer::linkLost, this, &DSPDevice::doLinkLost);
    connect(m_transfer, &DataTransfer::requestFailed, this, &DSPDevice::doRequestFailed);
    connect(this, &DSPDevice::devInfoLoaded, this, &DSPDevice::onDevInfoLoaded);

    if (HidWatcher* watcher = HidWatcher::instance()) {
        if (index == 0) {
            connect(watcher, &HidWatcher::i8o12DevConnected, this, &DSPDevice::connectDevice,
                    Qt::QueuedConnection);
            connect(watcher, &HidWatcher::i8o12DevRemoved, this, &DSPDevice::closeDevice,
                    Qt::QueuedConnection);
        } else {
            connect(watcher, &HidWatcher::i16o16DevConnected, this, &DSPDevice::connectDevice,
                    Qt::QueuedConnection);
            connect(watcher, &HidWatcher::i16o16DevRemoved, this, &DSPDevice::closeDevice,
                    Qt::QueuedConnection);
        }
    }
}

// Pending requests are ended first, which releases callers waiting for a reply. The state signal
// comes after m_device is cleared, so listeners already find the device closed.
DSPDevice::~DSPDevice()
{
    m_transfer->clearRequests();
    // Wakes the reader and writer threads at once, whatever the device does.
    if (m_device)
        m_device->abort();
    m_device.reset();
    m_transfer->setDevice(HidDevicePtr());
    emit connectStateChanged();
    // Jobs still queued will not be sent; marking them as run lets writeAndWait() leave its loop
    // with result still false.
    for (const auto& job : std::as_const(m_writeQueue))
        job->ran = true; // a waiting caller returns false
    if (m_index == 0 || m_index == 1) {
        if (s_models[m_index] == this)
            s_models[m_index] = nullptr;
    }
    if (s_current == this)
        s_current = nullptr;
}

DSPDevice* DSPDevice::model(int index)
{
    return index == 0 || index == 1 ? s_models[index] : nullptr;
}

DSPDevice* DSPDevice::current()
{
    return s_current;
}

void DSPDevice::setCurrent(DSPDevice* device)
{
    s_current = device;
}

bool DSPDevice::refuseWithoutDevice(const QString& text)
{
    const DSPDevice* dev = current();
    if (dev && dev->isOpen())
        return false;
    DeviceFeedback::current()->showNotice(text.isEmpty() ? tr("No device connected") : text);
    return true;
}

// --- Connection ---------------------------------------------------------------------------

void DSPDevice::connectDevice()
{
    if (m_device)
        return;
    openDevice();
}

// Does nothing if a device is open already, and a failed open leaves the state as it was. While
// m_busy is set, the device is opened without closing the notice or starting the load.
void DSPDevice::openWithProductIds(const QList<quint16>& productIds)
{
    if (m_device)
        return;
    HidDevicePtr device(new HidDevice(VendorId, productIds));
    if (!device->isOpen())
        return; // dropped here
    m_device = device;
    m_loadStoppedByRemoval = false;
    if (!m_busy)
        DeviceFeedback::current()->closeNotice();
    m_transfer->setDevice(m_device);
    emit connectStateChanged();
    // The load starts after a pause of one second before scaling; closeNow() cancels it if the
    // device goes first.
    if (!m_busy)
        m_devInfoTimer.start(TimeScale::scaled(DevInfoDelayMs));
}

void DSPDevice::closeDevice()
{
    // A removal names the family, not the unit: the open device stays open while it is still
    // on its bus (another unit of the family was removed).
    if (m_device && m_device->isPresent() && !m_device->isLost()) {
        qInfo("%s: another unit of the family was removed; the open one stays",
              metaObject()->className());
        return;
    }
    // Noted before closeNow() clears the device. A removal that closed nothing must not trigger a
    // reconnect or count towards the streak.
    const bool wasOpen = bool(m_device);
    closeNow();
    if (wasOpen)
        reconnectPresentUnits();
}

void DSPDevice::doLinkLost()
{
    if (!m_device || !m_device->isLost())
        return; // closed already, or another device opened since
    qWarning("%s: the device is gone from its link (end of stream, hang-up or a write past its "
             "deadline); closed",
             metaObject()->className());
    closeNow();
    reconnectPresentUnits();
}

void DSPDevice::closeNow()
{
    // During an upgrade the device leaves and comes back as part of the procedure, which
    // tells the user itself.
    const bool loadCutShort = m_device && m_loadInProgress && !m_busy;
    m_loadInProgress = false;
    if (m_device) {
        ++m_closeCount;
        m_transfer->clearRequests();
        // The writer may wait on a device that stopped reading: it is woken now.
        m_device->abort();
        m_device.reset();
    }
    m_devInfoTimer.stop();
    m_cabrioletReadPending = true;
    m_inLoader = false;
    m_loaderProbe = LoaderProbe::None;
    m_transfer->setDevice(HidDevicePtr());
    if (loadCutShort) {
        // Replaces the progress notice (and cancels its delayed close) at once; the steps
        // that were waiting return false after this and stay silent.
        m_loadStoppedByRemoval = true;
        DeviceFeedback::current()->showNotice(tr("Device removed, loading stopped."));
    }
    emit connectStateChanged();
}

// Lets three closes in a row look for units again; the fourth only logs. A later arrival signal
// still opens a device, since it calls connectDevice() directly.
void DSPDevice::reconnectPresentUnits()
{
    if (++s_reopenStreak > MaxReopenStreak) {
        qWarning("DSPDevice: devices keep failing right after they open; waiting for the next "
                 "arrival");
        return;
    }
    // The 8/12 object first, as at start-up.
    for (DSPDevice* dev : s_models) {
        // Queued, so the opening starts after the current close has unwound. An object that
        // already has a device returns at once.
        if (dev)
            QMetaObject::invokeMethod(dev, &DSPDevice::connectDevice, Qt::QueuedConnection);
    }
}

void DSPDevice::doRequestFailed(CmdCode cmd)
{
    switch (cmd) {
    case CmdReadDevInfo:
    case CmdReadCabriolet:
    case CmdReadDspParam:
    case CmdReadGlobalParam:
    case CmdReadSubChnMix:
    case CmdReadSceneNames:
    case CmdReadProductModel:
    case CmdUpgradeState:
        break;
    default:
        return; // not a step of the load sequence; its caller reports it
    }
    if (!m_device || m_busy)
        return;
    if (cmd == CmdUpgradeState && m_loaderProbe == LoaderProbe::AfterInfo) {
        // Not in the loader after all (someone finished the upgrade, or it never entered
        // it): the load goes on.
        m_loaderProbe = LoaderProbe::None;
        ConfigManger::instance()->setUpgradeUnfinished(serialNumberString(), false);
        devInfoArrived();
        return;
    }
    if (cmd != CmdUpgradeState && cmd != CmdReadDevInfo && m_loaderProbe == LoaderProbe::None &&
        !m_answeredSinceInfo) {
        // A unit whose upgrade was cut off comes up as its loader, which answers its device
        // information and the upgrade commands only: when nothing but the device information
        // was answered, one state poll tells it apart from a unit that stopped answering. (A
        // unit that does not answer its device information is no loader either.)
        m_loaderProbe = LoaderProbe::AfterFailure;
        probeLoader();
        return;
    }
    m_loaderProbe = LoaderProbe::None;
    qWarning("%s: load step %#x got no good reply after its re-sends; load ended",
             metaObject()->className(), cmd);
    m_loadInProgress = false;
    QPointer<DSPDevice> self(this);
    // Replaces the progress notice, if one is shown.
    DeviceFeedback::current()->showNoticeWithAction(
        tr("The device did not answer while its settings were being read, so they were not "
           "loaded. Replug the device or press Retry to read them again."),
        tr("Retry"), [self] {
            if (self)
                self->retryLoad();
        });
}

void DSPDevice::devInfoArrived()
{
    emit devInfoLoaded();
    emit chnCntChanged();
}

void DSPDevice::probeLoader()
{
    m_transfer->readData(CmdUpgradeState, UpgradeStateSize, nullptr, false, LoadReplyTimeoutMs);
}

void DSPDevice::offerLoaderUpgrade()
{
    QPointer<DSPDevice> self(this);
    // Replaces the progress notice, if one is shown.
    DeviceFeedback::current()->showNoticeWithAction(
        tr("The device is waiting in its upgrade loader: the last firmware upgrade did not "
           "finish. Upgrade the firmware to bring it back."),
        tr("Upgrade"), [self] {
            if (self && self->isOpen() && self->isInLoader())
                self->firmwareUpgrde();
        });
}

// Starts again from the device information, whichever step had failed.
void DSPDevice::retryLoad()
{
    if (!m_device || m_busy)
        return;
    DeviceFeedback::current()->closeNotice();
    loadDevInfo();
}

// Turning it on forgets an earlier removal; turning it off keeps that mark.
void DSPDevice::setLoadInProgress(bool on)
{
    m_loadInProgress = on;
    if (on)
        m_loadStoppedByRemoval = false;
}

// --- Load sequence ------------------------------------------------------------------------

void DSPDevice::loadDevInfo()
{
    if (m_busy || !m_device)
        return;
    m_transfer->clearRequests();
    m_loaderProbe = LoaderProbe::None;
    m_transfer->readData(CmdReadDevInfo, DevInfoSize, nullptr, false, LoadReplyTimeoutMs);
}

void DSPDevice::onDevInfoLoaded()
{
    setCurrent(this);
    // The cabriolet read goes in between, and the start of the configuration reads is left to the
    // handling of its reply.
    if (m_devInfoValid && hasCabriolet()) {
        loadCabriolet();
        return;
    }
    QTimer::singleShot(TimeScale::scaled(ConfigDelayMs), this, &DSPDevice::loadDspConfigs);
}

void DSPDevice::loadCabriolet()
{
    if (m_busy || !m_device)
        return;
    m_transfer->readData(CmdReadCabriolet, 8, nullptr, false, LoadReplyTimeoutMs);
}

void DSPDevice::loadDspConfigs()
{
    // Checked again because this runs from a delayed timer: the device may have been closed, or
    // m_busy set, in the meantime.
    if (m_busy || !m_device)
        return;
    loadDspParam();
}

void DSPDevice::loadSubChnMix()
{
    if (m_busy || !m_device)
        return;
    // Read in chunks and delivered once, when the whole block is assembled.
    m_transfer->readData(CmdReadSubChnMix, SubMixSize, nullptr, true, LoadReplyTimeoutMs);
}

void DSPDevice::loadSceneNames()
{
    if (m_busy || !m_device)
        return;
    m_transfer->readData(CmdReadSceneNames, SceneCount * SceneNameSize, nullptr, true,
                         LoadReplyTimeoutMs);
}

void DSPDevice::loadProuctModel()
{
    if (m_busy || !m_device)
        return;
    // Drops all pending requests, so callers waiting for another command get false.
    m_transfer->clearRequests();
    m_transfer->readData(CmdReadProductModel, ProductModelSize, nullptr, false, LoadReplyTimeoutMs);
}

void DSPDevice::doDataRecieved(CmdCode cmd, UCharBuffer dat)
{
    const int size = int(dat.size());
    switch (cmd) {
    case CmdReadDevInfo:
        if (size != DevInfoSize)
            break;
        std::copy(dat.begin(), dat.end(), m_devInfo.begin());
        qDebug("%s inputCount:%d outputCount:%d lowInputCount:%d", Q_FUNC_INFO,
               m_devInfo[InfoInputs], m_devInfo[InfoOutputs], m_devInfo[InfoLowInputs]);
        m_devInfoValid = true;
        m_inLoader = false;
        m_answeredSinceInfo = false;
        s_reopenStreak = 0; // this device works
        if (m_loaderProbe == LoaderProbe::None &&
            ConfigManger::instance()->isUpgradeUnfinished(serialNumberString())) {
            // An upgrade of this unit entered the loader and did not finish; the loader
            // answers the device information as well. The load goes on only when the state
            // poll goes unanswered.
            m_loaderProbe = LoaderProbe::AfterInfo;
            probeLoader();
            break;
        }
        devInfoArrived();
        break;
    case CmdReadCabriolet:
        m_answeredSinceInfo = true;
        if (size != 8)
            break;
        m_cabrioletFlags = le::u32(dat.data());
        m_cabrioletValue = int(le::u32(dat.data() + 4));
        if (m_devInfoValid && m_devInfo[InfoCabrioletTrigger] == CabrioletTrigger)
            QTimer::singleShot(TimeScale::scaled(ConfigDelayMs), this, &DSPDevice::loadDspConfigs);
        break;
    case CmdUpgradeState:
        // Only the probe above asks for it outside an upgrade (the upgrade itself waits for
        // its polls and sets busy).
        if (size != UpgradeStateSize || m_busy || m_inLoader)
            break;
        qWarning("%s: the unit answers as its upgrade loader", metaObject()->className());
        m_loaderProbe = LoaderProbe::None;
        m_inLoader = true;
        m_loadInProgress = false;
        setCurrent(this);
        emit loaderDetected();
        offerLoaderUpgrade();
        break;
    case CmdReadSubChnMix:
        m_answeredSinceInfo = true;
        if (size != SubMixSize)
            break;
        std::copy(dat.begin(), dat.end(), m_subMix.begin());
        emit mixChnLoad();
        break;
    case CmdReadSceneNames: {
        if (size != SceneCount * SceneNameSize)
            break;
        // Every slot as it stands: an empty one (a first byte of zero) is an empty name, a
        // full one has no terminator. Nothing is decoded here.
        for (int i = 0; i < SceneCount; ++i)
            m_sceneNames[i] = NameBytes::fromField(
                reinterpret_cast<const char*>(dat.data()) + i * SceneNameSize, SceneNameSize);
        emit sceneNameLoaded();
        break;
    }
    case CmdReadProductModel:
        if (size != ProductModelSize)
            break;
        std::copy(dat.begin(), dat.end(), m_productModelName.begin());
        m_productModelValid = true;
        emit modeInfoLoaded();
        break;
    default:
        break;
    }
    handleReply(cmd, dat);
}

void DSPDevice::doProgressChanged(CmdCode cmd, int cur, int total)
{
    m_answeredSinceInfo = true; // a chunk came back: no loader
    if (m_device)
        showProgress(cmd, cur, total);
}

void DSPDevice::doUpgradeTimeout()
{
    m_upgradeTimedOut = true;
    DeviceFeedback::current()->showNotice(
        tr("Upgrade timeout, please re-plug the USB, and then try to upgrade again!"));
}

void DSPDevice::restartUpgradeWatchdog()
{
    // A deadline: real time, unless a test whose loader never answers shortened it.
    m_upgradeTimer.start(TimeScale::deadline(TimeScale::UpgradeWatchdog, UpgradeWatchdogMs));
}

void DSPDevice::doCmdSendError(CmdCode cmd)
{
    qDebug("%s cmd:%#x", Q_FUNC_INFO, cmd);
}

// Sets fixed channel counts of 12 outputs and 8 inputs without asking a device; m_devInfoValid
// stays as it was.
void DSPDevice::debugModeChanged()
{
    m_devInfo[InfoOutputs] = 12;
    m_devInfo[InfoInputs] = 8;
    m_devInfo[InfoLowInputs] = 8;
    emit devInfoLoaded();
    // The channel counts changed: views of the channels follow as for a new device.
    emit chnCntChanged();
    loadDspConfigs();
}

// --- Write queue --------------------------------------------------------------------------

bool DSPDevice::queueWrite(CmdCode cmd, const void* data, int size)
{
    // Without a device the write is refused, not kept for later.
    if (!m_device)
        return false;
    auto job = std::make_shared<WriteJob>();
    job->cmd = cmd;
    if (data && size > 0) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Copied, so the caller's buffer may go away before the job is sent.
        job->data.assign(bytes, bytes + size);
    }
    m_writeQueue.append(job);
    // Sending starts from the event loop, so setters return at once. The first event can empty the
    // queue for several jobs; the later ones then find nothing to do.
    QCoreApplication::postEvent(this, new CustomEvent);
    return true;
}

bool DSPDevice::writeAndWait(CmdCode cmd, const void* data, int size)
{
    if (!queueWrite(cmd, data, size))
        return false;
    // Still the job just added, as no events were handled since queueWrite().
    const std::shared_ptr<WriteJob> job = m_writeQueue.last();
    job->awaited = true;
    while (!job->ran) {
        // Called from inside a running queue's wait (a click handled while a write was being
        // acknowledged): the outer runner cannot continue until this call returns, so the
        // queue is run from here, in order, instead of waiting for it forever.
        if (s_queueRunning && m_device) {
            // The flag is lowered only so that the nested runWriteQueue() gets past its own check,
            // and raised again for the outer runner, whose write is still waiting.
            s_queueRunning = false;
            runWriteQueue();
            s_queueRunning = true;
            continue;
        }
        // Sleeps until something happens; the event posted by queueWrite() is what gets the job
        // sent from here.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return job->result;
}

// Goes past the queue straight to the transfer and waits for the acknowledgement, so it keeps no
// order with jobs still queued.
bool DSPDevice::writeLarge(CmdCode cmd, const void* data, int size, int timeoutMs)
{
    if (!m_device)
        return false;
    return m_transfer->sendData(cmd, static_cast<const unsigned char*>(data), size, true,
                                timeoutMs);
}

void DSPDevice::customEvent(QEvent* event)
{
    if (event->type() == CustomEvent::EventType)
        runWriteQueue();
}

// The flag is common to all device objects: while one waits for an acknowledgement, no other
// starts a job by itself.
void DSPDevice::runWriteQueue()
{
    if (s_queueRunning)
        return; // the running loop picks up this queue's jobs
    bool ran = false;
    while (!m_writeQueue.isEmpty() && m_device) {
        ran = true;
        s_queueRunning = true;
        // Taken out before sending, because sendData() handles events while it waits: a nested
        // runner must go on with the next job and not send this one twice.
        const std::shared_ptr<WriteJob> job = m_writeQueue.takeFirst();
        const int size = int(job->data.size());
        const quint64 closes = m_closeCount;
        // Up to 48 bytes fit into one packet; 49 or more go out in chunks.
        job->result =
            m_transfer->sendData(job->cmd, job->data.data(), size, size > 48, WriteTimeoutMs);
        job->ran = true;
        s_queueRunning = false;
        // Silent when a caller gets the result itself, or when the device was closed during the
        // write.
        if (!job->result && !job->awaited && m_closeCount == closes)
            emit writeFailed(job->cmd);
    }
    // Only after something was sent and nothing is left; a run that stops with jobs still queued
    // does not announce the end.
    if (ran && m_writeQueue.isEmpty())
        emit writesDone();
}

// --- Sub and noise gate -------------------------------------------------------------------

void DSPDevice::writeSub(int offset, float value)
{
    unsigned char payload[SubPayloadSize];
    // The command carries the whole 28-byte block, so the unchanged fields go along with their
    // cached values.
    std::memcpy(payload, m_subMix.data() + SubPayload, SubPayloadSize);
    le::putF32(payload + offset - SubPayload, value);
    queueWrite(CmdSetSubMix, payload, SubPayloadSize);
    // The cache changes even if no device took the write, so the getters show the new value at
    // once.
    le::putF32(m_subMix.data() + offset, value);
}

// Works like writeSub() on the second part of the block: NoiseAttack at 40 becomes byte 40 - 32 =
// 8 of the 16-byte payload.
void DSPDevice::writeNoiseGate(int offset, float value)
{
    unsigned char payload[NoisePayloadSize];
    std::memcpy(payload, m_subMix.data() + NoisePayload, NoisePayloadSize);
    le::putF32(payload + offset - NoisePayload, value);
    queueWrite(CmdSetNoiseGate, payload, NoisePayloadSize);
    le::putF32(m_subMix.data() + offset, value);
}

// Written here and not through writeSub() because this field is an integer, while that one stores
// floats. Values outside 0 to 4 are ignored, not clamped.
void DSPDevice::setSubChn(int chn)
{
    if (chn < 0 || chn > 4)
        return;
    unsigned char payload[SubPayloadSize];
    std::memcpy(payload, m_subMix.data() + SubPayload, SubPayloadSize);
    le::put32(payload + SubChn - SubPayload, std::uint32_t(chn));
    queueWrite(CmdSetSubMix, payload, SubPayloadSize);
    le::put32(m_subMix.data() + SubChn, std::uint32_t(chn));
}

void DSPDevice::setSubGain(float gain)
{
    writeSub(SubGain, std::clamp(gain, 0.0f, 1.0f));
}

// Both fields go into one payload, so the device gets them with a single write.
void DSPDevice::setSubGainEnable(float gain, bool enable)
{
    gain = std::clamp(gain, 0.0f, 1.0f);
    unsigned char payload[SubPayloadSize];
    std::memcpy(payload, m_subMix.data() + SubPayload, SubPayloadSize);
    le::putF32(payload + SubGainEnable - SubPayload, enable ? 1.0f : 0.0f);
    le::putF32(payload + SubGain - SubPayload, gain);
    queueWrite(CmdSetSubMix, payload, SubPayloadSize);
    le::putF32(m_subMix.data() + SubGainEnable, enable ? 1.0f : 0.0f);
    le::putF32(m_subMix.data() + SubGain, gain);
}

void DSPDevice::setSubAttack(float ms)
{
    writeSub(SubAttack, std::clamp(ms, 0.0f, 1000.0f));
}

void DSPDevice::setSubDelay(float ms)
{
    writeSub(SubDelay, std::clamp(ms, 0.0f, 3000.0f));
}

void DSPDevice::setSubThreshold(float threshold)
{
    writeSub(SubThreshold, std::clamp(threshold, 0.0f, 1.0f));
}

void DSPDevice::setNoiseGateEnable(bool enable)
{
    writeNoiseGate(NoiseGateEnable, enable ? 1.0f : 0.0f);
}

void DSPDevice::setNoiseThreshold(float dB)
{
    writeNoiseGate(NoiseThreshold, std::clamp(dB, -100.0f, 0.0f));
}

void DSPDevice::setNoiseAttack(float ms)
{
    // The range starts at 50, so 10 is sent and cached as 50.
    writeNoiseGate(NoiseAttack, std::clamp(ms, 50.0f, 3000.0f));
}

void DSPDevice::setNoiseDelay(float ms)
{
    writeNoiseGate(NoiseDelay, std::clamp(ms, 50.0f, 3000.0f));
}

bool DSPDevice::isSubGainEnabled() const
{
    return le::f32(m_subMix.data() + SubGainEnable) != 0.0f;
}

int DSPDevice::subChn() const
{
    // Cast through a signed 32-bit type, so a negative value sent by the device stays negative.
    return int(std::int32_t(le::u32(m_subMix.data() + SubChn)));
}

float DSPDevice::subGain() const
{
    return le::f32(m_subMix.data() + SubGain);
}

float DSPDevice::subAttack() const
{
    return le::f32(m_subMix.data() + SubAttack);
}

float DSPDevice::subDelay() const
{
    return le::f32(m_subMix.data() + SubDelay);
}

float DSPDevice::subThreshold() const
{
    return le::f32(m_subMix.data() + SubThreshold);
}

bool DSPDevice::isNoiseGateEnabled() const
{
    return le::f32(m_subMix.data() + NoiseGateEnable) != 0.0f;
}

float DSPDevice::noiseThreshold() const
{
    return le::f32(m_subMix.data() + NoiseThreshold);
}

float DSPDevice::noiseAttack() const
{
    return le::f32(m_subMix.data() + NoiseAttack);
}

float DSPDevice::noiseDelay() const
{
    return le::f32(m_subMix.data() + NoiseDelay);
}

// --- Scene names --------------------------------------------------------------------------

void DSPDevice::setSceneName(int index, const QString& name)
{
    if (index < 0 || index >= SceneCount)
        return;
    const QByteArray bytes = NameBytes::fromText(name);
    const QByteArray payload = sceneNamePayload(index, bytes);
    queueWrite(CmdSetSceneName, payload.constData(), int(payload.size()));
    m_sceneNames[index] = bytes;
}

bool DSPDevice::writeSceneNameBytes(int index, const QByteArray& name)
{
    if (index < 0 || index >= SceneCount)
        return false;
    const QByteArray bytes = name.left(SceneNameSize);
    const QByteArray payload = sceneNamePayload(index, bytes);
    if (!writeAndWait(CmdSetSceneName, payload.constData(), int(payload.size())))
        return false;
    m_sceneNames[index] = bytes;
    emit sceneNameLoaded();
    return true;
}

QByteArray DSPDevice::sceneNamePayload(int index, const QByteArray& name)
{
    // 36 bytes: the slot index (u32), then the 32-byte name field, NUL-padded.
    QByteArray payload(4, '\0');
    le::put32(reinterpret_cast<unsigned char*>(payload.data()), std::uint32_t(index));
    return payload + NameBytes::toField(name);
}

QString DSPDevice::sceneName(int index) const
{
    return index >= 0 && index < SceneCount ? NameBytes::display(m_sceneNames.at(index))
                                            : QString();
}

QStringList DSPDevice::sceneNames() const
{
    QStringList names;
    for (const QByteArray& name : m_sceneNames)
        names << NameBytes::display(name);
    return names;
}

QByteArray DSPDevice::sceneNameBytes(int index) const
{
    return index >= 0 && index < SceneCount ? m_sceneNames.at(index) : QByteArray();
}

// --- Identity -----------------------------------------------------------------------------

int DSPDevice::outputCount() const
{
    return m_devInfo[InfoOutputs];
}

int DSPDevice::inputCount() const
{
    // Until the device information has been read, the larger of the two counts is used.
    if (m_devInfoValid)
        return m_devInfo[InfoInputs];
    return std::max(m_devInfo[InfoInputs], m_devInfo[InfoLowInputs]);
}

int DSPDevice::highInputCount() const
{
    return m_devInfo[InfoInputs];
}

int DSPDevice::lowInputCount() const
{
    return m_devInfo[InfoLowInputs];
}

int DSPDevice::sceneSlotCount() const
{
    return m_devInfoValid ? m_devInfo[InfoSceneSlots] : SceneCount;
}

// Tests bit 4 (0x10) of the little-endian feature word; false until the device information has
// been read.
bool DSPDevice::hasCabriolet() const
{
    return m_devInfoValid && (le::u32(m_devInfo.data() + InfoFeatures) & (1u << 4));
}

// The capability bit alone is not enough: there must also be exactly two low inputs.
bool DSPDevice::hasAuxInput() const
{
    return m_devInfoValid && (m_devInfo[InfoCapabilities] & (1u << 1)) &&
           m_devInfo[InfoLowInputs] == 2;
}

// Before the device information is known the input counts as present, as with S/PDIF and DSD
// below, whereas hasAuxInput() and capabilityBit5() then answer false.
bool DSPDevice::hasBluetoothInput() const
{
    return !m_devInfoValid || (m_devInfo[InfoCapabilities] & (1u << 2));
}

bool DSPDevice::hasSpdifInput() const
{
    return !m_devInfoValid || (m_devInfo[InfoCapabilities] & (1u << 3));
}

bool DSPDevice::hasDsdInput() const
{
    return !m_devInfoValid || (m_devInfo[InfoCapabilities] & (1u << 4));
}

bool DSPDevice::capabilityBit5() const
{
    return m_devInfoValid && (m_devInfo[InfoCapabilities] & (1u << 5));
}

quint32 DSPDevice::firmwareVersion() const
{
    return le::u32(m_devInfo.data() + InfoFirmware);
}

quint32 DSPDevice::devInfoModelWord() const
{
    return le::u32(m_devInfo.data() + InfoModelWord);
}

// Ends at the first zero byte, or at the end of the block if there is none.
QString DSPDevice::productModelName() const
{
    const char* name = reinterpret_cast<const char*>(m_productModelName.data());
    const int len = int(std::find(name, name + ProductModelSize, '\0') - name);
    return QString::fromUtf8(name, len);
}

QString DSPDevice::unitName() const
{
    if (!isOpen())
        return QString();
    return (isProductModelValid() ? productModelName() : productString()).trimmed();
}

QString DSPDevice::firmwareVersionText() const
{
    if (!isDevInfoValid())
        return QString();
    const quint32 v = firmwareVersion();
    return QStringLiteral("%1.%2.%3").arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}
