/*
 * Checks the mixer page end to end: an edit on a cross-point goes through DataManager and the
 * device to a simulated DSP, and the tests then read the level and switch out of the simulator's
 * memory image. start() builds the rig, data and page for one device configuration; init() uses
 * the default one, and tests that need another call start() again, which first tears the old one
 * down. Edits are queued, so drainWrites() has to come before an image is read. Other tests make
 * sure that loading, redrawing and scaling send nothing back, and cover layout, keyboard use and
 * accessible names.
 */
#include "accessibility.h"
#include "combobox.h"
#include "datamanager.h"
#include "devicerig.h"
#include "imagelayout.h"
#include "littlechnsetpanel.h"
#include "mixchntitle.h"
#include "mixmainwidget.h"
#include "mixpanel.h"
#include "mixsource.h"
#include "mixspeakerpanel.h"
#include "mixtitle.h"
#include "panelrig.h"
#include "paramdevice.h"
#include "popupplacement.h"
#include "spinbox.h"
#include "spintyping.h"
#include "uiscale.h"
#include "wheelturn.h"

#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Copies the program's own image of the device. Comparing it with the simulator's image shows
// whether both sides agree byte for byte. The cast requires d to be a ParamDevice.
Bytes imageOf(DSPDevice* d)
{
    const ParamImage& image = static_cast<ParamDevice*>(d)->image();
    return Bytes(image.data(), image.data() + image.size());
}

// One mixer entry as an image holds it: the level in dB and the switch.
struct MixEntry
{
    float gain;
    float on;
};

// Finds an entry by byte offset within the block of output chn, which is chnSize bytes long. Kinds
// 0 and 1 are the analogue sources, 2 to 4 the stereo ones.
MixEntry entryIn(const Bytes& image, const ImageLayout& layout, int chn, int input, int kind)
{
    const size_t base = size_t(chn) * size_t(layout.chnSize);
    size_t gain = 0;
    size_t on = 0;
    // The analogue kinds keep a run of 4-byte levels and a run of 4-byte switches, indexed by
    // input: input 3 is 12 bytes into each.
    if (kind == 0 || kind == 1) {
        gain = base + size_t(kind == 0 ? layout.mixGain0 : layout.mixGain1) + 4 * size_t(input);
        on = base + size_t(kind == 0 ? layout.mixOn0 : layout.mixOn1) + 4 * size_t(input);
    } else {
        // A stereo kind takes 16 bytes: left level, right level, left switch, right switch. The
        // lowest bit of the input picks the side, so kind 3 with input 2 has its level at pairMix
        // + 16 and its switch at pairMix + 24.
        const size_t pair = base + size_t(layout.pairMix) + 16 * size_t(kind - 2);
        gain = pair + ((input & 1) ? 4 : 0);
        on = pair + 8 + ((input & 1) ? 4 : 0);
    }
    return {PanelRig::floatAt(image, gain), PanelRig::floatAt(image, on)};
}

// The payload of a mixer level command: chn, 0, input, dB, 0, source.
Bytes mixGainPayload(int chn, int input, int source, float dB)
{
    // Zero-filled, so the second word and the one at byte 16 need no writing. The level goes in at
    // byte 12 as a float, the source at byte 20.
    Bytes p(24, 0);
    const int32_t words[] = {chn, 0, input};
    std::memcpy(p.data(), words, 12);
    std::memcpy(p.data() + 12, &dB, 4);
    const int32_t src = source;
    std::memcpy(p.data() + 20, &src, 4);
    return p;
}

} // namespace

// The mixer page against simulated DSPs: cross-points, rows by source and by the device's
// inputs, the source box, the speaker types, layout and names.
class tst_MixPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void crossPointEditsReachTheDevice_data();
    void crossPointEditsReachTheDevice();
    void storedLevelsShowAsPercent_data();
    void storedLevelsShowAsPercent();
    void levelsOutsideTheRangeShowClampedAndStayOnTheDevice();
    void sourceSwitchRelabelsAndReenablesRows();
    void auxDeviceLightsTwoRows();
    void deviceWithoutSpdif();
    void speakerTypesStayUniqueAcrossOutputs();
    void roleListShowsEveryRoleAndKeyStepsApplyOnce();
    void twelveOutputsHideTheirColumns();
    void areasAndScrolling_data();
    void areasAndScrolling();
    void namesAreUniqueAndTranslatable();
    void crossPointIsOneNamedFocusStop();
    void redrawsSendNothing();
    void editorFollowsTheKeyboard();
    void disabledCrossPointsTakeNoEdits();

private:
    // Replaces everything built so far, so pointers taken from the earlier page or device are dead
    // afterwards.
    void start(dspsim::DeviceConfig config, bool twelveOutputs = false);
    // Rows 0 to 15 are the analogue inputs, 16 and 17 Bluetooth, 18 and 19 SPDIF, 20 and 21 DSD,
    // left before right.
    MixChnSetPanel* row(int r) const { return m_page->matrix()->rows().at(r); }
    // Row first, output second, both from 0: cell(2, 6) is input 3 on Output 7. Note that
    // entryIn() takes the output first.
    LittleChnSetPanel* cell(int r, int chn) const { return row(r)->crossPoints().at(chn); }
    MixChnTitle* title(int r) const { return m_page->rowTitles()->titles().at(r); }
    ComboBox* sourceBox() const { return m_page->source()->sourceBox(); }
    MixSpeakerPanel* speaker(int chn) const
    {
        return m_page->title()->items().at(chn)->speakerPanel();
    }
    void chooseSource(int source);
    void typeIntoCell(LittleChnSetPanel* c, const QString& typed);
    void clickSwitch(LittleChnSetPanel* c);
    void runSteps(LittleChnSetPanel* c, const QString& steps);
    // A cross-point's level and switch, as assistive technology sees them.
    static QAccessibleInterface* levelPart(LittleChnSetPanel* c)
    {
        // The level is child 0 and the switch child 1; the two helpers depend on that order.
        return QAccessible::queryAccessibleInterface(c)->child(0);
    }
    static QAccessibleInterface* switchPart(LittleChnSetPanel* c)
    {
        return QAccessible::queryAccessibleInterface(c)->child(1);
    }
    // Follows the device built last by start(), since the two products place their fields
    // differently.
    const ImageLayout& layout() const { return m_twelve ? I8O12Layout : I16O16Layout; }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<MixPanel> m_page;
    // Owned by m_rig, so cleanup() clears it once the rig is gone.
    DSPDevice* m_dev = nullptr;
    bool m_twelve = false;
};

