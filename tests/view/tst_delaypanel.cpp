// The delay page against a simulated 16/16 DSP: delay entries in ms, cm and by slider, delay
// groups, mute and polarity shared with the main page, the car view, the alignment from
// speaker distances, and the names a screen reader hears.

#include "../widgets/fakecatalog.h"
#include "chndelaysetpanel.h"
#include "configmanger.h"
#include "delaydistancedialog.h"
#include "delaygroupselpanel.h"
#include "delaypanel.h"
#include "delayunitconver.h"
#include "dialog.h"
#include "doublespinbox.h"
#include "msgbox.h"
#include "outputconfigpanel.h"
#include "panelrig.h"
#include "speakerlabel.h"
#include "speakershowpanel.h"
#include "speakertype.h"
#include "spinbox.h"
#include "spintyping.h"
#include "uiscale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

// Which control a data row drives. The values go through the test tables as plain ints, because
// the control columns are declared as int.
enum Control
{
    MsBox,
    CmBox,
    // A row with this value leaves the typed text empty and names a Qt::Key instead, which is sent
    // to the slider.
    SliderKey
};

// The way a button is switched, so that one test body runs once with the mouse and once through
// the accessibility interface. Both ways have to lead to the same device state and signals.
enum Toggle
{
    Click,
    Accessible
};

// Speaker type codes.
constexpr int FrontLFull = 1;
// The data manager takes these codes in setSpeakerType(). The icon tests also use 0 for NOTUSED,
// and 20 and 24 as bare numbers in iconsAroundTheCar_data().
constexpr int FrontLHigh = 3;
constexpr int FrontRHigh = 4;
constexpr int RearLFull = 9;
constexpr int StwL = 25;
constexpr int Subwoofer1 = 17;
constexpr int Subwoofer2 = 18;

