/*
 * Tests the link between Qt controls and model parameters in both directions: user input has to
 * reach the simulated unit's image, and a model change has to show in the control without going
 * out again. init() brings up a loaded unit, the data manager and an empty parent widget; a test
 * then creates its controls in that widget and binds them to a ParamKey, either fixed or computed
 * by a function. Edits are checked in the unit after drainWrites(), while queue counts and signal
 * spies show that redrawing sends nothing. Tests that send real input events show the parent
 * widget first.
 */
#include "accessibility.h"
#include "datamanager.h"
#include "devicerig.h"
#include "doublespinbox.h"
#include "dspinbox.h"
#include "imagelayout.h"
#include "parambinding.h"
#include "paramdevice.h"
#include "spinbox.h"
#include "spintyping.h"
#include "wheelturn.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// The copy freezes the program's image at the time of the call. d has to be a ParamDevice, as the
// cast does not check it.
Bytes imageOf(DSPDevice* d)
{
    const ParamImage& image = static_cast<ParamDevice*>(d)->image();
    return Bytes(image.data(), image.data() + image.size());
}

// offset counts bytes from the start of b and is not checked; four bytes must follow it.
float floatAt(const Bytes& b, int offset)
{
    float f = 0;
    std::memcpy(&f, b.data() + offset, 4);
    return f;
}

// Channel field of the 16/16 device's image.
float chnField(const Bytes& image, int chn, int offset)
{
    return floatAt(image, chn * I16O16Layout.chnSize + offset);
}

} // namespace

// Controls bound to model values, driven as a user would, against a simulated 16/16 DSP.
class tst_ParamBinding : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sliderTakesTheRangeAndSendsTheWheel();
    void typedLevelReachesTheDevice();
    void integerSpinBoxForMasterLevel();
    void comboBoxPicksCharacteristicAndSlope();
    void checkButtonClickAndAccessibleToggleAct();
    void redrawSendsNothing();
    void keyFollowsTheSelection();
    void refusedEditShowsTheModelValue();
    void shownAsTruncatesAndEditedReportsTheChange();
    void polarityButtonSendsDegrees();
    void comboBoxShowsTheUnmatchedItem();
    void buttonGroupPicksTheSource();

private:
    // Declared before the objects that work on its devices, and released after them in cleanup().
    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    // Parent and owner of the controls a test creates, so they need no delete of their own.
    std::unique_ptr<QWidget> m_panel;
    DSPDevice* m_dev = nullptr;
};

void tst_ParamBinding::init()
{
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    // The unit is on the bus before the devices are created, so it is already there when they
    // start.
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = m_rig->i16o16();
    // If this fails in init(), Qt Test skips the test itself and still calls cleanup().
    QVERIFY(m_rig->waitLoaded(m_dev));
    // Let the follow-up reads (the product model name comes last) pass first.
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    QVERIFY(model.wait(5000));
    // Gives a known selection to the tests whose keys depend on the selected channel.
    m_data->setSelectedChannel(m_data->channel(0));
    m_panel = std::make_unique<QWidget>();
    m_panel->resize(400, 300);
}

void tst_ParamBinding::cleanup()
{
    // The controls are deleted first, while the model their bindings refer to still exists.
    m_panel.reset();
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
}

void tst_ParamBinding::sliderTakesTheRangeAndSendsTheWheel()
{
    auto* slider = new QSlider(Qt::Horizontal, m_panel.get());
    slider->resize(200, 24);
    // Binding also sets the slider's range and step. With the factor 10, -200 to 60 stands for -20
    // to 6 dB, and a step of 5 for 0.5 dB.
    Bind::slider(slider, ParamKey::outputLevel(2), 10); // tenths of a dB
    QCOMPARE(slider->minimum(), -200);
    QCOMPARE(slider->maximum(), 60);
    QCOMPARE(slider->singleStep(), 5);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // The turn moves the slider by one single step, from 0 to 5, and the model receives 5 / 10 =
    // 0.5 dB.
    turnWheel(slider, 1);
    QCOMPARE(slider->value(), 5);
    QCOMPARE(m_data->chnVolume(2), 0.5);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(chnField(m_peer->sim().image(), 2, I16O16Layout.level), 0.5f);
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
}

