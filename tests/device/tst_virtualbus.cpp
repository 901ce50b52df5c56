/*
 * Tests the virtual HID bus over real Unix sockets in a private temporary runtime directory.
 * FakeDevice plays the device side: it binds a socket whose file name carries the vendor, product
 * and serial, greets a connecting host with a hello and answers its reports from a thread of its
 * own. The tests open devices through VirtualBus, exchange reports, or watch for arrivals and
 * removals as sockets come and go. XDG_RUNTIME_DIR is shared process state that init() sets before
 * each test, and paths are derived from it, so a FakeDevice needs the bus directory to exist
 * first.
 */
#include "platform/virtualbus.h"
#include "timescale.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A device on the virtual bus, written against the bus contract with plain sockets.
class FakeDevice
{
public:
    // The socket is bound and listening before the thread starts, so a host may connect as soon as
    // the constructor returns; it waits in the backlog until serve() accepts it.
    FakeDevice(const QString& path, QByteArray hello)
        : m_path(QFile::encodeName(path))
        , m_hello(std::move(hello))
    {
        m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        memcpy(addr.sun_path, m_path.constData(), size_t(m_path.size()));
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            ::listen(m_listen, 4);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeDevice()
    {
        // The flag and the shutdown end serve(), which wakes at least every 50 ms. The thread is
        // joined before the descriptor is closed, so it never polls a closed one. Removing the
        // file at the end is what a watching bus reports as a removal.
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
        ::unlink(m_path.constData());
    }

    // Atomic because the server thread writes these while the test thread reads them.
    std::atomic<int> received{0};
    std::atomic<int> lastSize{0};
    std::atomic<int> refused{0};

private:
    // Serves one host at a time until stopped: greets it with the hello, then answers each
    // datagram with a junk one followed by a proper 64-byte reply. When the host leaves, the next
    // one can be accepted.
    void serve()
    {
        int host = -1;
        while (!m_stop) {
            // Without a host only the listener is polled. The second entry keeps its zero revents,
            // so a host accepted in this round is first read in the next.
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {host, POLLIN, 0}};
            if (::poll(fds, host >= 0 ? 2 : 1, 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int c = ::accept(m_listen, nullptr, nullptr);
                if (c < 0)
                    break;
                // The extra host is closed without a hello, so its open() fails; the count lets a
                // test see that the refusal happened here.
                if (host >= 0) { // one host at a time
                    ::close(c);
                    ++refused;
                    continue;
                }
                host = c;
                ::send(host, m_hello.constData(), size_t(m_hello.size()), 0);
            }
            if (host >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
                unsigned char buf[128];
                const ssize_t n = ::recv(host, buf, sizeof buf, 0);
                if (n <= 0) {
                    ::close(host);
                    host = -1;
                    continue;
                }
                // Stored before the reply is sent, so a test that has read the reply finds the
                // size of its own request here.
                lastSize = int(n);
                ++received;
                if (buf[1] == 0xEE) { // test request: hang up
                    ::close(host);
                    host = -1;
                    continue;
                }
                unsigned char junk[10] = {};
                ::send(host, junk, sizeof junk, 0); // wrong size: dropped by the host
                unsigned char reply[64];
                // The reply echoes the request without its first byte, so out[1] comes back as
                // in[0]. The 0x5A at the end shows that the bytes passed through this device.
                memcpy(reply, buf + 1, 64);
                reply[63] = 0x5A;
                ::send(host, reply, sizeof reply, 0);
            }
        }
        if (host >= 0)
            ::close(host);
    }

    QByteArray m_path;
    QByteArray m_hello;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A tag line, then the lines that come back as manufacturer, product and serial number.
const QByteArray Hello("VHID1\nAcme Audio\nDSP 16\nSIM0001\n");

// A read that must get its datagram returns as soon as it is there; the bound only keeps a
// broken exchange from hanging the test.
constexpr int MustArriveMs = 60000;

} // namespace

class tst_VirtualBus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void names_data();
    void names();
    void directoryIsPrivate();
    void refusesOpenDirectory();
    void exchange();
    void invalidHelloIsNoDevice();
    void arrivalsAndRemovals();
    void watchRecoversWhenDirectoryIsRecreated();
    void watchRecoversWhenPrivateAgain();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    QString busPath(const QString& name) const
    {
        return QDir(VirtualBus::directory()).filePath(name);
    }
};

// Runs before each test and each data row. The fresh directory keeps sockets and files of one test
// out of the next.
void tst_VirtualBus::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

// Runs after a failed test too, so a shortened time scale does not leak into the tests that
// follow.
void tst_VirtualBus::cleanup()
{
    TimeScale::setFactor(1.0);
    m_runtime.reset();
}