void tst_MixPanel::start(dspsim::DeviceConfig config, bool twelveOutputs)
{
    // init() has already built a default device when a test calls start() itself; that one has to
    // go first.
    cleanup();
    m_twelve = twelveOutputs;
    // Overwrites whatever product the caller set, so a test fills in just the capabilities and
    // input counts it cares about.
    config.productId = twelveOutputs ? dspsim::kProduct812 : dspsim::kProduct1616;
    m_rig = std::make_unique<DeviceRig>();
    m_peer = m_rig->plug(config);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = twelveOutputs ? m_rig->i8o12() : m_rig->i16o16();
    // Edits start once the load and its follow-up reads are over.
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
    // Created after the load, so the page starts from the device's real settings.
    m_page = std::make_unique<MixPanel>();
    m_page->resize(UiScale::DesignWidth, UiScale::DesignHeight - 72);
    m_page->show();
    // The tests send mouse and key events, which need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void tst_MixPanel::init()
{
    start({});
}

void tst_MixPanel::cleanup()
{
    // The reverse of the order in start(): the page uses the data manager, which uses the devices
    // of the rig.
    m_page.reset();
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    m_dev = nullptr;
    // The scale is shared by the whole process. Without this reset the 1.5 or 0.8 of one test
    // would shift the geometry of the next.
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
}

void tst_MixPanel::chooseSource(int source)
{
    // The new source is compared after the drain, when both the choice and the writes it causes
    // have gone through.
    QVERIFY(pickFromList(sourceBox(), source));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_data->source(), source);
}

// A click on the level opens the editor there, with the focus; the text is typed over the
// selection and committed with Return.
void tst_MixPanel::typeIntoCell(LittleChnSetPanel* c, const QString& typed)
{
    // A third of the way across is on the level; the switch has its own area, given by
    // switchRect().
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(c->width() / 3, c->height() / 2));
    QVERIFY(c->editor());
    // The editor has to start from the level on show, or opening it would already amount to an
    // edit.
    QCOMPARE(c->editor()->value(), c->level());
    typeAndCommit(c->editor(), typed);
}

void tst_MixPanel::clickSwitch(LittleChnSetPanel* c)
{
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, c->switchRect().center());
}

// Steps separated by ";": "type N" types N into the level, "on" / "off" click the switch
// into that state, "toggle" toggles it through the accessibility interface, "wheel N" turns
// the wheel N notches over the level, "key K" presses Up, Down, PageUp, PageDown or Space
// on the focused cross-point.
void tst_MixPanel::runSteps(LittleChnSetPanel* c, const QString& steps)
{
    // Empty parts are skipped and the rest trimmed, so "type 80; off" gives "type 80" and "off".
    for (const QString& step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString s = step.trimmed();
        if (s.startsWith(QLatin1String("type "))) {
            typeIntoCell(c, s.mid(5));
        } else if (s == QLatin1String("on") || s == QLatin1String("off")) {
            // A click just flips the switch, so the state before it must be the opposite of the
            // one asked for. This catches a data row with wrong assumptions about the starting
            // state.
            QCOMPARE(c->isOn(), s == QLatin1String("off"));
            clickSwitch(c);
        } else if (s == QLatin1String("toggle")) {
            QVERIFY(accessibleToggle(switchPart(c)));
        } else if (s.startsWith(QLatin1String("wheel "))) {
            turnWheel(c, s.mid(6).toInt());
        } else if (s.startsWith(QLatin1String("set "))) {
            // "set N" hands N to the level's accessible value interface, as a screen reader would.
            levelPart(c)->valueInterface()->setCurrentValue(s.mid(4).toInt());
        } else if (s.startsWith(QLatin1String("key "))) {
            const QString k = s.mid(4);
            // A name not listed here is taken as Space.
            const Qt::Key key = k == QLatin1String("Up")         ? Qt::Key_Up
                                : k == QLatin1String("Down")     ? Qt::Key_Down
                                : k == QLatin1String("PageUp")   ? Qt::Key_PageUp
                                : k == QLatin1String("PageDown") ? Qt::Key_PageDown
                                                                 : Qt::Key_Space;
            // Key presses act on the focused cross-point, so the focus is set and checked first.
            c->setFocus();
            QVERIFY(c->hasFocus());
            QTest::keyClick(c, key);
        } else {
            // A misspelt step fails the row; skipping it silently could let the row pass untested.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + s));
        }
    }
}

