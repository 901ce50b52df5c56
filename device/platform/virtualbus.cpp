#include "virtualbus.h"

#include "timescale.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#define RUVO_HAVE_VHID 1
#endif

namespace {

constexpr int InputReportSize = 64;
constexpr int OutputReportSize = 65;
constexpr int HelloTimeoutMs = 1000;
// A socket that refuses the connection is tried this often, this far apart (a pause).
constexpr int ConnectAttempts = 8;
constexpr int ConnectRetryMs = 50;
// How often the bus looks whether its directory was removed, recreated or changed hands (a
// poll period).
constexpr int DirectoryCheckMs = 1000;

#ifdef RUVO_HAVE_VHID
// The socket file's identity: tells a device from another one bound later under the same
// name. The inode alone does not (a freed inode number is handed out again at once); with the
// time of the file's creation it does.
QByteArray fileId(const QByteArray& path)
{
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) < 0 || !S_ISSOCK(st.st_mode))
        return QByteArray();
    return QByteArray::number(quint64(st.st_ino)) + '.' +
           QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

class VirtualConnection : public HidConnection
{
public:
    VirtualConnection(int fd, QByteArray path, QByteArray inode, QStringList hello)
        : m_fd(fd)
        , m_path(std::move(path))
        , m_inode(inode)
        , m_manufacturer(hello.value(0))
        , m_product(hello.value(1))
        , m_serial(hello.value(2))
    {
    }
    ~VirtualConnection() override { ::close(m_fd); }

    int read(unsigned char* buf, int len, int timeoutMs) override
    {
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            const int r = ::poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
            if (r == 0)
                return 0;
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            unsigned char dgram[256];
            const ssize_t n = ::recv(m_fd, dgram, sizeof dgram, MSG_TRUNC | MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return -1;
            }
            if (n == 0) {
                // A zero-length datagram and the end of stream both read as 0 bytes; only a
                // hung-up socket is the device gone.
                if (p.revents & (POLLHUP | POLLERR))
                    return -1;
                if (m_zeroDatagrams++ == 0)
                    qWarning("vhid: dropped a zero-length datagram from %s", m_path.constData());
                continue;
            }
            if (n != InputReportSize) {
                qWarning("vhid: dropped a device datagram of %d bytes", int(n));
                continue;
            }
            const int count = qMin(len, InputReportSize);
            memcpy(buf, dgram, size_t(count));
            return count;
        }
    }

    int write(const unsigned char* buf, int len) override
    {
        if (len != OutputReportSize) {
            qWarning("vhid: refused to send a report of %d bytes", len);
            return -1;
        }
        // A device that stops reading fills the socket; the write then waits for room up to
        // its deadline and gives the device up, instead of holding the writer thread.
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            const ssize_t n = ::send(m_fd, buf, size_t(len), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0)
                return int(n);
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return -1;
            const int left = WriteDeadlineMs - int(waited.elapsed());
            if (left <= 0) {
                qWarning("vhid: %s took no report for %d ms; given up", m_path.constData(),
                         WriteDeadlineMs);
                return -1;
            }
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, left) > 0 && (p.revents & (POLLHUP | POLLERR)))
                return -1;
        }
    }

    void abort() override { ::shutdown(m_fd, SHUT_RDWR); }
    bool isPresent() const override { return !m_inode.isEmpty() && fileId(m_path) == m_inode; }

    QString manufacturer() const override { return m_manufacturer; }
    QString product() const override { return m_product; }
    QString serialNumber() const override { return m_serial; }

private:
    int m_fd;
    QByteArray m_path;
    QByteArray m_inode;
    QString m_manufacturer;
    QString m_product;
    QString m_serial;
    int m_zeroDatagrams = 0; // only the first one is logged
};

