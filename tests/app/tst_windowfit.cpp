/*
 * Checks window placement at three levels. The rule itself is called as a plain function on
 * rectangles. For the screen cases the parent process writes a JSON screen layout, runs this same
 * executable on it and compares the two text lines the child prints. The cases about kept state
 * stay in one process: start() builds a SysManager, destroying it ends the "run", and a second
 * start() reads back what ConfigManger holds in between. That order matters, because the kept
 * state is read only after m_root is reset.
 */
#include "configmanger.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"
#include "windowfit.h"
#include "wndtitlebar.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <QtTest>
#include <memory>

// Where the main window opens: the fit rule on its own, the window on screens of the
// supported sizes and scales (this executable run again on a fake screen, "--screens"), and
// the size, place and maximized state kept between runs.

namespace {

// The logical size is the device size divided by the scale: 1920 x 1080 at 150 percent is 1280 x
// 720.
struct FakeScreen
{
    int width = 0; // device pixels
    int height = 0;
    int percent = 100; // the screen's scale
};

// A configuration of the offscreen platform: the screens side by side, each scaled by its
// logical dots per inch against 96.
QString writeScreens(const QTemporaryDir& dir, const QList<FakeScreen>& screens)
{
    QJsonArray list;
    int x = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const FakeScreen& s = screens.at(i);
        // The order in the list matters: the child takes the last screen as the one to move to.
        list.append(QJsonObject{{"name", QStringLiteral("screen%1").arg(i)},
                                {"x", x},
                                {"y", 0},
                                {"width", s.width},
                                {"height", s.height},
                                {"logicalDpi", 96 * s.percent / 100},
                                {"logicalBaseDpi", 96}});
        x += s.width;
    }
    const QString path = dir.filePath(QStringLiteral("screens.json"));
    QFile f(path);
    // An empty path is the failure signal; callers check it before starting the child.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The file is flushed and closed when f goes out of scope on return, so the child finds it
    // complete. The caller's QTemporaryDir has to live until the child has finished.
    f.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson());
    return path;
}

