/*
 * Serves a simulated unit to one host at a time over a Unix SEQPACKET socket whose file exists
 * while the unit is plugged in. The io thread follows the plug state, creates and removes the
 * file, accepts a host and passes its datagrams to the Device; the pump thread takes reports from
 * the Device and sends them to that host. Both share the client descriptor and the stop flag under
 * clientMutex, and a byte in the wake pipe cuts the io thread's poll short. start() publishes a
 * plugged unit before the threads run, and stop() and crash() join them before cleaning up.
 */
#include "vhidserver.h"

#include "simwire.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0 // systems without it get SO_NOSIGPIPE on the socket instead
#endif

namespace dspsim {

namespace {

// Late listening is checked at the same pace: a socket due after 250 ms may start to listen up to
// about 100 ms later than that.
constexpr int kPollMs = 100;     // how often the server looks at the unit's plug state
constexpr int kPumpReadMs = 50;  // reply wait of the pump thread per round
constexpr int kSendWaitMs = 200; // a host that does not read for this long loses the report

// Returns false when path and its terminating zero do not fit sun_path. Where that array has 108
// bytes, as on Linux, 107 characters pass and 108 fail, so a name is refused rather than cut
// short.
bool fillAddress(sockaddr_un* addr, const std::string& path)
{
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof addr->sun_path)
        return false;
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// SOCK_SEQPACKET Unix socket, closed on exec, never raising SIGPIPE.
int makeSocket()
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    if (fd < 0)
        return -1;
    fcntl(fd, F_SETFD, FD_CLOEXEC);
#ifdef SO_NOSIGPIPE
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
    return fd;
}

// Reads errno at the time of the call, so callers build the message before a close() or unlink()
// that could overwrite the cause.
std::string errnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

// State and threads behind VhidServer. published and inode carry no lock: start() sets them before
// the threads exist, the io thread owns them while it runs, and stop() or crash() touches them
// after the joins.
struct VhidServer::Impl
{
    Impl(Device& dev, std::string dir, Logger log)
        : device(dev)
        , directory(std::move(dir))
        , logger(std::move(log))
    {
        if (!logger)
            logger = [](const std::string& line) {
                std::fprintf(stderr, "ruvo-dspsim: %s\n", line.c_str());
            };
    }

    Device& device;
    std::string directory;
    Logger logger;
    std::string path;

    std::atomic<int> listenFd{-1};
    // Also true while the socket is bound but not listening, so that the io loop does not publish
    // twice and an unplug still removes the file.
    bool published = false;
    ino_t inode = 0;
    int wake[2] = {-1, -1};
    bool running = false;
    std::thread io;
    std::thread pump;

    // These three switches are set from a caller's thread and read by the io or pump thread
    // without a lock, hence atomic.
    std::atomic<bool> reading{true};
    std::atomic<bool> zeroDatagrams{false};
    std::atomic<int> lateListenMs{0};
    std::mutex lateMutex; // guards boundFd and listenAt
    int boundFd = -1;     // bound late, not listening yet
    std::chrono::steady_clock::time_point listenAt{};

    mutable std::mutex clientMutex; // guards clientFd and stopping
    std::condition_variable clientCv;
    int clientFd = -1;
    bool stopping = false;

    // Runs on the io thread, the pump thread and callers' threads, at times with clientMutex or
    // lateMutex held. A logger that calls hostConnected() or listenNow() from such a line
    // deadlocks, as the mutexes are not recursive.
    void log(const std::string& line) { logger(line); }

    // Replaces a stale file; refuses a live socket or a file that is not a socket.
    bool clearPath(std::string* error)
    {
        struct stat st;
        // lstat() looks at the entry itself, so a symlink at this path is refused below as not a
        // socket instead of being followed.
        if (lstat(path.c_str(), &st) != 0)
            return true;
        if (!S_ISSOCK(st.st_mode)) {
            *error = path + " exists and is not a socket";
            return false;
        }
        sockaddr_un addr;
        fillAddress(&addr, path);
        const int probe = makeSocket();
        if (probe >= 0) {
            // The file outlives a killed server, but connecting to it then fails because nobody
            // listens. A connect that succeeds means a live one.
            const bool live = connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            close(probe);
            if (live) {
                *error = path + " is served by another running simulator";
                return false;
            }
        }
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            *error = errnoText(("cannot remove stale " + path).c_str());
            return false;
        }
        log("replaced the stale socket file " + path);
        return true;
    }

