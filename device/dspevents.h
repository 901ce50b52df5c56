#pragma once

#include "hiddevice.h"
#include "ucharbuffer.h"

#include <QEvent>

// One 65-byte output buffer for the writer thread.
class DspPackEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1000);
    explicit DspPackEvent(UCharBuffer buffer)
        : QEvent(EventType)
        , m_buffer(std::move(buffer))
    {
    }
    const UCharBuffer& buffer() const { return m_buffer; }

private:
    UCharBuffer m_buffer;
};

// The new current device (or none) for the writer thread.
class HidChangeEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1001);
    explicit HidChangeEvent(HidDevicePtr device)
        : QEvent(EventType)
        , m_device(std::move(device))
    {
    }
    const HidDevicePtr& device() const { return m_device; }

private:
    HidDevicePtr m_device;
};

// Tells a device object to run its write queue.
class CustomEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1002);
    CustomEvent()
        : QEvent(EventType)
    {
    }
};
