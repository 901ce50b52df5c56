// The scene dialog against a simulated 16/16 DSP: which buttons it enables for which stored
// slots, the name colours, the Preset Switch (cabriolet scene) rules, renaming with its limits,
// WRITE, READ and DELETE with their questions, notices and requests, a device with six slots,
// no device at all, and the names a screen reader hears.

#include "../device/deviceflows.h"
#include "lineeditscenepanel.h"
#include "panelrig.h"
#include "recordingfeedback.h"
#include "scenefileflows.h"
#include "scriptedprompts.h"
#include "timescale.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Stylesheet openings for a row's name field. They are compared with startsWith, since the panel
// adds a background image rule after the colour.
const QString White = QStringLiteral("QLineEdit{color: white;}");
const QString Dark = QStringLiteral("QLineEdit{color: rgb(30,30,30)}");

} // namespace

// The panel works against a real data layer and a simulated unit. init() only sets up the
// recorders for notices and questions; the unit and the dialog come from open(), which a test
// calls with the configuration it needs. A test then stores slots, selects a row, clicks, waits
// with inStep() until the program and the unit agree, and compares the simulator's state, the
// widgets and the recorded texts.
class tst_LineEditScenePanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buttonsFollowTheStoredSlots_data();
    void buttonsFollowTheStoredSlots();
    void nameColours_data();
    void nameColours();
    void firstFocusGoesToTheActiveSlot();
    void presetSwitchPicksTheCabrioletScene();
    void activeSlotCannotBeTheCabrioletScene();
    void renameKeepsEightCharacters();
    void emptyNameIsRefused();
    void writeStoresTheRunningConfiguration();
    void writeCanBeDeclined();
    void readRecallsAndReloads();
    void deleteClearsTheCabrioletSceneFirst();
    void deleteOfTheLastButOneSlotClearsTheCabrioletScene();
    void sixSlotDevice();
    void withoutDeviceNothingIsStored();
    void refusedWhileAnotherSceneFlowRuns();
    void namesForScreenReaders();

private:
    void open(dspsim::DeviceConfig config = {});
    // Stores the running configuration into slots, the last one becoming the current slot.
    void storeSlots(const QList<int>& slots_);
    void selectRow(int row);
    // A mark from requestMark() is a count of the requests so far, so mid() drops just those and
    // keeps what came later. A mark belongs to one run of the rig and has to be taken after
    // open().
    QStringList requestsSince(int from) const
    {
        // m_rig is not a const object, so casting away the constness that this const method adds
        // is well defined.
        return hostRequests(const_cast<PanelRig&>(m_rig).sim()).mid(from);
    }
    int requestMark() { return int(hostRequests(m_rig.sim()).size()); }

    // The members are destroyed in reverse order, so the panel goes before the prompts, the
    // feedback and the rig it was built on.
    PanelRig m_rig;
    std::unique_ptr<RecordingFeedback> m_feedback;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<LineEditScenePanel> m_panel;
};

void tst_LineEditScenePanel::init()
{
    m_feedback = std::make_unique<RecordingFeedback>();
    m_prompts = std::make_unique<ScriptedPrompts>();
}

// The panel goes while the rig's data still exists. The prompts and the feedback are kept until
// the rig has stopped, so a notice or question raised during the stop still has a receiver.
void tst_LineEditScenePanel::cleanup()
{
    m_panel.reset();
    m_rig.stop();
    m_prompts.reset();
    m_feedback.reset();
}

// Builds the unit first and then the dialog, so the dialog starts out on a loaded device. It can
// be called again within one test, as sixSlotDevice() does: the old panel and rig are taken down
// first, in the same order as in cleanup().
void tst_LineEditScenePanel::open(dspsim::DeviceConfig config)
{
    m_panel.reset();
    m_rig.stop();
    // config is the function's own copy, so the log settings are added here and a caller names
    // only what its test is about.
    config.packetLog = true;
    config.packetLogLines = 100000;
    QVERIFY(m_rig.start(config));
    m_panel = std::make_unique<LineEditScenePanel>();
    m_panel->show();
    // Mouse clicks and the isVisible() checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_feedback->clear(); // the load's progress
}