// Finds a dialog button by its object name, which is independent of the displayed language. A name
// that matches nothing gives a null pointer, so renaming a button in the dialog means changing its
// name here too.
QPushButton* dialogButton(DelayDistanceDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// A failed QVERIFY here returns from this helper only. The calling test carries on, so its own
// checks on the result still run after the failure has been recorded.
void toggle(QAbstractButton* b, int how)
{
    if (how == Accessible)
        QVERIFY(accessibleToggle(b));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Fixture with one simulated device and one delay page per test row. The tests act on the page's
// controls or on the data manager, wait with inStep(), and then compare the simulator's memory
// image with what the page shows. Channel arguments count from 0, while the texts on the page
// count from 1, so channel 4 is "Output 5".
class tst_DelayPanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function, and again for each data
    // row, so no row starts with the delays or the page of the row before.
    void init();
    void cleanup();

    // Qt Test pairs a function with its table through the _data suffix. Renaming one of the two
    // without the other leaves the test without its rows, and its QFETCH calls then fail.
    void delayEntryShowsTheOtherUnits_data();
    void delayEntryShowsTheOtherUnits();
    void groupMovesItsMembersClampedEach_data();
    void groupMovesItsMembersClampedEach();
    void editOutsideAGroupLightsOnlyItsChannel();
    void groupButtonsStoreTheGroup_data();
    void groupButtonsStoreTheGroup();
    void storedGroupIsShownAtStart();
    void muteIsTheMainPageOnButton_data();
    void muteIsTheMainPageOnButton();
    void polarityReachesTheDevice_data();
    void polarityReachesTheDevice();
    void polarityHeldByTheDeviceIsShown_data();
    void polarityHeldByTheDeviceIsShown();
    void speakerTypesLightTheirIcons_data();
    void speakerTypesLightTheirIcons();
    void iconsAroundTheCar_data();
    void iconsAroundTheCar();
    void twelveOutputsHideTheRest();
    void distancesAlignTheOutputs_data();
    void distancesAlignTheOutputs();
    void distancesBeyondTheDelayRangeAreClampedWithNotice();
    void badDistanceIsRefused_data();
    void badDistanceIsRefused();
    void distancesAreKeptPerDevice();
    void unitSwitchKeepsTheLengths();
    void uncommittedTextIsDroppedWithThePage_data();
    void uncommittedTextIsDroppedWithThePage();
    void namesAreUniqueAndComplete();
    void languageChangeRetranslates();

private:
    // The default argument gives the simulator's standard configuration. A test that needs another
    // device calls open() again in its body, after init() has already opened the standard one.
    void open(const dspsim::DeviceConfig& config = {});
    ChnDelaySetPanel* chn(int c) const { return m_page->channelPanel(c); }
    DoubleSpinBox* msBox(int c) const { return chn(c)->findChild<DoubleSpinBox*>("msBox"); }
    SpinBox* cmBox(int c) const { return chn(c)->findChild<SpinBox*>("cmBox"); }
    QSlider* slider(int c) const { return chn(c)->findChild<QSlider*>("delaySlider"); }
    QPushButton* button(int c, const char* name) const
    {
        // The search starts at the channel's own panel, so the same object name can exist once in
        // each strip. The result is null if the name is unknown.
        return chn(c)->findChild<QPushButton*>(QLatin1String(name));
    }
    // The group index g counts from 0, while the accessible names count from 1: groupButton(4, 1)
    // is "Output 5 delay group 2".
    QToolButton* groupButton(int c, int g) const { return chn(c)->groupSelector()->button(g); }
    // What the simulated device holds for a channel.
    float deviceFloat(int c, int offset)
    {
        // Channel blocks lie one after the other, chnSize bytes apart, and offset is the field's
        // place inside a block. Channel 5 is therefore read at 5 * chnSize + offset. The value
        // comes from the simulator's memory and not from the page, so call inStep() before reading
        // it after a change.
        return PanelRig::floatAt(m_rig.sim().image(), size_t(c) * I16O16Layout.chnSize + offset);
    }
    float deviceDelay(int c) { return deviceFloat(c, I16O16Layout.delay); }
    QVector<int> checkedChannelButtons() const;
    DelayDistanceDialog* openDistances();
    void setDelays(const QMap<int, double>& ms);

    // Declared before m_page on purpose of order: members are destroyed in reverse, so the page
    // goes before the rig it works with, even if cleanup() did not run.
    PanelRig m_rig;
    std::unique_ptr<DelayPanel> m_page;
};

void tst_DelayPanel::init()
{
    open();
}

// The page is destroyed while the rig still runs, because its teardown can still touch the data
// manager. An open notice is closed so that a later test's check for MsgBox::instance() sees only
// its own notice, and the scale goes back to 1.0, on which the pixel positions in
// iconsAroundTheCar() depend.
void tst_DelayPanel::cleanup()
{
    m_page.reset();
    MsgBox::closeNotice();
    m_rig.stop();
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
}

// Starts with the same teardown order as cleanup(), page first and then rig, so it can be called
// while a device is already open. If the rig fails to start, the QVERIFY returns before a page is
// made and m_page stays null.
void tst_DelayPanel::open(const dspsim::DeviceConfig& config)
{
    m_page.reset();
    m_rig.stop();
    QVERIFY(m_rig.start(config));
    m_page = std::make_unique<DelayPanel>();
    // The car panel gets its 460 x 750 from this page size. A different size here would shift the
    // geometries expected in iconsAroundTheCar().
    m_page->resize(1450, 818);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

// Goes through the channels in ascending order, hidden ones included, so the result can be
// compared directly with a sorted list and a button checked on a hidden strip would show up.
QVector<int> tst_DelayPanel::checkedChannelButtons() const
{
    QVector<int> checked;
    for (int c = 0; c < DataManager::ChannelCount; ++c)
        if (chn(c)->isChnBtnChecked())
            checked << c;
    return checked;
}

// Writes through the data manager and not through the page's boxes, so outputs that are already in
// one group can be given different start values without moving one another. It returns once the
// device has the values.
void tst_DelayPanel::setDelays(const QMap<int, double>& ms)
{
    for (auto it = ms.cbegin(); it != ms.cend(); ++it)
        m_rig.data->setChnDelay(it.key(), it.value());
    QVERIFY(m_rig.inStep());
}

// Returns null if no dialog appears or its window is not exposed in time, so callers check the
// result before using it. The page owns up to a frame of type Dialog; the distance fields are in
// the frame's content widget, which is what is returned.
DelayDistanceDialog* tst_DelayPanel::openDistances()
{
    QTest::mouseClick(m_page->distancesButton(), Qt::LeftButton);
    Dialog* frame = m_page->distanceDialog();
    if (!frame || !QTest::qWaitForWindowExposed(frame))
        return nullptr;
    return qobject_cast<DelayDistanceDialog*>(frame->content());
}

void tst_DelayPanel::delayEntryShowsTheOtherUnits_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("typed"); // or the key, for the slider
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("ms");    // shown
    QTest::addColumn<int>("cm");       // shown
    QTest::addColumn<int>("position"); // slider
    QTest::addColumn<float>("device");

    // The page counts 34 cm as 1 ms and the slider has steps of 0.01 ms. 35 cm is 35 / 34 = 1.0294
    // ms: the ms box shows 1.03 and the slider stands at 103, but the device must get the
    // unrounded 1.0294.
    QTest::newRow("35 cm") << int(CmBox) << "35" << 0 << 1.03 << 35 << 103 << float(35 / 34.0);
    QTest::newRow("7 cm") << int(CmBox) << "7" << 0 << 0.21 << 7 << 21 << float(7 / 34.0);
    QTest::newRow("510 cm") << int(CmBox) << "510" << 0 << 15.0 << 510 << 1500 << 15.0f;
    QTest::newRow("1.00 ms") << int(MsBox) << "1.00" << 0 << 1.0 << 34 << 100 << 1.0f;
    QTest::newRow("0.5 ms") << int(MsBox) << "0.5" << 0 << 0.5 << 17 << 50 << 0.5f;
    // 12.34 * 34 = 419.56, so the cm box shows 420. The device keeps 12.34 ms: the rounded
    // centimetres must not be converted back into a delay.
    QTest::newRow("12.34 ms") << int(MsBox) << "12.34" << 0 << 12.34 << 420 << 1234 << 12.34f;
    // 0.01 ms is 0.34 cm, which rounds to 0 in the cm box although the delay is not zero.
    QTest::newRow("slider one step right")
        << int(SliderKey) << QString() << int(Qt::Key_Right) << 0.01 << 0 << 1 << 0.01f;
    QTest::newRow("slider to the end")
        << int(SliderKey) << QString() << int(Qt::Key_End) << 15.0 << 510 << 1500 << 15.0f;
}

// Enters a value through one control and checks the other two, the converter, the signal and the
// device against it. The displays may round, but the stored delay may not.
void tst_DelayPanel::delayEntryShowsTheOtherUnits()
{
    QFETCH(int, control);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(double, ms);
    QFETCH(int, cm);
    QFETCH(int, position);
    QFETCH(float, device);

    const int c = 4;
    QSignalSpy changed(chn(c), &ChnDelaySetPanel::delayChanged);
    if (control == MsBox)
        typeInto(msBox(c), typed);
    else if (control == CmBox)
        typeInto(cmBox(c), typed);
    else {
        // The key goes to a focused slider, as it would for a keyboard user.
        slider(c)->setFocus();
        QTest::keyClick(slider(c), Qt::Key(key));
    }
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceDelay(c), device);
    // The box writes its number in the default locale, so the expected text is built with QLocale
    // and not with a fixed decimal point.
    QCOMPARE(msBox(c)->text(), QLocale().toString(ms, 'f', 2) + QStringLiteral("ms"));
    QCOMPARE(cmBox(c)->value(), cm);
    QCOMPARE(slider(c)->value(), position);
    QVERIFY(qAbs(DelayUnitConver::converter(c)->ms() - device) < 1e-5);
    // One entry gives one signal, although two other controls are updated as well. A second signal
    // would mean that one of those updates was taken for another user edit.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), c);
    // Argument 0 is the channel and argument 2 the delay in ms. The tolerance covers the
    // difference between the double in the signal and the float in the device.
    QVERIFY(qAbs(changed.at(0).at(2).toDouble() - device) < 1e-6);
    // Nothing else moved.
    QCOMPARE(deviceDelay(c + 1), 0.0f);
}

