#include "reqinfo.h"

#include <QEventLoop>

ReqInfo::ReqInfo(CmdCode code, int timeout, QObject* parent)
    : QObject(parent)
    , cmd(code)
    , timeoutMs(timeout)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &ReqInfo::reload);
}

ReqInfo::~ReqInfo()
{
    finishWait(false);
}

void ReqInfo::restartTimer()
{
    // A reply deadline runs in real time, also under test: a shortened one would turn a
    // reply that is merely late on a busy machine into a re-send or a failure.
    if (timeoutMs > 0)
        timer.start(timeoutMs);
}

void ReqInfo::finishWait(bool success)
{
    if (loop && !waitEnded) {
        waitEnded = true;
        loop->exit(success ? 1 : 0);
    }
}
