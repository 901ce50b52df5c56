// The menu bar's dialogs and shell items as a user meets them: the whole root object on the
// in-process bus, simulated DSPs plugged in and out, settings in a temporary directory.

#include "aboutdialog.h"
#include "configmanger.h"
#include "datamanager.h"
#include "dialog.h"
#include "dialogframes.h"
#include "dspdevice.h"
#include "eqconfigpanel.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "lineeditscenepanel.h"
#include "mainpanel.h"
#include "mainwindow.h"
#include "measuredialog.h"
#include "menubar.h"
#include "noisesetview.h"
#include "recordingfeedback.h"
#include "scriptedprompts.h"
#include "simpeer.h"
#include "subchnmixpanel.h"
#include "subsetview.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"
#include "wndtitlebar.h"

#include "accessibility.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The frames on screen whose content is a Content.
template <typename Content>
QList<Dialog*> shownDialogs()
{
    // Hidden frames don't count, so a dialog that has been closed but whose object still awaits
    // deletion is already absent from the list. The tests use this to check a close without
    // running the event loop first.
    QList<Dialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<Dialog*>(w);
        if (frame && frame->isVisible() && qobject_cast<Content*>(frame->content()))
            found << frame;
    }
    return found;
}

// Entries are found by position, and QMenu::actions() counts separators too, so an entry or
// separator inserted further up the File menu shifts the indexes the enums below hold.
QAction* fileEntry(MenuBar* menu, int index)
{
    return menu->fileMenu()->actions().at(index);
}

enum FileEntry
{
    FirmwareUpgrade = 0,
    RemoteFirmwareUpgrade = 1,
    FactoryReset = 2,
    About = 7,
};

// Every action that needs a unit; the first ones are the File menu's entries by position.
enum UnitAction
{
    UpgradeEntry = FirmwareUpgrade,
    RemoteUpgradeEntry = RemoteFirmwareUpgrade,
    FactoryResetEntry = FactoryReset,
    LoadWholeEntry = 5,
    SaveWholeEntry = 6,
    // Values up to 6 double as File menu indexes and go straight to fileEntry(). Those from 100 on
    // are plain case labels, kept clear of the positions. The test also compares with >=
    // StorePreset, so only actions that need the scene dialog may follow it.
    MeasureFromMenu = 100,
    MeasureFromEq,
    StorePreset, // the scene dialog's, from here on
    RecallPreset,
    DeletePreset,
    RenamePreset,
};

} // namespace

// Drives the menu bar of a complete root object against simulated units on an in-process bus.
// init() only prepares the surroundings; each test calls start() itself to build the root and may
// then plug a unit in with plugAndLoad(), which keeps the peer in m_peer so that the test or
// cleanup() can pull it out again. The window() and menu() shortcuts reach through
// MainWindow::instance(), so they are for use after start(). Results are read from the visible
// dialogs, labels and recorded notices.
class tst_MenuBarDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aboutOpensOnceAtATime();
    void aboutFollowsUnplugAndReplug();
    void subDialogsOpenFromTheirButtons();
    void chineseIsOffered();
    void withoutDeviceTheFlowsSaySoAtOnce_data();
    void withoutDeviceTheFlowsSaySoAtOnce();
    void windowNamesThePluggedUnit_data();
    void windowNamesThePluggedUnit();
    void titleBarButtonsHaveNames();

private:
    void start();
    // Plugs a simulated DSP of that product id in and waits for its whole load, model name
    // included.
    void plugAndLoad(quint16 pid);
    MainWindow* window() const { return MainWindow::instance(); }
    MenuBar* menu() const { return window()->menuBar(); }

    // Members are destroyed in reverse order, so the root goes before the bus and the settings it
    // was started with.
    std::unique_ptr<TemporarySettings> m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
    std::shared_ptr<SimPeer> m_peer;
};

void tst_MenuBarDialogs::init()
{
    // Time factor, settings and bus are all in place before start() constructs the root object.
    TimeScale::setFactor(0.002);
    m_settings = std::make_unique<TemporarySettings>();
    HidBuses::install({&m_bus});
}

void tst_MenuBarDialogs::cleanup()
{
    // The frames are top-level windows, so they are deleted explicitly while the root still
    // exists; only then does the root go, and the unit last.
    deleteDialogFrames();
    m_root.reset();
    // m_peer is null when the test plugged nothing in or, as in the "delete preset" row, dropped
    // the unit itself.
    if (m_peer)
        m_bus.unplug(m_peer);
    m_peer.reset();
    // Handles are let go with some delay, so this waits for the last one before the next test
    // plugs a unit into the same bus.
    QTRY_VERIFY(!HidDevice::anyDeviceOpen());
}