    // Binds under the unit's own name at once and listens only later (startListening()): a
    // host sees the file before it can connect.
    bool publishLate(std::string* error, int ms)
    {
        sockaddr_un addr;
        if (!fillAddress(&addr, path)) {
            *error = "socket path too long: " + path;
            return false;
        }
        const int fd = makeSocket();
        if (fd < 0) {
            *error = errnoText("socket");
            return false;
        }
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            *error = errnoText(("cannot bind " + path).c_str());
            close(fd);
            return false;
        }
        struct stat st;
        inode = lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
        published = true;
        {
            std::lock_guard<std::mutex> lk(lateMutex);
            boundFd = fd;
            // A negative ms gives a time the clock does not reach, which leaves the start to
            // listenNow(). Zero does not get here, since publish() then takes its normal way.
            listenAt = ms > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)
                              : std::chrono::steady_clock::time_point::max();
        }
        log("fault: " + path + " bound, not listening yet");
        return true;
    }

    // Starts listening on a socket bound late; true once it listens.
    void startListening()
    {
        // Both the io loop and listenNow() may call this. Whichever gets the lock first moves the
        // descriptor to listenFd, and the other finds boundFd at -1 and returns. If listen()
        // fails, boundFd stays set for another try.
        std::lock_guard<std::mutex> lk(lateMutex);
        if (boundFd < 0)
            return;
        if (listen(boundFd, 4) != 0) {
            log(errnoText("listen"));
            return;
        }
        listenFd = boundFd;
        boundFd = -1;
        log("plugged in: " + path);
    }

    // Clears the path, then makes the socket file appear there. In the normal case the rename
    // comes last, so a host that sees the file can already connect. Each failure closes the
    // socket, removes the temporary file and leaves published false.
    bool publish(std::string* error)
    {
        if (!clearPath(error))
            return false;
        if (const int ms = lateListenMs.load(); ms != 0)
            return publishLate(error, ms);
        // Bound under a hidden name that is no unit's name, renamed once it listens.
        const std::string tmp = directory + "/.dspsim-" + std::to_string(getpid()) + ".tmp";
        sockaddr_un addr;
        // Both names must fit: tmp is what bind() gets here, path is what a host has to put into
        // its own address.
        if (!fillAddress(&addr, tmp) || path.size() >= sizeof addr.sun_path) {
            *error = "socket path too long: " + path;
            return false;
        }
        const int fd = makeSocket();
        if (fd < 0) {
            *error = errnoText("socket");
            return false;
        }
        unlink(tmp.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
            *error = errnoText(("cannot listen on " + tmp).c_str());
            close(fd);
            unlink(tmp.c_str());
            return false;
        }
        // A bound Unix socket is found through its file's inode, not its old name, so the listener
        // stays reachable after the rename.
        if (rename(tmp.c_str(), path.c_str()) != 0) {
            *error = errnoText(("cannot create " + path).c_str());
            close(fd);
            unlink(tmp.c_str());
            return false;
        }
        struct stat st;
        inode = lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
        listenFd = fd;
        published = true;
        log("plugged in: " + path);
        return true;
    }

    // Does nothing without a host, so a connection that ends for two reasons is closed and logged
    // once. The unit's queued replies are cleared under the same lock that acceptHost() needs to
    // install the next host, which therefore does not find them.
    void closeClient(const char* why)
    {
        std::lock_guard<std::mutex> lk(clientMutex);
        if (clientFd < 0)
            return;
        close(clientFd);
        clientFd = -1;
        device.clearPendingReplies();
        log(std::string("host disconnected (") + why + ")");
    }

    void unpublish()
    {
        closeClient("unit removed");
        {
            std::lock_guard<std::mutex> lk(lateMutex);
            if (boundFd >= 0)
                close(boundFd);
            boundFd = -1;
        }
        if (listenFd >= 0) {
            close(listenFd);
            listenFd = -1;
        }
        if (published) {
            // Remove only our own file, not one a later simulator put in its place.
            struct stat st;
            if (lstat(path.c_str(), &st) == 0 && st.st_ino == inode)
                unlink(path.c_str());
            published = false;
            log("unplugged: " + path);
        }
    }

    void acceptHost()
    {
        const int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        std::lock_guard<std::mutex> lk(clientMutex);
        // The second host is accepted and closed at once; left in the backlog it would seem
        // connected but get no answer.
        if (clientFd >= 0) {
            close(fd);
            log("refused a second host (one host at a time)");
            return;
        }
        const std::string hello = "VHID1\n" + device.manufacturer() + "\n" + device.product() +
                                  "\n" + device.serial() + "\n";
        // The hello goes out as one datagram before clientFd is set, so the pump thread cannot
        // send a report ahead of it.
        if (send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != ssize_t(hello.size())) {
            close(fd);
            log(errnoText("hello not sent"));
            return;
        }
        clientFd = fd;
        clientCv.notify_all();
        log("host connected");
    }

    // Takes every datagram the host has sent so far.
    void readHost()
    {
        int fd;
        {
            std::lock_guard<std::mutex> lk(clientMutex);
            fd = clientFd;
        }
        if (fd < 0)
            return;
        for (;;) {
            uint8_t buf[wire::kHostBufferSize + 64];
            // buf is longer than a valid datagram, so an oversized one shows a length other than
            // kHostBufferSize and is dropped below instead of passing as a full one. MSG_DONTWAIT
            // ends the loop with EAGAIN once the queue is empty.
            const ssize_t n = recv(fd, buf, sizeof buf, MSG_TRUNC | MSG_DONTWAIT);
            if (n == 0) {
                // The end of stream and a zero-length datagram both read as 0 bytes; only a
                // hung-up socket is the host gone.
                pollfd p = {fd, 0, 0};
                if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) {
                    closeClient("end of stream");
                    return;
                }
                log("dropped a zero-length host datagram");
                continue;
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    closeClient(std::strerror(errno));
                return;
            }
            if (size_t(n) != wire::kHostBufferSize)
                log("dropped a host datagram of " + std::to_string(n) + " bytes (expected 65)");
            else
                device.hostWrite(buf, wire::kHostBufferSize);
        }
    }

    void ioLoop()
    {
        for (;;) {
            const bool plugged = device.isPlugged();
            if (!plugged && published)
                unpublish();
            // After a failure published stays false, so the next round tries again as long as the
            // unit is plugged in.
            if (plugged && !published) {
                std::string error;
                if (!publish(&error))
                    log(error);
            }
            {
                bool due = false;
                {
                    std::lock_guard<std::mutex> lk(lateMutex);
                    due = boundFd >= 0 && std::chrono::steady_clock::now() >= listenAt;
                }
                if (due)
                    startListening();
            }
            // The host connection comes before the listening socket, so that a hang-up and
            // the next host's connect seen in the same round are taken in that order.
            pollfd fds[3];
            nfds_t n = 0;
            fds[n++] = {wake[0], POLLIN, 0};
            int cfd;
            {
                std::lock_guard<std::mutex> lk(clientMutex);
                cfd = clientFd;
            }
            // poll() reports POLLHUP and POLLERR even when events is 0, while unread data then
            // wakes nobody and stays in the socket.
            if (cfd >= 0) // a unit that stops reading still notices a hang-up
                fds[n++] = {cfd, short(reading.load() ? POLLIN : 0), 0};
            const int lfd = listenFd;
            if (lfd >= 0)
                fds[n++] = {lfd, POLLIN, 0};
            if (poll(fds, n, kPollMs) < 0 && errno != EINTR)
                break;
            if (fds[0].revents) {
                char c;
                // Empties the pipe, so several wake-ups cost one round. This needs the
                // non-blocking read end: otherwise the read after the last byte would hang.
                while (read(wake[0], &c, 1) == 1) {
                }
                std::lock_guard<std::mutex> lk(clientMutex);
                if (stopping)
                    break;
            }
            // POLLIN is tested before a hang-up, so datagrams the host sent just before closing
            // still reach the unit; readHost() then finds the end of stream itself.
            for (nfds_t i = 1; i < n; ++i) {
                if (!fds[i].revents)
                    continue;
                if (fds[i].fd == lfd)
                    acceptHost();
                else if (fds[i].revents & POLLIN)
                    readHost();
                else if (!(fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)))
                    continue;
                else
                    closeClient("hang-up");
            }
        }
    }

    // Unit -> host. Replies still queued when a host hangs up are discarded with it
    // (closeClient); a reply is sent to the host connected when it is taken from the unit.
    void pumpLoop()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> lk(clientMutex);
                clientCv.wait_for(lk, std::chrono::milliseconds(kPumpReadMs),
                                  [this] { return stopping || clientFd >= 0; });
                if (stopping)
                    return;
                if (clientFd < 0)
                    continue;
            }
            uint8_t buf[wire::kReportSize];
            // Called without clientMutex, so waiting for a report does not hold up acceptHost(),
            // closeClient() or hostConnected().
            const int n = device.hostRead(buf, sizeof buf, kPumpReadMs);
            if (n < 0) { // unplugged: the io loop removes the socket
                std::this_thread::sleep_for(std::chrono::milliseconds(kPumpReadMs));
                continue;
            }
            if (n != int(sizeof buf))
                continue;
            // Held for the whole send, so that closeClient() cannot close the descriptor halfway
            // through. In return, a host that does not read can keep the other users of the lock
            // waiting for about kSendWaitMs.
            std::lock_guard<std::mutex> lk(clientMutex);
            if (clientFd < 0)
                continue; // the host went away meanwhile
            if (zeroDatagrams.load() && send(clientFd, buf, 0, MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
                log(errnoText("zero-length datagram not sent"));
            ssize_t sent = -1;
            // waited runs 0, 10, ... 200, which allows 21 attempts with a pause of at most 10 ms
            // after each one that finds the buffer full. Another error ends the loop at once.
            for (int waited = 0; waited <= kSendWaitMs; waited += 10) {
                sent = send(clientFd, buf, sizeof buf, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                    break;
                pollfd p = {clientFd, POLLOUT, 0};
                poll(&p, 1, 10);
            }
            if (sent != ssize_t(sizeof buf))
                log("a report to the host was lost (host not reading)");
        }
    }
};