void tst_DelayPanel::groupMovesItsMembersClampedEach_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("editedStart");
    QTest::addColumn<double>("memberStart");
    QTest::addColumn<double>("otherStart");
    QTest::addColumn<float>("editedEnd");
    QTest::addColumn<float>("memberEnd");
    QTest::addColumn<float>("otherEnd");

    // The group moves by the change of the edited output, 2.50 - 2.00 = +0.50. The member at 14.8
    // would reach 15.3 and stops at 15, while the one at 1.0 still gets the full step to 1.5. One
    // member at its limit must not hold the others back.
    QTest::newRow("+0.50 stops a member at 15 ms")
        << int(MsBox) << "2.50" << 2.0 << 14.8 << 1.0 << 2.5f << 15.0f << 1.5f;
    // The same at the lower end: 0.2 - 0.5 = -0.3 stops at 0, and 1.0 goes to 0.5.
    QTest::newRow("-0.50 stops a member at 0 ms")
        << int(MsBox) << "1.50" << 2.0 << 0.2 << 1.0 << 1.5f << 0.0f << 0.5f;
    // Taken when committed, not per keystroke: "3" on the way to "35" would have pushed the
    // member to 0 ms, from where "35" brings it back to 0.94 ms instead of 0.59 ms.
    const float held = float(35 / 34.0);
    // Rounded to float first, so that the expected difference starts from the value the device
    // holds. The numbers are 100 / 34 = 2.941 and 35 / 34 = 1.029, a change of -1.912 that takes
    // 2.5 to 0.588 and would take 1.0 below zero.
    const float before = float(100 / 34.0);
    QTest::newRow("100 cm to 35 cm moves the group by the committed value")
        << int(CmBox) << "35" << double(before) << 2.5 << 1.0 << held
        << float(2.5 + (double(held) - double(before))) << 0.0f;
    // 68 / 34 = 2 ms: 1.0 becomes 3.0, and 13.5 would become 15.5 and is held at 15.
    QTest::newRow("68 cm from 0 adds 2 ms")
        << int(CmBox) << "68" << 0.0 << 1.0 << 13.5 << 2.0f << 3.0f << 15.0f;
}

// Members move by the same difference and keep their offsets to one another until one meets 0 or
// 15 ms. An output in a different group is watched as well, to show that the move stays inside the
// group.
void tst_DelayPanel::groupMovesItsMembersClampedEach()
{
    QFETCH(int, control);
    QFETCH(QString, typed);
    QFETCH(double, editedStart);
    QFETCH(double, memberStart);
    QFETCH(double, otherStart);
    QFETCH(float, editedEnd);
    QFETCH(float, memberEnd);
    QFETCH(float, otherEnd);

    // Outputs 3, 5 and 9 in group 2 (tBtn1); output 4 in group 3 stays.
    for (int c : {2, 4, 8})
        QTest::mouseClick(groupButton(c, 1), Qt::LeftButton);
    QTest::mouseClick(groupButton(3, 2), Qt::LeftButton);
    // Set after the outputs were grouped, so the start values also show that a change from the
    // data manager does not drag the group along.
    setDelays({{2, editedStart}, {4, memberStart}, {8, otherStart}, {3, 1.0}});

    // Created after the group clicks and the start values, so it counts only what the edit causes.
    QSignalSpy selection(m_page.get(), &DelayPanel::selChnChanged);
    // The two boxes have unrelated pointer types, and the conditional operator needs a common one.
    // Casting one side to the base class lets the other convert by itself.
    typeInto(control == MsBox ? static_cast<QAbstractSpinBox*>(msBox(2)) : cmBox(2), typed);
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceDelay(2), editedEnd);
    // The members' values come from a sum of rounded numbers, hence a tolerance, while the edited
    // output must hold exactly what was entered.
    QVERIFY(qAbs(deviceDelay(4) - memberEnd) < 1e-5);
    QVERIFY(qAbs(deviceDelay(8) - otherEnd) < 1e-5);
    QCOMPARE(deviceDelay(3), 1.0f);
    // The members' controls show their own values.
    QCOMPARE(slider(4)->value(), int(std::lround(memberEnd * 100)));
    QCOMPARE(cmBox(8)->value(), int(std::lround(otherEnd * 34)));

    QCOMPARE(checkedChannelButtons(), (QVector<int>{2, 4, 8}));
    // Three outputs move but the selection is announced once, with the full list. A signal per
    // member would make listeners redraw with a partial group.
    QCOMPARE(selection.count(), 1);
    QCOMPARE(selection.at(0).at(0).value<QVector<int>>(), (QVector<int>{2, 4, 8}));
    QCOMPARE(m_page->speakerShow()->selectedChannels(), (QVector<int>{2, 4, 8}));
}