void tst_VirtualBus::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("serial");

    QTest::newRow("example") << "2018_0103_SIM0001.vhid" << true << 0x0103 << "SIM0001";
    QTest::newRow("dash") << "2018_0101_a-b-9.vhid" << true << 0x0101 << "a-b-9";
    // 32 characters is the longest serial accepted; the next row is one over. Rows that must fail
    // carry dummy values, which names() does not fetch.
    QTest::newRow("32 chars") << "2018_0102_" + QString(32, 'x') + ".vhid" << true << 0x0102
                              << QString(32, 'x');
    QTest::newRow("33 chars") << "2018_0102_" + QString(33, 'x') + ".vhid" << false << 0 << "";
    QTest::newRow("empty serial") << "2018_0103_.vhid" << false << 0 << "";
    QTest::newRow("uppercase hex") << "2018_010A_S.vhid" << false << 0 << "";
    QTest::newRow("dot in serial") << "2018_0103_a.b.vhid" << false << 0 << "";
    QTest::newRow("slash") << "2018_0103_../x.vhid" << false << 0 << "";
    QTest::newRow("other suffix") << "2018_0103_S.sock" << false << 0 << "";
}

void tst_VirtualBus::names()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    VirtualBus::Entry e;
    QCOMPARE(VirtualBus::parseName(name, &e), valid);
    if (valid) {
        QFETCH(int, pid);
        QFETCH(QString, serial);
        QCOMPARE(e.vendorId, quint16(0x2018));
        QCOMPARE(e.productId, quint16(pid));
        QCOMPARE(e.serial, serial);
    }
}

void tst_VirtualBus::directoryIsPrivate()
{
    QCOMPARE(VirtualBus::directory(), QDir(m_runtime->path()).filePath("ruvo-vhid"));
    QVERIFY(VirtualBus::ensureDirectory());
    // The struct keyword is needed because stat also names the function called below.
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(VirtualBus::directory()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);

    // The fallback lies in the shared temporary directory, so the user id keeps the directories of
    // different users apart. init() sets the variable again for the next test.
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(VirtualBus::directory(),
             QDir(QDir::tempPath()).filePath(QStringLiteral("ruvo-vhid-%1").arg(::getuid())));
}

void tst_VirtualBus::refusesOpenDirectory()
{
    QVERIFY(VirtualBus::ensureDirectory());
    // A matching device is listening, so the directory's mode is the one thing left to make open()
    // fail.
    FakeDevice device(busPath("2018_0103_SIM0001.vhid"), Hello);
    ::chmod(QFile::encodeName(VirtualBus::directory()).constData(), 0755);
    // An expected message that does not come fails the test, so this also asserts the warning. It
    // has to be registered before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not private"));
    VirtualBus bus;
    QVERIFY(!bus.open(0x2018, 0x0103));
}

void tst_VirtualBus::exchange()
{
    QVERIFY(VirtualBus::ensureDirectory());
    FakeDevice device(busPath("2018_0103_SIM0001.vhid"), Hello);
    VirtualBus bus;
    QVERIFY(!bus.open(0x2018, 0x0101)); // other product
    auto conn = bus.open(0x2018, 0x0103);
    QVERIFY(conn);
    QCOMPARE(conn->manufacturer(), QStringLiteral("Acme Audio"));
    QCOMPARE(conn->product(), QStringLiteral("DSP 16"));
    QCOMPARE(conn->serialNumber(), QStringLiteral("SIM0001"));

    // A second host is turned away while the first is served.
    QVERIFY(!bus.open(0x2018, 0x0103));
    // The device thread counts the refusal on its own time, possibly after open() has returned,
    // hence the wait.
    QTRY_COMPARE_WITH_TIMEOUT(device.refused.load(), 1, 60000);

    // One leading byte plus the 64 bytes of the report.
    unsigned char out[65] = {};
    out[1] = 0x11;
    QCOMPARE(conn->write(out, 64), -1); // only whole output reports go out
    QCOMPARE(conn->write(out, 65), 65);
    unsigned char in[64] = {};
    QTest::ignoreMessage(QtWarningMsg, "vhid: dropped a device datagram of 10 bytes");
    // The 10-byte junk datagram arrives first, so this read has to skip it and go on waiting for
    // the real reply.
    QCOMPARE(conn->read(in, 64, MustArriveMs), 64);
    QCOMPARE(device.lastSize.load(), 65);
    QCOMPARE(in[0], 0x11);
    QCOMPARE(in[63], 0x5A);
    // The fake device sent nothing else, so even a short read times out.
    QCOMPARE(conn->read(in, 64, 20), 0);

    out[1] = 0xEE; // the fake device hangs up
    QCOMPARE(conn->write(out, 65), 65);
    // A lost connection reads as -1, unlike the 0 of a time-out.
    QCOMPARE(conn->read(in, 64, MustArriveMs), -1);
}

