// The virtual-device bus transport of the simulated DSP, seen from a raw SOCK_SEQPACKET host:
// socket name and directory rules, hello, exchanges, one host at a time, hot-plug, and the
// ruvo-dspsim executable's start and stop.

#include "hostlink.h"
#include "vhidserver.h"

#include <QtTest>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace hostlink;
using dspsim::Device;
using dspsim::DeviceConfig;
using dspsim::VhidServer;

namespace {

// Two queries with different codes, so a test can tell from an answer which request it belongs to.
constexpr uint32_t CmdReadDevInfo = 0x60000300;
constexpr uint32_t CmdReadProductModel = 0x60000301;

// Returns a descriptor the caller must close, or -1 when nobody accepts connections at the path.
int connectTo(const QString& path)
{
    // SOCK_SEQPACKET keeps message boundaries: one send() arrives as one recv(), so no framing is
    // needed.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // The extra byte copies the terminating zero of the path.
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One datagram, waiting up to timeoutMs; closed is set at end of stream.
QByteArray receive(int fd, int timeoutMs, bool* closed = nullptr)
{
    if (closed)
        *closed = false;
    pollfd p = {fd, POLLIN, 0};
    // A timeout or a poll error returns empty with closed still false, which lets the caller tell
    // silence from a hang-up.
    if (::poll(&p, 1, timeoutMs) <= 0)
        return {};
    // Larger than a 64-byte answer or the greetings expected here. Whatever does not fit is
    // discarded by the socket, not kept for the next call.
    char buf[256];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // 0 is an orderly end of stream. An error such as a reset connection counts as closed too.
    if (n <= 0) {
        if (closed)
            *closed = true;
        return {};
    }
    return QByteArray(buf, int(n));
}

bool sendReport(int fd, const Report& r)
{
    const auto b = hostBuffer(r);
    // A host datagram is 65 bytes, one more than the 64-byte report and the answers. MSG_NOSIGNAL
    // turns writing to a closed peer into an error return; otherwise SIGPIPE would end the test
    // program.
    return ::send(fd, b.data(), b.size(), MSG_NOSIGNAL) == 65;
}

// The greeting of a unit with the default configuration: protocol tag, manufacturer, product and
// serial, each ended by a newline.
const QByteArray HelloDefault("VHID1\nRUVO\nDSP 16x16 Simulator\nSIM0001\n");

} // namespace

// Qt Test calls init() and cleanup() around each test function and data row, so every test has its
// own directory and an empty log.
class tst_SimVhid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void socketNames_data();
    void socketNames();
    void defaultDirectory();
    void servesOneHostAtATime();
    void refusesDirectoryOpenToOthers();
    void replacesStaleSocketRefusesLiveOne();
    void unplugRemovesTheFile();
    void executableStartsAndStops();

private:
    // Owned through a pointer so that cleanup() can delete the directory and init() can make a new
    // one.
    std::unique_ptr<QTemporaryDir> tmp;
    // Path of the socket directory inside tmp.
    QString bus;
    // The server logs from its own threads while the test reads the lines.
    QMutex serverLogLock;
    QStringList serverLogLines;
    // The callback keeps a pointer to this object and takes the lock for each line, as it may run
    // on a server thread.
    VhidServer::Logger logger()
    {
        return [this](const std::string& line) {
            QMutexLocker lock(&serverLogLock);
            serverLogLines << QString::fromStdString(line);
        };
    }
    // Joins the lines under the lock and returns a separate string, so the caller can search it
    // while the server goes on logging.
    QString serverLog()
    {
        QMutexLocker lock(&serverLogLock);
        return serverLogLines.join('\n');
    }
};

void tst_SimVhid::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    // The directory is named but not created, so a test can leave that to the server or prepare it
    // with a mode of its own.
    bus = tmp->filePath(QStringLiteral("ruvo-vhid"));
    QMutexLocker lock(&serverLogLock);
    // Lines of an earlier test could otherwise satisfy a search for words such as "stale".
    serverLogLines.clear();
}

void tst_SimVhid::cleanup()
{
    // Runs after the test function has returned, so its local servers are already destroyed when
    // the directory is deleted.
    tmp.reset();
}

