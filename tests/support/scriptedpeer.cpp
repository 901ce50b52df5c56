/*
 * Host writes are recorded and may be answered by the responder; replies wait in a queue that
 * read() empties in order. One mutex guards the queue, the record and the flags, and a wait
 * condition wakes blocked reads when a reply arrives or the gone flag changes. Tests can therefore
 * script the device from another thread.
 */
#include "scriptedpeer.h"

#include <QDeadlineTimer>
#include <cstring>

ScriptedPeer::ScriptedPeer(quint16 productId, quint16 vendorId)
    : m_productId(productId)
    , m_vendorId(vendorId)
{
}

int ScriptedPeer::read(unsigned char* buf, int len, int timeoutMs)
{
    QMutexLocker lock(&m_lock);
    ++m_reading;
    m_lastReadTimeoutMs = timeoutMs;
    // A negative time-out waits until a reply comes or the device goes.
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    while (m_replies.empty() && !m_gone) {
        if (!m_ready.wait(&m_lock, deadline))
            break;
    }
    --m_reading;
    // Gone wins over queued replies; they stay queued and can be read after setGone(false).
    if (m_gone)
        return -1;
    if (m_replies.empty())
        return 0;
    const Frames::Bytes r = m_replies.front();
    m_replies.pop_front();
    // A buffer shorter than the report gets its first len bytes; the rest is dropped with the
    // popped report.
    const int n = qMin(len, int(r.size()));
    std::memcpy(buf, r.data(), size_t(n));
    return n;
}

int ScriptedPeer::write(const unsigned char* buf, int len)
{
    Responder responder;
    Frames::Bytes report;
    {
        QMutexLocker lock(&m_lock);
        if (m_gone)
            return -1;
        // A host report is the id byte, which must be 0, plus 64 data bytes.
        if (len != 65 || buf[0] != 0)
            return -1;
        report.assign(buf + 1, buf + 65);
        m_written.push_back(report);
        responder = m_responder;
    }
    // The copied responder runs with the lock released, so it may call pushReply() or setGone()
    // without deadlocking on the non-recursive mutex.
    if (responder) {
        const std::vector<Frames::Bytes> replies = responder(report);
        QMutexLocker lock(&m_lock);
        for (const auto& r : replies)
            m_replies.push_back(r);
        m_ready.wakeAll();
    }
    return len;
}

void ScriptedPeer::setResponder(Responder responder)
{
    QMutexLocker lock(&m_lock);
    m_responder = std::move(responder);
}

void ScriptedPeer::pushReply(const Frames::Bytes& report)
{
    QMutexLocker lock(&m_lock);
    m_replies.push_back(report);
    m_ready.wakeAll();
}

void ScriptedPeer::pushRaw(const Frames::Bytes& bytes)
{
    pushReply(bytes);
}

void ScriptedPeer::setGone(bool gone)
{
    QMutexLocker lock(&m_lock);
    m_gone = gone;
    m_ready.wakeAll();
}

std::vector<Frames::Bytes> ScriptedPeer::written() const
{
    QMutexLocker lock(&m_lock);
    return m_written;
}

int ScriptedPeer::writtenCount() const
{
    QMutexLocker lock(&m_lock);
    return int(m_written.size());
}

int ScriptedPeer::readsInProgress() const
{
    QMutexLocker lock(&m_lock);
    return m_reading;
}

int ScriptedPeer::lastReadTimeoutMs() const
{
    QMutexLocker lock(&m_lock);
    return m_lastReadTimeoutMs;
}