// The first edit lights a whole group, the second is made on an output without one. The second has
// to replace the old highlight and not add to it, in the strips as well as in the car view.
void tst_DelayPanel::editOutsideAGroupLightsOnlyItsChannel()
{
    // The three outputs need speaker types because an output without a type has no icon that could
    // light up.
    m_rig.data->setSpeakerType(2, FrontLHigh);
    m_rig.data->setSpeakerType(4, FrontRHigh);
    m_rig.data->setSpeakerType(9, Subwoofer1);
    for (int c : {2, 4})
        QTest::mouseClick(groupButton(c, 0), Qt::LeftButton);
    typeInto(msBox(2), QStringLiteral("1"));
    QCOMPARE(checkedChannelButtons(), (QVector<int>{2, 4}));
    SpeakerShowPanel* car = m_page->speakerShow();
    QVERIFY(car->icon(car->iconOfChannel(4))->isSelected());

    typeInto(cmBox(9), QStringLiteral("20"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(checkedChannelButtons(), QVector<int>{9});
    QCOMPARE(car->selectedChannels(), QVector<int>{9});
    // Checks both directions in one pass: the icon of channel 9 is selected and the remaining ones
    // are not, including those of channels 2 and 4, which were lit before.
    for (int i = 0; i < car->iconCount(); ++i)
        QCOMPARE(car->icon(i)->isSelected(), i == car->iconOfChannel(9));
    // A selected icon uses its own image with "Sel" in the name; unselected it is subSpeaker.png,
    // as in speakerTypesLightTheirIcons_data().
    QVERIFY(car->icon(car->iconOfChannel(9))->imagePath().endsWith("subSpeakerSel.png"));
    QCOMPARE(deviceDelay(2), 1.0f); // the old group stays where it was
    QCOMPARE(deviceDelay(4), 1.0f);
}

void tst_DelayPanel::groupButtonsStoreTheGroup_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("clicks") << int(Click);
    QTest::newRow("screen reader toggles") << int(Accessible);
}

// The three buttons act as an exclusive choice that can also be emptied: a different button
// replaces the group, the checked one clears it to -1. The configuration is read after each step,
// because the choice has to be stored at once and not when the page closes.
void tst_DelayPanel::groupButtonsStoreTheGroup()
{
    QFETCH(int, how);
    const int c = 5;
    DelayGroupSelPanel* sel = chn(c)->groupSelector();
    ConfigManger* cfg = ConfigManger::instance();

    toggle(groupButton(c, 1), how);
    QCOMPARE(sel->group(), 1);
    QCOMPARE(cfg->delayGroup(c), 1);

    toggle(groupButton(c, 2), how);
    QCOMPARE(cfg->delayGroup(c), 2);
    QVERIFY(!groupButton(c, 1)->isChecked());
    QVERIFY(groupButton(c, 2)->isChecked());

    // The checked button again: the output leaves every group.
    toggle(groupButton(c, 2), how);
    QCOMPARE(sel->group(), -1);
    QCOMPARE(cfg->delayGroup(c), -1);
    for (int g = 0; g < DelayGroupSelPanel::GroupCount; ++g)
        QVERIFY(!groupButton(c, g)->isChecked());
    QCOMPARE(cfg->delayGroup(c + 1), -1); // the neighbour was never touched

    // Out of the group, an edit moves nobody else.
    QTest::mouseClick(groupButton(7, 2), Qt::LeftButton);
    // Channel 7 is now in the group that channel 5 has just left. Were the old membership still in
    // force, this edit would take channel 7 to 3 ms.
    typeInto(msBox(c), QStringLiteral("3"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceDelay(7), 0.0f);
}

// A group is read from the configuration when a page is built, so the values are stored first and
// a second page is then made. That page is never shown, which is why only checked states are
// compared. The stored 9 is beyond the existing groups and must come out as -1 with no button lit.
void tst_DelayPanel::storedGroupIsShownAtStart()
{
    ConfigManger::instance()->setDelayGroup(6, 2);
    ConfigManger::instance()->setDelayGroup(7, 9); // no such group: none
    m_page = std::make_unique<DelayPanel>();
    QVERIFY(groupButton(6, 2)->isChecked());
    QVERIFY(!groupButton(6, 0)->isChecked());
    QCOMPARE(chn(6)->delayGroup(), 2);
    QCOMPARE(chn(7)->delayGroup(), -1);
    for (int g = 0; g < DelayGroupSelPanel::GroupCount; ++g)
        QVERIFY(!groupButton(7, g)->isChecked());
}

void tst_DelayPanel::muteIsTheMainPageOnButton_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("clicks") << int(Click);
    QTest::newRow("screen reader toggles") << int(Accessible);
}

// Mute and the main page's on button show the same device value with opposite meaning: enable 0 is
// mute checked and on unchecked. The test switches it once from either side and expects the other
// button to follow.
void tst_DelayPanel::muteIsTheMainPageOnButton()
{
    QFETCH(int, how);
    const int c = 5;
    // A free-standing strip of the main page for the same channel. It has no link to the delay
    // page in this test, so the two can agree only through the shared data.
    OutputConfigPanel strip(c);
    strip.show();
    QPushButton* on = strip.findChild<QPushButton*>("dbEnableBtn");
    QPushButton* mute = button(c, "muteBtn");
    QVERIFY(on->isChecked());
    QVERIFY(!mute->isChecked());

    QSignalSpy muted(chn(c), &ChnDelaySetPanel::muteChanged);
    toggle(mute, how);
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceFloat(c, I16O16Layout.enable), 0.0f);
    QVERIFY(!on->isChecked());
    QCOMPARE(muted.count(), 1);
    // The signal carries the enable state and not the mute state, so muting sends false.
    QCOMPARE(muted.at(0).at(1).toBool(), false);
    // Muting also selects the output on the page, just as a delay edit does.
    QCOMPARE(m_page->selectedChannels(), QVector<int>{c});
    QCOMPARE(deviceFloat(c + 1, I16O16Layout.enable), 1.0f);

    // And back from the main page.
    toggle(on, how);
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceFloat(c, I16O16Layout.enable), 1.0f);
    QVERIFY(!mute->isChecked());
}

void tst_DelayPanel::polarityReachesTheDevice_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("clicks") << int(Click);
    QTest::newRow("screen reader toggles") << int(Accessible);
}

// The device stores polarity as an angle in degrees: 180 when inverted and 0 otherwise. The button
// text follows the same two values.
void tst_DelayPanel::polarityReachesTheDevice()
{
    QFETCH(int, how);
    const int c = 11;
    QPushButton* phase = button(c, "phaseBtn");
    QSignalSpy changed(chn(c), &ChnDelaySetPanel::phaseChanged);
    toggle(phase, how);
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceFloat(c, I16O16Layout.phase), 180.0f);
    QCOMPARE(phase->text(), QStringLiteral("180°"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(1).toInt(), 180);
    QCOMPARE(m_page->selectedChannels(), QVector<int>{c});

    toggle(phase, how);
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceFloat(c, I16O16Layout.phase), 0.0f);
    QCOMPARE(phase->text(), QStringLiteral("0°"));
}

void tst_DelayPanel::polarityHeldByTheDeviceIsShown_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("180") << 180.0 << true;
    QTest::newRow("-180") << -180.0 << true;
    // The limit between normal and inverted lies above 0.0005 and no higher than 0.001 degrees.
    // The row with -180 shows that the sign does not matter.
    QTest::newRow("0.001") << 0.001 << true;
    QTest::newRow("0.0005") << 0.0005 << false;
    QTest::newRow("0") << 0.0 << false;
}

// The change comes from the data manager, not from a click. The page can show only 0° or 180°, but
// an angle such as -180 or 0.001 must stay in the device as it is and not be replaced by the value
// on the button.
void tst_DelayPanel::polarityHeldByTheDeviceIsShown()
{
    QFETCH(double, degrees);
    QFETCH(bool, inverted);
    const int c = 3;
    m_rig.data->setPhase(c, 90.0); // a change first, so that every row is one
    m_rig.data->setPhase(c, degrees);
    QVERIFY(m_rig.inStep());
    QPushButton* phase = button(c, "phaseBtn");
    QCOMPARE(phase->isChecked(), inverted);
    QCOMPARE(phase->text(), inverted ? QStringLiteral("180°") : QStringLiteral("0°"));
    // Redrawing wrote nothing.
    QCOMPARE(deviceFloat(c, I16O16Layout.phase), float(degrees));
}

