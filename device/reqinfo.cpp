#include "reqinfo.h"

#include "timescale.h"

#include <QEventLoop>

ReqInfo::ReqInfo(CmdCode code, int timeout, QObject* parent)
    : QObject(parent)
    , cmd(code)
    , timeoutMs(timeout)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &ReqInfo::onTimer);
}

ReqInfo::~ReqInfo()
{
    finishWait(false);
}

void ReqInfo::restartTimer()
{
    // A reply deadline runs in real time, also under test: a shortened one would turn a
    // reply that is merely late on a busy machine into a re-send or a failure. Only a test
    // whose unit never answers this command shortens it (TimeScale::deadline()).
    if (timeoutMs <= 0)
        return;
    const int ms = TimeScale::deadline(cmd, timeoutMs);
    m_deadline.setRemainingTime(ms);
    m_deadlineArmed = true;
    // The running timer is kept unless it would fire well after the new deadline, which
    // happens only when a test shortened the deadline while the request was under way (a
    // coarse timer may fire up to 5 % late, so a margin keeps the common case from
    // re-registering it with every chunk).
    if (!timer.isActive() || timer.remainingTime() > ms + ms / 10)
        timer.start(ms);
}

void ReqInfo::onTimer()
{
    if (!m_deadlineArmed)
        return; // stopped; a later restart starts the timer again
    const qint64 left = m_deadline.remainingTime();
    if (left > 0) {
        timer.start(int(left)); // restarted since the timer was started
        return;
    }
    m_deadlineArmed = false;
    emit reload();
}

void ReqInfo::finishWait(bool success)
{
    if (loop && !waitEnded) {
        waitEnded = true;
        loop->exit(success ? 1 : 0);
    }
}
