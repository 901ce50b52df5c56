/*
 * Runs a nested event loop inside the constructor until a single-shot timer quits it.
 */
#include "qeventwaiter.h"

#include "timescale.h"

#include <QTimer>

QEventWaiter::QEventWaiter(int ms, QObject* parent)
    : QObject(parent)
{
    if (ms < 0)
        return;
    QTimer::singleShot(TimeScale::scaled(ms), &m_loop, &QEventLoop::quit);
    m_loop.exec();
}
