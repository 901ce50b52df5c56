// The full 16/16 configuration load (16556 bytes, 414 request/reply pairs of 10 words) through
// the whole stack: DSPDevice, DataTransfer, reader and writer threads, the in-process bus and
// the simulated DSP. Prints
//   load.raw_round_trip     one round trip of a raw two-thread ping-pong over a SOCK_SEQPACKET
//                           socket pair (65 bytes each way): the floor of any request/reply
//                           between two threads on this machine at this moment
//   load.host_per_pair      host time per pair with a device that answers at once
//   load.host_ratio         host_per_pair over raw_round_trip; both measured in turns within
//                           the same run, so a busy machine slows both alike
//   load.fullspeed_total    total time with the USB full-speed timing model (1 ms per report)
//   load.fullspeed_ratio    that total over the link minimum of 414 x 2 ms
//   load.wake_relay         the two thread hand-offs every pair needs (reader thread -> GUI
//                           thread -> writer thread, as posted events) after a pause as long
//                           as one pair on the link, mean per pair: at full speed every
//                           thread sleeps between pairs, and waking one costs what it costs
//                           on this machine whatever the program does
//   load.fullspeed_floor    1 + wake_relay / 2 ms: the full-speed ratio that this thread
//                           design reaches on this machine at this moment with no host work
#include "devicerig.h"
#include "paramdevice.h"
#include "timescale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <unistd.h>
#define RUVO_HAVE_SEQPACKET 1
#endif

namespace {

constexpr int Pairs = 414; // ceil(4139 words / 10)
constexpr int Runs = 7;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds per round trip of rounds ping-pongs: one thread writes a 65-byte output buffer
// and waits for the 65 bytes echoed by the other thread. 0 where there is no such socket.
double rawRoundTripUs(int rounds)
{
#ifdef RUVO_HAVE_SEQPACKET
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0)
        return 0;
    std::thread echo([fd = fds[1], rounds] {
        unsigned char buf[65];
        for (int i = 0; i < rounds; ++i) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0 || ::send(fd, buf, size_t(n), MSG_NOSIGNAL) != n)
                return;
        }
    });
    unsigned char out[65] = {};
    unsigned char in[65];
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
        out[1] = static_cast<unsigned char>(i);
        if (::send(fds[0], out, sizeof out, MSG_NOSIGNAL) != ssize_t(sizeof out) ||
            ::recv(fds[0], in, sizeof in, 0) != ssize_t(sizeof in))
            break;
    }
    const double us = t.nsecsElapsed() / 1e3 / rounds;
    ::shutdown(fds[0], SHUT_RDWR);
    echo.join();
    ::close(fds[0]);
    ::close(fds[1]);
    return us;
#else
    Q_UNUSED(rounds)
    return 0;
#endif
}

// Hands a posted event on, or notes its arrival.
class Hop : public QObject
{
public:
    std::function<void()> onEvent;

protected:
    void customEvent(QEvent*) override { onEvent(); }
};

// Mean microseconds from a post by a plain thread, through an object of the GUI thread, to an
// object of a thread running its own event loop, each round after a pause of one pair on the
// full-speed link (less a little, the time the reply takes to be read).
double wakeRelayUs(int rounds)
{
    constexpr auto Pause = std::chrono::microseconds(1900);
    constexpr QEvent::Type Type = QEvent::User;
    QThread writerThread;
    Hop gui;
    Hop writer;
    writer.moveToThread(&writerThread);
    writerThread.start();
    QSemaphore arrived;
    QElapsedTimer clock;
    clock.start();
    qint64 postedNs = 0; // handed from thread to thread along the posted events
    std::vector<double> us;
    us.reserve(size_t(rounds));
    gui.onEvent = [&writer] {
        QCoreApplication::postEvent(&writer, new QEvent(Type));
    };
    writer.onEvent = [&] {
        us.push_back((clock.nsecsElapsed() - postedNs) / 1e3);
        arrived.release();
    };
    QEventLoop loop;
    std::thread reader([&] {
        for (int i = 0; i < rounds; ++i) {
            std::this_thread::sleep_for(Pause);
            postedNs = clock.nsecsElapsed();
            QCoreApplication::postEvent(&gui, new QEvent(Type));
            arrived.acquire();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    reader.join();
    writerThread.quit();
    writerThread.wait();
    return us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / double(us.size());
}

struct Figures
{
    std::vector<double> loadMs;      // each configuration read, after the initial load
    std::vector<double> roundTripUs; // the raw ping-pong run just before each read
    std::vector<double> relayUs;     // the wake relay run just before each read
};

// Runs the configuration read Runs times, each after a raw ping-pong of as many round trips.
Figures measure(dspsim::TimingModel timing)
{
    DeviceRig rig;
    TimeScale::setFactor(1.0);
    dspsim::DeviceConfig cfg;
    cfg.productId = 0x0103;
    cfg.timing = timing;
    auto peer = rig.plug(cfg);
    rig.createDevices();
    DSPDevice* dev = rig.i16o16();
    if (!rig.waitLoaded(dev, 60000)) {
        std::fprintf(stderr, "initial load failed\n");
        return {};
    }
    Figures f;
    for (int i = 0; i < Runs; ++i) {
        f.roundTripUs.push_back(rawRoundTripUs(Pairs));
        if (timing == dspsim::TimingModel::UsbFullSpeed)
            f.relayUs.push_back(wakeRelayUs(Pairs));
        QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
        QElapsedTimer t;
        t.start();
        dev->loadDspConfigs();
        if (!loaded.wait(60000)) {
            std::fprintf(stderr, "load %d failed\n", i);
            return {};
        }
        f.loadMs.push_back(t.nsecsElapsed() / 1e6);
    }
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read when the application object is made: set before it.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);

    const Figures fast = measure(dspsim::TimingModel::Immediate);
    const Figures slow = measure(dspsim::TimingModel::UsbFullSpeed);
    if (fast.loadMs.empty() || slow.loadMs.empty())
        return 1;
    const double fastMs = median(fast.loadMs);
    const double slowMs = median(slow.loadMs);
    const double hostUs = fastMs * 1000.0 / Pairs;
    const double rawUs = median(fast.roundTripUs);
    std::printf("load.raw_round_trip: %.1f us\n", rawUs);
    std::printf("load.host_per_pair: %.1f us\n", hostUs);
    if (rawUs > 0)
        std::printf("load.host_ratio: %.2f x\n", hostUs / rawUs);
    std::printf("load.immediate_total: %.1f ms\n", fastMs);
    std::printf("load.fullspeed_total: %.1f ms\n", slowMs);
    std::printf("load.fullspeed_ratio: %.3f x\n", slowMs / (Pairs * 2.0));
    const double relayUs = median(slow.relayUs);
    std::printf("load.wake_relay: %.1f us\n", relayUs);
    std::printf("load.fullspeed_floor: %.3f x\n", 1.0 + relayUs / 2000.0);
    return 0;
}
