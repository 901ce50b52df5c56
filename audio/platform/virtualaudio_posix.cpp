/*
 * Lists and runs audio streams carried over Unix-domain sockets in a per-user directory. A listing
 * turns each socket that answers INFO into a playback and a capture device, whose ids carry the
 * serial from which opening rebuilds the socket path. Opening parses the id, checks the directory,
 * connects and exchanges the request and answer lines; then a worker thread moves blocks of floats
 * between the socket and the caller's callback. That thread and stop() share the descriptor and
 * the stop flag, so stop() has to wake and join the thread before it closes the descriptor.
 */
#include "virtualaudio_posix.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString kPrefix = QStringLiteral("virtual:");
const QString kSuffix = QStringLiteral(".vaudio");

// Looks at the path itself with lstat, so a symbolic link fails the directory test. The mask 077
// covers the rights of group and others: mode 0700 leaves 0 and passes, 0750 leaves 050 and is
// refused.
bool isPrivateDirectory(const QString& dir)
{
    struct stat st
    {
    };
    const QByteArray p = QFile::encodeName(dir);
    return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

int connectTo(const QString& path)
{
    sockaddr_un addr{};
    const QByteArray p = QFile::encodeName(path);
    // sun_path must hold the closing NUL as well, so a path exactly as long as the array is
    // refused too.
    if (size_t(p.size()) >= sizeof addr.sun_path)
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A stream socket may accept just part of the data, so the loop moves on by what was taken and
// sends the rest. MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would
// by default end the process.
bool sendAll(int fd, const char* data, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::send(fd, data, len, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        len -= size_t(n);
    }
    return true;
}

// Reads exactly len bytes; false at the end of the stream or on an error.
bool recvAll(int fd, char* data, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::recv(fd, data, len, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        len -= size_t(n);
    }
    return true;
}

// One line up to '\n', waiting until the deadline; empty on a time-out or the end.
QByteArray readLine(int fd, int timeoutMs, bool* ended)
{
    QByteArray line;
    *ended = false;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return {};
        // Reading byte by byte leaves everything behind the newline in the socket: after the
        // answer to a CAPTURE request that is already sample data for recvAll().
        char c = 0;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n <= 0) {
            *ended = true;
            return line;
        }
        if (c == '\n')
            return line;
        line.append(c);
        if (line.size() > 4096)
            return {};
    }
}

struct Target
{
    QString serial;
    bool mic = false;
};

// "virtual:A1-2:mic" gives the serial "A1-2" and mic true. The target is written only after the
// whole id has passed.
bool parseId(const QString& id, Target* t)
{
    if (!id.startsWith(kPrefix))
        return false;
    const QStringList parts = id.mid(kPrefix.size()).split(QLatin1Char(':'));
    if (parts.size() != 2 || parts[0].isEmpty() ||
        (parts[1] != QLatin1String("line") && parts[1] != QLatin1String("mic")))
        return false;
    // The serial becomes part of a file name; with just ASCII letters, digits and '-' it cannot
    // hold a '/' or '.' that leads to another directory.
    for (QChar c : parts[0])
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            return false;
    t->serial = parts[0];
    t->mic = parts[1] == QLatin1String("mic");
    return true;
}

class VirtualStream : public AudioStream
{
public:
    ~VirtualStream() override { stop(); }

