#include "configmanger.h"
#include "dspdevice.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "menubar.h"
#include "simpeer.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"
#include "wndtitlebar.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

// The shell as a user meets it: the whole root object on the in-process bus, settings in a
// temporary directory.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void debugTyping();
    void typedBufferIsBounded();
    void pageSwitching();
    void sizesAtDoubleWindow();
    void fileMenuEntries();
    void titleBarMaximizesAndDrags();
    void connectionStateFollowsTheCurrentDevice();
    void englishCatalogRenames();
    void switchToGermanWithoutRestart();
    void unknownLanguageShowsSourceTexts();

private:
    void start(int language = -1);
    MainWindow* window() const { return MainWindow::instance(); }
    MenuBar* menu() const { return window()->menuBar(); }
    void type(const QString& letters);

    std::unique_ptr<TemporarySettings> m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
    std::shared_ptr<SimPeer> m_peer;
};

void tst_MainWindow::init()
{
    TimeScale::setFactor(0.02);
    m_settings = std::make_unique<TemporarySettings>();
    HidBuses::install({&m_bus});
}

void tst_MainWindow::cleanup()
{
    m_root.reset();
    if (m_peer)
        m_bus.unplug(m_peer);
    m_peer.reset();
    QTRY_VERIFY(!HidDevice::anyDeviceOpen());
    UiScale::instance()->setRatios(1, 1, 1);
}