// Percent and decibels are tied by dB = 0.4 x percent - 40, so 0 % is -40 dB, 50 % is -20 dB and
// 100 % is 0 dB. The expected gains in the rows follow from this.
void tst_MixPanel::crossPointEditsReachTheDevice_data()
{
    QTest::addColumn<int>("source"); // chosen in the source box first
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("chn");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<float>("gain"); // what the device holds afterwards
    QTest::addColumn<float>("on");
    QTest::addColumn<int>("shown");

    // The device starts with its factory routing: analogue input n on output n at 0 dB, the
    // rest off at -40 dB; Bluetooth, SPDIF and DSD left on even outputs and right on odd ones
    // at -15 dB, the other side off at -40 dB.
    QTest::newRow("High 7 to Output 7: 75 % is -10 dB")
        << 0 << 6 << 6 << "type 75" << -10.0f << 1.0f << 75;
    // Level and switch are separate: 0 % sends the lowest level but leaves the point on.
    QTest::newRow("High 1 to Output 1: 0 % is -40 dB")
        << 0 << 0 << 0 << "type 0" << -40.0f << 1.0f << 0;
    // Switching off sends -40 dB along with the switch, so the 80 % is no longer on the device;
    // the next row needs the page to remember it.
    QTest::newRow("High 2 to Output 2: off at 80 % sends 0 %")
        << 0 << 1 << 1 << "type 80; off" << -40.0f << 0.0f << 0;
    // 0.4 x 80 - 40 is -8 dB, brought back from the remembered 80 %.
    QTest::newRow("High 2 to Output 2: on again restores 80 %")
        << 0 << 1 << 1 << "type 80; off; on" << -8.0f << 1.0f << 80;
    // This point starts off at -40 dB with nothing remembered, so switching it on uses the default
    // of 100 %.
    QTest::newRow("High 3 to Output 7: first switch-on is 100 %")
        << 0 << 2 << 6 << "on" << 0.0f << 1.0f << 100;
    // The level is written while the switch stays 0: -20 dB reaches the device, but nothing is
    // heard from this point yet.
    QTest::newRow("High 3 to Output 7: a level typed while off stays off and shown")
        << 0 << 2 << 6 << "type 50" << -20.0f << 0.0f << 50;
    QTest::newRow("High 3 to Output 7: the level typed while off is switched on")
        << 0 << 2 << 6 << "type 50; on" << -20.0f << 1.0f << 50;
    QTest::newRow("High 2 to Output 2: screen reader toggles off")
        << 0 << 1 << 1 << "type 80; toggle" << -40.0f << 0.0f << 0;
    QTest::newRow("High 2 to Output 2: screen reader toggles on again")
        << 0 << 1 << 1 << "type 80; toggle; toggle" << -8.0f << 1.0f << 80;
    QTest::newRow("Low 5 to Output 5: 25 % is -30 dB")
        << 1 << 4 << 4 << "type 25" << -30.0f << 1.0f << 25;
    QTest::newRow("Low 16 to Output 1: first switch-on is 100 %")
        << 1 << 15 << 0 << "on" << 0.0f << 1.0f << 100;
    QTest::newRow("BT R to Output 1: first switch-on is 63 %")
        << 2 << 17 << 0 << "on" << -14.8f << 1.0f << 63;
    // -15 dB is 62.5 %, shown as 63 %. Switching off and on sends the level of the rounded figure,
    // 0.4 x 63 - 40 = -14.8 dB, not the original -15.
    QTest::newRow("BT L to Output 1: the device's -15 dB comes back as 63 %")
        << 2 << 16 << 0 << "off; on" << -14.8f << 1.0f << 63;
    // Index 3 is odd, so the right side is already on there and typing is enough.
    QTest::newRow("SPDIF R to Output 4: 50 % is -20 dB")
        << 3 << 19 << 3 << "type 50" << -20.0f << 1.0f << 50;
    QTest::newRow("SPDIF L to Output 3: off") << 3 << 18 << 2 << "off" << -40.0f << 0.0f << 0;
    // One notch is 1 %: 0.4 x 98 - 40 is -0.8 dB.
    QTest::newRow("High 7 to Output 7: two wheel notches down from 100 % is 98 %")
        << 0 << 6 << 6 << "wheel -2" << -0.8f << 1.0f << 98;
    // Down takes 1 and Page Down 10, so 100 becomes 89 %, which is -4.4 dB.
    QTest::newRow("High 7 to Output 7: Down and Page Down step 11 %")
        << 0 << 6 << 6 << "key Down; key PageDown" << -4.4f << 1.0f << 89;
    QTest::newRow("High 7 to Output 7: Space switches off")
        << 0 << 6 << 6 << "key Space" << -40.0f << 0.0f << 0;
    QTest::newRow("High 7 to Output 7: a screen reader sets 40 %")
        << 0 << 6 << 6 << "set 40" << -24.0f << 1.0f << 40;
    // From 0 % one notch up gives 1 %, or -39.6 dB, and the switch is left alone.
    QTest::newRow("High 3 to Output 7: the wheel while off stays off and shows its level")
        << 0 << 2 << 6 << "wheel 1" << -39.6f << 0.0f << 1;
    // Index 15 is odd, where the left side starts off; hence the "on" before the level is typed.
    QTest::newRow("DSD L to Output 16: on, then 100 %")
        << 4 << 20 << 15 << "on; type 100" << 0.0f << 1.0f << 100;
}

void tst_MixPanel::crossPointEditsReachTheDevice()
{
    QFETCH(int, source);
    QFETCH(int, row);
    QFETCH(int, chn);
    QFETCH(QString, steps);
    QFETCH(float, gain);
    QFETCH(float, on);
    QFETCH(int, shown);

    if (source != m_data->source())
        chooseSource(source);
    LittleChnSetPanel* c = cell(row, chn);
    QVERIFY(c->isEnabled());
    // The analogue rows serve both HIGH-IN and LOW-IN, so the chosen source decides which of the
    // two stored entries such a cell edits.
    QCOMPARE(c->kind(), source);
    runSteps(c, steps);

    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes image = m_peer->sim().image();
    // The whole image is compared, so a write that landed in a wrong place on one side shows up as
    // well.
    QCOMPARE(image, imageOf(m_dev));
    const MixEntry entry = entryIn(image, layout(), chn, c->input(), source);
    // Levels such as -14.8 have no exact float form, hence the small tolerance; the switch holds
    // exactly 0 or 1.
    QVERIFY2(std::abs(entry.gain - gain) < 1e-4f, qPrintable(QString::number(entry.gain)));
    QCOMPARE(entry.on, on);
    QCOMPARE(c->level(), shown);
    QCOMPARE(c->levelText(), QString::number(shown) + QLatin1Char('%'));
    QCOMPARE(c->isOn(), on != 0.0f);
    // What a screen reader hears, and the editor if one is open, say the same.
    if (c->editor()) {
        // Return commits but leaves the editor open, so it is still there after a typed step and
        // has to follow a later click on the switch.
        QCOMPARE(c->editor()->value(), shown);
        QCOMPARE(c->editor()->text(), c->levelText());
        QTest::keyClick(c->editor(), Qt::Key_Escape); // nothing typed since: nothing changes
        QVERIFY(!c->editor());
    }
    QCOMPARE(levelPart(c)->text(QAccessible::Value), c->levelText());
    QCOMPARE(levelPart(c)->valueInterface()->currentValue().toInt(), shown);
    QCOMPARE(switchPart(c)->state().checked, on != 0.0f);
}