    AudioStreamInfo info() const override { return m_info; }
    bool isActive() const override { return m_active; }
    QString errorString() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }
    quint64 xruns() const override { return 0; }
    quint64 frames() const override { return m_frames; }
    void stop() override
    {
        // Set before the shutdown, so that the worker, whose send or recv then fails, does not
        // record this as an error.
        m_stopping = true;
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR); // wakes a blocked send or recv
        if (m_thread.joinable())
            m_thread.join();
        // Closed after the join, or the system could give the same number to another file while
        // the worker still uses it. With m_fd back at -1, a second call, such as the destructor's,
        // finds nothing left to close.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_active = false;
    }

    // Connects and asks for the stream; false with the reason.
    bool open(const QString& path, bool capture, const AudioFormat& f, QString* error)
    {
        // When a later step fails, the descriptor stays in m_fd and the destructor closes it
        // through stop().
        m_fd = connectTo(path);
        if (m_fd < 0) {
            *error = QStringLiteral("virtual audio device not reachable");
            return false;
        }
        const QByteArray req =
            QByteArray(capture ? "CAPTURE " : "PLAY ") + QByteArray::number(f.sampleRate) + ' ' +
            QByteArray::number(f.channels) + ' ' + QByteArray::number(f.bufferFrames) + '\n';
        bool ended = false;
        // The car answers at once; a deadline in real time guards against a hung one.
        const QByteArray answer = sendAll(m_fd, req.constData(), size_t(req.size()))
                                      ? readLine(m_fd, 5000, &ended)
                                      : QByteArray();
        const QList<QByteArray> w = answer.split(' ');
        if (w.size() != 3 || w[0] != "OK") {
            *error = answer.startsWith("ERR ")
                         ? QStringLiteral("virtual audio device refused: %1")
                               .arg(QString::fromUtf8(answer.mid(4)))
                         : QStringLiteral("virtual audio device did not answer");
            return false;
        }
        // The device's own rate and buffer size replace the requested ones, and the worker sizes
        // its blocks by them. "OK 48000 480" gives a latency of 480 / 48000 = 0.01 s. The answer
        // has no channel count, so the requested one stands.
        m_info.sampleRate = w[1].toInt();
        m_info.bufferFrames = w[2].toInt();
        m_info.channels = f.channels;
        m_info.latencySeconds =
            m_info.sampleRate > 0 ? double(m_info.bufferFrames) / m_info.sampleRate : 0.0;
        return m_info.sampleRate > 0 && m_info.bufferFrames > 0;
    }

    void startPlayback(PlaybackCallback cb)
    {
        m_active = true;
        m_thread = std::thread([this, cb = std::move(cb)] {
            std::vector<float> buf(size_t(m_info.bufferFrames) * size_t(m_info.channels));
            while (!m_stopping) {
                // Cleared for each block, so that samples the callback leaves unwritten go out as
                // silence and not as a repeat of the last block.
                std::fill(buf.begin(), buf.end(), 0.0f);
                cb(buf.data(), m_info.bufferFrames);
                m_frames += quint64(m_info.bufferFrames);
                // Blocks while the socket's buffer is full, which holds the callback to the pace
                // at which the other side reads.
                if (!sendAll(m_fd, reinterpret_cast<const char*>(buf.data()),
                             buf.size() * sizeof(float))) {
                    end();
                    return;
                }
            }
        });
    }

    void startCapture(CaptureCallback cb)
    {
        m_active = true;
        m_thread = std::thread([this, cb = std::move(cb)] {
            std::vector<float> buf(size_t(m_info.bufferFrames) * size_t(m_info.channels));
            while (!m_stopping) {
                // Waits for a whole block, so the callback never sees a partial one; a remainder
                // cut off by the end of the stream is dropped.
                if (!recvAll(m_fd, reinterpret_cast<char*>(buf.data()),
                             buf.size() * sizeof(float))) {
                    end();
                    return;
                }
                cb(buf.data(), m_info.bufferFrames);
                m_frames += quint64(m_info.bufferFrames);
            }
        });
    }

private:
    // Runs on the worker as it leaves its loop. The message is stored before m_active falls, so
    // whoever sees the stream inactive after a lost connection can already read the reason.
    void end()
    {
        if (!m_stopping) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_error = QStringLiteral("the virtual audio device went away");
        }
        m_active = false;
    }

    int m_fd = -1;
    AudioStreamInfo m_info;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_active{false};
    std::atomic<quint64> m_frames{0};
    // Guards m_error, which the worker writes and errorString() reads from other threads. m_info
    // needs no lock, since open() fills it before the worker starts.
    mutable std::mutex m_mutex;
    QString m_error;
};

} // namespace

VirtualAudioBackend::VirtualAudioBackend() = default;
VirtualAudioBackend::~VirtualAudioBackend() = default;

QString VirtualAudioBackend::directory()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return QDir(QFile::decodeName(xdg)).filePath(QStringLiteral("ruvo-vaudio"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("ruvo-vaudio-%1").arg(::getuid()));
}