VhidServer::VhidServer(Device& device, std::string directory, Logger logger)
    : d(std::make_unique<Impl>(device, std::move(directory), std::move(logger)))
{
}

VhidServer::~VhidServer()
{
    stop();
}

// Returns true at once when already running. A plugged unit is published on the caller's thread,
// so a failure comes back through error, which may be null. An unplugged unit starts without a
// socket file, and the io loop publishes it later.
bool VhidServer::start(std::string* error)
{
    std::string dummy;
    std::string& err = error ? *error : dummy;
    if (d->running)
        return true;
    const std::string name = socketName(kVendorId, d->device.productId(), d->device.serial());
    if (name.empty()) {
        err = "serial \"" + d->device.serial() + "\" is not 1..32 letters, digits or '-'";
        return false;
    }
    if (d->directory.empty())
        d->directory = defaultDirectory();
    if (!prepareDirectory(d->directory, &err))
        return false;
    d->path = d->directory + "/" + name;
    if (pipe(d->wake) != 0) {
        err = errnoText("pipe");
        return false;
    }
    for (int fd : d->wake) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    if (d->device.isPlugged() && !d->publish(&err)) {
        close(d->wake[0]);
        close(d->wake[1]);
        d->wake[0] = d->wake[1] = -1;
        return false;
    }
    d->stopping = false;
    d->running = true;
    d->io = std::thread([this] { d->ioLoop(); });
    d->pump = std::thread([this] { d->pumpLoop(); });
    return true;
}