// The shown figure is (dB + 40) / 0.4, rounded: -12 dB gives 70, -0.1 dB gives 99.75 and so 100,
// -39.7 dB gives 0.75 and so 1.
void tst_MixPanel::storedLevelsShowAsPercent_data()
{
    QTest::addColumn<double>("dB");
    QTest::addColumn<int>("shown");
    QTest::newRow("-12 dB") << -12.0 << 70;
    QTest::newRow("-10 dB") << -10.0 << 75;
    QTest::newRow("-20 dB") << -20.0 << 50;
    QTest::newRow("0 dB") << 0.0 << 100;
    QTest::newRow("-40 dB") << -40.0 << 0;
    QTest::newRow("-0.1 dB rounds to 100 %") << -0.1 << 100;
    QTest::newRow("-39.7 dB rounds to 1 %") << -39.7 << 1;
}

void tst_MixPanel::storedLevelsShowAsPercent()
{
    QFETCH(double, dB);
    QFETCH(int, shown);
    m_data->setMixGain(3, 3, 0, dB); // a cross-point that is on
    // Checked before the write is drained: the page follows the data at once.
    QCOMPARE(cell(3, 3)->level(), shown);
    QVERIFY(m_rig->drainWrites(m_dev));
    // The device read afterwards shows the same.
    QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
    m_data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(cell(3, 3)->level(), shown);
}

void tst_MixPanel::levelsOutsideTheRangeShowClampedAndStayOnTheDevice()
{
    // A device may hold levels the program never writes.
    const Bytes low = mixGainPayload(0, 0, 0, -50.0f);
    const Bytes high = mixGainPayload(1, 1, 0, 3.0f);
    QVERIFY(m_dev->writeAndWait(CmdSetMixGain, low.data(), int(low.size())));
    QVERIFY(m_dev->writeAndWait(CmdSetMixGain, high.data(), int(high.size())));
    QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
    // The model signal may already arrive while the loop below waits for dspParamLoaded, so it is
    // recorded from the start and its count is looked at before waiting again.
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    m_data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    // The reads that follow a load come to an end with the product model.
    QVERIFY(!model.isEmpty() || model.wait(10000));
    // Copied when the reads are over, and after the raw writes, so it contains the out-of-range
    // levels.
    const Bytes before = m_peer->sim().image();

    QCOMPARE(cell(0, 0)->level(), 0);
    QCOMPARE(cell(1, 1)->level(), 100);
    // Three ways to make the page show its values again. A control that reported its clamped value
    // as an edit would overwrite -50 with -40 dB here.
    m_page->syncDisplay();
    m_page->hide();
    m_page->show();
    // Looked at before draining, since a stray write could otherwise be sent and leave no trace in
    // the queue.
    QCOMPARE(m_dev->queuedWrites(), 0);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().image(), before);
    QCOMPARE(entryIn(before, layout(), 0, 0, 0).gain, -50.0f);
    QCOMPARE(entryIn(before, layout(), 1, 1, 0).gain, 3.0f);

    // Switching the clamped point off and on again sends levels of the range only.
    clickSwitch(cell(1, 1));
    // The second click restores the shown 100 %, which is 0 dB, and not the 3 dB the device held.
    clickSwitch(cell(1, 1));
    QVERIFY(m_rig->drainWrites(m_dev));
    const MixEntry entry = entryIn(m_peer->sim().image(), layout(), 1, 1, 0);
    QCOMPARE(entry.gain, 0.0f);
    QCOMPARE(entry.on, 1.0f);
}

void tst_MixPanel::sourceSwitchRelabelsAndReenablesRows()
{
    // The default source is HIGH-IN, so the 16 analogue rows are live and the six stereo rows
    // below are dark.
    for (int r = 0; r < 16; ++r) {
        QCOMPARE(title(r)->label()->text(), QStringLiteral("High %1").arg(r + 1));
        QVERIFY(title(r)->lamp()->isChecked());
        QVERIFY(cell(r, 0)->isEnabled());
    }
    for (int r = 16; r < 22; ++r) {
        QVERIFY(!title(r)->lamp()->isChecked());
        QVERIFY(!cell(r, 0)->isEnabled());
    }

    chooseSource(1);
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
    // The source is a device-wide setting and lies in the global block, not in that of an output.
    QCOMPARE(PanelRig::intAt(m_peer->sim().image(),
                             size_t(I16O16Layout.globalOffset() + I16O16Layout.source)),
             1);
    for (int r = 0; r < 16; ++r) {
        QCOMPARE(title(r)->label()->text(), QStringLiteral("Low %1").arg(r + 1));
        QVERIFY(title(r)->lamp()->isChecked());
        for (int chn = 0; chn < 16; ++chn) {
            QVERIFY(cell(r, chn)->isEnabled());
            // The same cells now edit the low-level entries; a stale kind would send edits to the
            // HIGH-IN mix.
            QCOMPARE(cell(r, chn)->kind(), 1);
        }
    }
    for (int r = 16; r < 22; ++r) {
        QVERIFY(!title(r)->lamp()->isChecked());
        for (int chn = 0; chn < 16; ++chn)
            QVERIFY(!cell(r, chn)->isEnabled());
    }
    // The accessible names have to change with the row labels, or a screen reader would still
    // announce High 3.
    QCOMPARE(accessibleName(levelPart(cell(2, 6))), QStringLiteral("Low 3 to Output 7 level"));
    QCOMPARE(accessibleName(switchPart(cell(2, 6))), QStringLiteral("Low 3 to Output 7 on"));

    // A digital source: the analogue rows keep LOW-IN and go dark.
    chooseSource(2);
    QCOMPARE(title(0)->label()->text(), QStringLiteral("Low 1"));
    QVERIFY(!title(0)->lamp()->isChecked());
    QVERIFY(!cell(0, 0)->isEnabled());
    QCOMPARE(title(16)->label()->text(), QStringLiteral("BT L"));
    QVERIFY(title(16)->lamp()->isChecked() && title(17)->lamp()->isChecked());
    // Both Bluetooth rows are live, while the SPDIF rows right below stay disabled.
    QVERIFY(cell(17, 5)->isEnabled());
    QVERIFY(!cell(18, 5)->isEnabled());
}

