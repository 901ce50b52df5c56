#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <atomic>
#include <memory>

class HidBus;
class HidConnection;

// An opened DSP on USB (or on another HID bus). The device object, the reader thread and the
// writer thread hold it through HidDevicePtr; the device closes when the last reference goes,
// in whichever thread drops it, so a read or write in progress always has a live device.
//
// At most one device is open in the whole program: opening and closing are serialised by one
// process-wide lock, and while one device is open no other open is tried.
class HidDevice
{
public:
    // Opens the first product id of the list that can be opened (vendorId 0x2018 for the DSP).
    // Tries three times, 200 ms apart, while another device holds the link; gives up at once
    // when no device of the list is present. isOpen() tells the outcome.
    HidDevice(quint16 vendorId, const QList<quint16>& productIds);
    ~HidDevice();

    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    bool isOpen() const { return bool(m_handle); }
    quint16 productId() const { return m_productId; }

    // One input report, waiting up to 1000 ms: byte count, 0 on time-out, < 0 on failure
    // (always -1 without a handle). A failure means the device is gone (end of stream, hang-up,
    // unplugged): the device counts as lost from then on.
    int read(unsigned char* buf, int len);
    // One output report (65 bytes: report id 0, then the 64-byte report): bytes written or -1.
    // Waits at most HidConnection::WriteDeadlineMs; a failed write also loses the device.
    int write(const unsigned char* buf, int len);

    // The link failed (a read or write failed, or abort()): every later read and write fails
    // at once, and the device object closes the device as if it had been removed.
    bool isLost() const { return m_lost.load(); }
    // Gives the device up: wakes a read or write blocked in another thread and makes it lost.
    void abort();
    // Still on its bus (not removed, not replaced by another device under the same name).
    bool isPresent() const;

    // USB string descriptors of the open device (empty without a handle).
    QString manufacturer() const;
    QString product() const;
    QString serialNumber() const;

    // True while some HidDevice of the process holds an open handle.
    static bool anyDeviceOpen();

    static constexpr int ReadTimeoutMs = 1000;
    static constexpr int OpenAttempts = 3;
    static constexpr int OpenRetryMs = 200;

private:
    std::unique_ptr<HidConnection> m_handle;
    HidBus* m_bus = nullptr;
    quint16 m_productId = 0;
    std::atomic<bool> m_lost{false};
    std::atomic<bool> m_aborted{false};
};

using HidDevicePtr = QSharedPointer<HidDevice>;