void tst_ParamBinding::typedLevelReachesTheDevice()
{
    // Two different spin box classes go through the same Bind::spinBox() call; decimals and limits
    // come from the parameter.
    auto* level = new DSpinBox(m_panel.get());
    Bind::spinBox(level, ParamKey::outputLevel(3));
    auto* delay = new DoubleSpinBox(m_panel.get());
    // Moved down so that the two boxes do not cover each other when input is sent to them.
    delay->move(0, 40);
    Bind::spinBox(delay, ParamKey::delay(3));
    QCOMPARE(level->decimals(), 1);
    QCOMPARE(level->minimum(), -20.0);
    QCOMPARE(delay->maximum(), 15.0);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // Both typed values are exact in binary, so the float in the image can be compared without a
    // tolerance.
    typeInto(level, QStringLiteral("-6.5"));
    typeInto(delay, QStringLiteral("2.25"));
    QCOMPARE(m_data->chnVolume(3), -6.5);
    QCOMPARE(m_data->chnDelay(3), 2.25);
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes sim = m_peer->sim().image();
    QCOMPARE(chnField(sim, 3, I16O16Layout.level), -6.5f);
    QCOMPARE(chnField(sim, 3, I16O16Layout.delay), 2.25f);
    QCOMPARE(sim, imageOf(m_dev));
}

void tst_ParamBinding::integerSpinBoxForMasterLevel()
{
    // An integer box on a parameter that the model handles as a double: the limits arrive as whole
    // dB and the typed -12 is stored as -12.0.
    auto* box = new SpinBox(m_panel.get());
    Bind::spinBox(box, ParamKey::global(ParamKey::InputMasterLevel));
    QCOMPARE(box->minimum(), -40);
    QCOMPARE(box->maximum(), 6);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    typeInto(box, QStringLiteral("-12"));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_data->inputMasterVol(), -12.0);
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
}

void tst_ParamBinding::comboBoxPicksCharacteristicAndSlope()
{
    auto* characteristic = new QComboBox(m_panel.get());
    characteristic->addItems({"Butterworth", "Bessel", "Linkwitz"});
    // The key comes from a function, so the channel is looked up from the selection. It is channel
    // 0 here, the same one the fixed slope key names.
    Bind::comboBox(characteristic, [this] {
        return ParamKey::filterCharacteristic(m_data->selectedChannelId(), 31);
    });
    auto* slope = new QComboBox(m_panel.get());
    slope->move(0, 40);
    for (int i = 0; i < 8; ++i)
        slope->addItem(QStringLiteral("-%1 dB/Out").arg(6 * (i + 1)), i + 1); // order i + 1
    // ItemData matches the number stored with an item, not its position: the item at index 1 reads
    // "-12 dB/Out" and carries order 2.
    Bind::comboBox(slope, ParamKey::filterOrder(0, 31), ComboBoxBinding::ItemData);
    QCOMPARE(characteristic->currentIndex(), 0);
    QCOMPARE(slope->currentIndex(), -1); // order 0: the filter is off, no slope shown
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));

    characteristic->setFocus();
    // End jumps to the last item, index 2, through the keyboard handling of the combo box.
    QTest::keyClick(characteristic, Qt::Key_End); // Linkwitz
    // Starts from index 0 because nothing was selected before; the Down key then moves to index 1.
    slope->setCurrentIndex(0);                    // as the user's pick from the list
    QTest::keyClick(slope, Qt::Key_Down);         // -12 dB/Out
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes sim = m_peer->sim().image();
    const int hpf = I16O16Layout.hpf;
    // The characteristic is stored within Q, as a base value plus 0.013 for each index: index 2
    // gives 0.70710677 + 0.026 = 0.73310677. The cast brings the sum to the precision of the
    // image.
    QCOMPARE(chnField(sim, 0, hpf + BandField::Q), float(0.70710677 + 0.013 * 2));
    QCOMPARE(chnField(sim, 0, hpf + BandField::Order), 2.0f);
    QCOMPARE(sim, imageOf(m_dev));
    QCOMPARE(characteristic->currentIndex(), 2);
    QCOMPARE(slope->currentIndex(), 1);
}

void tst_ParamBinding::checkButtonClickAndAccessibleToggleAct()
{
    auto* mute = new QPushButton(QStringLiteral("Mute"), m_panel.get());
    // Inverted swaps the two states, so an output that is on shows as an unchecked button and a
    // click switches it off.
    Bind::checkButton(mute, ParamKey::outputOn(4), CheckButtonBinding::Inverted); // checked = muted
    QVERIFY(!mute->isChecked());
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));

    QTest::mouseClick(mute, Qt::LeftButton);
    QVERIFY(!m_data->isChnEnabled(4));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(chnField(m_peer->sim().image(), 4, I16O16Layout.enable), 0.0f);

    // The accessibility toggle calls toggle(), not click(): it must act the same.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(mute);
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(!mute->isChecked());
    QVERIFY(m_data->isChnEnabled(4));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(chnField(m_peer->sim().image(), 4, I16O16Layout.enable), 1.0f);
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
}