void tst_MixPanel::auxDeviceLightsTwoRows()
{
    dspsim::DeviceConfig config;
    // An AUX device with two low-level inputs in place of the 16 of the default test.
    config.capabilities = dspsim::CapAux | dspsim::CapBluetooth | dspsim::CapSpdif | dspsim::CapDsd;
    config.lowInputCount = 2;
    start(config);
    // AUX stands at position 1, where LOW-IN is otherwise, so source number 1 means AUX on this
    // device.
    QCOMPARE(itemTexts(sourceBox()), (QStringList{"HIGH-IN", "AUX", "BT", "SPDIF", "DSD"}));

    chooseSource(1);
    for (int r = 0; r < 16; ++r) {
        // All 16 rows are relabelled, but lamp and cross-points follow the number of inputs the
        // device has.
        const bool first = r < 2;
        QCOMPARE(title(r)->label()->text(), QStringLiteral("Aux %1").arg(r + 1));
        QCOMPARE(title(r)->lamp()->isChecked(), first);
        QCOMPARE(cell(r, 4)->isEnabled(), first);
    }
    typeIntoCell(cell(1, 4), QStringLiteral("40"));
    QVERIFY(m_rig->drainWrites(m_dev));
    // AUX levels live in the entries of kind 1, the same as LOW-IN. 40 % is -24 dB.
    const MixEntry entry = entryIn(m_peer->sim().image(), layout(), 4, 1, 1);
    QCOMPARE(entry.gain, -24.0f);
    QCOMPARE(accessibleName(levelPart(cell(1, 4))), QStringLiteral("Aux 2 to Output 5 level"));
}

void tst_MixPanel::deviceWithoutSpdif()
{
    dspsim::DeviceConfig config;
    config.capabilities = dspsim::CapBluetooth | dspsim::CapDsd;
    start(config);

    QVERIFY(!row(18)->isVisibleTo(m_page.get()) && !row(19)->isVisibleTo(m_page.get()));
    QVERIFY(!title(18)->isVisibleTo(m_page.get()) && !title(19)->isVisibleTo(m_page.get()));
    QVERIFY(row(17)->isVisibleTo(m_page.get()) && row(20)->isVisibleTo(m_page.get()));
    // Twenty rows of 40 pixels: the two hidden rows leave no gap.
    QCOMPARE(m_page->matrix()->height(), (16 + 4) * 40);

    // The source numbers do not move up when SPDIF is absent; 3 remains SPDIF and 4 DSD.
    QVERIFY(!m_page->source()->isSelectable(3));
    QVERIFY(m_page->source()->isSelectable(4));
    QCOMPARE(sourceBox()->itemData(3, Qt::BackgroundRole).value<QColor>(), QColor(178, 178, 178));
    QCOMPARE(sourceBox()->itemData(4, Qt::BackgroundRole).value<QColor>(),
             QColor(255, 255, 255, 0));

    // Neither the list nor the keys choose SPDIF.
    chooseSource(2);
    // The pick itself goes through, but must have no effect: the list closes and the source stays
    // at 2.
    QVERIFY(pickFromList(sourceBox(), 3));
    QTRY_VERIFY(!sourceBox()->view()->isVisible());
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_data->source(), 2);
    sourceBox()->setFocus();
    // One step down from Bluetooth lands on DSD, because the keys pass over the entry that cannot
    // be selected.
    QTest::keyClick(sourceBox(), Qt::Key_Down);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_data->source(), 4);
    // Calls the slot directly with the missing source, so the refusal is tested without the help
    // of the list.
    m_page->source()->doSourceBoxChanged(3);
    QCOMPARE(m_data->source(), 4);
}

void tst_MixPanel::speakerTypesStayUniqueAcrossOutputs()
{
    constexpr int FrontLMid = 5;     // the type code
    constexpr int FrontLMidItem = 6; // after NOTUSED and the front header
    for (int chn = 0; chn < 16; ++chn)
        QVERIFY(speaker(chn)->offers(FrontLMid));

    QVERIFY(pickFromList(speaker(2)->box(), FrontLMidItem));
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes image = m_peer->sim().image();
    // The type code is stored, not the list position: item 6 was picked and 5 is read back.
    QCOMPARE(PanelRig::intAt(image, size_t(2 * I16O16Layout.chnSize + I16O16Layout.speakerType)),
             FrontLMid);
    // Its default crossover came with it: both filters on at 12 dB per octave.
    QCOMPARE(PanelRig::floatAt(image, size_t(2 * I16O16Layout.chnSize + I16O16Layout.hpf)), 2.0f);
    QCOMPARE(PanelRig::floatAt(image, size_t(2 * I16O16Layout.chnSize + I16O16Layout.lpf)), 2.0f);
    QCOMPARE(speaker(2)->box()->currentText(), QStringLiteral("Front L Mid"));
    // The output that holds the role still offers it; the other 15 have lost it.
    for (int chn = 0; chn < 16; ++chn)
        QCOMPARE(speaker(chn)->offers(FrontLMid), chn == 2);
    // Not by the keys either.
    speaker(3)->box()->setCurrentIndex(FrontLMidItem - 1);
    // Lets the change made by setCurrentIndex() finish, so that the spy created next sees the key
    // press alone.
    QVERIFY(m_rig->drainWrites(m_dev));
    speaker(3)->box()->setFocus();
    QSignalSpy applied(m_data.get(), &DataManager::speakerTypeChanged);
    // From item 5 the next is item 6, which output 3 holds, so the box moves to item 7, and that
    // is type 6.
    QTest::keyClick(speaker(3)->box(), Qt::Key_Down);
    QVERIFY(applied.wait(10000)); // once the user pauses
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_data->speakerType(3), 6); // "Front R Mid", past the taken one

    // Given up, it is offered everywhere again; NOTUSED is always offered.
    QVERIFY(pickFromList(speaker(2)->box(), 0));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_data->speakerType(2), 0);
    for (int chn = 0; chn < 16; ++chn) {
        QVERIFY(speaker(chn)->offers(FrontLMid));
        QVERIFY(speaker(chn)->offers(0));
    }

    // A type given on another page is taken from these lists as well.
    m_data->applySpeakerType(9, 7);
    // Index 9 has role 7 now, and the other lists must drop it although none of their boxes was
    // touched.
    for (int chn = 0; chn < 16; ++chn)
        QCOMPARE(speaker(chn)->offers(7), chn == 9);
    // The list of panels is static. Sixteen entries in output order mean that the panels of
    // earlier pages have left it.
    QCOMPARE(MixSpeakerPanel::panels().size(), 16);
    for (int chn = 0; chn < 16; ++chn)
        QCOMPARE(MixSpeakerPanel::panels().at(chn)->channel(), chn);
}

