#include "configmanger.h"
#include "datamanager.h"
#include "dspdevice.h"
#include "hidbus.h"
#include "hidwatcher.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "qeventwaiter.h"
#include "qsingleapplication.h"
#include "ruvoversion.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"

#include <QLocalServer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Start-up pieces: the event waiter, the window ratios, the root object and the single
// instance test. The single-instance cases run this executable again as a plain program
// ("--instance"), since a process holds only one application object.

class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eventWaiter();
    void ratiosFollowTheWindow();
    void rootObjectBuildsTheWindow();
    void secondCopyWarnsAndExits();
    void staleSocketIsReplaced();
    void programIdentity();

private:
    InProcessHidBus m_bus;
    TemporarySettings m_settings;
    QTemporaryDir m_runtime; // runtime directory of the started copies
};

void tst_Startup::initTestCase()
{
    HidBuses::install({&m_bus});
    QVERIFY(m_settings.isValid());
    QVERIFY(m_runtime.isValid());
}

void tst_Startup::eventWaiter()
{
    // An event posted before the wait is delivered by the waiter's own loop before that loop
    // can see its time run out, however long the machine takes: no race with the pause.
    bool fired = false;
    QMetaObject::invokeMethod(
        this, [&] { fired = true; }, Qt::QueuedConnection);
    QEventWaiter none(-1);
    QVERIFY(!fired); // a negative time returns at once, without running events
    QEventWaiter some(20);
    QVERIFY(fired); // events keep flowing while it waits
}

void tst_Startup::ratiosFollowTheWindow()
{
    MainWindow* w = MainWindow::instance();
    QCOMPARE(MainWindow::instance(), w);
    w->resize(1450, 890);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QSignalSpy changed(UiScale::instance(), &UiScale::windowRatioChanged);
    QList<double> xSeen; // the horizontal ratio at each change, in order
    QObject context;
    connect(UiScale::instance(), &UiScale::windowRatioChanged, &context,
            [&xSeen] { xSeen << UiScale::instance()->x(); });

    w->resize(2900, 890);
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(UiScale::instance()->x(), 2.0);
    QCOMPARE(UiScale::instance()->y(), 1.0);
    QCOMPARE(UiScale::instance()->m(), 1.0);
    QCOMPARE(UiScale::font(14), 14);
    QCOMPARE(UiScale::w(34), 68);
    QCOMPARE(UiScale::h(25), 25);

    // Same size: no change signalled. Changes come in order, so once the next real change is
    // in, a change for the same size would have shown before it.
    w->resize(2900, 890);
    w->resize(1000, 700); // x = 0.6896..., y = 0.7865...: truncated sizes
    QTRY_VERIFY(changed.size() >= 2);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(xSeen.size(), 2);
    QCOMPARE(xSeen[0], 2.0);
    QVERIFY(xSeen[1] < 1.0);
    QCOMPARE(UiScale::w(34), 23);
    QCOMPARE(UiScale::h(25), 19);
    QCOMPARE(UiScale::font(14), 9);
    MainWindow::destroy();
}

void tst_Startup::rootObjectBuildsTheWindow()
{
    // A first run: no window kept from the earlier case.
    ConfigManger::instance()->setWindowState(QRect(), false);
    {
        SysManager root(qApp);
        QCOMPARE(SysManager::instance(), &root);
        MainWindow* w = MainWindow::instance();
        QVERIFY(w->isVisible());
        QCOMPARE(w->size(), QSize(1450, 890));
        QVERIFY(w->x() >= 0 && w->y() >= 0);
        QCOMPARE(root.font().pixelSize(), 14);
        // Built in order: both family objects, the 16/16 one current, then the model.
        QVERIFY(DSPDevice::model(0) && DSPDevice::model(1));
        QVERIFY(!DSPDevice::model(2));
        QVERIFY(!DSPDevice::model(0)->hasSixteenOutputs());
        QCOMPARE(DSPDevice::current(), DSPDevice::model(1));
        QVERIFY(DataManager::instance());
        QVERIFY(HidWatcher::instance());

        QSignalSpy changed(&root, &SysManager::windowRatioChanged);
        w->resize(2900, 1780);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(root.ratioM(), 2.0);
    }
    QCOMPARE(SysManager::instance(), nullptr);
}

