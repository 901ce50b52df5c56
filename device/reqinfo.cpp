#include "reqinfo.h"

#include "timescale.h"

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
    if (timeoutMs > 0)
        timer.start(TimeScale::scaled(timeoutMs));
}

void ReqInfo::finishWait(bool success)
{
    if (loop && !waitEnded) {
        waitEnded = true;
        loop->exit(success ? 1 : 0);
    }
}