// The expected images are bare file names in any order. The number of names matters too: two
// outputs of one type give one entry, while two types that share an image give two.
void tst_DelayPanel::speakerTypesLightTheirIcons_data()
{
    QTest::addColumn<QList<int>>("types"); // of outputs 1, 2, ...
    QTest::addColumn<QStringList>("images");

    QTest::newRow("two outputs on Subwoofer_1 share one icon")
        << QList<int>{Subwoofer1, Subwoofer1} << QStringList{"subSpeaker.png"};
    QTest::newRow("Front L FULL and Rear L Full are two icons")
        << QList<int>{FrontLFull, RearLFull}
        << QStringList{"leftFullSpeaker.png", "leftFullSpeaker.png"};
    QTest::newRow("STW L and NOTUSED have none") << QList<int>{StwL, 0} << QStringList{};
    QTest::newRow("left and right tweeters, a second sub")
        << QList<int>{FrontLHigh, FrontRHigh, Subwoofer2}
        << QStringList{"leftSmallSpeaker.png", "rightSmallSpeaker.png", "subSpeaker.png"};
}

void tst_DelayPanel::speakerTypesLightTheirIcons()
{
    QFETCH(QList<int>, types);
    QFETCH(QStringList, images);
    for (int c = 0; c < types.size(); ++c)
        m_rig.data->setSpeakerType(c, types.at(c));
    SpeakerShowPanel* car = m_page->speakerShow();
    QStringList shown;
    // isVisibleTo() asks whether the icon would be visible if the car panel were, so the result
    // does not depend on the state of the window on the screen.
    for (int i = 0; i < car->iconCount(); ++i)
        if (car->icon(i)->isVisibleTo(car))
            shown << car->icon(i)->imagePath().section('/', -1);
    // Both lists are sorted because the order of the icons is not part of the expectation.
    shown.sort();
    images.sort();
    QCOMPARE(shown, images);
    // True only for the row with two equal types. There both channels have to lead to the same
    // icon, so selecting either one lights it.
    if (types.size() == 2 && types.at(0) == types.at(1))
        QCOMPARE(car->iconOfChannel(0), car->iconOfChannel(1));
    // The channel buttons name the type.
    QCOMPARE(button(0, "chBtn")->text(), QStringLiteral("1\n") + speakerTypeName(types.at(0)));
}

void tst_DelayPanel::iconsAroundTheCar_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRect>("geometry");
    // At the design size the car panel is 460 x 750 and the car takes (122, 169) 216 x 487:
    // XL 72, XR 387, T1 159, T2 189, B 665, centre (229, 412).
    QTest::newRow("Front L High, outside left, row 1") << FrontLHigh << QRect(56, 179, 16, 24);
    // The outer icons touch the lines from outside: on the left 56 + 16 = 72 is XL, and on the
    // right the icon begins at XR = 387.
    QTest::newRow("Front R High, outside right") << FrontRHigh << QRect(387, 179, 16, 24);
    QTest::newRow("Front L FULL, inner left, row 0") << FrontLFull << QRect(108, 259, 24, 42);
    QTest::newRow("Rear L Full, inner left, row 4") << RearLFull << QRect(108, 457, 24, 42);
    QTest::newRow("Subwoofer_1 left of the centre") << Subwoofer1 << QRect(129, 665, 60, 36);
    // The two subwoofers mirror each other about the centre x of 229: the left one ends at 129 +
    // 60 = 189 and the right one begins at 269, both 40 pixels away. Their top is B = 665.
    QTest::newRow("Subwoofer_2 right of the centre") << Subwoofer2 << QRect(269, 665, 60, 36);
    // Centred on the car: 217 + 24 / 2 = 229.
    QTest::newRow("Front Center High") << 20 << QRect(217, 143, 24, 16);
    QTest::newRow("D-pillar R") << 24 << QRect(327, 593, 24, 42);
}

void tst_DelayPanel::iconsAroundTheCar()
{
    QFETCH(int, type);
    QFETCH(QRect, geometry);
    m_rig.data->setSpeakerType(0, type);
    SpeakerShowPanel* car = m_page->speakerShow();
    // The panel size and the car rectangle are checked first, since the icon positions derive from
    // them. A layout change then fails here and not as a puzzling icon offset.
    QCOMPARE(car->size(), QSize(460, 750));
    QCOMPARE(car->carRect(), QRect(122, 169, 216, 487));
    SpeakerLabel* icon = car->icon(car->iconOfChannel(0));
    QVERIFY(icon && icon->isVisible());
    QCOMPARE(icon->geometry(), geometry);
}

