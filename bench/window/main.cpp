// What the user waits for in the real window: the program's root object (main window, every
// page, the program's style sheets and fonts) on a real platform plugin, with the unit as a
// separate ruvo-dspsim process on the virtual-device bus. Prints
//   window.platform              the platform plugin used: xcb where a display is set (run it
//                                under xvfb-run -s "-screen 0 3840x2160x24"), else offscreen
//   window.first_window          process start to the main window on the screen, a fresh
//                                process each run with the unit plugged in, ms
//   window.redraw_after_load_WxH from the end of a load that changed values (a scene recalled
//                                and read back; two stored scenes that differ in every EQ
//                                gain, level and delay are taken in turn) until the last
//                                update of the window has been painted and flushed, ms
//   window.curve_paints_per_load_WxH  paints of the main page's curve view one such load causes
//   window.drag_frame_WxH        one drag step of an EQ handle in the main page's curve view,
//                                from the mouse event to the pixels flushed, ms
//   window.ab_switch_ratio       an A/B switch of 62 EQ gains with the window shown, from
//                                toggle() until the last write is acknowledged, over the
//                                same number of raw band-record round trips on a simulated
//                                link of the same USB full-speed timing in the same run
//   window.rss_loaded_WxH        resident memory of this process (the whole program) after
//                                the 16/16 loads and drags at that size, MiB
// Sizes: 1450 x 890 (the design size) and 3840 x 2160 where the screen holds it (the window
// scales its pages with its size). Medians of several runs. Other processes load the machine:
// compare figures measured in one run.
#include "abcompare.h"
#include "curvepoints.h"
#include "datamanager.h"
#include "datatransfer.h"
#include "dspdevice.h"
#include "dspsim.h"
#include "eqwin.h"
#include "linkminimum.h"
#include "mainpanel.h"
#include "mainwindow.h"
#include "simwire.h"
#include "sysmanager.h"
#include "timescale.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 9;
constexpr int DragSteps = 61;
constexpr int AbChannels = 2;
constexpr int AbBands = 31;
constexpr int AbPackets = AbChannels * AbBands;
int s_loads = 0; // loads so far: each recalls the other scene

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double residentMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Watches the window's paints: every paint event of a widget of the window counts, and the
// time after the event-loop pass that painted (with a display round trip, so that the display
// has the pixels) is the end of a frame. A synchronous repaint inside a slot counts the same.
class FlushWatch : public QObject
{
public:
    FlushWatch(QWidget* top, QWidget* curveView, QObject* device)
        : m_top(top)
        , m_curveView(curveView)
        , m_device(device)
    {
        qApp->installEventFilter(this);
        m_clock.start();
    }

    int paints = 0;      // paint events of the window's widgets
    int curvePaints = 0; // paint events of the main page's curve view
    qint64 lastDeviceEventNs = -1;
    int paintsAtDeviceEvent = 0;

    // Runs the event loop until done() holds or nothing has been painted for quietMs; returns
    // the end of the last frame (ns on this watch's clock), or -1 without a paint.
    // Paints already counted beyond sincePaints (a synchronous repaint before the call) end a
    // frame at once.
    qint64 pump(const std::function<bool()>& done, int quietMs, int timeoutMs = 60000,
                int sincePaints = -1)
    {
        qint64 lastEnd = -1;
        if (sincePaints >= 0 && paints != sincePaints) {
            QGuiApplication::sync();
            lastEnd = m_clock.nsecsElapsed();
        }
        QElapsedTimer quiet;
        quiet.start();
        QElapsedTimer all;
        all.start();
        while (!done() && quiet.elapsed() < quietMs) {
            if (all.elapsed() > timeoutMs)
                return -2;
            const int before = paints;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (paints != before) {
                QGuiApplication::sync();
                lastEnd = m_clock.nsecsElapsed();
                quiet.restart();
            }
        }
        return lastEnd;
    }
    qint64 settle(int quietMs)
    {
        return pump([] { return false; }, quietMs);
    }