// Four controls are bound, two of them to the same level, so an echo from one to the other would
// show up in the queue or in the spies.
void tst_ParamBinding::redrawSendsNothing()
{
    auto* slider = new QSlider(Qt::Horizontal, m_panel.get());
    auto* box = new DSpinBox(m_panel.get());
    auto* on = new QPushButton(m_panel.get());
    auto* gain = new QSlider(Qt::Vertical, m_panel.get());
    Bind::slider(slider, ParamKey::outputLevel(1), 10);
    Bind::spinBox(box, ParamKey::outputLevel(1));
    Bind::checkButton(on, ParamKey::outputOn(1));
    Bind::slider(gain, ParamKey::bandGain(1, 7), 10);
    QSignalSpy sliderMoved(slider, &QSlider::valueChanged);
    QSignalSpy boxChanged(box, &QDoubleSpinBox::valueChanged);
    QSignalSpy toggled(on, &QPushButton::toggled);
    QSignalSpy edits(m_data.get(), &DataManager::paramChanged);

    // An edit from elsewhere: exactly its own packet goes out; the controls follow silently.
    const auto reportsBefore = m_peer->sim().stats().reportsIn;
    m_data->setChnVolume(1, -4.5, false);
    // The same -4.5 dB shows as -45 in the slider, which counts tenths, and as -4.5 in the box.
    QCOMPARE(slider->value(), -45);
    QCOMPARE(box->value(), -4.5);
    QVERIFY(!on->isChecked());
    QCOMPARE(m_dev->queuedWrites(), 1);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reportsBefore + 1);
    QCOMPARE(edits.size(), 2); // level and on, from the one edit

    // A drag step that is not sent changes the program's image only; the load that follows
    // brings the device's values back, and nothing is written.
    m_data->setSelectedChannel(m_data->channel(1));
    m_data->moveEqBand(1, 7, 1000, 6.0, 2.0, false);
    // 6.0 dB times 10. The control follows the model even though this step was not queued for the
    // unit.
    QCOMPARE(gain->value(), 60);
    QCOMPARE(m_dev->queuedWrites(), 0);
    QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
    m_data->loadDspConfigs();
    QVERIFY(loaded.wait(5000));
    QCOMPARE(gain->value(), 0); // the device's flat band 7
    QCOMPARE(slider->value(), -45);
    QCOMPARE(m_dev->queuedWrites(), 0);
    // The values changed several times, and setting a slider or box normally emits its change
    // signal. Empty spies show that the bindings keep these signals quiet while they redraw.
    QCOMPARE(sliderMoved.size(), 0);
    QCOMPARE(boxChanged.size(), 0);
    QCOMPARE(toggled.size(), 0);
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
}

void tst_ParamBinding::keyFollowsTheSelection()
{
    // Set while channel 0 is selected, so the slider must first show 0 and not this value.
    m_data->setChnVolume(5, -10, true);
    auto* slider = new QSlider(Qt::Horizontal, m_panel.get());
    Bind::slider(
        slider, [this] { return ParamKey::outputLevel(m_data->selectedChannelId()); }, 10);
    QCOMPARE(slider->value(), 0);
    // Selecting another channel makes the binding ask its function for the key again: -10 dB on
    // channel 5 shows as -100.
    m_data->setSelectedChannel(m_data->channel(5));
    QCOMPARE(slider->value(), -100);
    // Rebinding to a fixed key.
    auto* binding = slider->findChild<ParamBinding*>();
    QVERIFY(binding);
    m_data->setChnVolume(6, 2, true);
    // The fixed key replaces the function, and the control is redrawn at once: 2 dB shows as 20.
    binding->setKey(ParamKey::outputLevel(6));
    QCOMPARE(slider->value(), 20);
}

void tst_ParamBinding::refusedEditShowsTheModelValue()
{
    // A box whose limits the panel widened: the model refuses, the box shows the model's value.
    auto* box = new QDoubleSpinBox(m_panel.get());
    auto* binding = Bind::spinBox(box, ParamKey::global(ParamKey::OutputMasterLevel));
    // Has to come before setRange(), so that the binding leaves the wider limits alone.
    binding->setTakesRange(false);
    box->setRange(-100, 100);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    box->setValue(-60); // as a user's step would
    // The box itself accepts -60, so the return to 0.0 can only come from the binding restoring
    // the model's value after the refusal.
    QCOMPARE(box->value(), 0.0);
    QCOMPARE(m_dev->queuedWrites(), 0);
}