void tst_VirtualBus::invalidHelloIsNoDevice()
{
    QVERIFY(VirtualBus::ensureDirectory());
    // The file name is valid, so the bus does connect; it is the first hello line, not VHID1, that
    // rules the device out.
    FakeDevice device(busPath("2018_0103_BAD.vhid"), QByteArray("HELLO\nx\n"));
    VirtualBus bus;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sent no valid hello"));
    QVERIFY(!bus.open(0x2018, 0x0103));
}

void tst_VirtualBus::arrivalsAndRemovals()
{
    VirtualBus bus;
    // Nothing here calls ensureDirectory(), so the sockets below can be bound only because
    // watching creates the directory.
    bus.startWatching(0x2018);
    QSignalSpy arrived(&bus, &HidBus::deviceArrived);
    QSignalSpy removed(&bus, &HidBus::deviceRemoved);
    {
        FakeDevice dsp(busPath("2018_0102_SIM0002.vhid"), Hello);
        FakeDevice other(busPath("1234_0102_X.vhid"), Hello);
        QFile junk(busPath("notes.txt"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.close();
        // Waits for at least one and then compares exactly, so a surplus arrival fails at once
        // instead of after a minute.
        QTRY_VERIFY_WITH_TIMEOUT(arrived.size() >= 1, 60000);
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived[0][0].value<quint16>(), quint16(0x2018));
        QCOMPARE(arrived[0][1].value<quint16>(), quint16(0x0102));
    }
    // Both sockets went with the scope, but only the one of the watched vendor may be announced.
    QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, 60000);
    QCOMPARE(removed[0][1].value<quint16>(), quint16(0x0102));
    // Changes are announced in the order they happen: when a later arrival is in, nothing was
    // announced for the other vendor, the junk file or the removal in between.
    {
        FakeDevice later(busPath("2018_0103_SIM0003.vhid"), Hello);
        QTRY_VERIFY_WITH_TIMEOUT(arrived.size() >= 2, 60000);
        QCOMPARE(arrived.size(), 2);
        QCOMPARE(arrived[1][1].value<quint16>(), quint16(0x0103));
        QCOMPARE(removed.size(), 1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 2, 60000);
    QCOMPARE(removed[1][1].value<quint16>(), quint16(0x0103));
    QCOMPARE(arrived.size(), 2);
}

void tst_VirtualBus::watchRecoversWhenDirectoryIsRecreated()
{
    TimeScale::setFactor(0.02); // the bus looks at its directory every 20 ms
    VirtualBus bus;
    bus.startWatching(0x2018);
    QSignalSpy arrived(&bus, &HidBus::deviceArrived);
    QVERIFY(QDir(VirtualBus::directory()).removeRecursively());
    // The bus makes its directory again and watches it: a device put there arrives.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(VirtualBus::directory()).isDir(), 60000);
    // Binding fails without the directory, hence the wait before it.
    FakeDevice dsp(busPath("2018_0103_SIM0001.vhid"), Hello);
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 60000);
    QCOMPARE(arrived[0][1].value<quint16>(), quint16(0x0103));
}

void tst_VirtualBus::watchRecoversWhenPrivateAgain()
{
    TimeScale::setFactor(0.02);
    QVERIFY(VirtualBus::ensureDirectory());
    const QByteArray dir = QFile::encodeName(VirtualBus::directory());
    QCOMPARE(::chmod(dir.constData(), 0755), 0);
    VirtualBus bus;
    bus.startWatching(0x2018); // refused for now
    QSignalSpy arrived(&bus, &HidBus::deviceArrived);
    // The socket is made while the directory is still refused. No file appears after the chmod
    // below, so the arrival has to come from the bus finding what is already there.
    FakeDevice dsp(busPath("2018_0101_SIM0001.vhid"), Hello);
    QVERIFY(!bus.open(0x2018, 0x0101));
    QCOMPARE(::chmod(dir.constData(), 0700), 0);
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 60000);
    QCOMPARE(arrived[0][1].value<quint16>(), quint16(0x0101));
    // The same bus object that refused the device before must now open it.
    QVERIFY(bus.open(0x2018, 0x0101));
}

QTEST_GUILESS_MAIN(tst_VirtualBus)
#include "tst_virtualbus.moc"
