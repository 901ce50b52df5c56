/*
 * Translates bus signals carrying vendor and product ids into family signals, by building an id
 * string and looking it up in two lists fixed at construction. The constructor connects to each
 * bus before starting its watch, so arrivals reported from startWatching() itself are not missed.
 */
#include "hidwatcher.h"

#include "hidbus.h"

namespace {
HidWatcher* s_instance = nullptr;

bool containsAny(const QString& id, const QStringList& family)
{
    for (const QString& f : family)
        if (id.contains(f))
            return true;
    return false;
}
} // namespace

HidWatcher* HidWatcher::create(quint16 vendorId, QObject* parent)
{
    // A second call returns the existing watcher and ignores both arguments.
    if (!s_instance)
        s_instance = new HidWatcher(vendorId, parent);
    return s_instance;
}

HidWatcher* HidWatcher::instance()
{
    return s_instance;
}

HidWatcher::HidWatcher(quint16 vendorId, QObject* parent)
    : QObject(parent)
    , m_i8o12Ids{deviceId(vendorId, 0x0101), deviceId(vendorId, 0x0102)}
    , m_i16o16Ids{deviceId(vendorId, 0x0103)}
{
    for (HidBus* bus : HidBuses::all()) {
        connect(bus, &HidBus::deviceArrived, this, &HidWatcher::onArrived);
        connect(bus, &HidBus::deviceRemoved, this, &HidWatcher::onRemoved);
        bus->startWatching(vendorId);
    }
}

HidWatcher::~HidWatcher()
{
    if (s_instance == this)
        s_instance = nullptr;
}

QString HidWatcher::deviceId(quint16 vendorId, quint16 productId)
{
    // Lower-case hex padded to four digits. The family lists and the lookups both come from here,
    // so the case-sensitive match in containsAny() works.
    return QString::asprintf("VID_%04x&PID_%04x", vendorId, productId);
}

void HidWatcher::onArrived(quint16 vendorId, quint16 productId)
{
    const QString id = deviceId(vendorId, productId);
    if (containsAny(id, m_i8o12Ids))
        emit i8o12DevConnected();
    if (containsAny(id, m_i16o16Ids))
        emit i16o16DevConnected();
}

void HidWatcher::onRemoved(quint16 vendorId, quint16 productId)
{
    const QString id = deviceId(vendorId, productId);
    if (containsAny(id, m_i8o12Ids))
        emit i8o12DevRemoved();
    if (containsAny(id, m_i16o16Ids))
        emit i16o16DevRemoved();
}
