#include "reqinfo.h"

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
    // reply that is merely late on a busy machine into a re-send or a failure.
    if (timeoutMs <= 0)
        return;
    m_deadline.setRemainingTime(timeoutMs);
    m_deadlineArmed = true;
    if (!timer.isActive())
        timer.start(timeoutMs);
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