void VhidServer::stop()
{
    if (!d->running)
        return;
    {
        // Set under the lock, so the change cannot slip in between the pump thread's check of its
        // wait condition and the wait itself.
        std::lock_guard<std::mutex> lk(d->clientMutex);
        d->stopping = true;
    }
    d->clientCv.notify_all();
    const char c = 0;
    if (write(d->wake[1], &c, 1) < 0) {
        // the pipe is non-blocking and only ever holds wake-ups; a full pipe wakes anyway
    }
    d->io.join();
    d->pump.join();
    d->unpublish();
    close(d->wake[0]);
    close(d->wake[1]);
    d->wake[0] = d->wake[1] = -1;
    d->running = false;
}

void VhidServer::hangUp()
{
    // Closed at once, so that the host's next connection is not taken for a second host.
    d->closeClient("fault: hung up on the host");
}

void VhidServer::setReading(bool reading)
{
    d->reading = reading;
    d->log(reading ? "reading the host again" : "fault: no longer reading the host");
    // The io loop reads the flag only while building its poll set; the wake-up makes it build a
    // new one now.
    const char c = 0;
    if (d->wake[1] >= 0 && write(d->wake[1], &c, 1) < 0) {
        // a full pipe wakes the loop anyway
    }
}

void VhidServer::setZeroDatagrams(bool on)
{
    d->zeroDatagrams = on;
}