QStringList VirtualAudioBackend::request(const QString& socketPath, const QByteArray& line,
                                         int timeoutMs)
{
    const int fd = connectTo(socketPath);
    if (fd < 0)
        return {};
    QStringList lines;
    const QByteArray req = line.endsWith('\n') ? line : line + '\n';
    if (sendAll(fd, req.constData(), size_t(req.size()))) {
        for (;;) {
            bool ended = false;
            const QByteArray l = readLine(fd, timeoutMs, &ended);
            if (l.isEmpty() && !ended && lines.isEmpty())
                break; // no answer in time
            if (!l.isEmpty())
                lines << QString::fromUtf8(l);
            // The "end" line has been added to the list by now, so callers find it as the last
            // entry. A time-out after the first line keeps the lines received so far.
            if (ended || l == "end" || l.isEmpty())
                break;
        }
    }
    ::close(fd);
    return lines;
}

QList<AudioDeviceInfo> VirtualAudioBackend::devices()
{
    QList<AudioDeviceInfo> out;
    const QString dir = directory();
    if (!isPrivateDirectory(dir))
        return out; // none there, or open to others: not ours to use
    // Qt counts sockets as system entries, so QDir::Files alone would not list them.
    const QStringList files = QDir(dir).entryList({QStringLiteral("*") + kSuffix},
                                                  QDir::System | QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString serial = file.left(file.size() - kSuffix.size());
        Target t;
        // The same check that opening applies, so a file whose name could not be opened by id is
        // not offered.
        if (!parseId(kPrefix + serial + QStringLiteral(":line"), &t))
            continue;
        const QStringList info = request(QDir(dir).filePath(file), "INFO", 1000);
        if (info.isEmpty() || info.first() != QLatin1String("VAUDIO1"))
            continue; // a stale file of a unit that is gone
        QString car = QStringLiteral("car");
        for (const QString& l : info)
            if (l.startsWith(QLatin1String("name ")))
                car = l.mid(5);
        AudioDeviceInfo line;
        line.id = kPrefix + serial + QStringLiteral(":line");
        line.name = QStringLiteral("%1 line in (%2)").arg(car, serial);
        line.backend = QStringLiteral("virtual");
        line.direction = AudioDirection::Playback;
        line.channels = 2;
        line.sampleRates = {44100, 48000, 96000};
        AudioDeviceInfo mic = line;
        mic.id = kPrefix + serial + QStringLiteral(":mic");
        mic.name = QStringLiteral("%1 microphone (%2)").arg(car, serial);
        mic.direction = AudioDirection::Capture;
        mic.channels = 1;
        out << line << mic;
    }
    return out;
}

bool VirtualAudioBackend::owns(const QString& deviceId) const
{
    Target t;
    return parseId(deviceId, &t);
}

namespace {

std::unique_ptr<VirtualStream> openStream(const QString& deviceId, bool capture,
                                          const AudioFormat& format, QString* error)
{
    Target t;
    // The direction must fit the device: a ":mic" id opens for capture only, a ":line" id for
    // playback only.
    if (!parseId(deviceId, &t) || t.mic != capture) {
        *error =
            QStringLiteral("no virtual %1 device %2")
                .arg(capture ? QStringLiteral("capture") : QStringLiteral("playback"), deviceId);
        return nullptr;
    }
    // Checked again here, because an id can be opened without a listing before it and the
    // directory may have changed since.
    const QString dir = VirtualAudioBackend::directory();
    if (!isPrivateDirectory(dir)) {
        *error = QStringLiteral("virtual audio device not reachable");
        return nullptr;
    }
    auto s = std::make_unique<VirtualStream>();
    if (!s->open(QDir(dir).filePath(t.serial + kSuffix), capture, format, error))
        return nullptr;
    return s;
}

} // namespace

std::unique_ptr<AudioStream> VirtualAudioBackend::openPlayback(const QString& deviceId,
                                                               const AudioFormat& format,
                                                               PlaybackCallback callback,
                                                               QString* error)
{
    // The worker starts after the handshake, as it relies on m_info and on the answer line being
    // out of the socket. On failure the callback is never called and the result is null.
    auto s = openStream(deviceId, false, format, error);
    if (s)
        s->startPlayback(std::move(callback));
    return s;
}

std::unique_ptr<AudioStream> VirtualAudioBackend::openCapture(const QString& deviceId,
                                                              const AudioFormat& format,
                                                              CaptureCallback callback,
                                                              QString* error)
{
    auto s = openStream(deviceId, true, format, error);
    if (s)
        s->startCapture(std::move(callback));
    return s;
}
