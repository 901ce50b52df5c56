#pragma once

#include <QHash>
#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

// Watches the kernel's hidraw devices through a libudev monitor and reports arrivals and
// removals of one vendor's devices. The monitor's socket is watched by the event loop.
class UdevHidMonitor : public QObject
{
    Q_OBJECT
public:
    UdevHidMonitor(quint16 vendorId, QObject* parent = nullptr);
    ~UdevHidMonitor() override;

    bool isValid() const { return m_monitor != nullptr; }

signals:
    void deviceArrived(quint16 vendorId, quint16 productId);
    void deviceRemoved(quint16 vendorId, quint16 productId);

private:
    void onActivated();

    quint16 m_vendorId;
    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    // hidraw sysfs path -> product id, so that a removal (whose parent device is already
    // gone from sysfs) can still be attributed.
    QHash<QByteArray, quint16> m_known;
};
