/*
 * Keeps the process-wide bus list and the serial filter behind one lock, and turns two snapshots
 * of a bus into signals. The list is filled on first use unless install() came earlier. Callers
 * get copies, so they walk the buses without holding the lock.
 */
#include "hidbus.h"

#include "platform/hidapibus.h"
#include "platform/virtualbus.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex s_busLock;
bool s_installed = false;
QList<HidBus*> s_buses;
QString s_serialFilter;
} // namespace

void HidBus::announceChanges(quint16 vendorId, const DeviceSet& before, const DeviceSet& now)
{
    // Only the keys are compared: a path present in both sets gives no signal, even if its product
    // id changed between the two looks.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!now.contains(it.key()))
            emit deviceRemoved(vendorId, it.value());
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!before.contains(it.key()))
            emit deviceArrived(vendorId, it.value());
}

QList<HidBus*> HidBuses::all()
{
    QMutexLocker lock(&s_busLock);
    if (!s_installed) {
        // Process-wide singletons, alive until exit like the devices they serve.
        static HidapiBus* hidapi = new HidapiBus;
        static VirtualBus* virtualBus = new VirtualBus;
        s_buses = {hidapi, virtualBus};
        s_installed = true;
    }
    return s_buses;
}

void HidBuses::install(const QList<HidBus*>& buses)
{
    QMutexLocker lock(&s_busLock);
    s_buses = buses;
    s_installed = true;
}

void HidBuses::setSerialFilter(const QString& serial)
{
    QMutexLocker lock(&s_busLock);
    s_serialFilter = serial;
}

QString HidBuses::serialFilter()
{
    QMutexLocker lock(&s_busLock);
    return s_serialFilter;
}

bool HidBuses::serialAccepted(const QString& serial)
{
    const QString filter = serialFilter();
    return filter.isEmpty() || filter == serial;
}