void tst_MainWindow::start(int language)
{
    if (language >= 0)
        ConfigManger::instance()->setLanguage(language);
    m_root = std::make_unique<SysManager>();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void tst_MainWindow::type(const QString& letters)
{
    for (QChar c : letters)
        QTest::keyClick(window(), Qt::Key(Qt::Key_A + (c.toLower().unicode() - 'a')));
}

void tst_MainWindow::debugTyping()
{
    start();
    QSignalSpy mode(ConfigManger::instance(), &ConfigManger::debugModeChanged);
    QVERIFY(!menu()->subButton()->isVisible());
    type("xdebu");
    QVERIFY(!ConfigManger::instance()->isDebugMode());
    type("g");
    QVERIFY(ConfigManger::instance()->isDebugMode());
    QCOMPARE(window()->titleBar()->title(), QStringLiteral("Debug"));
    QVERIFY(menu()->subButton()->isVisible());
    QVERIFY(window()->typedText().isEmpty());
    type("aq");
    QVERIFY(!ConfigManger::instance()->isDebugMode());
    QCOMPARE(window()->titleBar()->title(), QString());
    QVERIFY(!menu()->subButton()->isVisible());
    QCOMPARE(mode.size(), 2);
}

void tst_MainWindow::typedBufferIsBounded()
{
    start();
    type(QString(127, QLatin1Char('a')));
    QCOMPARE(window()->typedText().size(), 127);
    type("z");
    QVERIFY(window()->typedText().isEmpty());
    QVERIFY(!ConfigManger::instance()->isDebugMode());
}

void tst_MainWindow::pageSwitching()
{
    start();
    QCOMPARE(window()->pages()->currentIndex(), 0);
    QTest::mouseClick(menu()->pageButton(1), Qt::LeftButton);
    QCOMPARE(window()->pages()->currentIndex(), 1);
    QVERIFY(!menu()->sceneButton()->isVisible());
    QVERIFY(!menu()->languageButton()->isVisible());
    QVERIFY(menu()->mixLabel()->isVisible());
    QTest::mouseClick(menu()->pageButton(2), Qt::LeftButton);
    QCOMPARE(window()->pages()->currentIndex(), 2);
    QVERIFY(menu()->sceneButton()->isVisible());
    QVERIFY(menu()->languageButton()->isVisible());
    QVERIFY(!menu()->mixLabel()->isVisible());
    QTest::mouseClick(menu()->pageButton(0), Qt::LeftButton);
    QCOMPARE(window()->pages()->currentIndex(), 0);
}

void tst_MainWindow::sizesAtDoubleWindow()
{
    start();
    QCOMPARE(menu()->fileButton()->size(), QSize(83, 42));
    window()->resize(2900, 1780);
    QTRY_COMPARE(menu()->fileButton()->size(), QSize(166, 84));
    for (QPushButton* b : {menu()->sceneButton(), menu()->pageButton(0), menu()->noiseButton()})
        QCOMPARE(b->size(), QSize(166, 84));
    QCOMPARE(menu()->stateButton()->size(), QSize(360, 84));
    QTRY_COMPARE(window()->titleBar()->height(), 60);
    QCOMPARE(menu()->stateButton()->font().pixelSize(), 30);
    QCOMPARE(menu()->fileButton()->font().pixelSize(), 28);
    // The enlarged contents never hold the window: it shrinks back and they follow.
    window()->resize(1450, 890);
    QTRY_COMPARE(window()->size(), QSize(1450, 890));
    QTRY_COMPARE(menu()->fileButton()->size(), QSize(83, 42));
}

void tst_MainWindow::fileMenuEntries()
{
    start();
    const QList<QAction*> actions = menu()->fileMenu()->actions();
    QCOMPARE(actions.size(), 8);
    for (QAction* a : actions)
        QVERIFY(a->isVisible()); // the window enabled the menu at its construction
    menu()->setMenuEnabled(false);
    const QList<QAction*> limited = menu()->fileMenu()->actions();
    QVERIFY(limited.first()->isVisible());
    QVERIFY(!limited.at(1)->isVisible());
}

void tst_MainWindow::titleBarMaximizesAndDrags()
{
    start();
    WndTitleBar* bar = window()->titleBar();
    QTest::mouseClick(bar->maximizeButton(), Qt::LeftButton);
    QTRY_VERIFY(window()->isMaximized());
    QVERIFY(bar->maximizeButton()->isChecked());
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    QTRY_VERIFY(!window()->isMaximized());
    QVERIFY(!bar->maximizeButton()->isChecked());

    // Dragging the strip moves the window by the mouse's travel.
    const QPoint before = window()->pos();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(240, 30), bar->mapToGlobal(QPointF(240, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(240, 30));
    QTRY_COMPARE(window()->pos(), before + QPoint(40, 20));
}

void tst_MainWindow::connectionStateFollowsTheCurrentDevice()
{
    dspsim::DeviceConfig c;
    c.productId = 0x0101;
    m_peer = std::make_shared<SimPeer>(c);
    m_bus.plug(m_peer);
    start();
    // The 8/12 device is open, but the 16/16 object is current until its information arrives.
    QVERIFY(DSPDevice::model(0)->isOpen());
    QVERIFY(!menu()->stateButton()->isChecked());
    QCOMPARE(menu()->stateButton()->text(), QStringLiteral("Disconnected"));
    QSignalSpy loaded(DSPDevice::model(0), &DSPDevice::dspParamLoaded);
    QVERIFY(loaded.wait(5000));
    QVERIFY(menu()->stateButton()->isChecked());
    QCOMPARE(menu()->stateButton()->text(), QStringLiteral("Connected"));
}

void tst_MainWindow::englishCatalogRenames()
{
    start(); // no language stored: English with its catalog
    QCOMPARE(menu()->sceneButton()->text(), QStringLiteral("Preset"));
    QCOMPARE(menu()->pageButton(1)->text(), QStringLiteral("I/O"));
    QCOMPARE(menu()->fileMenu()->actions().at(2)->text(), QStringLiteral("Factory reset"));
}

void tst_MainWindow::switchToGermanWithoutRestart()
{
    start();
    QMenu* languages = menu()->languageMenu();
    QCOMPARE(languages->actions().at(1)->text(), QStringLiteral("Deutsch"));
    languages->actions().at(1)->trigger();
    QCOMPARE(ConfigManger::instance()->language(), int(SysManager::German));
    QTRY_COMPARE(menu()->pageButton(0)->text(), QStringLiteral("Hauptseite"));
    QCOMPARE(menu()->pageButton(2)->text(), QStringLiteral("Laufzeit"));
    QCOMPARE(menu()->noiseButton()->text(), QStringLiteral("Rauschfilter"));
    QCOMPARE(menu()->stateButton()->text(), QStringLiteral("Getrennt"));
    languages->actions().at(0)->trigger();
    QTRY_COMPARE(menu()->pageButton(1)->text(), QStringLiteral("I/O"));
}

void tst_MainWindow::unknownLanguageShowsSourceTexts()
{
    start(5);
    QCOMPARE(menu()->sceneButton()->text(), QStringLiteral("Scene"));
    QCOMPARE(menu()->pageButton(1)->text(), QStringLiteral("Mix"));
}

QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