// Connects and reads the hello; -1 when the device does not answer as one. A socket file
// that appears a moment before its device listens refuses the connection: the connect is
// tried again, a few times, before the device counts as absent.
int connectDevice(const QString& path, QStringList* hello)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof addr.sun_path) {
        qWarning("vhid: socket path too long: %s", native.constData());
        return -1;
    }
    memcpy(addr.sun_path, native.constData(), size_t(native.size()));

    int fd = -1;
    for (int attempt = 1;; ++attempt) {
        fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            break;
        const int error = errno;
        ::close(fd);
        if ((error != ECONNREFUSED && error != EAGAIN) || attempt == ConnectAttempts) {
            if (attempt > 1)
                qWarning("vhid: %s still not listening after %d attempts", native.constData(),
                         attempt);
            return -1;
        }
        if (attempt == 1)
            qInfo("vhid: %s not listening yet; trying again", native.constData());
        QThread::msleep(TimeScale::scaled(ConnectRetryMs));
    }
    pollfd p{fd, POLLIN, 0};
    char buf[512];
    ssize_t n = -1;
    if (::poll(&p, 1, HelloTimeoutMs) == 1)
        n = ::recv(fd, buf, sizeof buf, 0);
    const QStringList lines =
        n > 0 ? QString::fromUtf8(buf, int(n)).split(QLatin1Char('\n')) : QStringList();
    // "VHID1", manufacturer, product, serial, and the empty rest after the last newline.
    if (lines.size() != 5 || lines[0] != QLatin1String("VHID1") || !lines[4].isEmpty()) {
        if (n > 0)
            qWarning("vhid: %s sent no valid hello", native.constData());
        ::close(fd);
        return -1;
    }
    *hello = lines.mid(1, 3);
    return fd;
}
#endif

} // namespace

VirtualBus::VirtualBus(QObject* parent)
    : HidBus(parent)
{
}

VirtualBus::~VirtualBus() = default;

QString VirtualBus::directory()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return QDir(QFile::decodeName(xdg)).filePath(QStringLiteral("ruvo-vhid"));
#ifdef RUVO_HAVE_VHID
    const QString name = QStringLiteral("ruvo-vhid-%1").arg(::getuid());
#else
    const QString name = QStringLiteral("ruvo-vhid");
#endif
    return QDir(QDir::tempPath()).filePath(name);
}

bool VirtualBus::ensureDirectory()
{
#ifdef RUVO_HAVE_VHID
    const QByteArray path = QFile::encodeName(directory());
    if (::mkdir(path.constData(), 0700) < 0 && errno != EEXIST) {
        qWarning("vhid: cannot create %s", path.constData());
        return false;
    }
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) < 0 || !S_ISDIR(st.st_mode)) {
        qWarning("vhid: %s is not a directory; simulated devices are not used", path.constData());
        return false;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        qWarning("vhid: %s is not private to this user; simulated devices are not used",
                 path.constData());
        return false;
    }
    return true;
#else
    return false;
#endif
}

bool VirtualBus::parseName(const QString& fileName, Entry* entry)
{
    static const QRegularExpression re(
        QStringLiteral("^([0-9a-f]{4})_([0-9a-f]{4})_([A-Za-z0-9-]{1,32})\\.vhid$"));
    const QRegularExpressionMatch m = re.match(fileName);
    if (!m.hasMatch())
        return false;
    entry->vendorId = quint16(m.captured(1).toUInt(nullptr, 16));
    entry->productId = quint16(m.captured(2).toUInt(nullptr, 16));
    entry->serial = m.captured(3);
    return true;
}

std::unique_ptr<HidConnection> VirtualBus::open(quint16 vendorId, quint16 productId)
{
#ifdef RUVO_HAVE_VHID
    if (!ensureDirectory())
        return nullptr;
    const QDir dir(directory());
    const QString pattern = QStringLiteral("%1_%2_*.vhid")
                                .arg(vendorId, 4, 16, QLatin1Char('0'))
                                .arg(productId, 4, 16, QLatin1Char('0'));
    const QStringList names = dir.entryList({pattern}, QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : names) {
        Entry e;
        if (!parseName(name, &e) || !HidBuses::serialAccepted(e.serial))
            continue;
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        const QByteArray inode = fileId(native);
        QStringList hello;
        const int fd = connectDevice(path, &hello);
        if (fd >= 0)
            return std::make_unique<VirtualConnection>(fd, native, inode, hello);
    }
#else
    Q_UNUSED(vendorId)
    Q_UNUSED(productId)
#endif
    return nullptr;
}

