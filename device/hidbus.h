#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

// One opened HID device on some bus. read() runs in the reader thread while write() runs
// in the writer thread; an implementation must allow exactly that, nothing more.
class HidConnection
{
public:
    virtual ~HidConnection() = default;

    // One input report of at most len bytes, waiting up to timeoutMs (negative: no limit).
    // Returns the byte count, 0 on time-out, -1 on failure or when the device is gone.
    virtual int read(unsigned char* buf, int len, int timeoutMs) = 0;
    // One output report; buf[0] is the report id. Returns the byte count written or -1. A
    // device that does not take the report within WriteDeadlineMs fails the write: a writer
    // thread is never held longer by a device that stopped reading.
    virtual int write(const unsigned char* buf, int len) = 0;
    // Wakes a read or write in progress in another thread and makes every later one fail at
    // once: the program has given the device up (closed it, or is quitting). Without a way to
    // wake them, calls end within their own time-out.
    virtual void abort() {}
    // Whether the device this connection was opened on is still on its bus. False once it was
    // removed, also when another device took its place under the same name.
    virtual bool isPresent() const { return true; }

    // Longest time a write may wait for the device to take one report (real time: a deadline).
    static constexpr int WriteDeadlineMs = 1000;

    virtual QString manufacturer() const = 0;
    virtual QString product() const = 0;
    virtual QString serialNumber() const = 0;
};

// A source of HID devices: the system's USB HID devices, simulated devices on the virtual
// bus, or devices a test plugs in. Each bus opens its devices and reports their arrivals
// and removals; HidDevice and HidWatcher go through every installed bus in turn.
class HidBus : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the first device this bus enumerates for vendorId/productId, or returns null.
    virtual std::unique_ptr<HidConnection> open(quint16 vendorId, quint16 productId) = 0;
    // Called after every close: a bus may drop library state here (hidapi's hid_exit).
    virtual void release() {}
    // Starts reporting arrivals and removals of devices of this vendor.
    virtual void startWatching(quint16 vendorId) = 0;

    // One unit present on a bus, with its USB strings (empty when the unit could not be asked,
    // for example because another program holds it).
    struct Unit
    {
        quint16 productId = 0;
        QString serial;
        QString manufacturer;
        QString product;
    };
    // The units of the vendor on this bus now. A bus that cannot list its units gives none.
    virtual QList<Unit> units(quint16 vendorId) const
    {
        Q_UNUSED(vendorId)
        return {};
    }

signals:
    void deviceArrived(quint16 vendorId, quint16 productId);
    void deviceRemoved(quint16 vendorId, quint16 productId);

protected:
    // Devices present on the bus: a path or name per device, with its product id.
    using DeviceSet = QHash<QString, quint16>;
    // Announces the removals, then the arrivals, between two looks at the bus.
    void announceChanges(quint16 vendorId, const DeviceSet& before, const DeviceSet& now);
};

namespace HidBuses {
// The buses of the process, in the order devices are looked for. By default the system's
// HID devices, then the virtual bus of simulated devices; created on first use.
QList<HidBus*> all();
// Replaces the list (the buses are not owned). For tests that plug devices in themselves.
void install(const QList<HidBus*>& buses);
// Only the unit with this USB serial number may be opened (empty: any unit). For programs
// that work on one chosen unit among several.
void setSerialFilter(const QString& serial);
QString serialFilter();
// Whether a unit's serial number passes the filter.
bool serialAccepted(const QString& serial);
} // namespace HidBuses
