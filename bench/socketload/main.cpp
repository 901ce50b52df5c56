// The full 16/16 configuration load (16556 bytes, 414 request/reply pairs of 10 words) from a
// ruvo-dspsim process of its own, through the virtual-device socket, as the program does it
// (DSPDevice, DataTransfer, reader and writer threads, the virtual bus), against a raw client
// in this benchmark that speaks the report protocol itself on the same socket from one
// thread: write a request, read its reply, next. The unit takes one host at a time, so the
// two take turns, a raw load and then a program load in each round. Twice: a unit with the
// USB full-speed timing model (1 ms per report, the link a user has), then one that answers
// at once (what is left is host time). For each, <timing> fullspeed or immediate:
//   socketload.<timing>.raw_total      the raw client's load
//   socketload.<timing>.program_total  the program's load
//   socketload.<timing>.raw_per_pair   and .program_per_pair, per request/reply pair
//   socketload.<timing>.ratio          program over raw, the medians of the same run

#include "configmanger.h"
#include "dspdevice.h"
#include "paramdevice.h"
#include "timescale.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t CmdReadDspParamCode = 0x17120053;
constexpr std::uint32_t ImageWords = 4139; // 16556 bytes
constexpr int WordsPerPair = 10;
constexpr int Pairs = int((ImageWords + WordsPerPair - 1) / WordsPerPair);
constexpr int Rounds = 9;
constexpr int ReplyWaitMs = 5000;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void put32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t get32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Report (after the report id): seq u32 | magic 0xBEEFFEE3 | checksum u32 | cmd u32 | 48 bytes
// of payload, little-endian; the checksum is the sum of the words at 4, 12 and 16..60.
void sealReport(unsigned char* r)
{
    std::uint32_t sum = get32(r + 4);
    for (int o = 12; o < 64; o += 4)
        sum += get32(r + o);
    put32(r + 8, sum);
}

bool goodReport(const unsigned char* r)
{
    std::uint32_t sum = get32(r + 4);
    for (int o = 12; o < 64; o += 4)
        sum += get32(r + o);
    return sum != 0 && sum == get32(r + 8);
}

// Waits for one datagram; its length, 0 at the deadline, -1 on an error.
ssize_t receive(int fd, unsigned char* buf, size_t size, int timeoutMs)
{
    pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return 0;
    return ::recv(fd, buf, size, 0);
}

// The raw client: connects, takes the greeting, reads the image pair by pair. Milliseconds
// from the first request to the last reply, or -1.
double rawLoadMs(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    int fd = -1;
    unsigned char hello[512];
    // The unit refuses a second host: while it has not yet seen the last one go, it closes
    // the connection at once instead of greeting.
    for (int attempt = 0; attempt < 500; ++attempt) {
        fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            receive(fd, hello, sizeof hello, 1000) > 0)
            break;
        ::close(fd);
        fd = -1;
        QThread::msleep(2);
    }
    if (fd < 0)
        return -1;
    std::array<unsigned char, 65> out{};
    std::array<unsigned char, 64> in{};
    std::vector<unsigned char> image(size_t(ImageWords) * 4);
    QElapsedTimer t;
    t.start();
    std::uint32_t done = 0;
    std::uint32_t seq = 1;
    bool ok = true;
    while (ok && done < ImageWords) {
        out.fill(0);
        unsigned char* r = out.data() + 1; // out[0] is the report id
        put32(r, seq++);
        put32(r + 4, 0xBEEFFEE3u);
        put32(r + 12, CmdReadDspParamCode);
        put32(r + 16, done);
        put32(r + 20, std::uint32_t(WordsPerPair));
        sealReport(r);
        if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) != ssize_t(out.size())) {
            ok = false;
            break;
        }
        const ssize_t n = receive(fd, in.data(), in.size(), ReplyWaitMs);
        if (n != ssize_t(in.size()) || !goodReport(in.data()) ||
            get32(in.data() + 12) != CmdReadDspParamCode || get32(in.data() + 16) != done) {
            ok = false;
            break;
        }
        const std::uint32_t count = get32(in.data() + 20);
        if (count == 0 || count > std::uint32_t(WordsPerPair)) {
            ok = false;
            break;
        }
        const std::uint32_t take = std::min(count, ImageWords - done);
        std::memcpy(&image[size_t(done) * 4], in.data() + 24, size_t(take) * 4);
        done += count;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    ::close(fd);
    return ok ? ms : -1;
}