    qint64 now() const { return m_clock.nsecsElapsed(); }
    void watchAlso(QObject* transfer) { m_transfer = transfer; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == m_device || (o && o->parent() == m_device) || o == m_transfer) {
            lastDeviceEventNs = m_clock.nsecsElapsed();
            paintsAtDeviceEvent = paints;
        } else if (e->type() == QEvent::Paint && o->isWidgetType()) {
            QWidget* w = static_cast<QWidget*>(o);
            if (w->window() == m_top) {
                ++paints;
                if (w == m_curveView)
                    ++curvePaints;
            }
        }
        return false;
    }

private:
    QWidget* m_top;
    QWidget* m_curveView;
    QObject* m_device;
    QObject* m_transfer = nullptr;
    QElapsedTimer m_clock;
};

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool drain(DSPDevice* dev)
{
    return waitFor(
        [dev] {
            return dev->queuedWrites() == 0 && dev->transfer()->pendingCount() == 0 &&
                   !dev->isBusy();
        },
        60000);
}

// Two scenes that differ in every EQ gain, output level and delay.
bool storeScenes(DataManager& data, DSPDevice* dev)
{
    const int outputs = dev->hasSixteenOutputs() ? 16 : 12;
    for (int scene = 1; scene <= 2; ++scene) {
        for (int c = 0; c < outputs; ++c) {
            data.setValue(ParamKey::outputLevel(c), scene == 1 ? -3.0 - c * 0.5 : -10.0 + c * 0.5);
            data.setValue(ParamKey::delay(c), scene == 1 ? 0.5 + c * 0.1 : 3.0 - c * 0.1);
            for (int b = 0; b < 31; ++b)
                data.setValue(ParamKey::bandGain(c, b),
                              (scene == 1 ? 1.0 : -1.0) * (1.0 + ((b + c) % 9) * 0.5),
                              DataManager::EqScope::Channel);
        }
        if (!drain(dev) || !data.saveScene(scene) || !drain(dev))
            return false;
    }
    return true;
}

struct SizeFigures
{
    double redraw = 0;
    double paints = 0;
    double drag = 0;
};

bool measureSize(QWidget* window, DataManager& data, DSPDevice* dev, FlushWatch& watch,
                 SizeFigures& f)
{
    // The load ends with the device event (the last reply) whose handling announces it.
    qint64 loadedAt = -1;
    int loadPaints = 0;
    const auto c = QObject::connect(dev, &DSPDevice::dspParamLoaded, window, [&] {
        loadedAt = watch.lastDeviceEventNs;
        loadPaints = watch.paintsAtDeviceEvent;
    });
    std::vector<double> redraw;
    std::vector<double> paints;
    for (int i = 0; i < Runs; ++i) {
        const int scene = 1 + s_loads++ % 2;
        const double before = dev->bandGain(0, 0);
        if (!data.recallScene(scene)) {
            std::fprintf(stderr, "scene %d not recalled\n", scene);
            return false;
        }
        drain(dev); // the follow-up reads of the last load are done
        watch.settle(30);
        loadedAt = -1;
        const int p0 = watch.curvePaints;
        qint64 end = -1;
        // A read the device layer turns down while it finishes other work is asked again.
        for (int tries = 0; tries < 20 && loadedAt < 0; ++tries) {
            data.loadDspConfigs();
            // Every frame the announcement caused, up to the next reply (the follow-up reads
            // of scene names and the sub mix are loads of their own).
            const int seen = watch.paints;
            end = watch.pump(
                [&] {
                    // At least one frame after the announcement's start, whether painted
                    // at once or in a later pass.
                    return loadedAt >= 0 && watch.paints > loadPaints &&
                           (watch.lastDeviceEventNs > loadedAt ||
                            watch.now() - loadedAt > 200000000);
                },
                3000, 3000, seen);
        }
        if (loadedAt < 0) {
            std::fprintf(stderr, "no load after recalling scene %d\n", scene);
            return false;
        }
        if (dev->bandGain(0, 0) == before) {
            std::fprintf(stderr, "the load did not change values\n");
            return false;
        }
        if (end < loadedAt) {
            std::fprintf(stderr, "the load painted nothing\n");
            return false;
        }
        redraw.push_back((end - loadedAt) / 1e6);
        paints.push_back(watch.curvePaints - p0);
    }
    QObject::disconnect(c);
    f.redraw = median(redraw);
    f.paints = median(paints);

    // Drag band 15 of the selected channel in the main page's curve view.
    eqwin* view = MainPanel::instance()->curveView();
    watch.settle(30);
    const QPoint start = bandHandlePoint(*view, 15);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    if (view->dragBand() != 15) {
        std::fprintf(stderr, "handle not hit\n");
        return false;
    }
    watch.settle(30);
    std::vector<double> drag;
    for (int i = 0; i < DragSteps; ++i) {
        const QPoint pos = start + QPoint(i % 2 ? 3 : -3, i % 4 < 2 ? 2 : -2);
        const int seen = watch.paints;
        const qint64 t0 = watch.now();
        QTest::mouseMove(view, pos);
        const qint64 end = watch.pump([] { return false; }, 20, 60000, seen);
        if (end > 0)
            drag.push_back((end - t0) / 1e6);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, start);
    drain(dev);
    f.drag = median(drag);
    return true;
}