void tst_MixPanel::roleListShowsEveryRoleAndKeyStepsApplyOnce()
{
    // As in the program: the style sheet asks for scrolling lists, placed and widened.
    qApp->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The guard clears the style sheet even when a failed check returns early; otherwise the later
    // tests would run with it.
    const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    PopupPlacement placement(nullptr);
    // Builds the page again, now that the style sheet and the popup placement are in force.
    start({});
    // The four subwoofer roles go to outputs 9..12: their header goes from the other lists.
    for (int chn = 8; chn < 12; ++chn)
        m_data->applySpeakerType(chn, QList<int>{17, 18, 27, 28}.at(chn - 8));
    QVERIFY(m_rig->drainWrites(m_dev));

    ComboBox* box = speaker(4)->box();
    // The line edit covers part of the box, and a click on it has to open the list as well.
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    auto* view = qobject_cast<QListView*>(box->view());
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QVERIFY(view->verticalScrollBar()->isVisible());
    const int row = view->sizeHintForRow(0);
    // The list must have room for at least MinimumListRows entries; one pixel is allowed for
    // rounding.
    QVERIFY(view->viewport()->height() >= PopupPlacement::MinimumListRows * row - 1);
    QStringList shown;
    // Roles in use elsewhere are hidden, not removed, so count() includes them and hidden rows are
    // skipped. The width check makes sure a visible text is not cut off.
    for (int i = 0; i < box->count(); ++i) {
        if (view->isRowHidden(i))
            continue;
        shown << box->itemText(i);
        QVERIFY2(view->viewport()->width() >= view->fontMetrics().horizontalAdvance(shown.last()),
                 qPrintable(shown.last()));
    }
    // 26 entries stay: the four subwoofer roles are in use elsewhere, and their header is gone
    // with them.
    QCOMPARE(shown.size(), 27 - 4 + 3);
    QVERIFY(shown.contains(QStringLiteral("Rear")));
    QVERIFY(!shown.contains(QStringLiteral("Subwoofer")));
    QVERIFY(!shown.contains(QStringLiteral("Subwoofer_1")));
    box->hidePopup();
    QTRY_VERIFY(!view->isVisible());

    // Four steps down from NOTUSED, over the front header: one role written, the last.
    QSignalSpy applied(m_data.get(), &DataManager::speakerTypeChanged);
    box->setFocus();
    // NOTUSED is item 0 and the header item 1, so four steps pass over the header and stop at
    // items 2, 3, 4 and 5. Item 5 is type 4.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), QStringLiteral("Front R High"));
    // The text has moved on at once, but writing waits for a pause in the key presses.
    QCOMPARE(m_dev->queuedWrites(), 0);
    QVERIFY(applied.wait(10000));
    QVERIFY(m_rig->drainWrites(m_dev));
    // One signal for four key presses: the roles passed on the way were not applied.
    QCOMPARE(applied.size(), 1);
    QCOMPARE(PanelRig::intAt(m_peer->sim().image(),
                             size_t(4 * I16O16Layout.chnSize + I16O16Layout.speakerType)),
             4);
}

void tst_MixPanel::twelveOutputsHideTheirColumns()
{
    start({}, true);
    QWidget* page = m_page.get();
    // Sixteen columns exist on this product too; the last four are merely hidden, so cell()
    // indices stay valid.
    for (int chn = 0; chn < 16; ++chn) {
        QCOMPARE(m_page->title()->items().at(chn)->isVisibleTo(page), chn < 12);
        QCOMPARE(cell(0, chn)->isVisibleTo(page), chn < 12);
        QCOMPARE(cell(16, chn)->isVisibleTo(page), chn < 12);
    }
    // Eight analogue rows and the six stereo rows are left, 14 in all.
    for (int r = 0; r < 16; ++r)
        QCOMPARE(row(r)->isVisibleTo(page), r < 8);
    // Twelve columns need 1320 pixels and 14 rows 560, both less than the visible area, so the
    // content keeps the size of that area.
    QCOMPARE(m_page->title()->width(), 1325); // max(1325, 12 x 110)
    QCOMPARE(m_page->matrix()->width(), 1325);
    QCOMPARE(m_page->matrix()->height(), 700); // max(700, 14 x 40)
    // The headers stand over their columns.
    for (int chn : {0, 5, 11})
        QCOMPARE(m_page->title()->items().at(chn)->mapTo(m_page->title(), QPoint()).x(),
                 cell(3, chn)->mapTo(m_page->matrix(), QPoint()).x());

    typeIntoCell(cell(1, 11), QStringLiteral("75"));
    // This point starts off, since by default input 2 feeds Output 2; the typed 75 % is kept and
    // switched on here.
    clickSwitch(cell(1, 11));
    chooseSource(3);
    // Index 10 is even, where the left side is on by default, so this click switches it off.
    clickSwitch(cell(18, 10));
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes image = m_peer->sim().image();
    QCOMPARE(image, imageOf(m_dev));
    const MixEntry analogue = entryIn(image, I8O12Layout, 11, 1, 0);
    QCOMPARE(analogue.gain, -10.0f);
    QCOMPARE(analogue.on, 1.0f);
    // For a stereo kind just the lowest bit of the input matters; 2 means left.
    const MixEntry spdif = entryIn(image, I8O12Layout, 10, 2, 3);
    QCOMPARE(spdif.on, 0.0f); // on by default on even outputs: switched off
    QCOMPARE(spdif.gain, -40.0f);
}

