/*
 * Implements a bus whose devices are shared objects in this process: plug() and unplug() edit the
 * peer list, and open() wraps a matching peer in a connection that forwards to it. One lock guards
 * the list, the watch state and the open counter. Signals go out after the lock is released, so a
 * directly connected slot may call back into the bus.
 */
#include "inprocessbus.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

class PeerConnection : public HidConnection
{
public:
    explicit PeerConnection(std::shared_ptr<InProcessHidPeer> peer)
        : m_peer(std::move(peer))
    {
    }
    int read(unsigned char* buf, int len, int timeoutMs) override
    {
        return m_peer->read(buf, len, timeoutMs);
    }
    int write(const unsigned char* buf, int len) override { return m_peer->write(buf, len); }
    QString manufacturer() const override { return m_peer->manufacturer(); }
    QString product() const override { return m_peer->product(); }
    QString serialNumber() const override { return m_peer->serialNumber(); }
    bool isPresent() const override { return m_peer->isPlugged(); }

private:
    // Shared ownership keeps the peer alive for an open connection after unplug() has dropped it
    // from the list. isPresent() then turns false, while reads and writes still reach the peer.
    std::shared_ptr<InProcessHidPeer> m_peer;
};

} // namespace

std::unique_ptr<HidConnection> InProcessHidBus::open(quint16 vendorId, quint16 productId)
{
    QMutexLocker lock(&m_lock);
    // The list is in plug order, so of two peers with equal ids the one plugged first is opened.
    for (const auto& peer : m_peers) {
        if (peer->vendorId() == vendorId && peer->productId() == productId) {
            ++m_opens;
            return std::make_unique<PeerConnection>(peer);
        }
    }
    return nullptr;
}

void InProcessHidBus::startWatching(quint16 vendorId)
{
    QMutexLocker lock(&m_lock);
    m_watchedVendor = vendorId;
    m_watching = true;
}

void InProcessHidBus::plug(std::shared_ptr<InProcessHidPeer> peer)
{
    // Read now, because the move below empties the pointer.
    const quint16 vid = peer->vendorId();
    const quint16 pid = peer->productId();
    bool report = false;
    {
        QMutexLocker lock(&m_lock);
        peer->m_plugged = true;
        m_peers.push_back(std::move(peer));
        report = m_watching && vid == m_watchedVendor;
    }
    if (report)
        emit deviceArrived(vid, pid);
}

void InProcessHidBus::unplug(const std::shared_ptr<InProcessHidPeer>& peer)
{
    bool report = false;
    {
        QMutexLocker lock(&m_lock);
        const auto it = std::find(m_peers.begin(), m_peers.end(), peer);
        if (it == m_peers.end())
            return;
        m_peers.erase(it);
        peer->m_plugged = false;
        report = m_watching && peer->vendorId() == m_watchedVendor;
    }
    if (report)
        emit deviceRemoved(peer->vendorId(), peer->productId());
}

int InProcessHidBus::openCount() const
{
    QMutexLocker lock(&m_lock);
    return m_opens;
}
