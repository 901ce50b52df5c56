// Memory per plug/unplug cycle: a simulated 16/16 DSP plugged in, loaded, and pulled out 400
// times through the whole device stack (watcher, family objects, transfer queue, reader and
// writer threads, the in-process bus). Heap in use is taken after a warm-up and after the
// cycles; what stays per cycle is what the program keeps of units that are gone. Prints
//   plug.heap_per_cycle     heap bytes in use that each cycle leaves behind, kB
//   plug.rss_per_cycle      the same for the resident set, kB (coarse: pages)
//   plug.cycles             cycles measured
//   vhid.heap_per_cycle     the same with the simulator as a process of its own on the
//   vhid.rss_per_cycle      virtual-device bus (socket, directory watch), 100 cycles
//   window.heap_per_cycle   the same with the program's root object and main window over
//   window.rss_per_cycle    the in-process bus: the panels rebuild their rows on every
//   window.cycles           plug-in; 16/16 and 8/12 units alternate, so that every other
//                           cycle changes the family (offscreen platform; run on its own
//                           with "--window")
//   window.late.heap_per_cycle  the same for the next 400 cycles, after 440 of warm-up
//   window.late.rss_per_cycle
#include "configmanger.h"
#include "datatransfer.h"
#include "devicerig.h"
#include "hidbus.h"
#include "hiddevice.h"
#include "hidwatcher.h"
#include "mainwindow.h"
#include "paramdevice.h"
#include "sysmanager.h"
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

// Plugs a unit of the given product into the running program, waits until the load and its
// follow-up reads have ended and the window has been painted, and pulls it out again.
bool windowCycle(InProcessHidBus& bus, quint16 productId)
{
    dspsim::DeviceConfig config;
    config.productId = productId;
    DSPDevice* dev = DSPDevice::model(productId == ParamDevice::ProductI16O16 ? 1 : 0);
    QSignalSpy productModel(dev, &DSPDevice::modeInfoLoaded);
    auto peer = std::make_shared<SimPeer>(config);
    bus.plug(peer);
    // The product model name is read last.
    bool ok = productModel.wait(60000);
    ok = ok &&
         QTest::qWaitFor(
             [dev] { return dev->queuedWrites() == 0 && dev->transfer()->pendingCount() == 0; },
             30000);
    MainWindow::instance()->repaint();
    peer->sim().unplug();
    bus.unplug(peer);
    ok = QTest::qWaitFor([] { return !HidDevice::anyDeviceOpen(); }, 10000) && ok;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    MainWindow::instance()->repaint();
    return ok;
}

int measureWindow()
{
    TimeScale::setFactor(0.02);
    TemporarySettings settings;
    InProcessHidBus bus;
    HidBuses::install({&bus});
    auto root = std::make_unique<SysManager>();
    if (!QTest::qWaitForWindowExposed(MainWindow::instance(), 5000)) {
        std::fprintf(stderr, "window not shown\n");
        return 1;
    }
    const quint16 products[] = {ParamDevice::ProductI16O16, ParamDevice::ProductI8O12};
    for (int i = 0; i < WarmUp; ++i)
        if (!windowCycle(bus, products[i % 2]))
            std::fprintf(stderr, "warm-up window load %d did not finish\n", i);
    int failed = 0;
    // Once after the short warm-up, once more straight after: caches that fill up slowly
    // (the style's pixmaps, the fonts' glyphs) show as growth in the first span only.
    for (const char* span : {"window", "window.late"}) {
        const double heapBefore = heapBytes();
        const double rssBefore = residentKiB();
        for (int i = 0; i < Cycles; ++i)
            failed += windowCycle(bus, products[i % 2]) ? 0 : 1;
        const double heapAfter = heapBytes();
        const double rssAfter = residentKiB();
        std::printf("%s.heap_per_cycle: %.3f kB\n", span,
                    (heapAfter - heapBefore) / Cycles / 1000.0);
        std::printf("%s.rss_per_cycle: %.3f kB\n", span, (rssAfter - rssBefore) / Cycles);
        std::fflush(stdout);
    }
    if (failed)
        std::fprintf(stderr, "%d window loads did not finish\n", failed);
    std::printf("window.cycles: %d cycles\n", Cycles);
    root.reset();
    HidBuses::install({});
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--window") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_LOGGING_RULES", "*.debug=false");
    }
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--window")))
        return measureWindow();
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
    std::fflush(stdout);
    // The window owns the family objects of its own: it runs in a fresh process.
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window")});
    if (!window.waitForFinished(-1) || window.exitCode() != 0)
        failed += 1;
    return failed ? 1 : 0;
}
