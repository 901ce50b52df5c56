#include "ctlsession.h"

#include "ctlerror.h"
#include "ctlfeedback.h"
#include "datamanager.h"
#include "datatransfer.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "hidbus.h"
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

CtlSession::~CtlSession() = default;

DSPDevice* CtlSession::device() const
{
    return DSPDevice::current();
}

DataManager* CtlSession::data() const
{
    return m_session ? m_session->model() : nullptr;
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

void CtlSession::open(const QString& serial, const QStringList& locked)
{
    HidBuses::setSerialFilter(serial);
    // The window's objects in the window's order: the 8/12 family object first, so with both
    // families plugged in it wins.
    m_session = std::make_unique<DeviceSession>(DeviceSession::Build::WithModel);
    connect(m_session.get(), &DeviceSession::fullyLoaded, this, [this] { ++m_fullLoads; });
    connect(m_session.get(), &DeviceSession::writeFailed, this, [this] { m_writeFailed = true; });
    DSPDevice* families[] = {m_session->family(0), m_session->family(1)};

    if (!families[0]->isOpen() && !families[1]->isOpen()) {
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
    DSPDevice::setCurrent(families[0]->isOpen() ? families[0] : families[1]);
    // The load starts on the next turn of the event loop: nothing has reached the unit yet.
    const QString opened = device()->serialNumberString();
    if (!locked.contains(opened))
        throw CtlError{CtlExit::Busy,
                       QStringLiteral("the unit %1 was plugged in while ruvoctl started; run the "
                                      "command again")
                           .arg(opened)};
    waitForLoad(m_fullLoads);
}

void CtlSession::waitForLoad(int fullLoadsBefore)
{
    DSPDevice* dev = device();
    // A unit in its upgrade loader loads nothing: it is taken as it is.
    const bool loaded = waitFor(
        [&] { return !dev->isOpen() || dev->isInLoader() || m_fullLoads > fullLoadsBefore; },
        LoadTimeoutMs);
    if (!dev->isOpen())
        throw CtlError{CtlExit::NoDevice, QStringLiteral("the unit went away while loading")};
    if (dev->isInLoader())
        return;
    // The follow-up reads go on after a reply deadline; what the unit left unanswered would be
    // missing from every backup and listing.
    if (!loaded || !m_session->followUpsAnswered())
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
    const int before = m_fullLoads;
    data()->loadDspConfigs();
    waitForLoad(before);
}