double measureAbRatio(DataManager& data, DSPDevice* dev, FlushWatch& watch)
{
    AbCompare* compare = SysManager::instance()->findChild<AbCompare*>();
    if (!compare)
        return -1;
    QSignalSpy switched(compare, &AbCompare::switched);
    compare->copyAToB();
    compare->toggle();
    if (switched.isEmpty() && !switched.wait(30000))
        return -1;
    for (int c = 0; c < AbChannels; ++c)
        for (int b = 0; b < AbBands; ++b)
            data.setValue(ParamKey::bandGain(c, b), (b % 2 ? 1.0 : -1.0) * (1.5 + 0.5 * (b % 8)),
                          DataManager::EqScope::Channel);
    if (!drain(dev))
        return -1;
    watch.settle(30);

    dspsim::DeviceConfig cfg;
    cfg.productId = dspsim::kProduct1616;
    cfg.timing = dspsim::TimingModel::UsbFullSpeed;
    cfg.packetLog = false;
    dspsim::Device link(cfg);
    std::vector<double> ratios;
    for (int i = 0; i < Runs; ++i) {
        const double minimum = linkMinimumMs(link, AbChannels, AbBands);
        if (minimum <= 0)
            return -1;
        switched.clear();
        QElapsedTimer t;
        t.start();
        compare->toggle();
        if (switched.isEmpty() && !switched.wait(30000))
            return -1;
        ratios.push_back(t.nsecsElapsed() / 1e6 / minimum);
        watch.settle(30);
    }
    return median(ratios);
}

// The start-up run: this executable with "--child" in a fresh process, the root object as
// the program builds it, on the bus and display of the parent; prints "shown" once the window
// is on the screen.
int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto* root = new SysManager(&app);
    if (!QTest::qWaitForWindowExposed(MainWindow::instance(), 10000))
        return 1;
    QGuiApplication::sync();
    std::printf("shown\n");
    std::fflush(stdout);
    delete root;
    return 0;
}

