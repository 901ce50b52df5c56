#include "datareader.h"

#include "report.h"
#include "timescale.h"

#include <algorithm>

namespace {
// Without a device the loop looks again once a second.
constexpr int IdleMs = 1000;
// After a failed read (the device is going away) wait before trying again, so that the
// loop does not spin until the removal closes the device.
constexpr int FailureBackoffMs = 100;
} // namespace

DataReader::DataReader(QObject* parent)
    : QThread(parent)
{
}

DataReader::~DataReader()
{
    stop();
}

void DataReader::setDevice(const HidDevicePtr& device)
{
    QMutexLocker lock(&m_mutex);
    m_device = device;
    m_wake.wakeAll();
}

void DataReader::startReading()
{
    if (m_running.exchange(true))
        return;
    start();
}

void DataReader::requestStop()
{
    QMutexLocker lock(&m_mutex);
    m_stopping = true;
    m_wake.wakeAll();
}

void DataReader::stop()
{
    requestStop();
    if (isRunning())
        wait();
}

void DataReader::run()
{
    UCharBuffer buffer(Report::Size, 0);
    while (!m_stopping.load()) {
        HidDevicePtr device;
        {
            QMutexLocker lock(&m_mutex);
            device = m_device;
            if (!device) {
                if (!m_stopping.load())
                    m_wake.wait(&m_mutex, TimeScale::scaled(IdleMs));
                continue;
            }
        }

        std::fill(buffer.begin(), buffer.end(), 0);
        const int n = device->read(buffer.data(), Report::Size);
        if (n > 0) {
            const bool error = !Report::isGood(buffer.data(), n);
            emit dataRecieved(buffer, error);
        } else if (n < 0) {
            emit readError();
            QMutexLocker lock(&m_mutex);
            if (device->isLost() && m_device == device) {
                // Every further read would fail at once: wait for the next device instead.
                m_device.reset();
            } else if (!m_stopping.load()) {
                m_wake.wait(&m_mutex, TimeScale::scaled(FailureBackoffMs));
            }
            lock.unlock();
            device.reset();
        }
    }
}