// Saves through the data layer rather than the WRITE button, so no question is asked and m_prompts
// stays empty. The order of the list matters: {2, 5} leaves slot 5 active, {5, 2} would leave slot
// 2. An empty list stores nothing. The progress texts of the saves are cleared, so a test sees
// only the notices of its own action.
void tst_LineEditScenePanel::storeSlots(const QList<int>& slotList)
{
    for (int slot : slotList)
        QVERIFY(m_rig.data->saveScene(slot));
    QVERIFY(m_rig.inStep());
    m_feedback->clear();
}

// Selects a row as a user does, by clicking into its name. The buttons act on the selected row, so
// a test calls this before WRITE, READ or DELETE.
void tst_LineEditScenePanel::selectRow(int row)
{
    QTest::mouseClick(m_panel->nameField(row), Qt::LeftButton);
    QTRY_COMPARE(m_panel->selectedRow(), row);
}

// READ is expected for a stored slot and also for row 0, stored or not. DELETE is expected for a
// stored slot other than 0 while at least one more is stored. The switches count the stored slots
// less the active one, which is the last in the list: {1, 2, 5} gives 3 - 1 = 2.
void tst_LineEditScenePanel::buttonsFollowTheStoredSlots_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<int>("switches"); // enabled Preset Switch buttons

    QTest::newRow("nothing stored, row 0") << QList<int>{} << 0 << true << false << 0;
    QTest::newRow("nothing stored, row 4") << QList<int>{} << 4 << false << false << 0;
    // The only stored slot can be read but not deleted.
    QTest::newRow("one slot, its row") << QList<int>{3} << 3 << true << false << 0;
    QTest::newRow("one slot, row 0") << QList<int>{3} << 0 << true << false << 0;
    // Slot 5 is the active one: its switch stays off.
    QTest::newRow("slots 2 and 5, row 2") << QList<int>{2, 5} << 2 << true << true << 1;
    QTest::newRow("slots 2 and 5, row 4") << QList<int>{2, 5} << 4 << false << false << 1;
    // Row 0 cannot be deleted even though it is stored and slot 5 would remain.
    QTest::newRow("slots 0 and 5, row 0") << QList<int>{0, 5} << 0 << true << false << 1;
    // The active slot itself may be deleted as long as others remain.
    QTest::newRow("slots 1, 2, 5, row 5") << QList<int>{1, 2, 5} << 5 << true << true << 2;
}

void tst_LineEditScenePanel::buttonsFollowTheStoredSlots()
{
    QFETCH(QList<int>, stored);
    QFETCH(int, row);
    QFETCH(bool, read);
    QFETCH(bool, remove);
    QFETCH(int, switches);

    dspsim::DeviceConfig config;
    // Without cabriolet support the Preset Switch buttons are not shown, so there would be nothing
    // to count.
    config.cabrioletSupported = true;
    open(config);
    storeSlots(stored);
    selectRow(row);

    // WRITE is on in all these cases, since an empty slot can be written as well as a stored one.
    QVERIFY(m_panel->writeButton()->isEnabled());
    QCOMPARE(m_panel->readButton()->isEnabled(), read);
    QCOMPARE(m_panel->deleteButton()->isEnabled(), remove);
    int enabled = 0;
    for (int i = 0; i < LineEditScenePanel::Rows; ++i) {
        enabled += m_panel->switchButton(i)->isEnabled() ? 1 : 0;
        // Just the slot stored last is marked as current, and with nothing stored no row is. The
        // isEmpty() test has to come first, because last() must not be called on an empty list.
        QCOMPARE(m_panel->currentIndicator(i)->isChecked(),
                 !stored.isEmpty() && i == stored.last());
        // The indicator only shows a state, so the user cannot switch it.
        QVERIFY(!m_panel->currentIndicator(i)->isEnabled());
    }
    QCOMPARE(enabled, switches);
}