// A strip beyond the device's outputs is hidden but still exists, so its stored group and its
// selection could still have effects. The test checks that they have none.
void tst_DelayPanel::twelveOutputsHideTheRest()
{
    dspsim::DeviceConfig config;
    config.outputCount = 12;
    open(config);
    ConfigManger* cfg = ConfigManger::instance();
    for (int c = 0; c < DataManager::ChannelCount; ++c)
        QCOMPARE(chn(c)->isVisible(), c < 12);
    // Output 14 still in group 1 from a larger device: an edit of output 2 leaves it alone.
    cfg->setDelayGroup(13, 0);
    // Built anew so that the page reads the group just stored for channel 13.
    m_page = std::make_unique<DelayPanel>();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QVERIFY(!chn(13)->isVisible());
    m_rig.data->setSpeakerType(1, Subwoofer1);
    // Puts channel 1 into the same group as the hidden channel 13, which would make 13 a member of
    // the coming move.
    QTest::mouseClick(groupButton(1, 0), Qt::LeftButton);
    typeInto(msBox(1), QStringLiteral("2"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_page->selectedChannels(), QVector<int>{1});
    QCOMPARE(checkedChannelButtons(), QVector<int>{1});
    // A highlight asked for a channel the device lacks lights nothing.
    SpeakerShowPanel* car = m_page->speakerShow();
    car->doChnSelChanged({13});
    for (int i = 0; i < car->iconCount(); ++i)
        QVERIFY(!car->icon(i)->isSelected());
}

// The farthest speaker gets no delay and a nearer one waits for the difference in distance divided
// by the speed of sound. For 100, 150 and 250 cm at 34.32 cm per ms, the first is 150 cm closer:
// 150 / 34.32 = 4.371 ms. The delay page shows this as 4.371 * 34 = 148.6, so 149 cm and not 150.
void tst_DelayPanel::distancesAlignTheOutputs_data()
{
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<QString>("temperature"); // typed into the cabin temperature box, if any
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<float>>("ms");
    QTest::addColumn<QList<int>>("cm"); // the delay page's cm boxes, at its own 34 cm per ms

    // 343.2 m/s at the default 20 C: 34.32 cm per ms.
    QTest::newRow("100/150/250 cm")
        << 0 << QString() << QStringList{"100", "150", "250"}
        << QList<float>{float(150 / 34.32), float(100 / 34.32), 0.0f} << QList<int>{149, 99, 0};
    // Here the second speaker is the farthest, so the zero belongs to the middle output. The first
    // is 50 in closer: 50 * 2.54 = 127 cm, and 127 / 34.32 = 3.700 ms.
    QTest::newRow("in inches") << 1 << QString() << QStringList{"100", "150", "50.5"}
                               << QList<float>{float(50 * 2.54 / 34.32), 0.0f,
                                               float(99.5 * 2.54 / 34.32)}
                               << QList<int>{126, 0, 250};
    // Equal distances give zero throughout, which also replaces the 7 ms that the test sets on the
    // first output beforehand.
    QTest::newRow("all at one distance") << 0 << QString() << QStringList{"80", "80", "80"}
                                         << QList<float>{0.0f, 0.0f, 0.0f} << QList<int>{0, 0, 0};
    // 351.87 m/s at 35 C.
    QTest::newRow("a hot cabin, 35 C")
        << 0 << QStringLiteral("35") << QStringList{"100", "150", "250"}
        << QList<float>{float(150 / 35.187095), float(100 / 35.187095), 0.0f}
        << QList<int>{145, 97, 0};
    // 325.17 m/s at -10 C.
    QTest::newRow("a cold cabin, -10 C")
        << 0 << QStringLiteral("-10") << QStringList{"100", "150", "250"}
        << QList<float>{float(150 / 32.516517), float(100 / 32.516517), 0.0f}
        << QList<int>{157, 105, 0};
}

// The delays set beforehand tell two cases apart: the 7 ms on a listed output must be replaced and
// not added to, and the 3 ms on an unlisted output must survive.
void tst_DelayPanel::distancesAlignTheOutputs()
{
    QFETCH(int, unitIndex);
    QFETCH(QString, temperature);
    QFETCH(QStringList, typed);
    QFETCH(QList<float>, ms);
    QFETCH(QList<int>, cm);

    // Three outputs drive speakers; the others are not listed.
    const QList<int> types{FrontLHigh, FrontRHigh, Subwoofer1};
    for (int c = 0; c < 3; ++c)
        m_rig.data->setSpeakerType(c, types.at(c));
    setDelays({{0, 7.0}, {5, 3.0}});
    DelayDistanceDialog* dialog = openDistances();
    QVERIFY(dialog);
    QCOMPARE(dialog->outputs(), (QVector<int>{0, 1, 2}));
    // The unit is chosen before any distance is typed, because switching it later converts the
    // numbers already in the fields.
    dialog->unitBox()->setCurrentIndex(unitIndex);
    QCOMPARE(dialog->temperatureBox()->value(), 20.0);
    QCOMPARE(dialog->speedLabel()->text(), QStringLiteral("343.2 m/s"));
    if (!temperature.isEmpty()) {
        // The temperature is typed and then committed with Tab. The value is compared before going
        // on, so that a refused entry does not appear later as a wrong delay.
        dialog->temperatureBox()->setFocus();
        replaceText(dialog->temperatureBox(), temperature);
        QTest::keyClick(dialog->temperatureBox(), Qt::Key_Tab);
        QCOMPARE(dialog->temperatureBox()->value(), temperature.toDouble());
    }
    for (int c = 0; c < 3; ++c) {
        QLineEdit* edit = dialog->distanceEdit(c);
        QVERIFY(edit);
        edit->setFocus();
        // Typed without clearing the field, so the fields have to start empty.
        QTest::keyClicks(edit, typed.at(c));
    }
    QTest::mouseClick(dialogButton(dialog, "applyBtn"), Qt::LeftButton);
    // The dialog may go away only after more events have run, so the check is repeated until it is
    // gone or the time is up.
    QTRY_VERIFY(!m_page->distanceDialog());
    QVERIFY(m_rig.inStep());
    for (int c = 0; c < 3; ++c) {
        QVERIFY2(qAbs(deviceDelay(c) - ms.at(c)) < 1e-5, qPrintable(QString::number(c)));
        QCOMPARE(cmBox(c)->value(), cm.at(c));
        // The ms box holds two decimals, so 4.3706 in the device is 4.37 in the box.
        QCOMPARE(msBox(c)->value(), std::round(double(ms.at(c)) * 100) / 100);
    }
    QCOMPARE(deviceDelay(5), 3.0f); // not listed: unchanged
    QCOMPARE(checkedChannelButtons(), (QVector<int>{0, 1, 2}));
    QCOMPARE(m_page->selectedChannels(), (QVector<int>{0, 1, 2}));
    // The notice belongs to clamped delays. Here the delays fit into the range, so none may
    // appear.
    QVERIFY(!MsgBox::instance());
}

void tst_DelayPanel::distancesBeyondTheDelayRangeAreClampedWithNotice()
{
    DelayDistanceDialog* dialog = openDistances();
    QVERIFY(dialog);
    // No output drives a speaker yet: all sixteen are listed.
    QCOMPARE(dialog->outputs().size(), 16);
    for (int c = 0; c < 16; ++c)
        dialog->distanceEdit(c)->setText(QStringLiteral("500"));
    dialog->distanceEdit(3)->setText(QStringLiteral("1000"));
    dialog->distanceEdit(7)->setText(QStringLiteral("0"));
    dialog->distanceEdit(9)->setText(QStringLiteral("485"));
    dialog->distanceEdit(11)->setText(QStringLiteral("485.3"));
    QTest::mouseClick(dialogButton(dialog, "applyBtn"), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceDelay(3), 0.0f);
    QCOMPARE(deviceDelay(7), 15.0f); // 1000 cm closer: clamped
    QCOMPARE(deviceDelay(9), 15.0f); // 515 cm: beyond 15 ms at 34.32 cm per ms, clamped
    QVERIFY(qAbs(deviceDelay(11) - 514.7 / 34.32) < 1e-5); // just inside
    QVERIFY(qAbs(deviceDelay(0) - 500 / 34.32) < 1e-5);
    // The page converts with its own 34 cm per ms, so the clamped 15 ms appears as 510 cm although
    // the notice speaks of 514.8 cm.
    QCOMPARE(cmBox(7)->value(), 510);
    QVERIFY(MsgBox::instance());
    const QString notice = MsgBox::instance()->text();
    // The notice counts outputs from 1, so channels 7 and 9 appear as 8 and 10. Channel 11, just
    // inside the limit, would make the list longer.
    QVERIFY2(notice.contains(QStringLiteral("8, 10")), qPrintable(notice));
    QVERIFY(notice.contains(QStringLiteral("15 ms")));
    QVERIFY2(notice.contains(QStringLiteral("514.8 cm")), qPrintable(notice));
}

void tst_DelayPanel::badDistanceIsRefused_data()
{
    QTest::addColumn<int>("unitIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << 0 << ""
                           << "Output 2: please enter its distance.";
    QTest::newRow("blank") << 0 << "   "
                           << "Output 2: please enter its distance.";
    QTest::newRow("negative") << 0 << "-5"
                              << "Output 2: a distance cannot be negative.";
    QTest::newRow("beyond 10 m") << 0 << "1000.1"
                                 << "Output 2: at most 10 m (1000 cm) is allowed.";
    // 1000 / 2.54 = 393.70 in, so 393.8 is just over. The limit in the message is given in the
    // chosen unit.
    QTest::newRow("beyond 10 m in inches") << 1 << "393.8"
                                           << "Output 2: at most 10 m (393.7 in) is allowed.";
    QTest::newRow("not a number") << 0 << "1,5m"
                                  << "Output 2: \"1,5m\" is not a distance.";
    QTest::newRow("infinite") << 0 << "inf"
                              << "Output 2: \"inf\" is not a distance.";
}

// One bad field between two good ones must stop the whole alignment: no delay is sent, no distance
// is stored, and the dialog stays open with the focus in the field to be mended. The second half
// mends that field and applies from the same dialog.
void tst_DelayPanel::badDistanceIsRefused()
{
    QFETCH(int, unitIndex);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    for (int c = 0; c < 3; ++c)
        m_rig.data->setSpeakerType(c, Subwoofer1);
    setDelays({{0, 1.0}, {1, 2.0}, {2, 3.0}});
    // Taken after setDelays() has waited for the device, so no earlier write can still arrive and
    // make the later comparison fail.
    const Bytes before = m_rig.sim().image();
    DelayDistanceDialog* dialog = openDistances();
    QVERIFY(dialog);
    dialog->unitBox()->setCurrentIndex(unitIndex);
    dialog->distanceEdit(0)->setText(QStringLiteral("100"));
    dialog->distanceEdit(1)->setText(typed);
    dialog->distanceEdit(2)->setText(QStringLiteral("300"));
    QTest::mouseClick(dialogButton(dialog, "applyBtn"), Qt::LeftButton);

    QCOMPARE(dialog->errorText(), message);
    QVERIFY(dialog->findChild<QLabel*>("distanceError")->isVisible());
    QCOMPARE(dialog->window()->focusWidget(), dialog->distanceEdit(1));
    QVERIFY(m_page->distanceDialog() && m_page->distanceDialog()->isVisible());
    QVERIFY(m_rig.inStep());
    // Comparing the whole image also catches a write to an output or a field that this test does
    // not name.
    QCOMPARE(m_rig.sim().image(), before);
    QVERIFY(
        ConfigManger::instance()->delayDistances(QStringLiteral("SIM0001")).distances.isEmpty());

    // Mended, the same dialog applies; typing clears the refusal, Return applies.
    QLineEdit* edit = dialog->distanceEdit(1);
    // With the old text selected, the first key replaces it. The refusal has to vanish on this
    // typing, before anything is applied again.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("200"));
    QVERIFY(dialog->errorText().isEmpty());
    QVERIFY(!dialog->findChild<QLabel*>("distanceError")->isVisible());
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!m_page->distanceDialog());
    QVERIFY(m_rig.inStep());
    // With 100, 200 and 300 cm the third output is the farthest, so its former 3 ms becomes 0.
    // This shows that the mended entry really reached the device.
    QCOMPARE(deviceDelay(2), 0.0f);
}

// Distances, unit and temperature are stored under the device's identifier, here SIM0001. They are
// kept as typed, 40 and 52.5 in inches and not converted to centimetres, so a reopened dialog
// shows the same numbers. An identifier with nothing stored gives no distances and 20 C.
void tst_DelayPanel::distancesAreKeptPerDevice()
{
    m_rig.data->setSpeakerType(0, FrontLHigh);
    m_rig.data->setSpeakerType(1, FrontRHigh);
    DelayDistanceDialog* dialog = openDistances();
    QVERIFY(dialog);
    dialog->unitBox()->setCurrentIndex(1);
    dialog->distanceEdit(0)->setText(QStringLiteral("40"));
    dialog->distanceEdit(1)->setText(QStringLiteral("52.5"));
    dialog->temperatureBox()->setFocus();
    QTest::keyClick(dialog->temperatureBox(), Qt::Key_PageUp); // 10 steps of 1 C
    QCOMPARE(dialog->temperatureBox()->value(), 30.0);
    // The speed grows with the square root of the absolute temperature: 343.2 * sqrt(303.15 /
    // 293.15) = 349.0.
    QCOMPARE(dialog->speedLabel()->text(), QStringLiteral("349.0 m/s"));
    QTest::mouseClick(dialogButton(dialog, "applyBtn"), Qt::LeftButton);
    QTRY_VERIFY(!m_page->distanceDialog());

    const ConfigManger::DelayDistances kept =
        ConfigManger::instance()->delayDistances(QStringLiteral("SIM0001"));
    QCOMPARE(kept.unit, int(DelayDistanceDialog::Inch));
    QCOMPARE(kept.temperature, 30.0);
    QCOMPARE(ConfigManger::instance()->delayDistances(QStringLiteral("SIM0002")).temperature, 20.0);
    QCOMPARE(kept.distances, (QMap<int, double>{{0, 40.0}, {1, 52.5}}));
    QVERIFY(
        ConfigManger::instance()->delayDistances(QStringLiteral("SIM0002")).distances.isEmpty());

    // Opened again, the dialog shows them in their unit; Cancel sends nothing.
    dialog = openDistances();
    QVERIFY(dialog);
    QCOMPARE(dialog->unit(), int(DelayDistanceDialog::Inch));
    QCOMPARE(dialog->unitBox()->currentIndex(), 1);
    QCOMPARE(dialog->distanceEdit(0)->text(), QStringLiteral("40"));
    QCOMPARE(dialog->distanceEdit(1)->text(), QStringLiteral("52.5"));
    QCOMPARE(dialog->temperatureBox()->value(), 30.0);
    QVERIFY(m_rig.inStep());
    // The reopened dialog is already filled with valid distances, so an accidental apply on Cancel
    // would be possible. The image is taken once the device is settled and must be the same
    // afterwards.
    const Bytes before = m_rig.sim().image();
    QTest::mouseClick(dialogButton(dialog, "cancelBtn"), Qt::LeftButton);
    QTRY_VERIFY(!m_page->distanceDialog());
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().image(), before);
}

