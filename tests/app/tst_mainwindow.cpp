/*
 * Builds the program's root object with its window and drives it by key presses, clicks,
 * accessibility toggles and a simulated DSP, then reads back what the menu bar, title bar, pages,
 * notices and translations show. init() sets up the time scale, empty settings and the bus before
 * a root exists. Each test then builds the root, through start() or by itself when it has to plug
 * a device and attach spies before the event loop runs. After that the tests reach the window
 * through MainWindow::instance(). cleanup() takes the root down before the simulated device,
 * because time scale, buses and UI scale are shared by the whole process.
 */
#include "accessibility.h"
#include "configmanger.h"
#include "datamanager.h"
#include "devicefeedback.h"
#include "dialog.h"
#include "dialogfeedback.h"
#include "dspdevice.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "menubar.h"
#include "msgbox.h"
#include "recordingfeedback.h"
#include "scriptedprompts.h"
#include "simpeer.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"
#include "wndtitlebar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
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
    void pageSwitching_data();
    void pageSwitching();
    void sizesAtDoubleWindow();
    void fileMenuEntries();
    void titleBarMaximizesAndDrags();
    void connectionStateFollowsTheCurrentDevice_data();
    void connectionStateFollowsTheCurrentDevice();
    void deviceNoticesUseTheSharedBox();
    void refusedChangeIsShownOnce();
    void englishCatalogRenames();
    void switchToGermanWithoutRestart();
    void unknownLanguageShowsSourceTexts();
    void qtStandardButtonsFollowTheLanguage_data();
    void qtStandardButtonsFollowTheLanguage();

private:
    // A language of 0 or more is stored before the root is built; the default -1 leaves the
    // settings without one.
    void start(int language = -1);
    MainWindow* window() const { return MainWindow::instance(); }
    MenuBar* menu() const { return window()->menuBar(); }
    void type(const QString& letters);

    // Members are destroyed in reverse order of declaration, so a root still standing goes before
    // the bus and the settings it works with.
    std::unique_ptr<TemporarySettings> m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
    // Null except in connectionStateFollowsTheCurrentDevice(), the one test that plugs a device.
    std::shared_ptr<SimPeer> m_peer;
};

void tst_MainWindow::init()
{
    // Set before the root exists, so that delays started during its construction are covered too.
    // deviceNoticesUseTheSharedBox() counts on this factor.
    TimeScale::setFactor(0.02);
    // New for each test: englishCatalogRenames() needs settings without a language, while other
    // tests store one.
    m_settings = std::make_unique<TemporarySettings>();
    // The root must find this bus when it is built, so the installation cannot wait until start().
    HidBuses::install({&m_bus});
}

void tst_MainWindow::cleanup()
{
    // The root goes while the peer is still plugged, so closing the window and the devices is not
    // mixed with an unplug.
    m_root.reset();
    if (m_peer)
        m_bus.unplug(m_peer);
    m_peer.reset();
    // Waits until the last device handle is closed; otherwise the next test could begin with a
    // device of this one still open.
    QTRY_VERIFY(!HidDevice::anyDeviceOpen());
    // The scale outlives the window. A failed check leaves sizesAtDoubleWindow() early, at factor
    // 2, and the following tests would then measure enlarged buttons.
    UiScale::instance()->setRatios(1, 1, 1);
}

