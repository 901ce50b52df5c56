#pragma once

#include "hidbus.h"

#include <QMutex>
#include <atomic>
#include <memory>
#include <vector>

// A device that lives in this process, for tests: a simulated DSP, or a scripted peer.
// read() and write() are called from the reader and writer threads at the same time.
class InProcessHidPeer
{
public:
    virtual ~InProcessHidPeer() = default;
    virtual quint16 vendorId() const = 0;
    virtual quint16 productId() const = 0;
    virtual QString manufacturer() const { return {}; }
    virtual QString product() const { return {}; }
    virtual QString serialNumber() const { return {}; }
    // Same contract as HidConnection.
    virtual int read(unsigned char* buf, int len, int timeoutMs) = 0;
    virtual int write(const unsigned char* buf, int len) = 0;

    // On the bus now (between plug() and unplug()).
    bool isPlugged() const { return m_plugged.load(); }

private:
    friend class InProcessHidBus;
    std::atomic<bool> m_plugged{false};
};

// The bus of in-process devices. Tests install it with HidBuses::install() and plug devices
// in and out; arrivals and removals are reported as a system bus would report them.
class InProcessHidBus : public HidBus
{
    Q_OBJECT
public:
    using HidBus::HidBus;

    std::unique_ptr<HidConnection> open(quint16 vendorId, quint16 productId) override;
    void startWatching(quint16 vendorId) override;

    void plug(std::shared_ptr<InProcessHidPeer> peer);
    void unplug(const std::shared_ptr<InProcessHidPeer>& peer);

    int openCount() const;

private:
    mutable QMutex m_lock;
    std::vector<std::shared_ptr<InProcessHidPeer>> m_peers;
    quint16 m_watchedVendor = 0;
    bool m_watching = false;
    int m_opens = 0;
};