namespace {
QProcess* startInstance(const QString& runtimeDir)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {"--instance"});
    return p;
}
} // namespace

void tst_Startup::secondCopyWarnsAndExits()
{
    std::unique_ptr<QProcess> first(startInstance(m_runtime.path()));
    QVERIFY(first->waitForReadyRead(10000));
    QCOMPARE(first->readLine().trimmed(), QByteArray("first"));

    std::unique_ptr<QProcess> second(startInstance(m_runtime.path()));
    QVERIFY(second->waitForFinished(10000));
    const QByteArray out = second->readAllStandardOutput();
    QVERIFY2(out.contains("running"), out.constData());
    QVERIFY2(out.contains("warning: Warning!!! / The program has been opened, please check!"),
             out.constData());
    QCOMPARE(second->exitCode(), 0);

    // The first copy is untouched and still serving.
    QCOMPARE(first->state(), QProcess::Running);
    first->closeWriteChannel(); // tells it to quit
    QVERIFY(first->waitForFinished(10000));
}

void tst_Startup::staleSocketIsReplaced()
{
    // A socket file left by a crashed copy: nobody answers on it, the next copy takes over.
    QTemporaryDir runtime;
    const QByteArray stale = QFile::encodeName(QDir(runtime.path()).filePath("RUVO"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, stale.constData(), size_t(stale.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    QVERIFY(QFile::exists(QFile::decodeName(stale)));

    std::unique_ptr<QProcess> p(startInstance(runtime.path()));
    QVERIFY(p->waitForReadyRead(10000));
    QCOMPARE(p->readLine().trimmed(), QByteArray("first"));
    p->closeWriteChannel();
    QVERIFY(p->waitForFinished(10000));
}

void tst_Startup::programIdentity()
{
    // The version of all three programs, the icon of the title and task bar, and the desktop
    // entry the window belongs to.
    QTemporaryDir runtime;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {"--identity"});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    QCOMPARE(out, QByteArray("version " RUVO_VERSION "\n"
                             "desktop org.ruvo.RUVO\n"
                             "icon 256x256\n"));
}

// "--identity": what the application object tells the desktop.
static int runIdentity(int argc, char** argv)
{
    QSingleApplication app(argc, argv);
    QTextStream out(stdout);
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    const QSize largest = sizes.isEmpty() ? QSize() : sizes.last();
    // An icon that names a file that is not there has sizes but no pixels.
    const bool drawn = !icon.pixmap(largest).toImage().isNull();
    out << "version " << QCoreApplication::applicationVersion() << '\n'
        << "desktop " << QGuiApplication::desktopFileName() << '\n'
        << "icon "
        << (drawn ? QStringLiteral("%1x%2").arg(largest.width()).arg(largest.height())
                  : QStringLiteral("none"))
        << Qt::endl;
    return 0;
}

// "--instance": run as the program would, reporting what happens on standard output.
static int runInstance(int argc, char** argv)
{
    QSingleApplication app(argc, argv);
    QTextStream out(stdout);
    if (app.isRunning()) {
        out << "running" << Qt::endl;
        // Answer the warning box as a user would, reporting its texts.
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [&out] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                out << "warning: " << box->windowTitle() << " / " << box->text() << Qt::endl;
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll->start(10);
        DelayCloser closer;
        return app.exec();
    }
    out << "first" << Qt::endl;
    // Live until the test closes standard input.
    QSocketNotifier stdinClosed(0, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (::read(0, &c, 1) <= 0)
            app.quit();
    });
    return app.exec();
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--instance") == 0)
        return runInstance(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--identity") == 0)
        return runIdentity(argc, argv);
    QApplication app(argc, argv);
    tst_Startup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"