void tst_MenuBarDialogs::start()
{
    m_root = std::make_unique<SysManager>();
    // A failing QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test runs on. The same holds for plugAndLoad().
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void tst_MenuBarDialogs::plugAndLoad(quint16 pid)
{
    // Product 0x0103 is served by model 1, any other id by model 0; 0x0101 therefore loads into
    // model 0.
    DSPDevice* dev = DSPDevice::model(pid == 0x0103 ? 1 : 0);
    // Both spies exist before the unit is plugged in, so neither signal can be missed.
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    QSignalSpy model(dev, &DSPDevice::modeInfoLoaded);
    dspsim::DeviceConfig c;
    c.productId = pid;
    m_peer = std::make_shared<SimPeer>(c);
    m_bus.plug(m_peer);
    // QSignalSpy::wait() only notices signals emitted while it waits. The isEmpty() test covers
    // one that has already come, such as a model name that arrives during the wait for the
    // parameters.
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
    QVERIFY(!model.isEmpty() || model.wait(30000));
}

void tst_MenuBarDialogs::aboutOpensOnceAtATime()
{
    start();
    fileEntry(menu(), About)->trigger();
    fileEntry(menu(), About)->trigger();
    QList<Dialog*> shown = shownDialogs<AboutDialog>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0)->title(), QStringLiteral("About"));
    auto* about = qobject_cast<AboutDialog*>(shown.at(0)->content());
    QCOMPARE(AboutDialog::instance(), about);
    QCOMPARE(about->programText(), QStringLiteral("PC SW Version: V2.0.01"));
    QCOMPARE(about->deviceText(), DSPDevice::tr("DSP Version: ") + DSPDevice::tr("disconnected"));

    // "OK" closes it; the next "About", even before the old one is gone, opens a new one.
    QPointer<AboutDialog> first(about);
    // After the click the frame must be hidden and instance() cleared at once, while the content
    // object may live on until the event loop deletes it. The QPointer tells these two moments
    // apart.
    QTest::mouseClick(about->okButton(), Qt::LeftButton);
    QVERIFY(shownDialogs<AboutDialog>().isEmpty());
    QVERIFY(!AboutDialog::instance());
    fileEntry(menu(), About)->trigger();
    shown = shownDialogs<AboutDialog>();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.at(0)->content() != first.data());
    // Once the old dialog is really destroyed, instance() must still name the new one: the late
    // destruction may not clear it.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(AboutDialog::instance(), qobject_cast<AboutDialog*>(shown.at(0)->content()));
}

void tst_MenuBarDialogs::aboutFollowsUnplugAndReplug()
{
    start();
    plugAndLoad(0x0103);
    fileEntry(menu(), About)->trigger();
    AboutDialog* about = AboutDialog::instance();
    QVERIFY(about);
    DSPDevice* dev = DSPDevice::model(1);
    QCOMPARE(about->deviceText(), dev->versionText());
    QVERIFY(about->deviceText().contains(QLatin1String("SIM-1616 DSP V2.2.70")));

    m_peer->sim().unplug();
    m_bus.unplug(m_peer);
    QTRY_COMPARE(about->deviceText(),
                 DSPDevice::tr("DSP Version: ") + DSPDevice::tr("disconnected"));
    QTRY_VERIFY(!HidDevice::anyDeviceOpen()); // reader and writer let go of the old handle

    // Another unit with another firmware: the line follows the new load.
    dspsim::DeviceConfig c;
    // plugAndLoad() is not used here because the unit needs its own firmware and model name, and
    // the text is also checked between the two signals. Firmware 0x00030105 reads as V3.1.5, one
    // byte per part.
    c.productId = 0x0103;
    c.firmwareVersion = 0x00030105;
    c.productModelName = "SIM-1616B";
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    QSignalSpy model(dev, &DSPDevice::modeInfoLoaded);
    m_peer = std::make_shared<SimPeer>(c);
    m_bus.plug(m_peer);
    QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
    // Only the firmware part is checked here, as the model name may still be on its way; the full
    // line is due after modeInfoLoaded.
    QVERIFY(about->deviceText().contains(QLatin1String("DSP V3.1.5")));
    QVERIFY(!model.isEmpty() || model.wait(30000));
    QVERIFY(about->deviceText().contains(QLatin1String("SIM-1616B DSP V3.1.5")));
    QCOMPARE(shownDialogs<AboutDialog>().size(), 1);
}

