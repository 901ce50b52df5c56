#pragma once

// Virtual-device bus: serves a simulated unit to a host process over a Unix-domain socket.
//
// Directory: $XDG_RUNTIME_DIR/ruvo-vhid/, or without XDG_RUNTIME_DIR ruvo-vhid-<uid>/ in the
// temporary directory ($TMPDIR or /tmp). Created with mode 0700 by whichever side comes first;
// a directory that is not owned by the user or is open to group or others is refused.
//
// One SOCK_SEQPACKET socket per unit, named <vid>_<pid>_<serial>.vhid (four lowercase hex
// digits each; serial of 1..32 letters, digits or '-'), e.g. 2018_0103_SIM0001.vhid. The file
// appearing is an arrival, the file disappearing a removal. The socket is bound under a hidden
// temporary name and renamed into place once it listens, so a host never sees a file it
// cannot connect to.
//
// On connect the unit sends one hello datagram "VHID1\n<manufacturer>\n<product>\n<serial>\n".
// Then host-to-unit datagrams are exactly 65 bytes (report id 0 and the 64-byte report) and
// unit-to-host datagrams exactly 64 bytes; other sizes are dropped with a log line. A hang-up
// (end of stream) means the host is gone; the unit stays plugged in and accepts the next host.
// A zero-length datagram reads like the end of stream; it is told apart by the socket's
// hang-up state, and dropped with a log line. One host at a time: a second connection is
// closed at once.
//
// When the unit unplugs (a fault, or Device::unplug()) the socket file is removed; when it is
// plugged in again the file comes back.

#include "dspsim.h"

#include <functional>
#include <memory>
#include <string>

namespace dspsim {

class VhidServer
{
public:
    using Logger = std::function<void(const std::string&)>;

    // directory: empty = the standard directory above.
    explicit VhidServer(Device& device, std::string directory = {}, Logger logger = {});
    ~VhidServer(); // stop()
    VhidServer(const VhidServer&) = delete;
    VhidServer& operator=(const VhidServer&) = delete;

    // Prepares the directory, replaces a stale socket file of a killed run and starts serving.
    // False with a message in error when the directory or the socket cannot be used.
    bool start(std::string* error);
    // Stops serving, closes the host connection and removes the socket file.
    void stop();

    // Faults of the link itself (the firmware's faults are in Faults):
    // Hangs up on the host now, as a unit resetting its USB side; it stays plugged in.
    void hangUp();
    // Stops (false) or resumes taking the host's datagrams; a host that keeps writing fills
    // the socket and finds its writes blocked.
    void setReading(bool reading);
    // Sends a zero-length datagram before every report to the host.
    void setZeroDatagrams(bool on);
    // From the next plug-in on, the socket file is bound under its own name and listens only
    // ms later; -1: only when listenNow() is called; 0 (default): bound under a hidden name
    // and renamed once it listens, so the file never appears before the unit listens.
    void setLateListen(int ms);
    // A unit bound late starts listening now (any thread).
    void listenNow();
    // Ends serving as a killed process would: the connection and the listening socket close,
    // the socket file stays behind (stale). The server counts as stopped afterwards.
    void crash();

    std::string directory() const;
    std::string socketPath() const;
    bool hostConnected() const;

    // The standard directory for this user (not created).
    static std::string defaultDirectory();
    // Creates dir with mode 0700 if missing; false (with a message) when it is not a directory
    // owned by the user with no access for group or others.
    static bool prepareDirectory(const std::string& dir, std::string* error);
    // Socket file name for a unit, or empty when the serial is not valid.
    static std::string socketName(uint16_t vid, uint16_t pid, const std::string& serial);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dspsim