// Runs events until the signal's flag is set or ms pass; true when it was set.
bool runUntil(const bool& flag, int ms)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (flag)
            loop.quit();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start(1);
    giveUp.start(ms);
    if (!flag)
        loop.exec();
    return flag;
}

// The program: the two family objects open the unit and load it (pauses shortened, not
// measured); then one configuration read is timed, from the call to dspParamLoaded.
// Deleting the objects lets the unit go again.
double programLoadMs()
{
    auto* small = new I8O12Param;
    auto* big = new I16O16Param;
    DSPDevice::setCurrent(big);
    bool loaded = false;
    QObject::connect(big, &DSPDevice::dspParamLoaded, [&loaded] { loaded = true; });
    double ms = -1;
    if (runUntil(loaded, 30000)) {
        loaded = false;
        QElapsedTimer t;
        t.start();
        big->loadDspConfigs();
        // Served at once, as the event loop would serve it, with no look in between.
        QEventLoop loop;
        QObject::connect(big, &DSPDevice::dspParamLoaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (!loaded)
            loop.exec();
        if (loaded)
            ms = t.nsecsElapsed() / 1e6;
    }
    delete big;
    delete small;
    return ms;
}

// One unit process with the given timing; raw and program loads taking turns. Prints the
// figures under socketload.<name>; false when the unit or a load failed.
bool measure(const QString& runtime, const char* name, bool fullSpeed)
{
    QProcess sim;
    // Its log tells every connection: not part of the figures.
    sim.setStandardOutputFile(QProcess::nullDevice());
    sim.setStandardErrorFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("--pid"), QStringLiteral("0x0103"), QStringLiteral("--serial"),
                     QStringLiteral("BENCH0002"), QStringLiteral("--no-audio")};
    if (fullSpeed)
        args << QStringLiteral("--timing") << QStringLiteral("full-speed");
    sim.start(QStringLiteral(RUVO_DSPSIM_PATH), args);
    if (!sim.waitForStarted(10000)) {
        std::fprintf(stderr, "ruvo-dspsim did not start\n");
        return false;
    }
    const QDir socketDir(QDir(runtime).filePath(QStringLiteral("ruvo-vhid")));
    QElapsedTimer up;
    up.start();
    QStringList sockets;
    while ((sockets = socketDir.entryList({QStringLiteral("*.vhid")}, QDir::System)).isEmpty()) {
        if (up.elapsed() > 10000 || sim.state() != QProcess::Running) {
            std::fprintf(stderr, "ruvo-dspsim made no socket\n");
            return false;
        }
        QThread::msleep(5);
    }
    const QString socketPath = socketDir.filePath(sockets.first());

    bool ok = true;
    std::vector<double> raw;
    std::vector<double> program;
    for (int i = 0; i < Rounds; ++i) {
        const double r = rawLoadMs(socketPath);
        const double p = r < 0 ? -1 : programLoadMs();
        if (r < 0 || p < 0) {
            std::fprintf(stderr, "%s round %d: the %s load failed\n", name, i,
                         r < 0 ? "raw" : "program");
            ok = false;
            break;
        }
        raw.push_back(r);
        program.push_back(p);
    }
    if (ok) {
        const double rawMs = median(raw);
        const double programMs = median(program);
        std::printf("socketload.%s.raw_total: %.2f ms\n", name, rawMs);
        std::printf("socketload.%s.program_total: %.2f ms\n", name, programMs);
        std::printf("socketload.%s.raw_per_pair: %.1f us\n", name, rawMs * 1000.0 / Pairs);
        std::printf("socketload.%s.program_per_pair: %.1f us\n", name, programMs * 1000.0 / Pairs);
        std::printf("socketload.%s.ratio: %.3f x\n", name, programMs / rawMs);
        std::fflush(stdout);
    }
    sim.terminate();
    sim.waitForFinished(10000);
    // The next unit publishes a socket of the same name.
    QFile::remove(socketPath);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));

    QCoreApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       home.filePath(QStringLiteral("settings")));
    // The connect and load pauses (seconds on a real unit) are not part of the figure.
    TimeScale::setFactor(0.01);
    ConfigManger config;
    // The link a user has (USB full speed), then a unit that answers at once: what is left is
    // the host's own time per pair.
    const bool ok = measure(runtime, "fullspeed", true) && measure(runtime, "immediate", false);
    return ok ? 0 : 1;
}