// Milliseconds from process start to the first window shown, median of StartRuns children.
double firstWindowMs()
{
    constexpr int StartRuns = 5;
    std::vector<double> shown;
    for (int i = 0; i < StartRuns; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!p.waitForReadyRead(20000))
            return -1;
        const double ms = t.nsecsElapsed() / 1e6;
        if (!p.readAll().startsWith("shown") || !p.waitForFinished(30000) || p.exitCode() != 0)
            return -1;
        shown.push_back(ms);
    }
    return median(shown);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false");
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    // A bus, settings and configuration of this run's own.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));

    // The unit, as the user runs it: a process of its own, USB full-speed timing.
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(RUVO_DSPSIM_PATH),
              {QStringLiteral("--serial"), QStringLiteral("BENCH0001"), QStringLiteral("--timing"),
               QStringLiteral("full-speed")});
    if (!sim.waitForStarted(10000)) {
        std::fprintf(stderr, "ruvo-dspsim did not start\n");
        return 1;
    }
    const QString socketDir = QDir(runtime).filePath(QStringLiteral("ruvo-vhid"));
    QElapsedTimer up;
    up.start();
    while (QDir(socketDir).entryList({QStringLiteral("*.vhid")}, QDir::System).isEmpty()) {
        if (up.elapsed() > 10000 || sim.state() != QProcess::Running) {
            std::fprintf(stderr, "ruvo-dspsim made no socket\n");
            return 1;
        }
        QThread::msleep(5);
    }

    int result = 0;
    {
        QApplication app(argc, argv);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           home.filePath(QStringLiteral("settings")));
        std::printf("window.platform: %s\n", qPrintable(QGuiApplication::platformName()));
        std::fflush(stdout);

        // Before this process takes the unit: each child plugs in, shows and lets go.
        const double start = firstWindowMs();
        if (start < 0) {
            std::fprintf(stderr, "a start-up run failed\n");
            return 1;
        }
        std::printf("window.first_window: %.0f ms\n", start);
        std::fflush(stdout);

        auto* root = new SysManager(&app);
        QWidget* window = MainWindow::instance();
        DSPDevice* dev = DSPDevice::model(1);
        QSignalSpy model(dev, &DSPDevice::modeInfoLoaded);
        if (!QTest::qWaitForWindowExposed(window, 10000) ||
            (model.isEmpty() && !model.wait(60000)) || !drain(dev)) {
            std::fprintf(stderr, "the window or the load did not come\n");
            delete root;
            return 1;
        }
        DataManager& data = *DataManager::instance();
        FlushWatch watch(window, MainPanel::instance()->curveView(), dev);
        watch.watchAlso(dev->transfer());
        if (!storeScenes(data, dev)) {
            std::fprintf(stderr, "scenes not stored\n");
            delete root;
            return 1;
        }

        const QSize available = window->screen()->size();
        for (const QSize size : {QSize(1450, 890), QSize(3840, 2160)}) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            if (size.width() > available.width() || size.height() > available.height()) {
                std::printf("window.size_%s: skipped (screen %dx%d)\n", qPrintable(name),
                            available.width(), available.height());
                continue;
            }
            window->setGeometry(QRect(window->screen()->geometry().topLeft(), size));
            watch.settle(200);
            SizeFigures f;
            if (!measureSize(window, data, dev, watch, f)) {
                std::fprintf(stderr, "measurement at %s failed\n", qPrintable(name));
                result = 1;
                break;
            }
            std::printf("window.redraw_after_load_%s: %.2f ms\n", qPrintable(name), f.redraw);
            std::printf("window.curve_paints_per_load_%s: %.0f\n", qPrintable(name), f.paints);
            std::printf("window.drag_frame_%s: %.2f ms\n", qPrintable(name), f.drag);
            std::printf("window.rss_loaded_%s: %.1f MiB\n", qPrintable(name), residentMib());
            std::fflush(stdout);
        }
        if (result == 0) {
            window->setGeometry(QRect(window->screen()->geometry().topLeft(), QSize(1450, 890)));
            watch.settle(200);
            const double ab = measureAbRatio(data, dev, watch);
            if (ab < 0) {
                std::fprintf(stderr, "A/B switch failed\n");
                result = 1;
            } else {
                std::printf("window.ab_switch_ratio: %.3f x\n", ab);
            }
        }
        delete root;
    }
    sim.terminate();
    sim.waitForFinished(5000);
    return result;
}