// Read when the unit is published, so a change leaves an existing socket alone. 0 listens at once,
// 500 listens about half a second after binding, and a negative value waits for listenNow().
void VhidServer::setLateListen(int ms)
{
    d->lateListenMs = ms;
}

void VhidServer::listenNow()
{
    d->startListening();
    const char c = 0;
    if (d->wake[1] >= 0 && write(d->wake[1], &c, 1) < 0) {
        // a full pipe wakes the loop anyway
    }
}

// Ends the threads as stop() does but leaves out unpublish(), so the file remains with no listener
// behind it. A later publish at the same path finds it in clearPath() and replaces it as stale.
void VhidServer::crash()
{
    if (!d->running)
        return;
    {
        std::lock_guard<std::mutex> lk(d->clientMutex);
        d->stopping = true;
    }
    d->clientCv.notify_all();
    const char c = 0;
    if (write(d->wake[1], &c, 1) < 0) {
        // as in stop()
    }
    d->io.join();
    d->pump.join();
    d->closeClient("killed");
    if (d->listenFd >= 0) {
        close(d->listenFd);
        d->listenFd = -1;
    }
    {
        std::lock_guard<std::mutex> lk(d->lateMutex);
        if (d->boundFd >= 0)
            close(d->boundFd);
        d->boundFd = -1;
    }
    d->published = false; // the file stays, as a killed process leaves it
    close(d->wake[0]);
    close(d->wake[1]);
    d->wake[0] = d->wake[1] = -1;
    d->running = false;
}

std::string VhidServer::directory() const
{
    return d->directory;
}
std::string VhidServer::socketPath() const
{
    return d->path;
}

bool VhidServer::hostConnected() const
{
    std::lock_guard<std::mutex> lk(d->clientMutex);
    return d->clientFd >= 0;
}

// An empty variable counts as unset. The temporary directory may be shared between users, so the
// uid goes into the name there: TMPDIR=/tmp/ and uid 1000 give /tmp/ruvo-vhid-1000.
std::string VhidServer::defaultDirectory()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg)
        return std::string(xdg) + "/ruvo-vhid";
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/ruvo-vhid-" + std::to_string(getuid());
}

// Creates the last component of dir, whose parent must exist, or takes an existing directory under
// the conditions below. lstat() makes a symlink fail them even if it points to a directory.
bool VhidServer::prepareDirectory(const std::string& dir, std::string* error)
{
    std::string dummy;
    std::string& err = error ? *error : dummy;
    if (mkdir(dir.c_str(), 0700) == 0) {
        chmod(dir.c_str(), 0700); // whatever the umask
    } else if (errno != EEXIST) {
        err = errnoText(("cannot create " + dir).c_str());
        return false;
    }
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) {
        err = errnoText(dir.c_str());
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        err = dir + " is not a directory";
        return false;
    }
    if (st.st_uid != getuid()) {
        err = dir + " is not owned by this user";
        return false;
    }
    // 077 covers the group and other bits: 0755 & 077 is 055, so that directory is refused, while
    // 0700 gives 0 and passes.
    if (st.st_mode & 077) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        err = dir + " is open to group or others (mode " + mode + "), not used";
        return false;
    }
    return true;
}

// Returns an empty string for an unusable serial. Neither '/' nor '.' is allowed, so the serial
// cannot lead out of the directory. Ids 0x1234 and 0x00ab with serial A-1 give 1234_00ab_A-1.vhid.
std::string VhidServer::socketName(uint16_t vid, uint16_t pid, const std::string& serial)
{
    if (serial.empty() || serial.size() > 32)
        return {};
    for (char c : serial) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok)
            return {};
    }
    char head[16];
    std::snprintf(head, sizeof head, "%04x_%04x_", unsigned(vid), unsigned(pid));
    return head + serial + ".vhid";
}

} // namespace dspsim