void tst_MainWindow::start(int language)
{
    // Written before the root is built, because the tests expect the first texts shown to be in
    // this language already.
    if (language >= 0)
        ConfigManger::instance()->setLanguage(language);
    m_root = std::make_unique<SysManager>();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void tst_MainWindow::type(const QString& letters)
{
    // Qt's letter keys are consecutive, so 'g' becomes Key_A + 6. This holds for a to z only;
    // upper case is folded first. The keys go to the window itself, whichever child has the focus.
    for (QChar c : letters)
        QTest::keyClick(window(), Qt::Key(Qt::Key_A + (c.toLower().unicode() - 'a')));
}

void tst_MainWindow::debugTyping()
{
    start();
    QSignalSpy mode(ConfigManger::instance(), &ConfigManger::debugModeChanged);
    QVERIFY(!menu()->subButton()->isVisible());
    // The leading x shows that the word is found at the end of what was typed, not only at its
    // start. Four of its five letters must not be enough yet.
    type("xdebu");
    QVERIFY(!ConfigManger::instance()->isDebugMode());
    type("g");
    QVERIFY(ConfigManger::instance()->isDebugMode());
    QCOMPARE(window()->titleBar()->title(), QStringLiteral("Debug"));
    QVERIFY(menu()->subButton()->isVisible());
    // The match empties the buffer, so the letters that follow start a new text.
    QVERIFY(window()->typedText().isEmpty());
    type("aq");
    QVERIFY(!ConfigManger::instance()->isDebugMode());
    QCOMPARE(window()->titleBar()->title(), QString());
    QVERIFY(!menu()->subButton()->isVisible());
    // One signal for switching on and one for switching off; the letters in between announce
    // nothing.
    QCOMPARE(mode.size(), 2);
}

void tst_MainWindow::typedBufferIsBounded()
{
    start();
    // 127 letters are kept in full. The 128th key empties the whole buffer instead of pushing out
    // the oldest letter, and as no word is completed, debug mode stays off.
    type(QString(127, QLatin1Char('a')));
    QCOMPARE(window()->typedText().size(), 127);
    type("z");
    QVERIFY(window()->typedText().isEmpty());
    QVERIFY(!ConfigManger::instance()->isDebugMode());
}

void tst_MainWindow::pageSwitching_data()
{
    QTest::addColumn<bool>("screenReader");
    QTest::newRow("click") << false;
    // A screen reader toggles the page buttons, which are check buttons; that acts as a click.
    QTest::newRow("accessibility toggle") << true;
}

void tst_MainWindow::pageSwitching()
{
    QFETCH(bool, screenReader);
    start();
    // Both rows run the same steps below; only the way a button is pressed differs.
    const auto press = [this, screenReader](int page) {
        if (screenReader)
            QVERIFY(accessibleToggle(menu()->pageButton(page)));
        else
            QTest::mouseClick(menu()->pageButton(page), Qt::LeftButton);
    };
    QCOMPARE(window()->pages()->currentIndex(), 0);
    press(1);
    QCOMPARE(window()->pages()->currentIndex(), 1);
    QVERIFY(!menu()->sceneButton()->isVisible());
    QVERIFY(!menu()->languageButton()->isVisible());
    QVERIFY(menu()->mixLabel()->isVisible());
    // Goes straight from page 1 to page 2, so the buttons hidden on page 1 must come back without
    // a detour over page 0.
    press(2);
    QCOMPARE(window()->pages()->currentIndex(), 2);
    QVERIFY(menu()->sceneButton()->isVisible());
    QVERIFY(menu()->languageButton()->isVisible());
    QVERIFY(!menu()->mixLabel()->isVisible());
    press(0);
    QCOMPARE(window()->pages()->currentIndex(), 0);
    QVERIFY(menu()->pageButton(0)->isChecked());
    // Pressing one page button must release the one of the page left behind.
    QVERIFY(!menu()->pageButton(2)->isChecked());
}

void tst_MainWindow::sizesAtDoubleWindow()
{
    start();
    QCOMPARE(menu()->fileButton()->size(), QSize(83, 42));
    // Twice 1450 x 890, so the ratio is 2 in both directions and 83 x 42 becomes 166 x 84. The
    // resize takes effect through the event loop, hence the waiting comparison.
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
    // Disabling hides entries but leaves them in the menu, so the check is on visibility and not
    // on the number of actions. The first entry stays available.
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
    // The double click lands on the strip, not on the button, and the button's check mark still
    // has to follow the window state.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    QTRY_VERIFY(!window()->isMaximized());
    QVERIFY(!bar->maximizeButton()->isChecked());
    // A screen reader's toggle of the check button acts as a click, both ways.
    QVERIFY(accessibleToggle(bar->maximizeButton()));
    QTRY_VERIFY(window()->isMaximized());
    QVERIFY(bar->maximizeButton()->isChecked());
    QVERIFY(accessibleToggle(bar->maximizeButton()));
    QTRY_VERIFY(!window()->isMaximized());
    QVERIFY(!bar->maximizeButton()->isChecked());

    // Dragging the strip moves the window by the mouse's travel.
    const QPoint before = window()->pos();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    // Built by hand to carry what a drag needs: no button as the cause of the event, the left one
    // held. The global position is worked out before the window moves, so it lies (40, 20) from
    // the press: 240 - 200 and 30 - 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(240, 30), bar->mapToGlobal(QPointF(240, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(240, 30));
    QTRY_COMPARE(window()->pos(), before + QPoint(40, 20));
}

void tst_MainWindow::connectionStateFollowsTheCurrentDevice_data()
{
    // The two products load differently, and the test compares the order of their requests at the
    // end.
    QTest::addColumn<int>("pid");
    QTest::newRow("8/12 0x0101, whole image") << 0x0101;
    QTest::newRow("8/12 0x0102, global part and scene chunks") << 0x0102;
}

void tst_MainWindow::connectionStateFollowsTheCurrentDevice()
{
    // Does not use start(), which runs the event loop while waiting for the window; parts of the
    // load could pass before a spy listens.
    QFETCH(int, pid);
    dspsim::DeviceConfig c;
    c.productId = quint16(pid);
    // The order of the requests is read from this log further down.
    c.packetLog = true;
    m_peer = std::make_shared<SimPeer>(c);
    m_bus.plug(m_peer);
    // Nothing runs before the event loop does: the spies see the whole load.
    m_root = std::make_unique<SysManager>();
    DSPDevice* dev = DSPDevice::model(0);
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    QSignalSpy modelLoaded(DataManager::instance(), &DataManager::dspParamLoaded);
    QSignalSpy mix(dev, &DSPDevice::mixChnLoad);
    QSignalSpy names(dev, &DSPDevice::sceneNameLoaded);
    QSignalSpy productModel(dev, &DSPDevice::modeInfoLoaded);
    QSignalSpy followUpsDone(DataManager::instance(), &DataManager::followUpReadsDone);
    QVERIFY(QTest::qWaitForWindowExposed(window()));

    // The 8/12 device is open, but the 16/16 object is current until its information arrives.
    QVERIFY(dev->isOpen());
    // The load may already have finished while the window was being exposed. The disconnected
    // state can be checked only if it has not.
    if (loaded.isEmpty()) {
        QVERIFY(!menu()->stateButton()->isChecked());
        QCOMPARE(menu()->stateButton()->text(), QStringLiteral("Disconnected"));
    }
    // QSignalSpy::wait() returns true only for a signal that arrives during the wait, so one
    // already recorded has to be looked for first.
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
    QVERIFY(menu()->stateButton()->isChecked());
    QCOMPARE(menu()->stateButton()->text(), QStringLiteral("Connected"));

    // The model's follow-up reads: sub block, scene names, product model, in that order.
    QVERIFY(!followUpsDone.isEmpty() || followUpsDone.wait(30000));
    // Exactly one of each: the load and its follow-up reads must neither restart nor repeat.
    QCOMPARE(followUpsDone.size(), 1);
    QCOMPARE(mix.size(), 1);
    QCOMPARE(names.size(), 1);
    QCOMPARE(productModel.size(), 1);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(modelLoaded.size(), 1);
    QCOMPARE(dev->productModelName(),
             QString::fromStdString(*m_peer->sim().config().productModelName));
    // Collects the requests sent to the device in order, leaving out the answers. Repeats in a row
    // count once, so many scene chunks give one entry, while a command that returns after a
    // different one is listed again and fails the comparison.
    QStringList requests;
    for (const std::string& line : m_peer->sim().packetLog()) {
        for (const char* cmd : {"CmdReadSceneChunk", "CmdReadSubChnMix", "CmdReadSceneNames",
                                "CmdReadProductModel"}) {
            const QString name = QString::fromLatin1(cmd);
            if (QString::fromStdString(line).contains(QStringLiteral(" H>D ")) &&
                QString::fromStdString(line).contains(name) &&
                (requests.isEmpty() || requests.last() != name))
                requests << name;
        }
    }
    QStringList expected{QStringLiteral("CmdReadSubChnMix"), QStringLiteral("CmdReadSceneNames"),
                         QStringLiteral("CmdReadProductModel")};
    // The scene chunks belong to the load itself and so come before the follow-up reads. For
    // 0x0101 the list must hold no chunk request at all.
    if (pid == 0x0102)
        expected.prepend(QStringLiteral("CmdReadSceneChunk"));
    QCOMPARE(requests, expected);
}

void tst_MainWindow::deviceNoticesUseTheSharedBox()
{
    // What is current without a root; the end of the test expects exactly this object back.
    DeviceFeedback* before = DeviceFeedback::current();
    start();
    DeviceFeedback* feedback = DeviceFeedback::current();
    QVERIFY(dynamic_cast<DialogFeedback*>(feedback));
    QVERIFY(feedback != before);

    // A progress text without title and with button: the shared box, default title.
    feedback->showProgress(QStringLiteral("Loading ... 52%"));
    MsgBox* box = MsgBox::instance();
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Loading ... 52%"));
    QVERIFY(box->hasButton());
    auto* frame = qobject_cast<Dialog*>(box->window());
    QVERIFY(frame);
    QCOMPARE(frame->title(), QStringLiteral("Notice"));

    // Refilled in place: title and button as given; without button it cannot be closed.
    feedback->showNotice(QStringLiteral("Sending app ... 40%"), QStringLiteral("Upgrading"), false);
    QCOMPARE(MsgBox::instance(), box);
    QCOMPARE(box->text(), QStringLiteral("Sending app ... 40%"));
    QVERIFY(!box->hasButton());
    QCOMPARE(frame->title(), QStringLiteral("Upgrading"));
    // Without a button the notice ignores closeNotice(). Events are processed so that a close
    // merely put off would show up here.
    feedback->closeNotice();
    QCoreApplication::processEvents();
    QCOMPARE(MsgBox::instance(), box);

    // The delayed close follows the time scale (1/50 here): 1000 ms become 20 ms.
    feedback->showNotice(QStringLiteral("Loading ... 100%"));
    QCOMPARE(MsgBox::instance(), box);
    QVERIFY(box->hasButton());
    // Two things are checked: instance() lets go of the box, and the box object itself is deleted.
    QPointer<MsgBox> watched(box);
    feedback->closeNoticeAfter(1000);
    // Still there directly after the call, so the close really is delayed.
    QVERIFY(MsgBox::instance());
    QTRY_VERIFY(!MsgBox::instance());
    QTRY_VERIFY(watched.isNull());

    // closeNotice() closes a notice with button at once.
    feedback->showNotice(QStringLiteral("Factory reset success !"));
    QVERIFY(MsgBox::instance());
    feedback->closeNotice();
    QTRY_VERIFY(!MsgBox::instance());

    // Questions and the file choice go to the program's prompts.
    ScriptedPrompts prompts;
    // Used up in order: the first answers ask(), the second openFileName().
    prompts.answers << true << QStringLiteral("fw_APP_V2.2.1.bin");
    QVERIFY(feedback->ask(QStringLiteral("Invaid package ! continue?")));
    QCOMPARE(feedback->openFileName(QStringLiteral("Select a upgrade file ..."), QString(),
                                    QStringLiteral("*.bin")),
             QStringLiteral("fw_APP_V2.2.1.bin"));
    QCOMPARE(prompts.calls.size(), 2);
    QCOMPARE(prompts.calls.at(0).args, QStringList{QStringLiteral("Invaid package ! continue?")});
    QCOMPARE(prompts.calls.at(1).kind, QStringLiteral("openFileName"));
    QCOMPARE(prompts.calls.at(1).args, (QStringList{QStringLiteral("Select a upgrade file ..."),
                                                    QString(), QStringLiteral("*.bin")}));

    // The root object takes its feedback away again.
    m_root.reset();
    QCOMPARE(DeviceFeedback::current(), before);
}

void tst_MainWindow::englishCatalogRenames()
{
    start(); // no language stored: English with its catalog
    // "Scene" and "Mix" are the texts in the source, as unknownLanguageShowsSourceTexts() shows.
    // "Preset" and "I/O" can therefore come only from the English catalog.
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
    // Waits for the first text to change; the others must have changed by then.
    QTRY_COMPARE(menu()->pageButton(0)->text(), QStringLiteral("Hauptseite"));
    QCOMPARE(menu()->pageButton(2)->text(), QStringLiteral("Laufzeit"));
    QCOMPARE(menu()->noiseButton()->text(), QStringLiteral("Rauschfilter"));
    QCOMPARE(menu()->stateButton()->text(), QStringLiteral("Getrennt"));
    languages->actions().at(0)->trigger();
    // "I/O" and not "Mix": going back loads the English catalog again instead of merely dropping
    // the German one.
    QTRY_COMPARE(menu()->pageButton(1)->text(), QStringLiteral("I/O"));
}

void tst_MainWindow::unknownLanguageShowsSourceTexts()
{
    start(5);
    QCOMPARE(menu()->sceneButton()->text(), QStringLiteral("Scene"));
    QCOMPARE(menu()->pageButton(1)->text(), QStringLiteral("Mix"));
}

void tst_MainWindow::qtStandardButtonsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("qtCatalog");
    QTest::addColumn<QString>("cancel");
    // English names no catalog file, so this row runs even where Qt's translations are not
    // installed.
    QTest::newRow("English") << int(SysManager::English) << QString() << "Cancel";
    QTest::newRow("German") << int(SysManager::German) << "qtbase_de.qm"
                            << "Abbrechen";
    QTest::newRow("Chinese") << int(SysManager::Chinese) << "qtbase_zh_CN.qm"
                             << "取消";
}