QString rectText(const QRect& r)
{
    // The child's output and the expected strings in the data tables share this format, and the
    // move test splits it at the space and the comma. Change them together.
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Starts this executable on the screens; it opens the window (moved to the last screen when
// `move` is set) and prints the window's and its screen's logical rectangles, one line each.
QStringList runOnScreens(const QString& config, bool move)
{
    QProcess p;
    // The child inherits the whole environment, with just the platform replaced, so it still finds
    // its libraries.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--screens"), move ? QStringLiteral("move") : QStringLiteral("stay")});
    // Failure comes back as a single line with the child's error output. Callers expect two lines,
    // so their comparison fails.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    // The line break after the last line would otherwise add an empty third entry.
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class tst_WindowFit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fitRule_data();
    void fitRule();
    void opensOnTheScreen_data();
    void opensOnTheScreen();
    void movingToAnotherScreenRefits();
    void placeAndSizeKeptBetweenRuns();
    void maximizedKeptBetweenRuns();
    void keptPlaceOffTheScreensIsRefitted_data();
    void keptPlaceOffTheScreensIsRefitted();

private:
    void start();
    // Looked up on every call instead of stored, so after a restart it gives the new run's window.
    MainWindow* window() const { return MainWindow::instance(); }

    std::unique_ptr<TemporarySettings> m_settings;
    // Installed by address, so it has to outlive the SysManager. Members are destroyed in reverse
    // order, m_root first.
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
};

void tst_WindowFit::init()
{
    TimeScale::setFactor(0.002);
    m_settings = std::make_unique<TemporarySettings>();
    HidBuses::install({&m_bus});
    // The settings manager outlives a case: start each one without a kept window.
    ConfigManger::instance()->setWindowState(QRect(), false);
}

void tst_WindowFit::cleanup()
{
    // Runs after a failed case too, so a window left by an early return is gone before the next
    // case starts.
    m_root.reset();
    UiScale::instance()->setRatios(1, 1, 1);
}

// Expects m_root to be empty: the assignment builds the new SysManager before it would release an
// old one, so callers reset m_root between two runs.
void tst_WindowFit::start()
{
    m_root = std::make_unique<SysManager>();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void tst_WindowFit::fitRule_data()
{
    QTest::addColumn<QRect>("area");   // available, logical pixels
    QTest::addColumn<QRect>("wanted"); // kept from the last run
    QTest::addColumn<QRect>("placed");
    // A null rectangle stands for "nothing kept", which centres the window.
    const QRect none;
    // 1280 x 720: height-limited, 890 -> 720 gives 1450 * 720 / 890 = 1173.03.
    QTest::newRow("1280x720") << QRect(0, 0, 1280, 720) << none << QRect(53, 0, 1173, 720);
    // Fractions are dropped, not rounded: 1450 * 680 / 890 = 1107.87 gives 1107, and the left
    // margin (1280 - 1107) / 2 = 86.5 gives 86.
    QTest::newRow("1280x720 less a task bar")
        << QRect(0, 0, 1280, 680) << none << QRect(86, 0, 1107, 680);
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << none << QRect(57, 0, 1251, 768);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << none << QRect(235, 95, 1450, 890);
    QTest::newRow("exactly the design size")
        << QRect(0, 0, 1450, 890) << none << QRect(0, 0, 1450, 890);
    // Width-limited: a tall narrow area.
    QTest::newRow("1024x1280") << QRect(0, 0, 1024, 1280) << none << QRect(0, 326, 1024, 628);
    QTest::newRow("second screen beside the first")
        << QRect(1920, 0, 1280, 720) << none << QRect(1973, 0, 1173, 720);
    // Centring counts from the area's own top: 32 + (1048 - 890) / 2 = 111.
    QTest::newRow("area below a top panel")
        << QRect(0, 32, 1920, 1048) << none << QRect(235, 111, 1450, 890);
    QTest::newRow("kept place that fits")
        << QRect(0, 0, 1920, 1080) << QRect(100, 50, 1450, 890) << QRect(100, 50, 1450, 890);
    // Pushed back just far enough: 1920 - 1450 = 470 and 1080 - 890 = 190.
    QTest::newRow("kept place partly past the right edge")
        << QRect(0, 0, 1920, 1080) << QRect(800, 300, 1450, 890) << QRect(470, 190, 1450, 890);
    QTest::newRow("kept place before the left edge")
        << QRect(1920, 0, 1920, 1080) << QRect(1800, -40, 1450, 890) << QRect(1920, 0, 1450, 890);
    // The size shrinks first, then the place is clamped. x stays 10, since 10 + 1173 is below
    // 1280; y becomes 0, since the height fills the area.
    QTest::newRow("kept size too large for the area")
        << QRect(0, 0, 1280, 720) << QRect(10, 10, 1450, 890) << QRect(10, 0, 1173, 720);
    QTest::newRow("degenerate area") << QRect(0, 0, 0, 0) << none << QRect(0, 0, 1, 1);
}

void tst_WindowFit::fitRule()
{
    QFETCH(QRect, area);
    QFETCH(QRect, wanted);
    QFETCH(QRect, placed);
    QCOMPARE(WindowFit::place(area, wanted), placed);
    // The 0 x 0 area is not valid and cannot contain the 1 x 1 result, so that row checks the
    // placement alone.
    if (area.isValid()) {
        QVERIFY(area.contains(placed));
        QVERIFY(placed.width() <= UiScale::DesignWidth && placed.height() <= UiScale::DesignHeight);
    }
}

void tst_WindowFit::opensOnTheScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("screen"); // logical
    QTest::addColumn<QString>("window");
    QTest::newRow("1280x720") << 1280 << 720 << 100 << "0,0 1280x720"
                              << "53,0 1173x720";
    QTest::newRow("1366x768") << 1366 << 768 << 100 << "0,0 1366x768"
                              << "57,0 1251x768";
    QTest::newRow("1920x1080") << 1920 << 1080 << 100 << "0,0 1920x1080"
                               << "235,95 1450x890";
    QTest::newRow("1920x1080 at 150%") << 1920 << 1080 << 150 << "0,0 1280x720"
                                       << "53,0 1173x720";
    QTest::newRow("2560x1440 at 200%") << 2560 << 1440 << 200 << "0,0 1280x720"
                                       << "53,0 1173x720";
    // The design size is the upper limit: a larger screen gives wider margins, not a larger
    // window.
    QTest::newRow("3840x2160") << 3840 << 2160 << 100 << "0,0 3840x2160"
                               << "1195,635 1450x890";
    QTest::newRow("3840x2160 at 200%") << 3840 << 2160 << 200 << "0,0 1920x1080"
                                       << "235,95 1450x890";
}

void tst_WindowFit::opensOnTheScreen()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, percent);
    QFETCH(QString, screen);
    QFETCH(QString, window);
    QTemporaryDir dir;
    const QString config = writeScreens(dir, {{width, height, percent}});
    QVERIFY(!config.isEmpty());
    const QStringList lines = runOnScreens(config, false);
    QCOMPARE(lines,
             (QStringList{QStringLiteral("screen ") + screen, QStringLiteral("window ") + window}));
}

