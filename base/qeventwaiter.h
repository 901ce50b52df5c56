#pragma once

#include <QEventLoop>
#include <QObject>

// Constructing a QEventWaiter blocks the caller for ms milliseconds while the event
// loop keeps running, so replies, timers and user input are served meanwhile. Device
// flows use it for the short pauses the DSP needs between commands. A negative time
// returns at once.
class QEventWaiter : public QObject
{
    Q_OBJECT
public:
    explicit QEventWaiter(int ms, QObject* parent = nullptr);

private:
    QEventLoop m_loop;
};
