/*
 * Turns libudev hidraw events into arrival and removal signals for one vendor. The constructor
 * opens the monitor, records the devices already present without announcing them, and then lets a
 * socket notifier drive onActivated(). Both paths fill the same path-to-product map, which is what
 * a removal is looked up in. If setup fails, the monitor stays null and no signal is emitted.
 */
#include "udevmonitor_linux.h"

#include <libudev.h>

#include <QSocketNotifier>

namespace {

// HID_ID of the parent "hid" device reads "bus:vendor:product" in hex, e.g.
// "0003:00002018:00000103".
bool hidIds(struct udev_device* hidraw, quint16* vid, quint16* pid)
{
    // The parent is borrowed from hidraw and goes away with it, so it is not unreferenced here.
    struct udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    if (!hid)
        return false;
    const char* id = udev_device_get_property_value(hid, "HID_ID");
    if (!id)
        return false;
    const QList<QByteArray> parts = QByteArray(id).split(':');
    if (parts.size() != 3)
        return false;
    bool okV = false;
    bool okP = false;
    // Parsed wider than 16 bits so that an oversized field is rejected below rather than
    // truncated; "00002018" gives 0x2018.
    const uint v = parts[1].toUInt(&okV, 16);
    const uint p = parts[2].toUInt(&okP, 16);
    if (!okV || !okP || v > 0xFFFF || p > 0xFFFF)
        return false;
    *vid = quint16(v);
    *pid = quint16(p);
    return true;
}

} // namespace

UdevHidMonitor::UdevHidMonitor(quint16 vendorId, QObject* parent)
    : QObject(parent)
    , m_vendorId(vendorId)
{
    m_udev = udev_new();
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor)
        return;
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        return;
    }

    // Devices present now, so that their later removal can be attributed.
    if (struct udev_enumerate* en = udev_enumerate_new(m_udev)) {
        // Receiving is enabled before this scan, so a device plugged in meanwhile still queues an
        // event.
        udev_enumerate_add_match_subsystem(en, "hidraw");
        udev_enumerate_scan_devices(en);
        struct udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en))
        {
            const char* path = udev_list_entry_get_name(entry);
            if (struct udev_device* dev = udev_device_new_from_syspath(m_udev, path)) {
                quint16 vid = 0;
                quint16 pid = 0;
                if (hidIds(dev, &vid, &pid) && vid == m_vendorId)
                    m_known.insert(QByteArray(path), pid);
                udev_device_unref(dev);
            }
        }
        udev_enumerate_unref(en);
    }

    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevHidMonitor::onActivated);
}

UdevHidMonitor::~UdevHidMonitor()
{
    // The notifier goes first, because dropping the monitor closes the descriptor it watches.
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void UdevHidMonitor::onActivated()
{
    // Takes one event per activation; the notifier fires again while more are queued.
    struct udev_device* dev = udev_monitor_receive_device(m_monitor);
    if (!dev)
        return;
    const QByteArray action(udev_device_get_action(dev) ? udev_device_get_action(dev) : "");
    const QByteArray path(udev_device_get_syspath(dev) ? udev_device_get_syspath(dev) : "");
    if (action == "add") {
        quint16 vid = 0;
        quint16 pid = 0;
        if (hidIds(dev, &vid, &pid) && vid == m_vendorId) {
            m_known.insert(path, pid);
            emit deviceArrived(vid, pid);
        }
    } else if (action == "remove") {
        const auto it = m_known.constFind(path);
        if (it != m_known.cend()) {
            // Copied out before the erase invalidates the iterator.
            const quint16 pid = it.value();
            m_known.erase(it);
            emit deviceRemoved(m_vendorId, pid);
        }
    }
    udev_device_unref(dev);
}