void tst_WindowFit::movingToAnotherScreenRefits()
{
    // From a 1920 x 1080 screen to a 2560 x 1440 one at 200 % beside it (1280 x 720 logical).
    QTemporaryDir dir;
    const QString config = writeScreens(dir, {{1920, 1080, 100}, {2560, 1440, 200}});
    QVERIFY(!config.isEmpty());
    const QStringList lines = runOnScreens(config, true);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("screen ")), qPrintable(lines.join('\n')));
    // Drops the leading "screen ", so "screen 1920,0 1280x720" leaves "1920,0" and "1280x720". The
    // origin is read from the child, not assumed.
    const QStringList screenGeometry = lines.at(0).mid(7).split(QLatin1Char(' '));
    const QStringList origin = screenGeometry.at(0).split(QLatin1Char(','));
    QCOMPARE(screenGeometry.at(1), QStringLiteral("1280x720"));
    // Refitted where it arrived, as far inside the new area as it needs to be.
    const int left = origin.at(0).toInt();
    // The expected x is the screen's left edge, not the 53 pixels further in that centring would
    // give.
    QCOMPARE(lines.at(1), QStringLiteral("window %1,0 1173x720").arg(left));
}

// This and the later cases run on the platform's own screen, and their numbers need an available
// area such as 1920 x 1080, where the centred place is 235,95.
void tst_WindowFit::placeAndSizeKeptBetweenRuns()
{
    start();
    window()->move(120, 60);
    QTRY_COMPARE(window()->pos(), QPoint(120, 60));
    m_root.reset();
    QCOMPARE(ConfigManger::instance()->windowGeometry(), QRect(120, 60, 1450, 890));
    QVERIFY(!ConfigManger::instance()->windowMaximized());

    start();
    QCOMPARE(window()->geometry(), QRect(120, 60, 1450, 890));
    QVERIFY(!window()->titleBar()->maximizeButton()->isChecked());
}

void tst_WindowFit::maximizedKeptBetweenRuns()
{
    start();
    QTest::mouseClick(window()->titleBar()->maximizeButton(), Qt::LeftButton);
    QTRY_VERIFY(window()->isMaximized());
    m_root.reset();
    QVERIFY(ConfigManger::instance()->windowMaximized());
    // The normal place is kept beside the maximized state, for the way back.
    QCOMPARE(ConfigManger::instance()->windowGeometry(), QRect(235, 95, 1450, 890));

    start();
    QVERIFY(window()->isMaximized());
    // The button has to show the restored state as well, since the next click on it is expected to
    // leave the maximized state.
    QVERIFY(window()->titleBar()->maximizeButton()->isChecked());
    QTest::mouseClick(window()->titleBar()->maximizeButton(), Qt::LeftButton);
    QTRY_VERIFY(!window()->isMaximized());
    QTRY_COMPARE(window()->geometry(), QRect(235, 95, 1450, 890));
}

void tst_WindowFit::keptPlaceOffTheScreensIsRefitted_data()
{
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QRect>("placed");
    // The screen of those days is gone: the window starts afresh, centred.
    QTest::newRow("on a screen that is gone")
        << QRect(2500, 200, 1450, 890) << QRect(235, 95, 1450, 890);
    QTest::newRow("partly off the screen")
        << QRect(1000, 600, 1450, 890) << QRect(470, 190, 1450, 890);
    QTest::newRow("larger than the screen") << QRect(0, 0, 2900, 1780) << QRect(0, 0, 1450, 890);
}

void tst_WindowFit::keptPlaceOffTheScreensIsRefitted()
{
    QFETCH(QRect, kept);
    QFETCH(QRect, placed);
    // Has to come after init(), which clears the kept state, and before start(), which reads it.
    ConfigManger::instance()->setWindowState(kept, false);
    start();
    QCOMPARE(window()->geometry(), placed);
    QVERIFY(window()->screen()->availableGeometry().contains(window()->geometry()));
}

// "--screens stay|move": open the window as the program does on the platform's screens and
// report where it went.
static int runOnScreensChild(int argc, char** argv)
{
    // Read before QApplication is built, as that may remove arguments it recognises from argv.
    const bool move = argc > 2 && qstrcmp(argv[2], "move") == 0;
    QApplication app(argc, argv);
    TemporarySettings settings;
    InProcessHidBus bus;
    HidBuses::install({&bus});
    QTextStream out(stdout);
    {
        SysManager root;
        MainWindow* w = MainWindow::instance();
        // The non-zero exit code makes the parent report a failure.
        if (!QTest::qWaitForWindowExposed(w))
            return 1;
        QScreen* target = w->screen();
        if (move) {
            target = QGuiApplication::screens().constLast();
            w->windowHandle()->setScreen(target);
            // Lets the window react to the new screen before its geometry is read.
            QCoreApplication::processEvents();
        }
        out << "screen " << rectText(target->availableGeometry()) << Qt::endl;
        out << "window " << rectText(w->geometry()) << Qt::endl;
    }
    return 0;
}

int main(int argc, char** argv)
{
    // Decided before anything else: the child builds its own QApplication, of which a process can
    // have one at a time, and QTest would not know the "--screens" option.
    if (argc > 1 && qstrcmp(argv[1], "--screens") == 0)
        return runOnScreensChild(argc, argv);
    QApplication app(argc, argv);
    tst_WindowFit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_windowfit.moc"
