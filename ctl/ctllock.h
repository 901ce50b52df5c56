#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLocalServer;

// Keeps RUVO's window and ruvoctl off the unit at the same time, and two ruvoctl runs off one
// unit. While a command works, ruvoctl listens on one local socket per unit it may touch
// (InstanceNames::ctlSocketPath), which the window looks for at start and a second run for
// the same unit finds; runs on other units go on side by side. Before it touches a unit it
// looks for the window's single-instance socket. Each listens before it looks, so of two
// starting together at least one sees the other.
class CtlLock
{
public:
    CtlLock();
    ~CtlLock();
    CtlLock(const CtlLock&) = delete;
    CtlLock& operator=(const CtlLock&) = delete;

    // Takes the lock of each unit (by USB serial number; empty for a unit without one);
    // false with the reason when the window runs or another ruvoctl works on one of them.
    bool acquire(const QStringList& serials, QString* reason);
    // The lock of a unit without a serial number.
    bool acquire(QString* reason) { return acquire(QStringList{QString()}, reason); }

    // Whether something answers on the local socket of that full name.
    static bool answers(const QString& socketPath);

private:
    // Listens on socket; false with the reason when another run answers there.
    bool listenOn(const QString& socket, QString* reason);
    void release();

    QList<QLocalServer*> m_servers;
};