void tst_ParamBinding::shownAsTruncatesAndEditedReportsTheChange()
{
    m_data->setInputMasterVol(-12.7, true);
    // Empties the queue, so the later count of 0 shows that displaying a rounded value writes
    // nothing.
    QVERIFY(m_rig->drainWrites(m_dev));
    auto* box = new SpinBox(m_panel.get());
    auto* binding = Bind::spinBox(box, ParamKey::global(ParamKey::InputMasterLevel));
    QCOMPARE(box->value(), -13); // rounded by default
    // The function changes only what is shown, and takes effect at once: trunc(-12.7) is -12,
    // where rounding gave -13.
    binding->setShownAs([](double dB) { return std::trunc(dB); });
    QCOMPARE(box->value(), -12); // whole dB by dropping the fraction
    QCOMPARE(m_dev->queuedWrites(), 0);

    QSignalSpy edited(binding, &ParamBinding::edited);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    typeInto(box, QStringLiteral("-3"));
    QCOMPARE(edited.size(), 1);
    // The first argument is the model's old value, not the -12 on display. -12.7 has no exact
    // binary form, so both sides are compared as floats.
    QCOMPARE(float(edited.at(0).at(0).toDouble()), -12.7f); // the device keeps floats
    QCOMPARE(edited.at(0).at(1).toDouble(), -3.0);
    QCOMPARE(m_data->inputMasterVol(), -3.0);
    m_data->setInputMasterVol(-5, true); // a change from elsewhere is no edit
    QCOMPARE(box->value(), -5);
    QCOMPARE(edited.size(), 1);
}

void tst_ParamBinding::polarityButtonSendsDegrees()
{
    auto* button = new QPushButton(m_panel.get());
    // The parameter is an angle, not a flag: checked stands for 180 degrees and unchecked for 0.
    Bind::checkButton(button, ParamKey::polarity(6));
    QVERIFY(!button->isChecked());
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_data->phase(6), 180.0);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(chnField(m_peer->sim().image(), 6, I16O16Layout.phase), 180.0f);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_data->phase(6), 0.0);
    // The way back: a phase set in the model has to check the button.
    m_data->setPhase(6, 180);
    QVERIFY(button->isChecked());
}

void tst_ParamBinding::comboBoxShowsTheUnmatchedItem()
{
    auto* box = new QComboBox(m_panel.get());
    box->addItem(QStringLiteral("none"), 0);
    box->addItem(QStringLiteral("five"), 5);
    auto* binding = Bind::comboBox(box, ParamKey::speakerType(2), ComboBoxBinding::ItemData);
    m_data->setSpeakerType(2, 5);
    QCOMPARE(box->currentIndex(), 1);
    m_data->setSpeakerType(2, 7); // no item carries 7
    QCOMPARE(box->currentIndex(), -1);
    // The choice applies at once, without a new model change: 7 still has no item, so the box goes
    // from no selection to item 0.
    binding->setUnmatchedIndex(0);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(m_data->speakerType(2), 7); // showing item 0 wrote nothing
}

void tst_ParamBinding::buttonGroupPicksTheSource()
{
    auto* group = new QButtonGroup(m_panel.get());
    for (int id = 0; id < 3; ++id) {
        auto* b = new QPushButton(QString::number(id), m_panel.get());
        b->setCheckable(true);
        // The buttons are spaced out so that a click hits the one it is meant for.
        b->move(0, 30 * id);
        group->addButton(b, id);
    }
    // idClicked comes from real clicks only, so the accessibility toggle and the redraws below
    // leave the count at one.
    QSignalSpy clicks(group, &QButtonGroup::idClicked);
    Bind::buttonGroup(group, m_panel.get(), ParamKey::global(ParamKey::Source));
    // Binding checks the button of the current source, and doing so must not queue a write.
    QCOMPARE(group->checkedId(), m_data->source());
    QCOMPARE(m_dev->queuedWrites(), 0);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));

    QTest::mouseClick(group->button(2), Qt::LeftButton);
    QCOMPARE(m_data->source(), 2);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(group->button(1));
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(m_data->source(), 1);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));

    m_data->setSource(4); // no button: none is checked, nothing is sent back
    // A button group is exclusive by default and keeps one button checked, so showing none takes
    // more than unchecking the current one.
    QCOMPARE(group->checkedButton(), nullptr);
    m_data->setSource(0);
    QCOMPARE(group->checkedId(), 0);
    QCOMPARE(clicks.size(), 1);
    // The queue was drained above, so these two writes belong to the two setSource() calls and the
    // group added none.
    QCOMPARE(m_dev->queuedWrites(), 2);
}

// Supplies main() with a QApplication; the .moc include below it carries the meta-object code of
// the class defined in this source file.
QTEST_MAIN(tst_ParamBinding)
#include "tst_parambinding.moc"
