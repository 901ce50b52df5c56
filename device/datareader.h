#pragma once

#include "hiddevice.h"
#include "ucharbuffer.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>

// Reads the device's input reports on its own thread and hands each to the GUI thread
// through a queued signal carrying a copy of the report (the queued connection makes the
// copy; the reader keeps reading into one buffer of its own).
class DataReader : public QThread
{
    Q_OBJECT
public:
    explicit DataReader(QObject* parent = nullptr);
    ~DataReader() override;

    void setDevice(const HidDevicePtr& device);
    // Starts the loop (once).
    void startReading();
    // Ends the loop and waits for the thread; a read in progress ends within its time-out.
    void stop();
    // Tells the loop to end without waiting for it (stop() then waits).
    void requestStop();

signals:
    void dataRecieved(const UCharBuffer& dat, bool bError);
    // A read failed: the device is gone (end of stream, hang-up, unplugged). Emitted once per
    // device; the reader then leaves it alone until it is handed another one.
    void readError();

protected:
    void run() override;

private:
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopping{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
    HidDevicePtr m_device;
};