QList<HidBus::Unit> VirtualBus::units(quint16 vendorId) const
{
    QList<Unit> found;
#ifdef RUVO_HAVE_VHID
    if (!isPrivate())
        return found;
    const QDir dir(directory());
    const QStringList names = dir.entryList(QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : names) {
        Entry e;
        if (!parseName(name, &e) || e.vendorId != vendorId)
            continue;
        Unit unit{e.productId, e.serial, QString(), QString()};
        // The strings come with the hello; a unit that serves another host refuses at once.
        QStringList hello;
        const int fd = connectDevice(dir.filePath(name), &hello);
        if (fd >= 0) {
            ::close(fd);
            unit.manufacturer = hello.value(0);
            unit.product = hello.value(1);
        }
        found.append(unit);
    }
#else
    Q_UNUSED(vendorId)
#endif
    return found;
}

void VirtualBus::startWatching(quint16 vendorId)
{
    if (m_checkTimer)
        return;
    m_vendorId = vendorId;
    // The directory may be removed, recreated or opened to others while the program runs: a
    // look now and then re-arms the watch once it is usable again.
    m_checkTimer = new QTimer(this);
    connect(m_checkTimer, &QTimer::timeout, this, &VirtualBus::checkDirectory);
    m_checkTimer->start(TimeScale::scaled(DirectoryCheckMs));
    arm(false);
}

void VirtualBus::arm(bool announce)
{
    if (!ensureDirectory())
        return;
    delete m_watcher;
    m_watcher = new QFileSystemWatcher(this);
    if (!m_watcher->addPath(directory())) {
        qWarning("vhid: cannot watch %s", qPrintable(directory()));
        delete m_watcher;
        m_watcher = nullptr;
        return;
    }
    m_directoryId = directoryId();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &VirtualBus::rescan);
    if (announce) {
        qInfo("vhid: watching %s again", qPrintable(directory()));
        rescan();
    } else {
        // Devices already plugged in at start are not arrivals; only remember them.
        m_present = scan();
    }
}

void VirtualBus::disarm()
{
    if (!m_watcher)
        return;
    delete m_watcher;
    m_watcher = nullptr;
    m_directoryId = 0;
    // Whatever was there is out of sight now; it arrives again when the directory is usable.
    announceChanges(m_vendorId, m_present, DeviceSet());
    m_present.clear();
}

void VirtualBus::checkDirectory()
{
    const bool watched =
        m_watcher && !m_watcher->directories().isEmpty() && directoryId() == m_directoryId;
    if (watched && isPrivate())
        return;
    if (m_watcher) {
        qWarning("vhid: %s was removed, replaced or opened to others", qPrintable(directory()));
        disarm();
    } else if (directoryId() != 0 && !isPrivate()) {
        return; // still open to others: said once already
    }
    arm(true);
}

quint64 VirtualBus::directoryId()
{
#ifdef RUVO_HAVE_VHID
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(directory()).constData(), &st) < 0 || !S_ISDIR(st.st_mode))
        return 0;
    return quint64(st.st_ino);
#else
    return 0;
#endif
}

bool VirtualBus::isPrivate()
{
#ifdef RUVO_HAVE_VHID
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(directory()).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
#else
    return false;
#endif
}

VirtualBus::DeviceSet VirtualBus::scan() const
{
    DeviceSet found;
    const QDir dir(directory());
    const QStringList names = dir.entryList(QDir::System | QDir::Files);
    for (const QString& name : names) {
        Entry e;
        if (!parseName(name, &e) || e.vendorId != m_vendorId)
            continue;
#ifdef RUVO_HAVE_VHID
        // Keyed by name and inode: a device that comes back under its old name (a restarted
        // simulator replacing its stale socket) is a removal and an arrival.
        const QByteArray id = fileId(QFile::encodeName(dir.filePath(name)));
        found.insert(name + QLatin1Char('#') + QString::fromLatin1(id), e.productId);
#else
        found.insert(name, e.productId);
#endif
    }
    return found;
}

void VirtualBus::rescan()
{
    if (!isPrivate()) {
        checkDirectory();
        return;
    }
    const DeviceSet now = scan();
    announceChanges(m_vendorId, m_present, now);
    m_present = now;
}
