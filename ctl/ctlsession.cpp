#include "ctlsession.h"

#include "ctlerror.h"
#include "ctlfeedback.h"
#include "datamanager.h"
#include "datatransfer.h"
#include "hidbus.h"
#include "hidwatcher.h"
#include "paramdevice.h"
#include "qeventwaiter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
// Real time for the whole load sequence: its own pauses add up to about 5 s on a unit.
constexpr int LoadTimeoutMs = 30000;
// Real time for the queued writes of one command to be answered.
constexpr int DrainTimeoutMs = 20000;
} // namespace

CtlSession::CtlSession(CtlFeedback* feedback)
    : m_feedback(feedback)
{
}

CtlSession::~CtlSession()
{
    // The model first: it refers to the device objects.
    delete m_data;
    delete m_models[1];
    delete m_models[0];
}

DSPDevice* CtlSession::device() const
{
    return DSPDevice::current();
}

bool CtlSession::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The tick only wakes the loop to look again; everything else arrives as events.
    QTimer tick;
    tick.start(10);
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

void CtlSession::pause(int ms)
{
    QEventWaiter(ms, nullptr);
}

void CtlSession::watch(DSPDevice* dev)
{
    connect(dev, &DSPDevice::dspParamLoaded, this, [this] { m_paramLoaded = true; });
    connect(dev, &DSPDevice::mixChnLoad, this, [this] { m_subLoaded = true; });
    connect(dev, &DSPDevice::sceneNameLoaded, this, [this] { m_namesLoaded = true; });
    connect(dev, &DSPDevice::modeInfoLoaded, this, [this] { m_modelLoaded = true; });
    connect(dev, &DSPDevice::writeFailed, this, [this] { m_writeFailed = true; });
}

void CtlSession::open(const QString& serial, const QStringList& locked)
{
    HidBuses::setSerialFilter(serial);
    if (!HidWatcher::instance())
        HidWatcher::create(DSPDevice::VendorId, this);
    // The window's order: the 8/12 object first, so with both families plugged in it wins.
    m_models[0] = new I8O12Param;
    m_models[1] = new I16O16Param;
    DSPDevice::setCurrent(m_models[1]);
    watch(m_models[0]);
    watch(m_models[1]);
    m_data = new DataManager;

    if (!m_models[0]->isOpen() && !m_models[1]->isOpen()) {
        // Present but not opened: another program holds it.
        for (HidBus* bus : HidBuses::all())
            for (const HidBus::Unit& unit : bus->units(DSPDevice::VendorId))
                if (HidBuses::serialAccepted(unit.serial))
                    throw CtlError{CtlExit::Busy,
                                   QStringLiteral("the unit %1 is in use by another program")
                                       .arg(unit.serial)};
        throw CtlError{CtlExit::NoDevice,
                       serial.isEmpty()
                           ? QStringLiteral("no DSP connected")
                           : QStringLiteral("no DSP with serial number %1 connected").arg(serial)};
    }
    DSPDevice::setCurrent(m_models[0]->isOpen() ? m_models[0] : m_models[1]);
    // The load starts on the next turn of the event loop: nothing has reached the unit yet.
    const QString opened = device()->serialNumberString();
    if (!locked.contains(opened))
        throw CtlError{CtlExit::Busy,
                       QStringLiteral("the unit %1 was plugged in while ruvoctl started; run the "
                                      "command again")
                           .arg(opened)};
    waitForLoad();
}

void CtlSession::waitForLoad()
{
    DSPDevice* dev = device();
    const bool loaded = waitFor(
        [&] {
            // A follow-up read the unit left unanswered (the next one goes after its reply
            // deadline, and the product-model read clears what is still pending) is asked for
            // again once the link is idle.
            if (dev->isOpen() && m_modelLoaded && dev->transfer()->pendingCount() == 0) {
                if (!m_subLoaded)
                    dev->loadSubChnMix();
                else if (!m_namesLoaded)
                    dev->loadSceneNames();
            }
            // A unit in its upgrade loader loads nothing: it is taken as it is.
            return !dev->isOpen() || dev->isInLoader() ||
                   (m_paramLoaded && m_subLoaded && m_namesLoaded && m_modelLoaded);
        },
        LoadTimeoutMs);
    if (!dev->isOpen())
        throw CtlError{CtlExit::NoDevice, QStringLiteral("the unit went away while loading")};
    if (!loaded)
        throw CtlError{CtlExit::Failed,
                       QStringLiteral("the unit did not finish loading: %1")
                           .arg(m_feedback->lastNotice().isEmpty() ? QStringLiteral("no answer")
                                                                   : m_feedback->lastNotice())};
}

void CtlSession::drainWrites()
{
    DSPDevice* dev = device();
    const bool drained = waitFor(
        [&] {
            return !dev->isOpen() ||
                   (dev->queuedWrites() == 0 && dev->transfer()->pendingCount() == 0);
        },
        DrainTimeoutMs);
    if (!dev->isOpen())
        throw CtlError{CtlExit::NoDevice, QStringLiteral("the unit went away")};
    if (!drained || m_writeFailed)
        throw CtlError{CtlExit::Failed, QStringLiteral("the unit did not take the change")};
}

void CtlSession::reload()
{
    // Each image read is followed by the sub block, the names and the model name again.
    m_paramLoaded = m_subLoaded = m_namesLoaded = m_modelLoaded = false;
    m_data->loadDspConfigs();
    waitForLoad();
}