// Row 0 is white while nothing is stored, but dark once another slot is stored and it is not: with
// {2} only row 2 is white.
void tst_LineEditScenePanel::nameColours_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("white");

    QTest::newRow("nothing stored: row 0") << QList<int>{} << QList<int>{0};
    QTest::newRow("slot 2 only") << QList<int>{2} << QList<int>{2};
    QTest::newRow("slots 0 and 7") << QList<int>{0, 7} << QList<int>{0, 7};
}

void tst_LineEditScenePanel::nameColours()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, white);

    open();
    // The dialog is already open here, so the colours have to follow the saves and not just the
    // state at construction.
    storeSlots(stored);
    // Row 4 is stored in none of the cases, which keeps the two parts of the sheet apart: the text
    // colour tells whether a slot is stored, the background image whether its row is selected.
    selectRow(4);
    for (int i = 0; i < LineEditScenePanel::Rows; ++i) {
        const QString sheet = m_panel->nameField(i)->styleSheet();
        QVERIFY2(sheet.startsWith(white.contains(i) ? White : Dark), qPrintable(sheet));
        QCOMPARE(sheet.endsWith(QLatin1String("sceneChecked.png)}")), i == 4);
        QCOMPARE(sheet.endsWith(QLatin1String("sceneDisabled.png)}")), i != 4);
    }
}

void tst_LineEditScenePanel::firstFocusGoesToTheActiveSlot()
{
    open();
    storeSlots({1, 6});
    // A new dialog: its first focus change puts the focus on the active slot's name.
    m_panel.reset();
    m_panel = std::make_unique<LineEditScenePanel>();
    // Until it gets the focus, the new dialog has row 0 selected, although slot 6 is the active
    // one.
    QCOMPARE(m_panel->selectedRow(), 0);
    m_panel->show();
    // Exposed is not enough here: a widget gets the keyboard focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    QTRY_VERIFY(m_panel->nameField(6)->hasFocus());
    QCOMPARE(m_panel->selectedRow(), 6);
}

// At most one slot is the cabriolet scene. The test picks slot 2, moves to slot 4 and then
// switches off, comparing the unit and the buttons after each step. Slot 5 is stored last and
// stays active, which leaves 2 and 4 free to be chosen.
void tst_LineEditScenePanel::presetSwitchPicksTheCabrioletScene()
{
    dspsim::DeviceConfig config;
    config.cabrioletSupported = true;
    open(config);
    storeSlots({2, 4, 5});
    QPushButton* two = m_panel->switchButton(2);
    QPushButton* four = m_panel->switchButton(4);
    QVERIFY(two->isVisible() && two->isEnabled());

    QTest::mouseClick(two, Qt::LeftButton);
    // The click only starts the request; the simulator's value may be read once the program and
    // the unit are in step.
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().cabrioletScene(), 2);
    QVERIFY(two->isChecked());

    // Another slot takes over; the first one is unchecked.
    QVERIFY(accessibleToggle(four));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().cabrioletScene(), 4);
    QVERIFY(four->isChecked() && !two->isChecked());

    // Unchecking clears the cabriolet scene.
    QTest::mouseClick(four, Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    // -1 stands for no cabriolet scene.
    QCOMPARE(m_rig.sim().cabrioletScene(), -1);
    QVERIFY(!four->isChecked());
}

void tst_LineEditScenePanel::activeSlotCannotBeTheCabrioletScene()
{
    dspsim::DeviceConfig config;
    config.cabrioletSupported = true;
    open(config);
    storeSlots({2, 5});
    // Slot 2 is made the cabriolet scene first, so that the change to -1 at the end can be seen.
    QTest::mouseClick(m_panel->switchButton(2), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().cabrioletScene(), 2);

    // Slot 5 plays: its switch is disabled; checked anyway, it unchecks at once and clears the
    // cabriolet scene.
    QPushButton* active = m_panel->switchButton(5);
    QVERIFY(!active->isEnabled());
    // Disabling a button blocks the user's clicks but not setChecked(), so this reaches the
    // panel's handling where a simulated click would have no effect.
    active->setChecked(true);
    // Checked without waiting: the button has to be unchecked again by the time setChecked()
    // returns.
    QVERIFY(!active->isChecked());
    QVERIFY(!m_panel->switchButton(2)->isChecked());
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().cabrioletScene(), -1);
}