void tst_MixPanel::areasAndScrolling_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("design size") << 1.0;
    QTest::newRow("scaled up") << 1.5;
}

void tst_MixPanel::areasAndScrolling()
{
    QFETCH(double, scale);
    // The page is already shown at scale 1, so this also covers laying out again when the scale
    // changes.
    UiScale::instance()->setRatios(scale, scale, scale);
    const auto w = [](int v) {
        return UiScale::w(v);
    };
    const auto h = [](int v) {
        return UiScale::h(v);
    };
    // The four areas form a grid: source box in the corner, output headers to its right, row
    // titles below it, the matrix in the rest.
    QCOMPARE(m_page->source()->geometry(), QRect(0, 0, w(120), h(100)));
    QCOMPARE(m_page->titleArea()->geometry(), QRect(w(120), 0, w(1325), h(100)));
    QCOMPARE(m_page->rowTitleArea()->geometry(), QRect(0, h(100), w(120), h(700)));
    QCOMPARE(m_page->mainArea()->geometry(), QRect(w(120), h(100), w(1325), h(700)));
    // 16 columns of 110 and 22 rows of 40 make 1760 x 880, larger than the 1325 x 700 area, so the
    // matrix scrolls both ways.
    QCOMPARE(m_page->title()->size(), QSize(w(1760), h(100)));
    QCOMPARE(m_page->rowTitles()->size(), QSize(w(120), h(880)));
    QCOMPARE(m_page->matrix()->size(), QSize(w(1760), h(880)));
    // A cell is smaller than its 110 x 40 place, which leaves the gaps between neighbours.
    QCOMPARE(cell(0, 0)->size(), QSize(w(105), h(30)));
    for (QWidget* content :
         {static_cast<QWidget*>(m_page->title()), static_cast<QWidget*>(m_page->rowTitles()),
          static_cast<QWidget*>(m_page->matrix())})
        QCOMPARE(content->objectName(), QStringLiteral("contentWidget"));
    // The titles have no bars of their own, because their position is driven by the bars of the
    // matrix.
    for (QScrollArea* a : {m_page->titleArea(), m_page->rowTitleArea()}) {
        QCOMPARE(a->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(a->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    QVERIFY(!m_page->rowTitleArea()->isEnabled());
    // The last column fits in its content.
    QVERIFY(cell(0, 15)->mapTo(m_page->matrix(), QPoint(cell(0, 15)->width(), 0)).x() <=
            m_page->matrix()->width());

    // The headers follow the matrix, to its last column and row.
    QScrollBar* hBar = m_page->mainArea()->horizontalScrollBar();
    QScrollBar* vBar = m_page->mainArea()->verticalScrollBar();
    // With nothing to scroll, the comparisons below would hold trivially as 0 equals 0.
    QVERIFY(hBar->maximum() > 0 && vBar->maximum() > 0);
    hBar->setValue(hBar->maximum());
    vBar->setValue(vBar->maximum());
    QCOMPARE(m_page->titleArea()->horizontalScrollBar()->value(), hBar->maximum());
    QCOMPARE(m_page->rowTitleArea()->verticalScrollBar()->value(), vBar->maximum());
    // Compared in page coordinates at the far end, where a difference in width or margins between
    // headers and matrix would show most.
    QCOMPARE(m_page->title()->items().at(15)->mapTo(m_page.get(), QPoint()).x(),
             cell(21, 15)->mapTo(m_page.get(), QPoint()).x());
    QCOMPARE(title(21)->mapTo(m_page.get(), QPoint()).y(),
             row(21)->mapTo(m_page.get(), QPoint()).y());
    // A value in the middle is followed as exactly as the end of the range.
    hBar->setValue(37);
    QCOMPARE(m_page->titleArea()->horizontalScrollBar()->value(), 37);
}

void tst_MixPanel::namesAreUniqueAndTranslatable()
{
    QWidget* page = m_page.get();
    // Comparing with an empty list makes a failure print the first name that is wrong.
    QCOMPARE(duplicateAccessibleNames(page), QStringList());
    QCOMPARE(unnamedControls(page), QStringList());
    QCOMPARE(accessibleName(levelPart(cell(2, 6))), QStringLiteral("High 3 to Output 7 level"));
    QCOMPARE(accessibleName(switchPart(cell(2, 6))), QStringLiteral("High 3 to Output 7 on"));
    QCOMPARE(accessibleName(switchPart(cell(21, 15))), QStringLiteral("DSD R to Output 16 on"));
    QCOMPARE(accessibleName(m_page->title()->items().at(6)->onButton()),
             QStringLiteral("Output 7 on"));
    QCOMPARE(accessibleName(speaker(6)->box()), QStringLiteral("Output 7 speaker type"));
    QCOMPARE(accessibleName(sourceBox()), QStringLiteral("Source"));
    QCOMPARE(accessibleName(title(17)->lamp()), QStringLiteral("BT R active"));
    QCOMPARE(m_page->title()->items().at(6)->label()->text(), QStringLiteral("Output 7"));
    QCOMPARE(m_page->source()->label()->text(), QStringLiteral("SOURCE"));

    // The output switch of a header, toggled by a screen reader, mutes the output as a click.
    QVERIFY(accessibleToggle(m_page->title()->items().at(6)->onButton()));
    QVERIFY(m_rig->drainWrites(m_dev));
    // The output switch is stored as a float in the block of its output: 0 is muted, 1 is on.
    QCOMPARE(PanelRig::floatAt(m_peer->sim().image(),
                               size_t(6 * I16O16Layout.chnSize + I16O16Layout.enable)),
             0.0f);
    QTest::mouseClick(m_page->title()->items().at(6)->onButton(), Qt::LeftButton);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(PanelRig::floatAt(m_peer->sim().image(),
                               size_t(6 * I16O16Layout.chnSize + I16O16Layout.enable)),
             1.0f);
}

// A screen reader meets a cross-point as one named focus stop; asking for the focus through the
// interface (what AT-SPI's grab focus does) gives it the focus, and the level's own focus opens
// the editor. The switch takes no focus of its own.
void tst_MixPanel::crossPointIsOneNamedFocusStop()
{
    LittleChnSetPanel* c = cell(2, 6);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c);
    QCOMPARE(accessibleName(iface), QStringLiteral("High 3 to Output 7"));
    QVERIFY(iface->state().focusable);
    // Two focus stops in one cell would double the number of Tab presses through the matrix, so
    // the switch must not offer the focus.
    QVERIFY(!switchPart(c)->state().focusable);
    QVERIFY(!switchPart(c)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::setFocusAction()));

    m_page->activateWindow();
    // A widget gets the keyboard focus only in an active window, so the checks below depend on
    // this.
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::setFocusAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QTRY_VERIFY(c->hasFocus());
    QVERIFY(iface->state().focused);
    // The cross-point widget has the focus, but the level is reported as the focused part, so its
    // value can be read out.
    QCOMPARE(iface->focusChild(), levelPart(c));

    levelPart(c)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QVERIFY(c->editor());
    QTRY_VERIFY(c->editor()->hasFocus());
    // Now the editor is the focused child. It has to carry the name of the level, or the user
    // would lose track of the place.
    QCOMPARE(accessibleName(iface->focusChild()), QStringLiteral("High 3 to Output 7 level"));
}

void tst_MixPanel::redrawsSendNothing()
{
    // Reloading, a new identity, hiding, showing, syncing and scaling all pass through the
    // controls without user input, and none may come back as a write.
    const Bytes before = m_peer->sim().image();
    QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    m_data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    QVERIFY(!model.isEmpty() || model.wait(10000));
    QSignalSpy info(m_dev, &DSPDevice::chnCntChanged);
    // The signal of the first load is dropped, so the wait below is for the model that follows the
    // new identity.
    model.clear();
    m_dev->loadDevInfo();
    QVERIFY(info.wait(10000));
    // A fresh identity loads the settings again; its reads end with the product model.
    QVERIFY(model.wait(10000));
    m_page->hide();
    m_page->show();
    m_page->syncDisplay();
    // Scaling lays the page out again, one more occasion on which a control could report a change.
    UiScale::instance()->setRatios(0.8, 0.8, 0.8);
    QCOMPARE(m_dev->queuedWrites(), 0);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().image(), before);
}

