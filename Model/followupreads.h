#pragma once

#include "cmdcodes.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class DSPDevice;

// The three reads that follow a whole-image load, in this order: the sub and noise-gate block,
// the ten scene names, the product model name. Each leaves at its own time after the load
// (500, 1500 and 2500 ms, through the time scale), but never while the read ahead of it is
// still waiting for its reply: the product-model read clears the requests still pending, and
// two chunked reads must not share the link. A read waits for its reply up to a reply
// deadline (1000 ms, real time unless a test shortened it for a unit that never answers);
// after that the next one goes anyway, as the unit may simply not answer it.
//
// With a unit that answers within a second the reads leave at exactly their times, and one
// that does not answer gets them at those times too: only a shortened time scale (tests) ever
// waits here for a reply. A new load starts the row again from the first read.
class FollowUpReads : public QObject
{
    Q_OBJECT
public:
    explicit FollowUpReads(QObject* parent = nullptr);

    // A whole-image load has arrived: the row (re)starts, timed from now.
    void start();
    bool isRunning() const;

signals:
    // The last read was answered or its wait is over: the load is complete, as far as the
    // unit answered.
    void finished();

private:
    struct Step
    {
        CmdCode cmd;
        int atMs; // after the load, before the time scale
        void (DSPDevice::*read)();
    };
    static const Step Steps[];
    static const int StepCount;
    static constexpr int ReplyWaitMs = 1000;

    void watch(DSPDevice* device);
    void scheduleNext();
    void sendNext();
    void onReply(DSPDevice* from, CmdCode cmd);
    void stepEnded();

    QElapsedTimer m_clock; // since the load
    QTimer m_startTimer;   // the next read's time
    QTimer m_replyWait;    // the outstanding read's reply deadline
    QPointer<DSPDevice> m_target;
    int m_next = -1;        // the step that leaves next; -1 when the row is not running
    int m_outstanding = -1; // the step waiting for its reply, or -1
};