// Switching the unit converts the number so that the length stays: 254 cm becomes 254 / 2.54 = 100
// in and returns to 254. Text that is not a number cannot be converted and is kept as it is.
void tst_DelayPanel::unitSwitchKeepsTheLengths()
{
    m_rig.data->setSpeakerType(0, FrontLHigh);
    m_rig.data->setSpeakerType(1, FrontRHigh);
    DelayDistanceDialog* dialog = openDistances();
    QVERIFY(dialog);
    dialog->distanceEdit(0)->setText(QStringLiteral("254"));
    dialog->distanceEdit(1)->setText(QStringLiteral("x"));
    dialog->unitBox()->setCurrentIndex(1);
    QCOMPARE(dialog->distanceEdit(0)->text(), QStringLiteral("100"));
    QCOMPARE(dialog->distanceEdit(1)->text(), QStringLiteral("x")); // left for the user
    dialog->unitBox()->setCurrentIndex(0);
    QCOMPARE(dialog->distanceEdit(0)->text(), QStringLiteral("254"));
    QTest::mouseClick(dialogButton(dialog, "cancelBtn"), Qt::LeftButton);
}

void tst_DelayPanel::uncommittedTextIsDroppedWithThePage_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("ms box") << int(MsBox);
    QTest::newRow("cm box") << int(CmBox);
}

