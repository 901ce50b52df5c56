#pragma once

#include "ucharbuffer.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

class QEventLoop;

// One pending request of a DataTransfer, filed under its command code.
class ReqInfo : public QObject
{
    Q_OBJECT
public:
    ReqInfo(CmdCode cmd, int timeoutMs, QObject* parent = nullptr);
    // Ends a caller's wait with failure.
    ~ReqInfo() override;

    // Starts (or restarts) the per-packet time-out; no timer when timeoutMs <= 0. reload()
    // follows timeoutMs after the latest restart unless stopTimer() came in between.
    void restartTimer();
    void stopTimer() { m_deadlineArmed = false; }
    // Ends a waiting caller's nested loop with the result; only the first call counts.
    void finishWait(bool success);
    // A caller waits in a nested loop on this request (until it wakes and takes it).
    bool hasWaiter() const { return loop != nullptr; }

    CmdCode cmd;
    UCharBuffer sendBuf; // single-packet payload of a request that is not a write
    UCharBuffer dataBuf; // write: data to send; read: data received
    QEventLoop* loop = nullptr;
    bool waitEnded = false;
    // Runs while a deadline may be pending. A transfer restarts the deadline with every
    // chunk, hundreds of times a second: that only moves m_deadline, and the timer, when it
    // fires before it, waits for the rest instead of being re-registered per packet.
    QTimer timer;
    int timeoutMs;
    int totalWords = 1;
    int doneWords = 0;
    bool isWrite = false;
    bool multiPacket = false;
    int retries = 0;      // re-sends after time-outs since the last chunk that came through
    int badReplies = 0;   // bad replies to the current packet
    bool givenUp = false; // failed after its re-sends; only a good late reply still counts

signals:
    void reload();

private:
    void onTimer();

    QDeadlineTimer m_deadline;
    bool m_deadlineArmed = false;
};
