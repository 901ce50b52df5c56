#pragma once

#include <QString>

class QLocalServer;

// Keeps RUVO's window and ruvoctl off the unit at the same time. While a command works,
// ruvoctl listens on its own local socket, which the window looks for at start; before it
// touches a unit it looks for the window's single-instance socket. Each listens before it
// looks, so of two starting together at least one sees the other.
class CtlLock
{
public:
    CtlLock();
    ~CtlLock();
    CtlLock(const CtlLock&) = delete;
    CtlLock& operator=(const CtlLock&) = delete;

    // Takes the lock; false with the reason when the window or another ruvoctl runs.
    bool acquire(QString* reason);

    // Whether something answers on the local socket of that full name.
    static bool answers(const QString& socketPath);

private:
    QLocalServer* m_server = nullptr;
};
