/*
 * Owns one simulated device for its whole life and presents it through the bus's peer interface,
 * while sim() gives tests direct access to the same device.
 */
#pragma once

#include "dspsim.h"
#include "inprocessbus.h"

#include <memory>

// The simulated DSP as an in-process HID device.
class SimPeer : public InProcessHidPeer
{
public:
    explicit SimPeer(const dspsim::DeviceConfig& config);

    // The reference is valid only while this peer lives.
    dspsim::Device& sim() { return *m_device; }

    quint16 vendorId() const override { return m_device->vendorId(); }
    quint16 productId() const override { return m_device->productId(); }
    QString manufacturer() const override;
    QString product() const override;
    QString serialNumber() const override;
    int read(unsigned char* buf, int len, int timeoutMs) override;
    int write(const unsigned char* buf, int len) override;

private:
    std::unique_ptr<dspsim::Device> m_device;
};
