#pragma once

#include <QApplication>

class QLocalServer;

// The application object. Its constructor tests whether another copy of RUVO already
// runs by connecting to the local server named after the application ("RUVO"); the
// first copy listens there, later copies only learn that it exists.
//
// The server lives in the user's private runtime directory (mode 0700), not in the
// shared temporary directory, so that another user can neither reach it nor block it
// by creating a socket of the same name first.
class QSingleApplication : public QApplication
{
    Q_OBJECT
public:
    QSingleApplication(int& argc, char** argv);

    bool isRunning() const { return m_isRunning; }
    // The command-line tool works on a unit now (it answered on its socket): this copy must
    // not open the DSP.
    bool isCtlWorking() const { return m_ctlWorking; }

    // Full name (socket path) under which the single-instance server listens.
    static QString serverName();

private slots:
    void newLocalConnection();

private:
    bool m_isRunning = false;
    bool m_ctlWorking = false;
    QLocalServer* m_server = nullptr;
};

// Created instead of the root object when another copy runs: warns the user 100 ms after
// the event loop started, then quits.
class DelayCloser : public QObject
{
    Q_OBJECT
public:
    // What the warning tells: another copy of the window, or the command-line tool at work.
    enum Reason
    {
        OtherCopy,
        CtlWorking
    };
    explicit DelayCloser(QObject* parent = nullptr, Reason reason = OtherCopy);

private slots:
    void check();

private:
    Reason m_reason;
};
