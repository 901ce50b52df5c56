#include "hiddevice.h"

#include "hidbus.h"
#include "timescale.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace {
// Serialises every open attempt and every close in the process.
QMutex s_linkLock;
bool s_deviceOpen = false;
} // namespace

HidDevice::HidDevice(quint16 vendorId, const QList<quint16>& productIds)
{
    for (int attempt = 1; attempt <= OpenAttempts; ++attempt) {
        bool otherOpen = false;
        {
            QMutexLocker lock(&s_linkLock);
            otherOpen = s_deviceOpen;
            if (!otherOpen) {
                const QList<HidBus*> buses = HidBuses::all();
                for (quint16 pid : productIds) {
                    for (HidBus* bus : buses) {
                        if ((m_handle = bus->open(vendorId, pid))) {
                            m_bus = bus;
                            m_productId = pid;
                            break;
                        }
                    }
                    if (m_handle)
                        break;
                }
                if (m_handle)
                    s_deviceOpen = true;
            }
        }
        if (m_handle)
            return;
        if (!otherOpen)
            return; // no such device present
        // The other family's device holds the link; it may be on its way out.
        QThread::msleep(TimeScale::scaled(OpenRetryMs));
    }
}

HidDevice::~HidDevice()
{
    QMutexLocker lock(&s_linkLock);
    if (!m_handle)
        return;
    m_handle.reset();
    if (m_bus)
        m_bus->release();
    m_bus = nullptr;
    s_deviceOpen = false;
    m_productId = 0;
}

int HidDevice::read(unsigned char* buf, int len)
{
    if (!m_handle || m_lost.load())
        return -1;
    // The reader's poll period, not a reply deadline: a read that times out loses nothing (the
    // report stays queued for the next read) and nothing reacts to it; it only bounds how long
    // the reader takes to notice a device change or a stop. So it shrinks with the pauses.
    const int n = m_handle->read(buf, len, TimeScale::scaled(ReadTimeoutMs));
    if (n < 0)
        m_lost = true;
    return n;
}

int HidDevice::write(const unsigned char* buf, int len)
{
    if (!m_handle || m_lost.load())
        return -1;
    const int n = m_handle->write(buf, len);
    if (n < 0)
        m_lost = true;
    return n;
}

void HidDevice::abort()
{
    if (!m_handle || m_aborted.exchange(true))
        return;
    m_lost = true;
    m_handle->abort();
}

bool HidDevice::isPresent() const
{
    return m_handle && m_handle->isPresent();
}

QString HidDevice::manufacturer() const
{
    return m_handle ? m_handle->manufacturer() : QString();
}

QString HidDevice::product() const
{
    return m_handle ? m_handle->product() : QString();
}

QString HidDevice::serialNumber() const
{
    return m_handle ? m_handle->serialNumber() : QString();
}

bool HidDevice::anyDeviceOpen()
{
    QMutexLocker lock(&s_linkLock);
    return s_deviceOpen;
}