// The limit of eight characters works while typing, before anything is sent: of the ten characters
// of Bassline2k the last two are dropped. Return then sends the name.
void tst_LineEditScenePanel::renameKeepsEightCharacters()
{
    open();
    QLineEdit* field = m_panel->nameField(3);
    selectRow(3);
    // With the old name selected, the first key replaces it; otherwise the typed text would be
    // added to it and run into the limit early.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Bassline2k"));
    QCOMPARE(field->text(), QStringLiteral("Bassline"));
    const int mark = requestMark();
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(m_rig.inStep());
    QCOMPARE(QString::fromStdString(m_rig.sim().sceneNames().at(3)), QStringLiteral("Bassline"));
    QCOMPARE(requestCount(requestsSince(mark), QStringLiteral("CmdSetSceneName")), 1);

    // Return with the name unchanged sends nothing.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(m_rig.inStep());
    // The mark is still the one from before the first Return, so a count of 1 means that the
    // second Return added no request.
    QCOMPARE(requestCount(requestsSince(mark), QStringLiteral("CmdSetSceneName")), 1);
    // A rename that works shows no notice.
    QCOMPARE(m_feedback->notices.size(), 0);
}

// The field may be empty while the user edits; the name is refused only on Return. Then a notice
// appears, the field gets its old name back and the unit receives no rename.
void tst_LineEditScenePanel::emptyNameIsRefused()
{
    open();
    QLineEdit* field = m_panel->nameField(2);
    selectRow(2);
    const int mark = requestMark();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QString());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_feedback->last(), QStringLiteral("InValid name"));
    QVERIFY(m_feedback->lastHasButton());
    // The old name is back as soon as the key event has been handled. Default names count from 1,
    // so row 2 is POS3.
    QCOMPARE(field->text(), QStringLiteral("POS3"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(requestCount(requestsSince(mark), QStringLiteral("CmdSetSceneName")), 0);
    QCOMPARE(QString::fromStdString(m_rig.sim().sceneNames().at(2)), QStringLiteral("POS3"));
}

// Slot 1 is stored and active, then the running configuration is changed and written to slot 3.
// The stored bytes, the mask of used slots, the current slot and the progress texts are all
// compared.
void tst_LineEditScenePanel::writeStoresTheRunningConfiguration()
{
    open();
    storeSlots({1});
    // Makes the running configuration differ from slot 1, so that slot 3 cannot pass by holding a
    // copy of the older scene.
    m_rig.data->setChnVolume(4, -7.5, true);
    QVERIFY(m_rig.inStep());
    selectRow(3);
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is handled.
    m_prompts->answers << true;
    QTest::mouseClick(m_panel->writeButton(), Qt::LeftButton);

    QCOMPARE(m_prompts->calls.size(), 1);
    QCOMPARE(m_prompts->calls.at(0).args, QStringList{QStringLiteral("Save Scene POS4?")});
    QVERIFY(m_rig.inStep());
    // A scene is the first sceneSize() bytes of the working image; what follows in the image is
    // not part of it.
    const Bytes working = m_rig.sim().image();
    QCOMPARE(m_rig.sim().sceneImage(3),
             Bytes(working.begin(), working.begin() + I16O16Layout.sceneSize()));
    // One bit for each stored slot: bit 1 and bit 3 give 0x02 + 0x08 = 0x0A, so slot 1 is still
    // there.
    QCOMPARE(m_rig.sim().sceneValidMask(), 0x0Au);
    QCOMPARE(m_rig.sim().currentScene(), 3);
    // The store's progress, then the notice closes a second later.
    QStringList saving;
    for (int p = 1; p <= 100; ++p)
        saving << QStringLiteral("Saving ... %1%").arg(p);
    // The whole list is compared, so a skipped or repeated percentage or an extra notice fails the
    // test.
    QCOMPARE(m_feedback->texts(), saving);
    QCOMPARE(m_feedback->closeAfterMs, QList<int>{1000});
    QVERIFY(m_panel->currentIndicator(3)->isChecked());
    QVERIFY(!m_panel->currentIndicator(1)->isChecked());
}

void tst_LineEditScenePanel::writeCanBeDeclined()
{
    open();
    selectRow(5);
    const int mark = requestMark();
    m_prompts->answers << false;
    QTest::mouseClick(m_panel->writeButton(), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_prompts->calls.size(), 1);
    // The whole request list is empty, not just free of a save: declining sends nothing to the
    // unit.
    QCOMPARE(requestsSince(mark), QStringList());
    QCOMPARE(m_rig.sim().sceneValidMask(), 0u);
}

// Reading a slot makes the unit load it, after which the program reads its configuration again.
// The test proves both halves: the unit's current slot is 2, and the program's own image equals
// what slot 2 held.
void tst_LineEditScenePanel::readRecallsAndReloads()
{
    open();
    storeSlots({2});
    // Copied before the volume changes, as the reference for the image after the reload.
    const Bytes slot2 = m_rig.sim().sceneImage(2);
    m_rig.data->setChnVolume(0, -20.0, true); // the running configuration differs now
    // Storing the changed configuration in slot 6 makes that slot the active one, so reading slot
    // 2 has to change both the sound settings and the current slot.
    storeSlots({6});
    selectRow(2);
    m_prompts->answers << true;
    // The spy has to exist before the click, or it could miss the signal.
    QSignalSpy model(m_rig.dev, &DSPDevice::modeInfoLoaded);
    const int mark = requestMark();
    QTest::mouseClick(m_panel->readButton(), Qt::LeftButton);

    QCOMPARE(m_prompts->calls.at(0).args, QStringList{QStringLiteral("Read Scene POS3?")});
    QVERIFY(m_feedback->texts().contains(QStringLiteral("Loading ...")));
    // The reload ends with the product model read.
    QVERIFY(!model.isEmpty() || model.wait(10000));
    QVERIFY(m_rig.inStep());
    // Index 0 means that loading the slot is the first request after the click, ahead of the reads
    // of the reload.
    QCOMPARE(requestIndex(requestsSince(mark), QStringLiteral("CmdLoadScene slot=2")), 0);
    QCOMPARE(m_rig.sim().currentScene(), 2);
    const Bytes image = m_rig.programImage();
    QCOMPARE(Bytes(image.begin(), image.begin() + I16O16Layout.sceneSize()), slot2);
    QTRY_VERIFY(m_panel->currentIndicator(2)->isChecked());
}

// Slot 2 is the cabriolet scene and is deleted. The unit has to be told first that there is no
// cabriolet scene, so that it does not point to a deleted slot at any time.
void tst_LineEditScenePanel::deleteClearsTheCabrioletSceneFirst()
{
    dspsim::DeviceConfig config;
    config.cabrioletSupported = true;
    open(config);
    storeSlots({2, 4, 7});
    QTest::mouseClick(m_panel->switchButton(2), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    selectRow(2);
    m_prompts->answers << true;
    // Taken after the Preset Switch was set, so the first CmdSetCabrioletScene found below is the
    // clearing and not the choice of slot 2.
    const int mark = requestMark();
    QTest::mouseClick(m_panel->deleteButton(), Qt::LeftButton);
    QVERIFY(m_rig.inStep());

    QCOMPARE(m_prompts->calls.at(0).args, QStringList{QStringLiteral("Delete Scene POS3?")});
    const QStringList requests = requestsSince(mark);
    const int clear = requestIndex(requests, QStringLiteral("CmdSetCabrioletScene"));
    const int remove = requestIndex(requests, QStringLiteral("CmdDeleteScene"));
    // The index of the clearing is tested by itself, since remove > clear alone would also hold if
    // no clearing was found and its index was negative.
    QVERIFY2(clear >= 0 && remove > clear, qPrintable(requests.join(QLatin1Char('\n'))));
    QCOMPARE(m_rig.sim().cabrioletScene(), -1);
    // Slots 4 and 7 remain: 0x10 + 0x80 = 0x90.
    QCOMPARE(m_rig.sim().sceneValidMask(), 0x90u);
    // The notices count slots from 1, so slot 2 appears as 3.
    QVERIFY(m_feedback->inOrder(
        {QStringLiteral("Delete sence 3 ..."), QStringLiteral("Delete sence 3 successfully !")}));
}

// Here the deleted slot is not the cabriolet scene but the active slot 8, and the cabriolet scene
// 3 is what remains. Since a single stored slot cannot be the cabriolet scene, the setting has to
// be cleared as well.
void tst_LineEditScenePanel::deleteOfTheLastButOneSlotClearsTheCabrioletScene()
{
    dspsim::DeviceConfig config;
    config.cabrioletSupported = true;
    open(config);
    storeSlots({3, 8});
    QTest::mouseClick(m_panel->switchButton(3), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().cabrioletScene(), 3);
    // Deleting slot 8 would leave the cabriolet scene as the only stored slot.
    selectRow(8);
    m_prompts->answers << true;
    QTest::mouseClick(m_panel->deleteButton(), Qt::LeftButton);
    // Only bit 3 is left, 0x08. The check is retried because the deletion may finish after the
    // click has returned.
    QTRY_COMPARE(m_rig.sim().sceneValidMask(), 0x08u);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().cabrioletScene(), -1);
    QVERIFY(m_feedback->texts().contains(QStringLiteral("Delete sence 9 successfully !")));
}

// The number of slots comes from the device: on a unit with six, the label, name and switch of the
// rows from 6 on are hidden. The second open() checks the default configuration, where the
// switches and their header are hidden in all rows.
void tst_LineEditScenePanel::sixSlotDevice()
{
    dspsim::DeviceConfig config;
    config.sceneSlotCount = 6;
    config.cabrioletSupported = true;
    open(config);
    for (int i = 0; i < LineEditScenePanel::Rows; ++i) {
        const bool shown = i < 6;
        QCOMPARE(m_panel->rowLabel(i)->isVisible(), shown);
        QCOMPARE(m_panel->nameField(i)->isVisible(), shown);
        QCOMPARE(m_panel->switchButton(i)->isVisible(), shown);
        // The indicators are visible in all rows, also in those without a slot.
        QVERIFY(m_panel->currentIndicator(i)->isVisible());
    }
    QCOMPARE(m_panel->rowLabel(5)->text(), QStringLiteral("Preset 6"));
    // The header is found by its object name, so this name must stay the same in the panel.
    QVERIFY(m_panel->findChild<QLabel*>(QStringLiteral("label_auto_mode"))->isVisible());

    // Without cabriolet mode no switch and no switch header.
    open();
    for (int i = 0; i < LineEditScenePanel::Rows; ++i)
        QVERIFY(!m_panel->switchButton(i)->isVisible());
    QVERIFY(!m_panel->findChild<QLabel*>(QStringLiteral("label_auto_mode"))->isVisible());
}

// The slots are stored while the unit is there, and then it is unplugged with the dialog open.
// Each action adds exactly one notice, so the expected list grows by one entry per step.
void tst_LineEditScenePanel::withoutDeviceNothingIsStored()
{
    dspsim::DeviceConfig config;
    config.cabrioletSupported = true;
    open(config);
    storeSlots({0, 4});
    m_rig.rig->unplug(m_rig.peer);
    // The program notices the loss through its event loop, so the actions have to wait until the
    // device is closed.
    QTRY_VERIFY(!m_rig.dev->isOpen());
    m_feedback->clear();

    // Each action says at once that there is no unit, and asks nothing.
    selectRow(4);
    // Answers are ready in case a question were asked after all; it would then be recorded in
    // calls instead of leaving the test without an answer.
    m_prompts->answers << true << true << true;
    const QString none = QStringLiteral("No device connected");
    QTest::mouseClick(m_panel->writeButton(), Qt::LeftButton);
    QCOMPARE(m_feedback->texts(), QStringList{none});
    QTest::mouseClick(m_panel->readButton(), Qt::LeftButton);
    QCOMPARE(m_feedback->texts(), (QStringList{none, none}));
    QTest::mouseClick(m_panel->deleteButton(), Qt::LeftButton);
    QCOMPARE(m_feedback->texts(), (QStringList{none, none, none}));
    QVERIFY(m_prompts->calls.isEmpty());

    // A new name goes back to the old one; an unchanged one is no rename.
    QLineEdit* name = m_panel->nameField(4);
    const QString before = name->text();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Golf"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(name->text(), before);
    QTest::keyClick(name, Qt::Key_Return);
    // Two presses of Return added one notice: the first was a refused rename, the second found the
    // name unchanged.
    QCOMPARE(m_feedback->texts(), (QStringList{none, none, none, none}));

    // The Preset Switch, still shown from the unit that went, springs back.
    QPushButton* cabriolet = m_panel->switchButton(0); // stored, not the active slot
    QVERIFY(cabriolet->isVisible() && cabriolet->isEnabled());
    const bool checked = cabriolet->isChecked();
    // The simulator can still be read after the unplugging, which allows a comparison with its
    // value before the click.
    const int unitsCabriolet = m_rig.sim().cabrioletScene();
    QTest::mouseClick(cabriolet, Qt::LeftButton);
    QCOMPARE(cabriolet->isChecked(), checked);
    QCOMPARE(m_feedback->texts(), (QStringList{none, none, none, none, none}));
    // Slots 0 and 4, 0x01 + 0x10, are stored as before: the refused DELETE removed nothing.
    QCOMPARE(m_rig.sim().sceneValidMask(), 0x11u);
    QCOMPARE(m_rig.sim().cabrioletScene(), unitsCabriolet);
}

// Only one scene operation may run at a time. While another one is marked as running, WRITE shows
// a notice before it asks its question, and stores nothing.
void tst_LineEditScenePanel::refusedWhileAnotherSceneFlowRuns()
{
    open();
    selectRow(1);
    {
        // Counts as a running operation for as long as the object lives, so the click has to be
        // inside this block.
        const SceneFileFlows::Running other;
        QTest::mouseClick(m_panel->writeButton(), Qt::LeftButton);
    }
    QCOMPARE(m_prompts->calls.size(), 0);
    QCOMPARE(m_feedback->texts(),
             QStringList{QStringLiteral(
                 "Another scene operation is still running. Please wait until it has finished.")});
    QCOMPARE(m_rig.sim().sceneValidMask(), 0u);
}

void tst_LineEditScenePanel::namesForScreenReaders()
{
    dspsim::DeviceConfig config;
    config.cabrioletSupported = true;
    open(config);
    // Comparing with an empty list, rather than testing a size, prints the offending names when
    // the test fails.
    QCOMPARE(duplicateAccessibleNames(m_panel.get()), QStringList());
    QCOMPARE(unnamedControls(m_panel.get()), QStringList());
    // The spoken names count rows from 1, like the visible labels, and add the purpose of the
    // control, so that the controls of one row can be told apart.
    QCOMPARE(accessibleName(m_panel->nameField(2)), QStringLiteral("Preset 3 name"));
    QCOMPARE(accessibleName(m_panel->switchButton(2)), QStringLiteral("Preset 3 switch"));
    QCOMPARE(accessibleName(m_panel->currentIndicator(9)), QStringLiteral("Preset 10 current"));
    QCOMPARE(accessibleName(m_panel->writeButton()), QStringLiteral("WRITE"));
}

// Creates the application object that widgets need and runs the private slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_LineEditScenePanel)
#include "tst_lineeditscenepanel.moc"