void tst_MainWindow::qtStandardButtonsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, qtCatalog);
    QFETCH(QString, cancel);
    if (!qtCatalog.isEmpty() &&
        !QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + '/' + qtCatalog))
        QSKIP("Qt's own catalogs are not installed (qt6-translations-l10n)");
    start();
    // Switched while running, as from the language menu; a standard button built afterwards
    // (file dialogs and message boxes build theirs when they open) speaks the new language.
    SysManager::instance()->switchLanguage(int(SysManager::German));
    // In the English row this has to take Qt's German texts away again, or the button would still
    // read "Abbrechen".
    SysManager::instance()->switchLanguage(language);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    // The text may hold an & that marks the shortcut letter; it is removed before comparing.
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove('&'), cancel);
    // Back to English, Qt's texts are its own English ones again.
    SysManager::instance()->switchLanguage(int(SysManager::English));
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    QCOMPARE(english.button(QDialogButtonBox::Cancel)->text().remove('&'),
             QStringLiteral("Cancel"));
}

void tst_MainWindow::refusedChangeIsShownOnce()
{
    start();
    RecordingFeedback feedback; // installed over the program's own for this case
    // Emitted by hand, so no device has to refuse a write. Comparing the whole list makes a second
    // notice for the same signal fail.
    emit DataManager::instance()->writeFailed();
    QCOMPARE(feedback.texts(),
             QStringList{
                 QStringLiteral("The device did not take the change. Check the USB connection.")});
    // The button lets the user dismiss the notice; nothing else here would close it.
    QVERIFY(feedback.notices.at(0).withButton);
}

// Provides the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
