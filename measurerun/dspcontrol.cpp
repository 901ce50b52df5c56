/*
 * Takes over the device's settings for a measurement and later writes the saved ones back. begin()
 * takes a snapshot, target() derives the wanted configuration from it, and send() applies that to
 * the device. Each send starts a wait that ends in settled(), through the device's write report, a
 * connection change or a zero timer. select() and route() work only between begin() and restore().
 */
#include "dspcontrol.h"

#include "datamanager.h"
#include "dspdevice.h"
#include "undohistory.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

MeasurementDspControl::MeasurementDspControl(DataManager* data, QObject* parent)
    : QObject(parent)
    , m_data(data)
{
}

MeasurementDspControl::~MeasurementDspControl()
{
    if (m_active)
        restore();
}

bool MeasurementDspControl::begin(const MeasurementRouting& routing, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_active)
        return fail(QCoreApplication::translate("MeasurementDspControl",
                                                "A measurement is already running."));
    DSPDevice* d = DSPDevice::current();
    if (!m_data || !d || !d->isOpen())
        return fail(QCoreApplication::translate("MeasurementDspControl", "No DSP connected."));
    const int n = d->outputCount();
    // A negative reference passes, as it means no markers. The message counts from 1 and names the
    // larger channel: output 2 with reference 9 on an 8-channel unit reports output 10.
    if (routing.output < 0 || routing.output >= n || routing.reference >= n || routing.source < 0 ||
        routing.source > 4)
        return fail(
            QCoreApplication::translate("MeasurementDspControl", "The DSP has no output %1.")
                .arg(std::max(routing.output, routing.reference) + 1));
    m_routing = routing;
    m_device = d;
    connect(d, &DSPDevice::writesDone, this, &MeasurementDspControl::doWritesDone,
            Qt::UniqueConnection);
    connect(d, &DSPDevice::connectStateChanged, this, &MeasurementDspControl::doConnectStateChanged,
            Qt::UniqueConnection);
    // The snapshot must come before the first write, because both target() and restore() build on
    // it.
    m_original = ParamSnapshot::ofDevice(d);
    m_active = true;
    if (UndoHistory* h = UndoHistory::instance()) {
        h->beginStep();
        m_stepOpen = true;
    }
    m_stage = routing.reference >= 0 ? Stage::Reference : Stage::Measured;
    send(target(m_stage));
    return true;
}

ParamSnapshot MeasurementDspControl::target(Stage stage) const
{
    // Starting from the snapshot rather than the device's present state gives the previously open
    // output its own EQ, delay and polarity back when another one opens.
    ParamSnapshot t = m_original;
    if (t.isEmpty())
        return t;
    const int open = stage == Stage::Reference && m_routing.reference >= 0 ? m_routing.reference
                                                                           : m_routing.output;
    t.set(ParamKey::global(ParamKey::Source), m_routing.source);
    t.set(ParamKey::global(ParamKey::InputMasterOn), 1.0);
    t.set(ParamKey::global(ParamKey::OutputMasterOn), 1.0);
    // The loop ends at the first channel without an on switch in the snapshot. With four outputs
    // and open = 2 the switches become 0, 0, 1, 0.
    for (int c = 0; t.contains(ParamKey::outputOn(c)); ++c)
        t.set(ParamKey::outputOn(c), c == open ? 1.0 : 0.0);
    if (m_routing.bypassOwnSettings) {
        t.set(ParamKey::eqBypass(open), 1.0);
        t.set(ParamKey::delay(open), 0.0);
        t.set(ParamKey::polarity(open), 0.0);
    }
    return t;
}

void MeasurementDspControl::select(Stage stage)
{
    if (!m_active)
        return;
    m_stage = stage;
    send(target(stage));
}

void MeasurementDspControl::route(const MeasurementRouting& routing, Stage stage)
{
    if (!m_active)
        return;
    m_routing = routing;
    select(routing.reference >= 0 ? stage : Stage::Measured);
}

void MeasurementDspControl::restore()
{
    if (!m_active)
        return;
    // Cleared first, so a repeated call or the destructor finds nothing left to restore. The undo
    // step closes after the send, to include the restoring writes.
    m_active = false;
    send(m_original);
    if (m_stepOpen) {
        m_stepOpen = false;
        if (UndoHistory* h = UndoHistory::instance())
            h->endStep();
    }
}

void MeasurementDspControl::send(const ParamSnapshot& target)
{
    DSPDevice* d = DSPDevice::current();
    // A different unit that has become current since begin() gets no writes, as the snapshot does
    // not belong to it.
    if (m_data && d && d == m_device && d->isOpen())
        ParamSnapshot::apply(m_data, ParamSnapshot::ofDevice(d), target);
    // Set even when nothing was written, so that the caller still gets its settled().
    m_waiting = true;
    if (d && d == m_device && d->isOpen() && d->queuedWrites() > 0)
        return;
    // Nothing on its way: settled, but after the caller has returned, as with a write.
    QTimer::singleShot(0, this, &MeasurementDspControl::finishWait);
}

void MeasurementDspControl::finishWait()
{
    // Several sends made before the wait ends share one settled(); later triggers find the flag
    // cleared.
    if (!m_waiting)
        return;
    m_waiting = false;
    emit settled();
}

void MeasurementDspControl::doWritesDone()
{
    if (m_waiting && sender() == m_device.data() && m_device->queuedWrites() == 0)
        finishWait();
}

void MeasurementDspControl::doConnectStateChanged()
{
    // Writes left in the queue of a unit that went away never report back.
    if (m_waiting && (!m_device || !m_device->isOpen()))
        finishWait();
}