// A spin box commits its text when it loses the focus, and destroying the page takes the focus
// away. A commit at that moment would act on a page that is half gone, so the text has to be
// dropped.
void tst_DelayPanel::uncommittedTextIsDroppedWithThePage()
{
    QFETCH(int, control);
    // Outputs 1 and 2 in a group, so that a late edit would also reach the page.
    QTest::mouseClick(groupButton(0, 0), Qt::LeftButton);
    QTest::mouseClick(groupButton(1, 0), Qt::LeftButton);
    QAbstractSpinBox* box = control == MsBox ? static_cast<QAbstractSpinBox*>(msBox(0)) : cmBox(0);
    // A widget reports hasFocus() only in the active window, and activation takes time, so the
    // test waits for it. Without real focus the teardown would bring no focus loss and the test
    // would prove nothing.
    m_page->activateWindow();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    replaceText(box, QStringLiteral("5"));
    // The page goes while the box has the focus and its text is not committed (the window
    // closing): the box loses the focus as the page is torn down.
    m_page.reset();
    // The rig outlives the page here, so a late write would still reach the device: 5 ms from the
    // ms box, or 5 / 34 = 0.15 ms from the cm box, on both grouped outputs.
    QVERIFY(m_rig.inStep());
    QCOMPARE(deviceDelay(0), 0.0f);
    QCOMPARE(deviceDelay(1), 0.0f);
}

// The strips repeat the same controls, so a name is unique only if it carries the output number.
// Output 5 stands as the sample for the exact wording, while the checks for duplicate and missing
// names cover the page and then the dialog.
void tst_DelayPanel::namesAreUniqueAndComplete()
{
    QCOMPARE(duplicateAccessibleNames(m_page.get()), QStringList());
    QCOMPARE(unnamedControls(m_page.get()), QStringList());
    const QStringList expected{"Output 5 delay",         "Output 5 delay ms",
                               "Output 5 delay cm",      "Output 5 delay group 1",
                               "Output 5 delay group 2", "Output 5 delay group 3",
                               "Output 5 mute",          "Output 5 polarity inverted",
                               "Output 5: NOTUSED",      "Distances ..."};
    QStringList names;
    // Only visible controls are collected, so an expected name that belongs to a hidden control
    // counts as missing.
    for (QWidget* w : accessibility::visibleControls(m_page.get()))
        names << accessibleName(w);
    for (const QString& name : expected)
        QVERIFY2(names.contains(name), qPrintable(name));

    m_rig.data->setSpeakerType(0, FrontLHigh);
    DelayDistanceDialog* dialog = openDistances();
    QVERIFY(dialog);
    QCOMPARE(duplicateAccessibleNames(dialog), QStringList());
    QCOMPARE(unnamedControls(dialog), QStringList());
    QCOMPARE(accessibleName(dialog->distanceEdit(0)), QStringLiteral("Output 1 distance"));
    QCOMPARE(accessibleName(dialog->temperatureBox()), QStringLiteral("Cabin temperature"));
    QTest::mouseClick(dialogButton(dialog, "cancelBtn"), Qt::LeftButton);
}

// The page is already built when the catalog is installed, so the new texts can appear only if the
// widgets set them again. Visible texts and accessible names are both checked, since a screen
// reader would otherwise keep the old language.
void tst_DelayPanel::languageChangeRetranslates()
{
    FakeCatalog catalog;
    catalog.add("ChnDelaySetPanel", "MUTE", QStringLiteral("STUMM"));
    // The key is the class name plus the source text with its placeholder. The number has to be
    // filled in after the translation, or the lookup would search for "Output 3 delay ms" and find
    // nothing.
    catalog.add("ChnDelaySetPanel", "Output %1 delay ms",
                QStringLiteral("Ausgang %1 Verzögerung ms"));
    catalog.add("DelayGroupSelPanel", "Output %1 delay group %2",
                QStringLiteral("Ausgang %1 Verzögerungsgruppe %2"));
    catalog.add("DelayPanel", "Distances ...", QStringLiteral("Abstände ..."));
    catalog.install();
    QCOMPARE(button(2, "muteBtn")->text(), QStringLiteral("STUMM"));
    QCOMPARE(accessibleName(msBox(2)), QStringLiteral("Ausgang 3 Verzögerung ms"));
    QCOMPARE(accessibleName(groupButton(2, 1)), QStringLiteral("Ausgang 3 Verzögerungsgruppe 2"));
    QCOMPARE(m_page->distancesButton()->text(), QStringLiteral("Abstände ..."));
    // Removing the catalog must bring back the source text, so the widgets may not build on the
    // translated one.
    catalog.remove();
    QCOMPARE(button(2, "muteBtn")->text(), QStringLiteral("MUTE"));
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_DelayPanel)
#include "tst_delaypanel.moc"
