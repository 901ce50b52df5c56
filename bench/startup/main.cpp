// Start-up figures of the whole program, each run in a fresh process:
//   startup.first_window   process start to the main window shown (offscreen platform)
//   startup.rss_loaded     resident memory once a simulated 16/16 DSP has been loaded
//                          (configuration, sub block, scene names, product model)
// The child run is this executable with "--child": the root object as the program builds it,
// on the in-process bus with a simulated DSP plugged in, at real time.
#include "dspdevice.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "simpeer.h"
#include "sysmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 5;

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    InProcessHidBus bus;
    HidBuses::install({&bus});
    bus.plug(std::make_shared<SimPeer>(dspsim::DeviceConfig{}));

    auto* root = new SysManager(&app);
    if (!QTest::qWaitForWindowExposed(MainWindow::instance(), 5000))
        return 1;
    std::printf("shown\n");
    std::fflush(stdout);

    QSignalSpy model(DSPDevice::model(1), &DSPDevice::modeInfoLoaded);
    if (!model.wait(15000))
        return 2;
    std::printf("rss %.1f\n", residentMb());
    std::fflush(stdout);
    delete root;
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv);

    QCoreApplication app(argc, argv);
    std::vector<double> shown;
    std::vector<double> rss;
    for (int i = 0; i < Runs; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationFilePath(), {"--child"});
        if (!p.waitForReadyRead(10000)) {
            std::fprintf(stderr, "child did not show its window\n");
            return 1;
        }
        const double ms = t.nsecsElapsed() / 1e6;
        QByteArray out = p.readAll();
        if (!out.startsWith("shown"))
            return 1;
        shown.push_back(ms);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            std::fprintf(stderr, "child failed\n");
            return 1;
        }
        out += p.readAll();
        const int at = out.indexOf("rss ");
        rss.push_back(out.mid(at + 4).trimmed().toDouble());
    }
    std::printf("startup.first_window: %.0f ms\n", median(shown));
    std::printf("startup.rss_loaded: %.1f MB\n", median(rss));
    return 0;
}
