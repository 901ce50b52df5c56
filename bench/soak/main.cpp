// Soak run of the link: 100 cycles of plugging a simulated 16/16 DSP in, pulling it out at a
// random point of its load, plugging it in again and quitting at a random point, then 10,000
// hostile reports (random garbage, bad checksums, lying word counts and offsets) against a
// transfer queue. Prints
//   soak.completed_loads     loads that reached dspParamLoaded after a replug (of 100)
//   soak.worst_quit          longest destruction of the device objects, ms
//   soak.hostile_reports     hostile reports delivered; the requests they hit, how they ended
//   soak.rss_before/after    resident memory before and after, KiB
#include "datatransfer.h"
#include "devicerig.h"
#include "frames.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "scriptedpeer.h"
#include "timescale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Resident set size from the process status, KiB (0 where the system has no such file).
long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

std::mt19937 s_rng(18);

int randomMs(int max)
{
    return std::uniform_int_distribution<int>(0, max)(s_rng);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    QApplication app(argc, argv);
    const long rssBefore = residentKiB();

    int completed = 0;
    double worstQuitMs = 0;
    dspsim::DeviceConfig cfg;
    cfg.productId = 0x0103;
    for (int cycle = 0; cycle < 100; ++cycle) {
        DeviceRig rig; // pauses at 1/50
        auto peer = rig.plug(cfg);
        rig.createDevices();
        DSPDevice* dev = rig.i16o16();
        QTest::qWait(randomMs(80)); // somewhere in the first load
        rig.unplug(peer);
        QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
        peer = rig.plug(cfg);
        if (loaded.wait(30000))
            ++completed;
        QTest::qWait(randomMs(40));
        QElapsedTimer quit;
        quit.start();
        delete rig.i16o16();
        delete rig.i8o12();
        worstQuitMs = std::max(worstQuitMs, quit.nsecsElapsed() / 1e6);
        rig.forgetDevices();
    }

    // Hostile reports against pending requests of a transfer queue.
    TimeScale::setFactor(0.02);
    InProcessHidBus bus;
    HidBuses::install({&bus});
    auto hostile = std::make_shared<ScriptedPeer>(0x0103);
    bus.plug(hostile);
    int delivered = 0;
    hostile->setResponder([&delivered](const Frames::Bytes& r) {
        std::vector<Frames::Bytes> out;
        for (int i = 0; i < 5; ++i) {
            // Mostly the offset asked for (the reply is looked at), counts often lying.
            const std::uint32_t offset = s_rng() % 4 == 0 ? std::uint32_t(s_rng() % 100)
                                                          : Frames::u32(Frames::payloadOf(r), 0);
            const std::uint32_t count =
                s_rng() % 2 ? std::uint32_t(s_rng() % 13) : std::uint32_t(s_rng() % 5000);
            Frames::Bytes rep = Frames::chunk(Frames::cmdOf(r), offset, count);
            for (int b = 24; b < 64; ++b)
                rep[size_t(b)] = static_cast<unsigned char>(s_rng());
            Frames::seal(rep);
            if (s_rng() % 3 == 0)
                rep[8] ^= 0x5A; // bad checksum
            if (s_rng() % 7 == 0)
                rep.resize(s_rng() % 64); // short report
            out.push_back(rep);
        }
        delivered += int(out.size());
        return out;
    });
    int ok = 0;
    int failed = 0;
    {
        HidDevicePtr device(new HidDevice(0x2018, {0x0103}));
        DataTransfer transfer;
        transfer.setDevice(device);
        std::vector<unsigned char> out(400);
        while (delivered < 10000) {
            if (transfer.readData(0x17120062, int(out.size()), out.data(), true, 1000))
                ++ok;
            else
                ++failed;
        }
    }
    HidBuses::install({});
    const long rssAfter = residentKiB();

    std::printf("soak.completed_loads: %d of 100\n", completed);
    std::printf("soak.worst_quit: %.1f ms\n", worstQuitMs);
    std::printf("soak.hostile_reports: %d (requests completed %d, given up %d)\n", delivered, ok,
                failed);
    std::printf("soak.rss_before: %ld KiB\n", rssBefore);
    std::printf("soak.rss_after: %ld KiB\n", rssAfter);
    return 0;
}
