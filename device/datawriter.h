#pragma once

#include "hiddevice.h"

#include <QObject>

// Lives in the writer thread. Packets and device changes arrive as posted events, so packets
// leave in the order they were posted and a device change takes effect between two packets.
class DataWriter : public QObject
{
    Q_OBJECT
public:
    explicit DataWriter(QObject* parent = nullptr);

signals:
    void writeDataError();

protected:
    void customEvent(QEvent* event) override;

private:
    HidDevicePtr m_device;
};
