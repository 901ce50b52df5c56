/*
 * Forwards reads and writes to the simulated device with their results and time-outs unchanged,
 * and converts its identity strings from UTF-8 to QString, so the simulation itself needs no Qt
 * strings.
 */
#include "simpeer.h"

SimPeer::SimPeer(const dspsim::DeviceConfig& config)
    : m_device(std::make_unique<dspsim::Device>(config))
{
}

QString SimPeer::manufacturer() const
{
    return QString::fromStdString(m_device->manufacturer());
}

QString SimPeer::product() const
{
    return QString::fromStdString(m_device->product());
}

QString SimPeer::serialNumber() const
{
    return QString::fromStdString(m_device->serial());
}

int SimPeer::read(unsigned char* buf, int len, int timeoutMs)
{
    return m_device->hostRead(buf, size_t(len), timeoutMs);
}

int SimPeer::write(const unsigned char* buf, int len)
{
    return m_device->hostWrite(buf, size_t(len));
}
