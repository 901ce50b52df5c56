#pragma once

#include "hidbus.h"

#include <QHash>

class QFileSystemWatcher;
class QTimer;

// Simulated devices on this computer. Each device is a Unix-domain socket of type
// SOCK_SEQPACKET named "<vid>_<pid>_<serial>.vhid" (vid, pid as four lowercase hex digits,
// serial 1..32 letters, digits or '-') in a directory private to the user:
// $XDG_RUNTIME_DIR/ruvo-vhid/, or ruvo-vhid-<uid>/ in the temporary directory. The socket
// file appearing is an arrival, its disappearing a removal.
//
// On connect the device sends one hello datagram "VHID1\n<manufacturer>\n<product>\n<serial>\n";
// afterwards every host-to-device datagram is one 65-byte output report (report id 0 first)
// and every device-to-host datagram one 64-byte input report. A device serves one host at a
// time and closes a second connection at once.
class VirtualBus : public HidBus
{
    Q_OBJECT
public:
    explicit VirtualBus(QObject* parent = nullptr);
    ~VirtualBus() override;

    std::unique_ptr<HidConnection> open(quint16 vendorId, quint16 productId) override;
    void startWatching(quint16 vendorId) override;
    QList<Unit> units(quint16 vendorId) const override;

    // The bus directory for this user (not necessarily existing).
    static QString directory();
    // Creates the directory with mode 0700 if missing and checks that it belongs to the user
    // and is closed to group and others. Logs and returns false when it must not be used.
    static bool ensureDirectory();

    struct Entry
    {
        quint16 vendorId = 0;
        quint16 productId = 0;
        QString serial;
    };
    // Parses a socket file name; false for names that do not follow the pattern.
    static bool parseName(const QString& fileName, Entry* entry);

private:
    // Starts watching the directory when it is usable; announce: report what changed since
    // the last look (after a recovery) instead of taking it as the starting state.
    void arm(bool announce);
    void disarm();
    void checkDirectory();
    void rescan();
    DeviceSet scan() const;
    static quint64 directoryId();
    static bool isPrivate();

    quint16 m_vendorId = 0;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_checkTimer = nullptr;
    quint64 m_directoryId = 0;
    DeviceSet m_present; // file name -> product id
};
