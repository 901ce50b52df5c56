/*
 * Finds, opens and watches HID devices through hidapi. open picks a device by its ids and returns
 * a connection that owns the handle and remembers the path, which it later uses to tell whether
 * the device is still there. Watching relies on the udev monitor on Linux when that is valid, and
 * otherwise on a timer that compares one enumeration with the one before. Lists from hidapi are
 * freed after use, so whatever is needed from them is copied out first.
 */
#include "hidapibus.h"

#include <hidapi.h>

#include <QTimer>

#ifdef __linux__
#include "udevmonitor_linux.h"
#endif

namespace {

QString fromWide(const wchar_t* s)
{
    return s ? QString::fromWCharArray(s) : QString();
}

class HidapiConnection : public HidConnection
{
public:
    // Takes over the handle. The three strings are read once here, so the getters need no device
    // access and still answer after an unplug; a query that fails leaves its string empty.
    HidapiConnection(hid_device* dev, quint16 vendorId, QByteArray path)
        : m_dev(dev)
        , m_vendorId(vendorId)
        , m_path(std::move(path))
    {
        wchar_t buf[256];
        if (hid_get_manufacturer_string(m_dev, buf, 256) == 0)
            m_manufacturer = fromWide(buf);
        if (hid_get_product_string(m_dev, buf, 256) == 0)
            m_product = fromWide(buf);
        if (hid_get_serial_number_string(m_dev, buf, 256) == 0)
            m_serial = fromWide(buf);
    }
    ~HidapiConnection() override { hid_close(m_dev); }

    // Returns the number of bytes read, 0 when the time runs out and -1 on an error, so 0 does not
    // mean a lost device.
    int read(unsigned char* buf, int len, int timeoutMs) override
    {
        return hid_read_timeout(m_dev, buf, size_t(len), timeoutMs);
    }
    // hidapi takes the first byte of buf as the report number, 0 for a device without numbered
    // reports, so the caller must include it in buf and len.
    int write(const unsigned char* buf, int len) override
    {
        return hid_write(m_dev, buf, size_t(len));
    }
    QString manufacturer() const override { return m_manufacturer; }
    QString product() const override { return m_product; }
    QString serialNumber() const override { return m_serial; }
    // Enumerates afresh, with product id 0 standing for any product, and looks for the stored
    // path. A device that comes back under another path counts as absent.
    bool isPresent() const override
    {
        bool found = false;
        if (hid_device_info* list = hid_enumerate(m_vendorId, 0)) {
            for (hid_device_info* d = list; d && !found; d = d->next)
                found = d->path && m_path == d->path;
            hid_free_enumeration(list);
        }
        return found;
    }

private:
    hid_device* m_dev;
    quint16 m_vendorId;
    QByteArray m_path;
    QString m_manufacturer;
    QString m_product;
    QString m_serial;
};

} // namespace

HidapiBus::HidapiBus(QObject* parent)
    : HidBus(parent)
{
}

HidapiBus::~HidapiBus() = default;

std::unique_ptr<HidConnection> HidapiBus::open(quint16 vendorId, quint16 productId)
{
    // The first interface hidapi enumerates for the ids, as hid_open takes it; opened by its
    // path, which tells later whether this very device is still plugged in.
    QByteArray path;
    if (hid_device_info* list = hid_enumerate(vendorId, productId)) {
        // The loop stops at the first entry whose serial number is accepted, because path is then
        // no longer empty.
        for (hid_device_info* d = list; d && path.isEmpty(); d = d->next)
            if (d->path && HidBuses::serialAccepted(fromWide(d->serial_number)))
                path = d->path;
        hid_free_enumeration(list);
    }
    if (path.isEmpty())
        return nullptr;
    // Opening can fail even though the device was listed, for example for lack of access rights;
    // the caller gets a null pointer in both cases.
    hid_device* dev = hid_open_path(path.constData());
    if (!dev)
        return nullptr;
    return std::make_unique<HidapiConnection>(dev, vendorId, path);
}

QList<HidBus::Unit> HidapiBus::units(quint16 vendorId) const
{
    QList<Unit> found;
    QSet<QByteArray> paths; // one entry per device, not per interface
    if (hid_device_info* list = hid_enumerate(vendorId, 0)) {
        for (hid_device_info* d = list; d; d = d->next) {
            // Entries that share a path are merged: paths a, a and b give two units, the first
            // entry of each supplying the details.
            if (!d->path || paths.contains(d->path))
                continue;
            paths.insert(d->path);
            found.append({d->product_id, fromWide(d->serial_number),
                          fromWide(d->manufacturer_string), fromWide(d->product_string)});
        }
        hid_free_enumeration(list);
    }
    return found;
}

void HidapiBus::release()
{
    // Every close ends hidapi, so the next open starts it afresh.
    hid_exit();
}

void HidapiBus::startWatching(quint16 vendorId)
{
    // Once watching has begun, further calls do nothing, even with another vendor id.
    if (m_monitor || m_pollTimer)
        return;
    m_vendorId = vendorId;
#ifdef __linux__
    auto* monitor = new UdevHidMonitor(vendorId, this);
    if (monitor->isValid()) {
        connect(monitor, &UdevHidMonitor::deviceArrived, this, &HidBus::deviceArrived);
        connect(monitor, &UdevHidMonitor::deviceRemoved, this, &HidBus::deviceRemoved);
        m_monitor = monitor;
        return;
    }
    // An invalid monitor is dropped, and polling takes over below.
    delete monitor;
#endif
    // No system monitor: compare enumerations once a second.
    pollEnumeration();
    // Created only after the first poll, which sees a null m_pollTimer and just records what is
    // plugged in. With the timer set earlier, devices already present would be compared against an
    // empty set.
    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, &HidapiBus::pollEnumeration);
    m_pollTimer->start(1000);
}

void HidapiBus::pollEnumeration()
{
    DeviceSet now;
    if (hid_device_info* list = hid_enumerate(m_vendorId, 0)) {
        for (hid_device_info* d = list; d; d = d->next)
            now.insert(QString::fromLocal8Bit(d->path), d->product_id);
        hid_free_enumeration(list);
    }
    if (m_pollTimer) // the first look only learns what is there
        announceChanges(m_vendorId, m_present, now);
    // Stored after the comparison, so the next poll is measured against this one.
    m_present = now;
}