void tst_MenuBarDialogs::subDialogsOpenFromTheirButtons()
{
    start();
    ConfigManger::instance()->setDebugMode(true);
    QVERIFY(menu()->subButton()->isVisible());

    QTest::mouseClick(menu()->subButton(), Qt::LeftButton);
    // Calling the slot directly makes the second request independent of whether the button takes
    // clicks while the dialog is open.
    menu()->doSubBtnClicked(); // a second request while one is open
    QList<Dialog*> shown = shownDialogs<SubChnMixPanel>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0)->title(), QStringLiteral("Sub Mix"));
    QCOMPARE(menu()->subMixDialog(), shown.at(0));
    shown.at(0)->closeDialog();
    QVERIFY(!menu()->subMixDialog());

    QTest::mouseClick(menu()->noiseButton(), Qt::LeftButton);
    shown = shownDialogs<NoiseSetView>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0)->title(), QStringLiteral("Noise Gate"));
    shown.at(0)->closeDialog();

    QTest::mouseClick(menu()->subSetButton(), Qt::LeftButton);
    shown = shownDialogs<SubSetView>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0)->title(), QStringLiteral("Sub Setup"));
    shown.at(0)->closeDialog();
    QVERIFY(shownDialogs<SubSetView>().isEmpty());
}

void tst_MenuBarDialogs::chineseIsOffered()
{
    start();
    QMenu* languages = menu()->languageMenu();
    QStringList names;
    for (QAction* a : languages->actions())
        names << a->text();
    QCOMPARE(names, (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch"),
                                 QStringLiteral("中文")}));
    languages->actions().at(2)->trigger();
    QCOMPARE(ConfigManger::instance()->language(), int(SysManager::Chinese));
    // The first text is given time to change; the next two are compared at once, so they must have
    // changed by then too.
    QTRY_COMPARE(menu()->pageButton(0)->text(), QStringLiteral("主界面"));
    QCOMPARE(menu()->pageButton(2)->text(), QStringLiteral("延时"));
    QCOMPARE(menu()->stateButton()->text(), QStringLiteral("未连接"));
    languages->actions().at(0)->trigger();
    QTRY_COMPARE(menu()->pageButton(1)->text(), QStringLiteral("I/O"));
}

void tst_MenuBarDialogs::withoutDeviceTheFlowsSaySoAtOnce_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("notice");
    const QString none = QStringLiteral("No device connected");
    QTest::newRow("firmware upgrade") << int(UpgradeEntry) << none;
    QTest::newRow("remote firmware upgrade") << int(RemoteUpgradeEntry) << none;
    QTest::newRow("factory reset") << int(FactoryResetEntry) << none;
    // The whole-set commands keep their own words for it.
    QTest::newRow("load presets from PC")
        << int(LoadWholeEntry) << QStringLiteral("Device not connected");
    QTest::newRow("save all presets to PC")
        << int(SaveWholeEntry) << QStringLiteral("Device not connected");
    QTest::newRow("measure from the menu bar") << int(MeasureFromMenu) << none;
    QTest::newRow("measure from the EQ page") << int(MeasureFromEq) << none;
    QTest::newRow("store preset") << int(StorePreset) << none;
    QTest::newRow("recall preset") << int(RecallPreset) << none;
    QTest::newRow("delete preset") << int(DeletePreset) << none;
    QTest::newRow("rename preset") << int(RenamePreset) << none;
}