void tst_MixPanel::editorFollowsTheKeyboard()
{
    // Tab and Backtab carry the editor along the row; typed text is committed on leaving.
    LittleChnSetPanel* first = cell(3, 3); // on at 0 dB
    LittleChnSetPanel* next = cell(3, 4);  // off
    typeIntoCell(first, QStringLiteral("30"));
    // The new text is typed but not committed; Tab below has to do that.
    replaceText(first->editor(), QStringLiteral("35"));
    QTest::keyClick(first->editor(), Qt::Key_Tab);
    QVERIFY(!first->editor());
    QVERIFY(next->editor() && next->editor()->hasFocus());
    QCOMPARE(first->level(), 35);
    // 20 % is -32 dB, checked on the device at the end.
    typeAndCommit(next->editor(), QStringLiteral("20"));
    QCOMPARE(next->level(), 20); // stays off, and shows what was typed
    QVERIFY(!next->isOn());
    QTest::keyClick(next->editor(), Qt::Key_Backtab);
    QVERIFY(first->editor() && first->editor()->hasFocus());

    // Escape drops the typed text and leaves the focus on the cross-point.
    replaceText(first->editor(), QStringLiteral("55"));
    QTest::keyClick(first->editor(), Qt::Key_Escape);
    QVERIFY(!first->editor());
    QVERIFY(first->hasFocus());
    QCOMPARE(first->level(), 35);
    // A digit typed there opens the editor with it.
    QTest::keyClicks(first, QStringLiteral("7"));
    QVERIFY(first->editor());
    // The digit replaced the old level and did not extend it: 7, not 357.
    QTest::keyClick(first->editor(), Qt::Key_Return);
    QCOMPARE(first->level(), 7);
    // Space in the editor works the switch.
    QTest::keyClick(first->editor(), Qt::Key_Space);
    // The editor has the focus, yet Space reaches the switch instead of being typed into the
    // number.
    QVERIFY(!first->isOn());

    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes image = m_peer->sim().image();
    QCOMPARE(image, imageOf(m_dev));
    const MixEntry a = entryIn(image, layout(), 3, 3, 0);
    QCOMPARE(a.gain, -40.0f);
    QCOMPARE(a.on, 0.0f);
    // The device holds -40 dB for the switched-off point, while the page keeps 7 % for the next
    // switch-on.
    QCOMPARE(first->rememberedPercent(), 7);
    const MixEntry b = entryIn(image, layout(), 4, 3, 0);
    QCOMPARE(b.gain, -32.0f);
    QCOMPARE(b.on, 0.0f);
}

void tst_MixPanel::disabledCrossPointsTakeNoEdits()
{
    // Bluetooth rows while HIGH-IN plays: clicks, keys and a screen reader change nothing,
    // and the wheel scrolls the page instead.
    const Bytes before = m_peer->sim().image();
    // Bluetooth left to Output 2, off by default, so an edit that got through would be visible.
    LittleChnSetPanel* c = cell(16, 1);
    QVERIFY(!c->isEnabled());
    QVERIFY(levelPart(c)->state().disabled && switchPart(c)->state().disabled);
    clickSwitch(c);
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(c->width() / 3, c->height() / 2));
    QVERIFY(!c->editor());
    // The toggle call still returns true here, so the proof that nothing happened is in the image
    // and isOn() below.
    QVERIFY(accessibleToggle(switchPart(c)));
    levelPart(c)->valueInterface()->setCurrentValue(10);
    QScrollBar* vBar = m_page->mainArea()->verticalScrollBar();
    const int top = vBar->value();
    // A notch down over a disabled cell must pass on to the scroll area, or the page would seem
    // stuck wherever the pointer rests on such a row.
    turnWheel(c, -1);
    QVERIFY(vBar->value() > top);
    // Checked before draining, so an edit that was queued by mistake is seen here.
    QCOMPARE(m_dev->queuedWrites(), 0);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().image(), before);
    QVERIFY(!c->isOn());
}

QTEST_MAIN(tst_MixPanel)
#include "tst_mixpanel.moc"
