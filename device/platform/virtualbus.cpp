#include "virtualbus.h"

#include <QDebug>
#include <QDir>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QStandardPaths>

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

#ifdef RUVO_HAVE_VHID
class VirtualConnection : public HidConnection
{
public:
    VirtualConnection(int fd, QString manufacturer, QString product, QString serial)
        : m_fd(fd)
        , m_manufacturer(std::move(manufacturer))
        , m_product(std::move(product))
        , m_serial(std::move(serial))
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
            const ssize_t n = ::recv(m_fd, dgram, sizeof dgram, MSG_TRUNC);
            if (n <= 0)
                return -1; // end of stream: the device is gone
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
        const ssize_t n = ::send(m_fd, buf, size_t(len), MSG_NOSIGNAL);
        return n < 0 ? -1 : int(n);
    }

    QString manufacturer() const override { return m_manufacturer; }
    QString product() const override { return m_product; }
    QString serialNumber() const override { return m_serial; }

private:
    int m_fd;
    QString m_manufacturer;
    QString m_product;
    QString m_serial;
};

// Connects and reads the hello; -1 when the device does not answer as one.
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

    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) < 0) {
        ::close(fd);
        return -1;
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
        if (!parseName(name, &e))
            continue;
        QStringList hello;
        const int fd = connectDevice(dir.filePath(name), &hello);
        if (fd >= 0)
            return std::make_unique<VirtualConnection>(fd, hello[0], hello[1], hello[2]);
    }
#else
    Q_UNUSED(vendorId)
    Q_UNUSED(productId)
#endif
    return nullptr;
}

void VirtualBus::startWatching(quint16 vendorId)
{
    if (m_watcher)
        return;
    m_vendorId = vendorId;
    if (!ensureDirectory())
        return;
    m_watcher = new QFileSystemWatcher(this);
    if (!m_watcher->addPath(directory())) {
        qWarning("vhid: cannot watch %s", qPrintable(directory()));
        return;
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &VirtualBus::rescan);
    // Devices already plugged in are not arrivals; only remember them.
    m_present = scan();
}

VirtualBus::DeviceSet VirtualBus::scan() const
{
    DeviceSet found;
    const QStringList names = QDir(directory()).entryList(QDir::System | QDir::Files);
    for (const QString& name : names) {
        Entry e;
        if (parseName(name, &e) && e.vendorId == m_vendorId)
            found.insert(name, e.productId);
    }
    return found;
}

void VirtualBus::rescan()
{
    const DeviceSet now = scan();
    announceChanges(m_vendorId, m_present, now);
    m_present = now;
}
