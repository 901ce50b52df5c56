#pragma once

#include "frames.h"
#include "inprocessbus.h"

#include <QMutex>
#include <QWaitCondition>
#include <deque>
#include <functional>

// An in-process HID device whose answers the test scripts. Every report the host writes is
// recorded (64 bytes, report id stripped); the responder, if set, may answer it at once.
class ScriptedPeer : public InProcessHidPeer
{
public:
    explicit ScriptedPeer(quint16 productId, quint16 vendorId = 0x2018);

    quint16 vendorId() const override { return m_vendorId; }
    quint16 productId() const override { return m_productId; }
    QString manufacturer() const override { return QStringLiteral("Test Maker"); }
    QString product() const override { return QStringLiteral("Test DSP"); }
    QString serialNumber() const override { return QStringLiteral("T-0001"); }
    int read(unsigned char* buf, int len, int timeoutMs) override;
    int write(const unsigned char* buf, int len) override;

    // Called in the writer thread for every host report; returns the replies to queue.
    using Responder = std::function<std::vector<Frames::Bytes>(const Frames::Bytes& report)>;
    void setResponder(Responder responder);
    void pushReply(const Frames::Bytes& report);
    // Reads return -1 from now on and writes fail, as with an unplugged device.
    void setGone(bool gone);
    // A read of this many bytes is returned (to test short reports).
    void pushRaw(const Frames::Bytes& bytes);

    std::vector<Frames::Bytes> written() const;
    int writtenCount() const;
    // Reads blocked in the peer now, and the time-out the latest read was given.
    int readsInProgress() const;
    int lastReadTimeoutMs() const;

private:
    quint16 m_productId;
    quint16 m_vendorId;
    mutable QMutex m_lock;
    QWaitCondition m_ready;
    std::deque<Frames::Bytes> m_replies;
    std::vector<Frames::Bytes> m_written;
    Responder m_responder;
    bool m_gone = false;
    int m_reading = 0;
    int m_lastReadTimeoutMs = 0;
};