void tst_MenuBarDialogs::withoutDeviceTheFlowsSaySoAtOnce()
{
    QFETCH(int, action);
    QFETCH(QString, notice);
    start();
    // Delete needs two stored slots: the unit that had them goes while the dialog is open.
    if (action == DeletePreset) {
        // The dialog opens with the unit still connected, so that slots 0 and 4 are filled and the
        // delete button is enabled for row 4.
        plugAndLoad(0x0103);
        QVERIFY(DataManager::instance()->storeWorkingScene(0));
        QVERIFY(DataManager::instance()->storeWorkingScene(4));
    }
    LineEditScenePanel* scenes = nullptr;
    if (action >= StorePreset) {
        QTest::mouseClick(menu()->sceneButton(), Qt::LeftButton);
        const QList<Dialog*> shown = shownDialogs<LineEditScenePanel>();
        QCOMPARE(shown.size(), 1);
        scenes = qobject_cast<LineEditScenePanel*>(shown.at(0)->content());
    }
    if (action == DeletePreset) {
        // Focus on a name field selects its row, and the delete button acts on that selection.
        scenes->nameField(4)->setFocus();
        QTRY_COMPARE(scenes->selectedRow(), 4);
        QVERIFY(scenes->deleteButton()->isEnabled());
        m_bus.unplug(m_peer);
        m_peer.reset();
        // The click further down must meet a closed device, so the test waits until the unplug has
        // been noticed.
        QTRY_VERIFY(!DSPDevice::current()->isOpen());
    }
    // Created only after the plugging and storing above, so that notices from those steps cannot
    // end up in the lists compared at the end.
    RecordingFeedback feedback;
    ScriptedPrompts prompts;
    // Every question would be answered yes: none may come.
    feedback.answers << true << true;
    prompts.answers << true << true << 2 << 2;
    switch (action) {
    case UpgradeEntry:
    case RemoteUpgradeEntry:
    case FactoryResetEntry:
    case LoadWholeEntry:
    case SaveWholeEntry:
        // For these five cases the action value is itself the menu position, for example 5 for
        // LoadWholeEntry.
        fileEntry(menu(), action)->trigger();
        break;
    case MeasureFromMenu: {
        // The measurement is expected as the last entry of this menu; an entry appended after it
        // would be triggered instead.
        const QList<QAction*> entries = menu()->configurationButton()->menu()->actions();
        QVERIFY(!entries.isEmpty());
        entries.last()->trigger();
        break;
    }
    case MeasureFromEq: {
        auto* eq = MainPanel::instance()->findChild<EqConfigPanel*>();
        QVERIFY(eq);
        eq->measureAction(EqConfigPanel::Measure)->trigger();
        break;
    }
    case StorePreset:
        QTest::mouseClick(scenes->writeButton(), Qt::LeftButton);
        break;
    case RecallPreset:
        QTest::mouseClick(scenes->readButton(), Qt::LeftButton);
        break;
    case DeletePreset:
        QTest::mouseClick(scenes->deleteButton(), Qt::LeftButton);
        break;
    case RenamePreset: {
        QLineEdit* name = scenes->nameField(2);
        const QString before = name->text();
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Golf"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(name->text(), before); // the typed name goes back
        break;
    }
    }
    // Comparing the whole list demands exactly one notice, so a flow that reports the missing unit
    // twice fails as well.
    QCOMPARE(feedback.texts(), QStringList{notice});
    QVERIFY(feedback.notices.at(0).withButton);
    QVERIFY(feedback.calls.isEmpty()); // no question, no file choice
    QVERIFY(prompts.calls.isEmpty());
    QVERIFY(shownDialogs<MeasureDialog>().isEmpty());
}

void tst_MenuBarDialogs::windowNamesThePluggedUnit_data()
{
    // The id travels as int, matching the literals in the rows, and is narrowed to quint16 when
    // plugged in.
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("line");
    QTest::newRow("16/16") << 0x0103 << "SIM-1616 V2.2.70";
    QTest::newRow("8/12") << 0x0101 << "SIM-812 V2.2.70";
}

void tst_MenuBarDialogs::windowNamesThePluggedUnit()
{
    QFETCH(int, pid);
    QFETCH(QString, line);
    start();
    QLabel* label = menu()->deviceLabel();
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QString());
    QCOMPARE(menu()->stateButton()->toolTip(), QString());

    plugAndLoad(quint16(pid));
    QTRY_COMPARE(label->text(), line);
    QCOMPARE(menu()->stateButton()->text(), QStringLiteral("Connected"));
    QVERIFY(menu()->stateButton()->toolTip().contains(line));
    QVERIFY(label->width() > 0);

    m_bus.unplug(m_peer);
    // Once the state button reads "Disconnected", label and tool tip are compared without waiting:
    // they must be empty by then.
    QTRY_COMPARE(menu()->stateButton()->text(), QStringLiteral("Disconnected"));
    QCOMPARE(label->text(), QString());
    QCOMPARE(menu()->stateButton()->toolTip(), QString());
}

void tst_MenuBarDialogs::titleBarButtonsHaveNames()
{
    start();
    WndTitleBar* bar = window()->titleBar();
    // Both helpers are expected to return an empty list; a failure prints the entries they found.
    QCOMPARE(unnamedControls(bar), QStringList());
    QCOMPARE(duplicateAccessibleNames(bar), QStringList());
    QCOMPARE(accessibility::accessibleName(bar->closeButton()), QStringLiteral("Close"));
}

// Runs each test slot between init() and cleanup(), once per row where a _data slot exists: eleven
// times for the flows without a device, twice for the unit names.
QTEST_MAIN(tst_MenuBarDialogs)
#include "tst_menubardialogs.moc"
