// Memory per plug/unplug cycle: a simulated 16/16 DSP plugged in, loaded, and pulled out 400
// times through the whole device stack (watcher, family objects, transfer queue, reader and
// writer threads, the in-process bus). Heap in use is taken after a warm-up and after the
// cycles; what stays per cycle is what the program keeps of units that are gone. Prints
//   plug.heap_per_cycle     heap bytes in use that each cycle leaves behind, kB
//   plug.rss_per_cycle      the same for the resident set, kB (coarse: pages)
//   plug.cycles             cycles measured
//   vhid.heap_per_cycle     the same with the simulator as a process of its own on the
//   vhid.rss_per_cycle      virtual-device bus (socket, directory watch), 100 cycles
#include "configmanger.h"
#include "devicerig.h"
#include "hidwatcher.h"
#include "paramdevice.h"
#include "temporarysettings.h"
#include "timescale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int WarmUp = 40;
constexpr int Cycles = 400;

// Heap bytes in use (0 where the C library does not tell).
double heapBytes()
{
#if defined(__GLIBC__)
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
#else
    return 0;
#endif
}

// Resident set size from the process status, KiB (0 where the system has no such file).
double residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

bool cycle(DeviceRig& rig, DSPDevice*& dev)
{
    dspsim::DeviceConfig config;
    config.productId = ParamDevice::ProductI16O16;
    const std::shared_ptr<SimPeer> peer = rig.plug(config);
    if (!dev) {
        rig.createDevices();
        dev = rig.i16o16();
    }
    const bool loaded = rig.waitLoaded(dev, 60000);
    rig.unplug(peer);
    const bool closed = QTest::qWaitFor([&] { return !dev->isOpen(); }, 10000);
    // Let deferred deletions and queued slots of the closed link run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return loaded && closed;
}

constexpr int VhidCycles = 100;

// Plugs the simulator in as a process and pulls it out again; false when the load did not end.
bool vhidCycle(const QString& sim, DSPDevice* dev)
{
    QProcess unit;
    unit.setStandardOutputFile(QProcess::nullDevice());
    unit.setStandardErrorFile(QProcess::nullDevice());
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    unit.start(sim, {QStringLiteral("--serial"), QStringLiteral("BENCH1")});
    const bool ok = unit.waitForStarted() && loaded.wait(60000);
    unit.terminate();
    unit.waitForFinished(10000);
    const bool closed = QTest::qWaitFor([&] { return !dev->isOpen(); }, 10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return ok && closed;
}

void measureVirtualBus()
{
    const QString sim = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("../../sim/ruvo-dspsim"));
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    TemporarySettings settings;
    ConfigManger config;
    std::unique_ptr<HidWatcher> watcher(HidWatcher::create(DSPDevice::VendorId));
    auto* i8o12 = new I8O12Param;
    auto* dev = new I16O16Param;
    for (int i = 0; i < 10; ++i)
        vhidCycle(sim, dev);
    const double heapBefore = heapBytes();
    const double rssBefore = residentKiB();
    int failed = 0;
    for (int i = 0; i < VhidCycles; ++i)
        failed += vhidCycle(sim, dev) ? 0 : 1;
    const double heapAfter = heapBytes();
    const double rssAfter = residentKiB();
    if (failed)
        std::fprintf(stderr, "%d virtual-bus loads did not finish\n", failed);
    std::printf("vhid.heap_per_cycle: %.3f kB\n", (heapAfter - heapBefore) / VhidCycles / 1000.0);
    std::printf("vhid.rss_per_cycle: %.3f kB\n", (rssAfter - rssBefore) / VhidCycles);
    delete dev;
    delete i8o12;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--virtual-bus"))) {
        TimeScale::setFactor(0.02);
        measureVirtualBus();
        return 0;
    }
    DeviceRig rig;
    DSPDevice* dev = nullptr;
    for (int i = 0; i < WarmUp; ++i)
        if (!cycle(rig, dev))
            std::fprintf(stderr, "warm-up load %d did not finish\n", i);
    const double heapBefore = heapBytes();
    const double rssBefore = residentKiB();
    int failed = 0;
    for (int i = 0; i < Cycles; ++i)
        failed += cycle(rig, dev) ? 0 : 1;
    const double heapAfter = heapBytes();
    const double rssAfter = residentKiB();
    if (failed)
        std::fprintf(stderr, "%d loads did not finish\n", failed);
    std::printf("plug.heap_per_cycle: %.3f kB\n", (heapAfter - heapBefore) / Cycles / 1000.0);
    std::printf("plug.rss_per_cycle: %.3f kB\n", (rssAfter - rssBefore) / Cycles);
    std::printf("plug.cycles: %d cycles\n", Cycles);
    return failed ? 1 : 0;
}
