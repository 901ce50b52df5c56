#pragma once

#include "hidbus.h"

#include <QHash>
#include <QSet>

class QTimer;

// The system's USB HID devices through hidapi. Arrivals and removals come from the
// operating system's device monitor where one is built in (udev on Linux), otherwise from
// a once-a-second enumeration.
class HidapiBus : public HidBus
{
    Q_OBJECT
public:
    explicit HidapiBus(QObject* parent = nullptr);
    ~HidapiBus() override;

    std::unique_ptr<HidConnection> open(quint16 vendorId, quint16 productId) override;
    void release() override;
    void startWatching(quint16 vendorId) override;
    QList<Unit> units(quint16 vendorId) const override;

private:
    void pollEnumeration();

    quint16 m_vendorId = 0;
    QObject* m_monitor = nullptr;
    QTimer* m_pollTimer = nullptr;
    DeviceSet m_present; // device path -> product id (polling fallback)
};