void tst_SimVhid::socketNames_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");
    // Ids are written as four hex digits with leading zeros: 0x0103 becomes 0103. An empty name in
    // the rows below means that the serial is refused.
    QTest::newRow("16/16") << 0x0103 << "SIM0001"
                           << "2018_0103_SIM0001.vhid";
    QTest::newRow("dash, lowercase") << 0x0101 << "a-b-9"
                                     << "2018_0101_a-b-9.vhid";
    // The longest serial accepted; the next row has one character more and gets no name.
    QTest::newRow("32 chars") << 0x0102 << QString(32, 'x')
                              << "2018_0102_" + QString(32, 'x') + ".vhid";
    QTest::newRow("33 chars") << 0x0102 << QString(33, 'x') << "";
    QTest::newRow("empty") << 0x0103 << ""
                           << "";
    QTest::newRow("dot") << 0x0103 << "a.b"
                         << "";
    // A slash in the serial would put the socket outside the bus directory.
    QTest::newRow("slash") << 0x0103 << "../x"
                           << "";
    QTest::newRow("space") << 0x0103 << "A B"
                           << "";
}

void tst_SimVhid::socketNames()
{
    QFETCH(int, pid);
    QFETCH(QString, serial);
    QFETCH(QString, name);
    QCOMPARE(
        QString::fromStdString(VhidServer::socketName(0x2018, uint16_t(pid), serial.toStdString())),
        name);
}

void tst_SimVhid::defaultDirectory()
{
    // The environment belongs to the whole process, and other tests create temporary directories
    // from TMPDIR, so both values are kept and put back at the end.
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    QCOMPARE(VhidServer::defaultDirectory(), std::string("/run/user/4242/ruvo-vhid"));
    qunsetenv("XDG_RUNTIME_DIR");
    // The trailing slash must not be doubled in the result. The user id is part of the name
    // because temporary directories are shared between users.
    qputenv("TMPDIR", "/var/tmp/");
    QCOMPARE(QString::fromStdString(VhidServer::defaultDirectory()),
             QStringLiteral("/var/tmp/ruvo-vhid-%1").arg(::getuid()));
    qunsetenv("TMPDIR");
    QCOMPARE(QString::fromStdString(VhidServer::defaultDirectory()),
             QStringLiteral("/tmp/ruvo-vhid-%1").arg(::getuid()));
    // isNull() tells an unset variable from an empty one; one that was unset stays unset.
    if (!xdg.isNull())
        qputenv("XDG_RUNTIME_DIR", xdg);
    if (!tmpdir.isNull())
        qputenv("TMPDIR", tmpdir);
}

void tst_SimVhid::servesOneHostAtATime()
{
    // Declared before the server that is given it, so it is destroyed after the server.
    Device dev(DeviceConfig{});
    VhidServer server(dev, bus.toStdString(), logger());
    std::string error;
    QVERIFY2(server.start(&error), error.c_str());
    const QString path = bus + QStringLiteral("/2018_0103_SIM0001.vhid");
    QCOMPARE(QString::fromStdString(server.socketPath()), path);
    QVERIFY(QFileInfo(path).exists());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(bus).constData(), &st), 0);
    // The server created the directory itself, open to its owner alone.
    QCOMPARE(int(st.st_mode & 0777), 0700);

    const int a = connectTo(path);
    QVERIFY(a >= 0);
    // The greeting comes unasked and has to be read first, or the next receive() would return it
    // in place of the answer.
    QCOMPARE(receive(a, 5000), HelloDefault);
    QVERIFY(sendReport(a, make(CmdReadDevInfo)));
    QByteArray reply = receive(a, 5000);
    QCOMPARE(reply.size(), 64);
    Report r{};
    std::memcpy(r.data(), reply.constData(), 64);
    QVERIFY(isGood(r));
    QCOMPARE(cmdOf(r), CmdReadDevInfo);
    QCOMPARE(payload(r)[16], uint8_t(16)); // outputs
    // Polled because the server does its work on other threads.
    QTRY_VERIFY(server.hostConnected());

    // A second host is closed at once; the first keeps going.
    const int b = connectTo(path);
    // connect() succeeds for the second host as well; the refusal shows as an end of stream
    // without a greeting.
    QVERIFY(b >= 0);
    bool closed = false;
    QVERIFY(receive(b, 5000, &closed).isEmpty());
    QVERIFY(closed);
    ::close(b);

    // A datagram of the wrong size is dropped; the next good one is answered (and is the only
    // thing answered).
    const auto bad = hostBuffer(make(CmdReadDevInfo));
    // One byte short of the 65 expected. The request after it uses another command, so an answer
    // to the dropped datagram would be noticed by its code.
    QCOMPARE(::send(a, bad.data(), 64, MSG_NOSIGNAL), ssize_t(64));
    QVERIFY(sendReport(a, make(CmdReadProductModel)));
    reply = receive(a, 5000);
    QCOMPARE(reply.size(), 64);
    std::memcpy(r.data(), reply.constData(), 64);
    QCOMPARE(cmdOf(r), CmdReadProductModel);
    QTRY_VERIFY(serverLog().contains(QStringLiteral("datagram of 64 bytes")));

    // The host goes away; the unit stays plugged in and serves the next one.
    ::close(a);
    const int c = connectTo(path);
    QVERIFY(c >= 0);
    // A greeting, not an end of stream, shows that closing the first connection freed the place.
    QCOMPARE(receive(c, 5000), HelloDefault);
    QVERIFY(sendReport(c, make(CmdReadDevInfo)));
    QCOMPARE(receive(c, 5000).size(), 64);

    // Stopping both removes the socket file and hangs up on the host still connected.
    server.stop();
    QVERIFY(!QFileInfo(path).exists());
    QVERIFY(receive(c, 5000, &closed).isEmpty());
    QVERIFY(closed);
    ::close(c);
    // Nothing else (the hidden name used while binding) is left behind.
    QCOMPARE(
        QDir(bus).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());
}

