#pragma once

#include "ucharbuffer.h"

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

    // Starts (or restarts) the per-packet time-out; no timer when timeoutMs <= 0.
    void restartTimer();
    void stopTimer() { timer.stop(); }
    // Ends a waiting caller's nested loop with the result; only the first call counts.
    void finishWait(bool success);
    // A caller waits in a nested loop on this request (until it wakes and takes it).
    bool hasWaiter() const { return loop != nullptr; }

    CmdCode cmd;
    UCharBuffer sendBuf; // single-packet payload of a request that is not a write
    UCharBuffer dataBuf; // write: data to send; read: data received
    QEventLoop* loop = nullptr;
    bool waitEnded = false;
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
};