void tst_SimVhid::refusesDirectoryOpenToOthers()
{
    QVERIFY(QDir().mkpath(bus));
    // Set explicitly, since the mode mkpath() gives depends on the umask.
    QVERIFY(::chmod(QFile::encodeName(bus).constData(), 0755) == 0);
    Device dev(DeviceConfig{});
    VhidServer server(dev, bus.toStdString(), logger());
    std::string error;
    QVERIFY(!server.start(&error));
    QVERIFY2(QString::fromStdString(error).contains(QStringLiteral("open to group or others")),
             error.c_str());
    // The refusal comes before anything is created in the directory.
    QVERIFY(QDir(bus).isEmpty());

    // A file in place of the directory is refused too.
    const QString file = tmp->filePath(QStringLiteral("plain"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    VhidServer onFile(dev, file.toStdString(), logger());
    QVERIFY(!onFile.start(&error));
}

void tst_SimVhid::replacesStaleSocketRefusesLiveOne()
{
    // The directory has to exist before the test can bind a socket in it by hand.
    QVERIFY(VhidServer::prepareDirectory(bus.toStdString(), nullptr));
    const QString path = bus + QStringLiteral("/2018_0103_SIM0001.vhid");
    // What a killed run leaves: a socket file nobody listens on.
    {
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()) + 1);
        // Bound without listen(). Closing the descriptor leaves the file in place, just as a
        // killed process would.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    QVERIFY(QFileInfo::exists(path));
    // Makes sure the leftover really refuses connections, so that the start below meets a stale
    // socket and not a live one.
    QCOMPARE(connectTo(path), -1);

    Device dev(DeviceConfig{});
    VhidServer server(dev, bus.toStdString(), logger());
    std::string error;
    QVERIFY2(server.start(&error), error.c_str());
    QVERIFY(serverLog().contains(QStringLiteral("stale")));
    const int a = connectTo(path);
    QVERIFY(a >= 0);
    QCOMPARE(receive(a, 5000), HelloDefault);
    ::close(a);

    // A second simulator with the same serial does not take over a live socket.
    Device twin(DeviceConfig{});
    // The default configuration gives the same socket name as the first server, which is still
    // running in this scope.
    VhidServer second(twin, bus.toStdString(), logger());
    QVERIFY(!second.start(&error));
    QVERIFY(QString::fromStdString(error).contains(QStringLiteral("another")));
    QVERIFY(QFileInfo::exists(path));
}

void tst_SimVhid::unplugRemovesTheFile()
{
    DeviceConfig cfg;
    // Other values than the defaults, so the file name and the greeting must follow the
    // configuration.
    cfg.productId = 0x0102;
    cfg.serial = "HOT-1";
    Device dev(cfg);
    VhidServer server(dev, bus.toStdString(), logger());
    std::string error;
    QVERIFY2(server.start(&error), error.c_str());
    const QString path = bus + QStringLiteral("/2018_0102_HOT-1.vhid");
    QVERIFY(QFileInfo::exists(path));
    const int a = connectTo(path);
    QVERIFY(a >= 0);
    // Takes the greeting out of the queue; otherwise the receive() after the unplug would return
    // it instead of the end of stream.
    QVERIFY(!receive(a, 5000).isEmpty());

    dev.unplug();
    // The file goes away some time after unplug() returns, so the check polls.
    QTRY_VERIFY(!QFileInfo::exists(path));
    bool closed = false;
    QVERIFY(receive(a, 5000, &closed).isEmpty());
    QVERIFY(closed);
    ::close(a);

    dev.plugIn();
    QTRY_VERIFY(QFileInfo::exists(path));
    const int b = connectTo(path);
    QVERIFY(b >= 0);
    // After plugging in, the unit appears under the same name and greets a new host in full.
    QCOMPARE(receive(b, 5000), QByteArray("VHID1\nRUVO\nDSP 8x12 Simulator\nHOT-1\n"));
    ::close(b);
}

void tst_SimVhid::executableStartsAndStops()
{
    // Relative to the test program's own directory, so it does not depend on the working
    // directory.
    const QString exe = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("../../sim/ruvo-dspsim"));
    if (!QFileInfo(exe).isExecutable())
        QSKIP("ruvo-dspsim is not built");
    QProcess proc;
    // Passes the program's error output on to the test's output, where it helps to explain a
    // failed start.
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The short option names are the ones the developer script uses.
    const QString flash = tmp->filePath(QStringLiteral("flash.bin"));
    proc.start(exe, {QStringLiteral("--vhid-dir"), bus, QStringLiteral("--pid"),
                     QStringLiteral("0x0101"), QStringLiteral("--serial"), QStringLiteral("EXE-1"),
                     QStringLiteral("--manufacturer"), QStringLiteral("Acme Audio"),
                     QStringLiteral("--flash"), flash});
    QVERIFY(proc.waitForStarted());
    const QString path = bus + QStringLiteral("/2018_0101_EXE-1.vhid");
    // A started process does not mean a listening one; the socket file is the sign that a host can
    // connect.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 20000);
    const int a = connectTo(path);
    QVERIFY(a >= 0);
    QCOMPARE(receive(a, 5000), QByteArray("VHID1\nAcme Audio\nDSP 8x12 Simulator\nEXE-1\n"));
    QVERIFY(sendReport(a, make(CmdReadDevInfo)));
    QCOMPARE(receive(a, 5000).size(), 64);
    // Saves a scene so that the flash file has something to keep. The answer is awaited before the
    // program is told to stop.
    QVERIFY(sendReport(a, make(0x17120059, Payload().i(3).bytes()))); // CmdSaveScene
    QCOMPARE(receive(a, 5000).size(), 64);
    ::close(a);

    proc.terminate(); // SIGTERM
    QVERIFY(proc.waitForFinished(20000));
    // Dying from SIGTERM would be reported as CrashExit, so NormalExit with code 0 shows that the
    // program handles the signal and shuts down by itself.
    QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
    QCOMPARE(proc.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QFileInfo(flash).size() > 0); // presets kept for the next start

    // A bad option ends with an error and creates nothing.
    QProcess bad;
    bad.setProcessChannelMode(QProcess::MergedChannels);
    bad.start(exe, {QStringLiteral("--vhid-dir"), bus, QStringLiteral("--serial"),
                    QStringLiteral("no/slash")});
    // A program that ignored the bad serial would keep serving, and this wait would time out and
    // fail.
    QVERIFY(bad.waitForFinished(20000));
    QVERIFY(bad.exitCode() != 0);
    // QDir::System is needed for sockets to be listed; without it a leftover one would go
    // unnoticed.
    QVERIFY(QDir(bus).entryList(QDir::Files | QDir::System | QDir::Hidden).isEmpty());
}

// Creates the QCoreApplication that applicationDirPath() and QProcess above rely on.
QTEST_GUILESS_MAIN(tst_SimVhid)
#include "tst_simvhid.moc"
