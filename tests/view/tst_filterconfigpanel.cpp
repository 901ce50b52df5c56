// The crossover filter editors against a simulated 16/16 DSP: what they show of the device's
// band (also of values the program never writes), what the user's clicks, keys, wheel and
// typing write into the device's high-pass and low-pass fields, the EQ group, the names a
// screen reader hears with both editors on one page, and texts that fit in every language.

#include "../widgets/fakecatalog.h"
#include "accessibility.h"
#include "combobox.h"
#include "filterconfigpanel.h"
#include "filterenablebtn.h"
#include "outputchannel.h"
#include "panelrig.h"
#include "spinbox.h"
#include "spintyping.h"
#include "uiscale.h"
#include "wheelturn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStandardItemModel>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The Q that stands for characteristic 0; the others lie above it in steps of 0.013.
constexpr double ButterworthQ = 0.70710677;

// The Q a characteristic travels in, as the device stores it.
float qOf(int characteristic)
{
    // Gives 0.7071 for Butterworth (0), 0.7201 for Bessel (1) and 0.7331 for Linkwitz (2). The sum
    // is made in double and rounded to float once, the type field() reads back.
    return float(ButterworthQ + 0.013 * characteristic);
}

// Start of a filter's fields within one channel's block. The tests use only 31 for the high-pass
// and 32 for the low-pass; a number other than 32 falls to the high-pass.
int bandOffset(int band)
{
    return band == 32 ? I16O16Layout.lpf : I16O16Layout.hpf;
}

// The data rows name a gesture with this, and the test bodies carry it out in a switch, so one
// body serves sliders, lists and boxes alike.
enum class Action
{
    Wheel,   // notches over the control
    Key,     // one key press on the control
    Type,    // text typed into the box and committed
    PickList // the entry picked from the opened list
};

} // namespace

// Lets an Action travel through addColumn() and QFETCH. The macro has to stand at global scope and
// after the enum, hence its place between the unnamed namespace and the class.
Q_DECLARE_METATYPE(Action)

class tst_FilterConfigPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheDevicesBand_data();
    void showsTheDevicesBand();
    void userEditsReachTheDevice_data();
    void userEditsReachTheDevice();
    void switchingOffAndOnSendsTheShownSlope_data();
    void switchingOffAndOnSendsTheShownSlope();
    void linkwitzOffersEvenSlopesOnly_data();
    void linkwitzOffersEvenSlopesOnly();
    void oddLinkwitzHeldIsShownAndKept_data();
    void oddLinkwitzHeldIsShownAndKept();
    void choosingLinkwitzForAnOddSlope_data();
    void choosingLinkwitzForAnOddSlope();
    void editsMoveTheWholeEqGroup();
    void followsTheSelectedChannel();
    void sliderPlatesShowTheState();
    void namesAreUniqueOnThePage();
    void textsFitInEveryLanguage_data();
    void textsFitInEveryLanguage();

private:
    // Takes the same band numbers as bandOffset(), so a row's "band" selects both the editor to
    // work and the bytes to check.
    FilterConfigPanel* panel(int band) const { return band == 32 ? m_lowPass : m_highPass; }
    // Channel chn's field of band in the device's image.
    float field(int chn, int band, int offset)
    {
        // Channel blocks follow each other at a fixed size, so the address is channel start plus
        // band start plus field offset. The image shows only what has arrived on the device, which
        // is why the tests call inStep() before they read a field.
        return PanelRig::floatAt(m_rig.sim().image(),
                                 chn * I16O16Layout.chnSize + bandOffset(band) + offset);
    }
    bool load();
    void switchOn(FilterConfigPanel* p);
    // Puts band's values on the device behind the program's back and loads them.
    bool holdOnDevice(int band, double q, double order);

    PanelRig m_rig;
    // Owns both editors through Qt's parent-child tree; the two plain pointers below only refer to
    // them and are valid from init() to cleanup().
    std::unique_ptr<QWidget> m_page;
    FilterConfigPanel* m_highPass = nullptr;
    FilterConfigPanel* m_lowPass = nullptr;
};

// Qt Test calls this before each test function and again for each data row, so every row starts
// from a newly started rig with both filters off and no leftovers from the row before.
void tst_FilterConfigPanel::init()
{
    QVERIFY(m_rig.start());
    // The editors show and edit the selected channel, so channel 0 is selected before they are
    // built. The tests count on it when they read field(0, ...).
    m_rig.data->setSelectedChannel(m_rig.data->channel(0));
    // Both editors on one page, side by side as the main page places them.
    m_page = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(m_page.get());
    row->setContentsMargins(0, 0, 0, 0);
    m_highPass = new FilterConfigPanel(false, m_page.get());
    m_lowPass = new FilterConfigPanel(true, m_page.get());
    // A fixed size keeps the layout the same from run to run; textsFitInEveryLanguage() scales
    // this same 290 by 185.
    m_highPass->setFixedSize(290, 185);
    m_lowPass->setFixedSize(290, 185);
    row->addWidget(m_highPass);
    row->addWidget(m_lowPass);
    m_page->show();
    // Focus, key and wheel events need a window that is really on the screen, so no test starts
    // before it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void tst_FilterConfigPanel::cleanup()
{
    // The page goes first because its editors work on the rig's data. Deleting it deletes both
    // editors, so their pointers are cleared as well.
    m_page.reset();
    m_highPass = m_lowPass = nullptr;
    m_rig.stop();
}

bool tst_FilterConfigPanel::load()
{
    // The spy is connected before the load is started, so the signal cannot slip by. wait() runs
    // the event loop, which lets the load proceed, and returns false after ten seconds without the
    // signal.
    QSignalSpy loaded(m_rig.data.get(), &DataManager::dspParamLoaded);
    m_rig.data->loadDspConfigs();
    return loaded.wait(10000);
}

bool tst_FilterConfigPanel::holdOnDevice(int band, double q, double order)
{
    // Frequency and Q go in with setBand(), the order separately, always on channel 0. The result
    // is false if the device does not come into step or the load does not finish, so callers wrap
    // it in QVERIFY.
    m_rig.dev->setBand(0, band, 1000, -3.0, q, true);
    m_rig.dev->setBandOrder(0, band, order);
    return m_rig.inStep() && load();
}

void tst_FilterConfigPanel::switchOn(FilterConfigPanel* p)
{
    // Clicks only when the filter is off, since a click on a filter that is already on would
    // switch it off.
    if (!p->enableBtn()->isChecked())
        QTest::mouseClick(p->enableBtn(), Qt::LeftButton);
}

// Each row gives what the device holds and what the editor must make of it. The values outside the
// editor's own range show how it limits, rounds or replaces them for display.
void tst_FilterConfigPanel::showsTheDevicesBand_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("hz");       // held by the device
    QTest::addColumn<double>("q");     // held by the device
    QTest::addColumn<double>("order"); // held by the device
    QTest::addColumn<int>("index");    // frequency slider
    QTest::addColumn<int>("shownHz");  // frequency box
    QTest::addColumn<QString>("characteristic");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("slope"); // with the filter off: the default slope stays

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bw = qOf(0);
    // The slider stands on the last third-octave step that is not above the frequency, while the
    // box shows the exact value. 25 Hz is step 1 itself; 24 Hz in the next row is still step 0,
    // the 20 Hz step.
    QTest::newRow("25 Hz") << 31 << 25 << bw << 3.0 << 1 << 25 << "Butterworth" << true
                           << "-18 dB/Out";
    QTest::newRow("24 Hz") << 31 << 24 << bw << 1.0 << 0 << 24 << "Butterworth" << true
                           << "-6 dB/Out";
    QTest::newRow("20000 Hz") << 32 << 20000 << bw << 8.0 << 30 << 20000 << "Butterworth" << true
                              << "-48 dB/Out";
    // One hertz below the top step: the slider falls back to step 29, but the box still reads
    // 19999.
    QTest::newRow("19999 Hz") << 32 << 19999 << bw << 2.0 << 29 << 19999 << "Butterworth" << true
                              << "-12 dB/Out";
    // Below the range both controls stop at their lower end, 20 Hz. Only the display is limited;
    // the test also checks that the device keeps its 10 Hz.
    QTest::newRow("below 20 Hz") << 31 << 10 << bw << 2.0 << 0 << 20 << "Butterworth" << true
                                 << "-12 dB/Out";
    QTest::newRow("above 20000 Hz")
        << 32 << 30000 << bw << 2.0 << 30 << 20000 << "Butterworth" << true << "-12 dB/Out";
    QTest::newRow("Bessel") << 31 << 1000 << double(qOf(1)) << 2.0 << 17 << 1000 << "Bessel" << true
                            << "-12 dB/Out";
    QTest::newRow("Linkwitz") << 32 << 1000 << double(qOf(2)) << 2.0 << 17 << 1000 << "Linkwitz"
                              << true << "-12 dB/Out";
    // Q written with four decimals: 1.9995 steps above Butterworth is Linkwitz, while a value
    // well between two steps still counts as the lower one.
    QTest::newRow("Q 0.7331") << 31 << 100 << 0.7331 << 2.0 << 7 << 100 << "Linkwitz" << true
                              << "-12 dB/Out";
    QTest::newRow("Q between Bessel and Linkwitz")
        << 31 << 100 << 0.727 << 2.0 << 7 << 100 << "Bessel" << true << "-12 dB/Out";
    // A Q below the first step, a negative one and NaN all count as the first characteristic, and
    // one far above the last step counts as the last, so the list always has a valid entry
    // selected.
    QTest::newRow("Q below Butterworth")
        << 31 << 100 << 0.5 << 2.0 << 7 << 100 << "Butterworth" << true << "-12 dB/Out";
    QTest::newRow("negative Q") << 32 << 100 << -1.0 << 2.0 << 7 << 100 << "Butterworth" << true
                                << "-12 dB/Out";
    QTest::newRow("NaN Q") << 31 << 100 << nan << 2.0 << 7 << 100 << "Butterworth" << true
                           << "-12 dB/Out";
    QTest::newRow("Q far above") << 32 << 100 << 9.0 << 2.0 << 7 << 100 << "Linkwitz" << true
                                 << "-12 dB/Out";
    // The order doubles as the on/off state: 0 means off. It names no slope to show, so the list
    // stays on its default of -12 dB/Out.
    QTest::newRow("order 0: off") << 31 << 100 << bw << 0.0 << 7 << 100 << "Butterworth" << false
                                  << "-12 dB/Out";
    QTest::newRow("order 0.0005: off")
        << 32 << 100 << bw << 0.0005 << 7 << 100 << "Butterworth" << false << "-12 dB/Out";
    // The shown slope is six times the rounded order: 2.5 rounds to 3, which is -18 dB/Out.
    QTest::newRow("order 2.5 rounds up")
        << 31 << 100 << bw << 2.5 << 7 << 100 << "Butterworth" << true << "-18 dB/Out";
    // 0.4 is far enough from 0 to count as on, although it would round to 0. The list has no entry
    // for that, so the first one is shown.
    QTest::newRow("order 0.4 shows the gentlest")
        << 32 << 100 << bw << 0.4 << 7 << 100 << "Butterworth" << true << "-6 dB/Out";
    // The list ends at order 8, so order 12 shows as 6 * 8 = 48 dB.
    QTest::newRow("order 12") << 31 << 100 << bw << 12.0 << 7 << 100 << "Butterworth" << true
                              << "-48 dB/Out";
    QTest::newRow("negative order")
        << 32 << 100 << bw << -3.0 << 7 << 100 << "Butterworth" << false << "-12 dB/Out";
    // NaN counts as off, just like 0 and negative orders.
    QTest::newRow("NaN order") << 31 << 100 << bw << nan << 7 << 100 << "Butterworth" << false
                               << "-12 dB/Out";
}

// Loads a band the device holds and checks two things: that each row of controls shows it, and
// that showing it has no side effects on the controls' signals or on the device.
void tst_FilterConfigPanel::showsTheDevicesBand()
{
    QFETCH(int, band);
    QFETCH(int, hz);
    QFETCH(double, q);
    QFETCH(double, order);
    QFETCH(int, index);
    QFETCH(int, shownHz);
    QFETCH(QString, characteristic);
    QFETCH(bool, on);
    QFETCH(QString, slope);
    FilterConfigPanel* p = panel(band);

    // Written straight into the device, as another program or an old scene may leave them.
    m_rig.dev->setBand(0, band, hz, -3.0, q, true);
    m_rig.dev->setBandOrder(0, band, order);
    QVERIFY(m_rig.inStep());
    // Taken before the load, as the reference for the last check: showing a limited or rounded
    // value must not write that value back.
    const Bytes held = m_rig.sim().image();

    // The spies are set up before the load, so they catch any change signal sent during the
    // redraw. Such a signal would look like a user's edit and could write the displayed value to
    // the device.
    QSignalSpy freqMoved(p->freqSlider(), &QSlider::valueChanged);
    QSignalSpy freqTyped(p->freqSpinBox(), &SpinBox::valueChanged);
    QSignalSpy typePicked(p->typeComboBox(), &QComboBox::currentIndexChanged);
    QSignalSpy typeMoved(p->typeSlider(), &QSlider::valueChanged);
    QSignalSpy slopePicked(p->slopeComboBox(), &QComboBox::currentIndexChanged);
    QSignalSpy slopeMoved(p->slopeSlider(), &QSlider::valueChanged);
    QSignalSpy toggled(p->enableBtn(), &FilterEnableBtn::toggled);
    QVERIFY(load());
    p->syncDisplay(); // and once more on top

    QCOMPARE(p->freqSlider()->value(), index);
    QCOMPARE(p->freqSpinBox()->value(), shownHz);
    QCOMPARE(p->freqSpinBox()->text(), QStringLiteral("%1Hz").arg(shownHz));
    QCOMPARE(p->typeComboBox()->currentText(), characteristic);
    // Slider position and list index are the same number for the characteristic, and likewise for
    // the slope.
    QCOMPARE(p->typeSlider()->value(), p->typeComboBox()->currentIndex());
    QCOMPARE(p->enableBtn()->isChecked(), on);
    QCOMPARE(p->slopeComboBox()->currentText(), slope);
    QCOMPARE(p->slopeSlider()->value(), p->slopeComboBox()->currentIndex());
    // With the filter off its nine value controls are disabled. The title and the button stay
    // enabled, otherwise the filter could not be switched on again.
    for (QWidget* w : std::initializer_list<QWidget*>{
             p->freqLabel(), p->freqSlider(), p->freqSpinBox(), p->characLabel(), p->typeSlider(),
             p->typeComboBox(), p->slopeLabel(), p->slopeSlider(), p->slopeComboBox()})
        QCOMPARE(w->isEnabled(), on);
    QVERIFY(p->titleLabel()->isEnabled());
    QVERIFY(p->enableBtn()->isEnabled());

    // A redraw is no edit: nothing moved, nothing went out, the device keeps its values.
    for (const QSignalSpy* spy :
         {&freqMoved, &freqTyped, &typePicked, &typeMoved, &slopePicked, &slopeMoved, &toggled})
        QCOMPARE(spy->size(), 0);
    // Both the queue and the image are checked, because a write still waiting in the queue would
    // not show in the image yet.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().image(), held);
}

// Each row is one gesture on one control, followed by the complete state expected afterwards:
// frequency, characteristic and order. The two values the gesture does not concern must keep their
// starting value.
void tst_FilterConfigPanel::userEditsReachTheDevice_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("control"); // object name of the control the user works
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("amount"); // notches, key code or list index
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("characteristic");
    QTest::addColumn<int>("order");

    // Both filters start switched on at the default slope (order 2): the high-pass at
    // 20 Hz, the low-pass at 20 kHz, Butterworth.
    QTest::newRow("high-pass frequency wheel")
        << 31 << "freqSlider" << Action::Wheel << 2 << QString() << 31 << 0 << 2;
    // Each notch moves the slider by one third-octave step: 20000 to 16000, 12500 and 10000.
    QTest::newRow("low-pass frequency wheel down")
        << 32 << "freqSlider" << Action::Wheel << -3 << QString() << 10000 << 0 << 2;
    QTest::newRow("low-pass frequency Home key")
        << 32 << "freqSlider" << Action::Key << int(Qt::Key_Home) << QString() << 20 << 0 << 2;
    // Page Up moves by a single step here, from 20 to 25 Hz, not by a larger jump.
    QTest::newRow("high-pass frequency Page Up")
        << 31 << "freqSlider" << Action::Key << int(Qt::Key_PageUp) << QString() << 25 << 0 << 2;
    // A typed frequency between two steps is sent exactly. The slider then rests on the step
    // below, 1000 Hz for 1234.
    QTest::newRow("high-pass frequency typed")
        << 31 << "freqSpinBox" << Action::Type << 0 << "1234" << 1234 << 0 << 2;
    QTest::newRow("low-pass frequency typed")
        << 32 << "freqSpinBox" << Action::Type << 0 << "87" << 87 << 0 << 2;
    QTest::newRow("high-pass characteristic picked")
        << 31 << "typeComboBox" << Action::PickList << 2 << QString() << 20 << 2 << 2;
    QTest::newRow("low-pass characteristic Down key")
        << 32 << "typeComboBox" << Action::Key << int(Qt::Key_Down) << QString() << 20000 << 1 << 2;
    QTest::newRow("high-pass characteristic slider End")
        << 31 << "typeSlider" << Action::Key << int(Qt::Key_End) << QString() << 20 << 2 << 2;
    QTest::newRow("low-pass characteristic slider wheel")
        << 32 << "typeSlider" << Action::Wheel << 1 << QString() << 20000 << 1 << 2;
    // List indexes start at 0 and orders at 1, so index 4 is order 5, -30 dB/Out.
    QTest::newRow("high-pass slope picked")
        << 31 << "slopeComboBox" << Action::PickList << 4 << QString() << 20 << 0 << 5;
    // Up moves to the previous list entry and so to a gentler slope, index 1 to 0. On the slope
    // slider, the wheel turned up makes the slope steeper instead.
    QTest::newRow("low-pass slope Up key")
        << 32 << "slopeComboBox" << Action::Key << int(Qt::Key_Up) << QString() << 20000 << 0 << 1;
    QTest::newRow("high-pass slope slider End")
        << 31 << "slopeSlider" << Action::Key << int(Qt::Key_End) << QString() << 20 << 0 << 8;
    QTest::newRow("low-pass slope slider wheel")
        << 32 << "slopeSlider" << Action::Wheel << 2 << QString() << 20000 << 0 << 4;
}

// Switches both filters on, performs the row's gesture on one of them, then compares the device's
// fields, the controls and finally the whole image with what is expected.
void tst_FilterConfigPanel::userEditsReachTheDevice()
{
    QFETCH(int, band);
    QFETCH(QString, control);
    QFETCH(Action, action);
    QFETCH(int, amount);
    QFETCH(QString, typed);
    QFETCH(int, hz);
    QFETCH(int, characteristic);
    QFETCH(int, order);
    FilterConfigPanel* p = panel(band);
    FilterConfigPanel* other = panel(band == 31 ? 32 : 31);
    switchOn(m_highPass);
    switchOn(m_lowPass);
    QVERIFY(m_rig.inStep());
    // Makes sure of the starting point: switching on has sent the default slope, order 2, that the
    // rows build on.
    QCOMPARE(field(0, band, BandField::Order), 2.0f);
    const Bytes before = m_rig.sim().image();

    // The control is looked up by its object name inside the one editor, so the same name in the
    // other editor is not found. Renaming a control in the panel breaks these rows.
    auto* w = p->findChild<QWidget*>(control);
    QVERIFY(w);
    w->setFocus();
    switch (action) {
    case Action::Wheel:
        for (int i = 0; i < qAbs(amount); ++i) // one event per notch, as a mouse wheel sends
            turnWheel(w, amount > 0 ? 1 : -1);
        break;
    case Action::Key:
        QTest::keyClick(w, Qt::Key(amount));
        break;
    case Action::Type:
        typeAndCommit(qobject_cast<QAbstractSpinBox*>(w), typed);
        break;
    case Action::PickList:
        QVERIFY(pickFromList(qobject_cast<QComboBox*>(w), amount));
        break;
    }

    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Freq), float(hz));
    QCOMPARE(field(0, band, BandField::Q), qOf(characteristic));
    QCOMPARE(field(0, band, BandField::Order), float(order));
    // The controls of a row show the same value.
    QCOMPARE(p->freqSpinBox()->value(), hz);
    // upper_bound finds the first step above the frequency, and one less is the step the slider
    // must stand on. For 87 Hz that is 100 Hz at index 7, so the slider stands at 6, the 80 Hz
    // step.
    QCOMPARE(p->freqSlider()->value(),
             int(std::upper_bound(std::begin(IsoThirdOctave), std::end(IsoThirdOctave), hz) -
                 std::begin(IsoThirdOctave)) -
                 1);
    QCOMPARE(p->typeComboBox()->currentIndex(), characteristic);
    QCOMPARE(p->typeSlider()->value(), characteristic);
    QCOMPARE(p->slopeComboBox()->currentIndex(), order - 1);
    QCOMPARE(p->slopeSlider()->value(), order - 1);
    // Nothing else changed: the other filter, the other channels.
    Bytes expected = before;
    const Bytes after = m_rig.sim().image();
    // Only the edited band's bytes are taken over from the new image into the old one, so the
    // comparison fails if any byte outside that band has changed. No channel offset is added
    // because the edits go to channel 0.
    std::copy_n(after.begin() + bandOffset(band), ImageLayout::BandSize,
                expected.begin() + bandOffset(band));
    QCOMPARE(after, expected);
    QVERIFY(other->enableBtn()->isChecked());
}

void tst_FilterConfigPanel::switchingOffAndOnSendsTheShownSlope_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("accessible"); // the accessibility toggle instead of a click

    QTest::newRow("high-pass click") << 31 << false;
    QTest::newRow("low-pass click") << 32 << false;
    QTest::newRow("high-pass accessible") << 31 << true;
    QTest::newRow("low-pass accessible") << 32 << true;
}

// Follows the order field through several presses of the button. Off is sent as order 0, which
// erases the slope on the device, so the editor itself has to remember the slope and send it again
// when switched on.
void tst_FilterConfigPanel::switchingOffAndOnSendsTheShownSlope()
{
    QFETCH(int, band);
    QFETCH(bool, accessible);
    FilterConfigPanel* p = panel(band);
    // Works the button by mouse or through the accessibility interface; both ways must lead to the
    // same state and the same writes.
    const auto press = [&] {
        if (accessible)
            QVERIFY(accessibleToggle(p->enableBtn()));
        else
            QTest::mouseClick(p->enableBtn(), Qt::LeftButton);
    };
    QVERIFY(!p->enableBtn()->isChecked()); // the device's filters start off
    QVERIFY(!p->slopeSlider()->isEnabled());

    press(); // on, with the slope shown: -12 dB/Out
    QVERIFY(p->enableBtn()->isChecked());
    QVERIFY(p->slopeSlider()->isEnabled());
    QVERIFY(p->freqSpinBox()->isEnabled());
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Order), 2.0f);
    // Index 4 is order 5, or -30 dB/Out. Having left the default, the later steps can tell a
    // remembered slope from a reset one.
    QVERIFY(pickFromList(p->slopeComboBox(), 4));
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Order), 5.0f);

    press(); // off: order 0, the slope stays shown
    QVERIFY(!p->enableBtn()->isChecked());
    QVERIFY(!p->slopeComboBox()->isEnabled());
    QVERIFY(!p->typeSlider()->isEnabled());
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Order), 0.0f);
    QCOMPARE(p->slopeComboBox()->currentText(), QStringLiteral("-30 dB/Out"));

    press(); // on again: the slope shown
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Order), 5.0f);

    // While off, a slope change only changes what is shown; switching on sends it.
    press();
    QVERIFY(m_rig.inStep());
    const Bytes off = m_rig.sim().image();
    // The list and the slider are disabled while the filter is off and take no clicks or keys, so
    // their values are set directly. Each must still carry the other along, without a write.
    p->slopeComboBox()->setCurrentIndex(6);
    QCOMPARE(p->slopeSlider()->value(), 6);
    p->slopeSlider()->setValue(7);
    QCOMPARE(p->slopeComboBox()->currentIndex(), 7);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QCOMPARE(m_rig.sim().image(), off);
    press();
    QVERIFY(m_rig.inStep());
    // The last slope shown was index 7, so order 8 goes out, not the 5 that was sent before
    // switching off.
    QCOMPARE(field(0, band, BandField::Order), 8.0f);
    // The other filter was never touched and is still off.
    QCOMPARE(field(0, band == 31 ? 32 : 31, BandField::Order), 0.0f);
}

// The start orders are all even. A step must skip the odd order in between, so one key press or
// notch changes the order by 2, that is by 12 dB per octave.
void tst_FilterConfigPanel::linkwitzOffersEvenSlopesOnly_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("start"); // order held, Linkwitz
    QTest::addColumn<QString>("control");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("amount"); // notches, key code or list index
    QTest::addColumn<int>("order");  // on the device afterwards

    QTest::newRow("slider Right: 12 to 24 dB")
        << 31 << 2.0 << "slopeSlider" << Action::Key << int(Qt::Key_Right) << 4;
    QTest::newRow("slider Left: 36 to 24 dB")
        << 32 << 6.0 << "slopeSlider" << Action::Key << int(Qt::Key_Left) << 4;
    // Home goes to the first slope offered. The slider's lowest position would be order 1, which
    // Linkwitz does not have.
    QTest::newRow("slider Home: 12 dB, not 6")
        << 31 << 4.0 << "slopeSlider" << Action::Key << int(Qt::Key_Home) << 2;
    QTest::newRow("slider End") << 32 << 2.0 << "slopeSlider" << Action::Key << int(Qt::Key_End)
                                << 8;
    QTest::newRow("slider wheel up two notches")
        << 31 << 2.0 << "slopeSlider" << Action::Wheel << 2 << 6;
    QTest::newRow("slider wheel down") << 32 << 8.0 << "slopeSlider" << Action::Wheel << -1 << 6;
    QTest::newRow("list Down key: 24 to 36 dB")
        << 31 << 4.0 << "slopeComboBox" << Action::Key << int(Qt::Key_Down) << 6;
    QTest::newRow("list Up key: 24 to 12 dB")
        << 32 << 4.0 << "slopeComboBox" << Action::Key << int(Qt::Key_Up) << 2;
    // Turning the wheel down moves the list on to the next entry offered, from index 1 to 3, which
    // is order 4.
    QTest::newRow("list wheel") << 31 << 2.0 << "slopeComboBox" << Action::Wheel << -1 << 4;
    QTest::newRow("-48 dB picked") << 32 << 2.0 << "slopeComboBox" << Action::PickList << 7 << 8;
    // Index 4 is order 5, an odd one. The entry is there but disabled, so picking it must leave
    // order 2 in place.
    QTest::newRow("-30 dB cannot be picked")
        << 31 << 2.0 << "slopeComboBox" << Action::PickList << 4 << 2;
}

// Starts from an even Linkwitz slope held by the device, performs one gesture on the slope slider
// or list and checks that both controls and the device land on the expected even order.
void tst_FilterConfigPanel::linkwitzOffersEvenSlopesOnly()
{
    QFETCH(int, band);
    QFETCH(double, start);
    QFETCH(QString, control);
    QFETCH(Action, action);
    QFETCH(int, amount);
    QFETCH(int, order);
    FilterConfigPanel* p = panel(band);
    QVERIFY(holdOnDevice(band, qOf(2), start));
    QCOMPARE(p->typeComboBox()->currentText(), QStringLiteral("Linkwitz"));
    // The list offers 12, 24, 36 and 48 dB per octave.
    const auto* model = qobject_cast<const QStandardItemModel*>(p->slopeComboBox()->model());
    QVERIFY(model);
    // The odd indexes are the even orders: index 1 is order 2 with 12 dB, index 7 is order 8 with
    // 48 dB.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(model->item(i)->isEnabled(), i % 2 == 1);

    auto* w = p->findChild<QWidget*>(control);
    QVERIFY(w);
    w->setFocus();
    switch (action) {
    case Action::Wheel:
        for (int i = 0; i < qAbs(amount); ++i)
            turnWheel(w, amount > 0 ? 1 : -1);
        break;
    case Action::Key:
        QTest::keyClick(w, Qt::Key(amount));
        break;
    case Action::PickList:
        QVERIFY(pickFromList(qobject_cast<QComboBox*>(w), amount));
        // The popup is closed with Escape, which selects nothing, so the checks below see the
        // slope that was there before.
        if (p->slopeComboBox()->view()->isVisible()) // a disabled entry leaves the list open
            QTest::keyClick(p->slopeComboBox()->view(), Qt::Key_Escape);
        break;
    // No row of this test types text; the case only makes the switch cover all values of Action.
    case Action::Type:
        break;
    }
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Order), float(order));
    // The slope steps must not change the characteristic: the Q is still the one for Linkwitz.
    QCOMPARE(field(0, band, BandField::Q), qOf(2));
    QCOMPARE(p->slopeComboBox()->currentIndex(), order - 1);
    QCOMPARE(p->slopeSlider()->value(), order - 1);
    QVERIFY(!p->isSlopeMarked());
}

// One step from an odd order changes it by 1 and not by 2, since the next even order is right
// beside it: 3 goes to 4 with Right, 5 goes to 4 with Left.
void tst_FilterConfigPanel::oddLinkwitzHeldIsShownAndKept_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("order"); // held, Linkwitz
    QTest::addColumn<int>("key");   // then pressed on the slope slider
    QTest::addColumn<int>("after");
    QTest::newRow("6 dB, Right") << 31 << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("18 dB, Right") << 32 << 3 << int(Qt::Key_Right) << 4;
    QTest::newRow("30 dB, Left") << 31 << 5 << int(Qt::Key_Left) << 4;
    QTest::newRow("42 dB, Right") << 32 << 7 << int(Qt::Key_Right) << 8;
}

// A device can hold a Linkwitz filter with an odd order that the editor itself does not offer. The
// editor must show it truthfully and explain it, and change it only when the user moves the slope.
void tst_FilterConfigPanel::oddLinkwitzHeldIsShownAndKept()
{
    QFETCH(int, band);
    QFETCH(int, order);
    QFETCH(int, key);
    QFETCH(int, after);
    FilterConfigPanel* p = panel(band);
    QVERIFY(holdOnDevice(band, qOf(2), order));
    const Bytes held = m_rig.sim().image();

    // Shown as held, marked, with what the curve draws instead.
    QCOMPARE(p->slopeComboBox()->currentText(), QStringLiteral("-%1 dB/Out").arg(6 * order));
    QCOMPARE(p->slopeSlider()->value(), order - 1);
    QVERIFY(p->isSlopeMarked());
    // The drawn slope is the next even order up: held order 3 shows as -18 dB/Out, and the note
    // names -24 dB/Out.
    const QString note = QStringLiteral("Linkwitz-Riley filters have even slopes only; drawn as "
                                        "-%1 dB/Out")
                             .arg(6 * (order + 1));
    QCOMPARE(p->slopeComboBox()->toolTip(), note);
    // The description repeats the tooltip, so a screen reader gives the same explanation.
    QCOMPARE(p->slopeComboBox()->accessibleDescription(), note);
    // The mark belongs to one filter; the other editor must not pick it up.
    QVERIFY(!panel(band == 31 ? 32 : 31)->isSlopeMarked());

    // Nothing rewrites it unasked: not the redraw, not another edit of the filter.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QCOMPARE(m_rig.sim().image(), held);
    p->freqSpinBox()->setFocus();
    typeAndCommit(p->freqSpinBox(), QStringLiteral("250"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Freq), 250.0f);
    // Editing the frequency must not correct the order on the way: order 3 is still 3 after 250 Hz
    // has been written.
    QCOMPARE(field(0, band, BandField::Order), float(order));
    QVERIFY(p->isSlopeMarked());

    // A step on the slope goes to the neighbouring even slope.
    p->slopeSlider()->setFocus();
    QTest::keyClick(p->slopeSlider(), Qt::Key(key));
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Order), float(after));
    QVERIFY(!p->isSlopeMarked());
    // Once the slope is even the note must go along with the mark, or it would describe a slope no
    // longer held.
    QVERIFY(p->slopeComboBox()->toolTip().isEmpty());
}

// Order 7 is the upper limit case: the next even order is 8, the steepest slope there is.
void tst_FilterConfigPanel::choosingLinkwitzForAnOddSlope_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("order"); // held, Butterworth
    QTest::newRow("high-pass 18 dB") << 31 << 3;
    QTest::newRow("low-pass 42 dB") << 32 << 7;
}

// Here the user picks the characteristic, so unlike an odd order found on the device, the slope is
// changed at once and sent together with the new Q.
void tst_FilterConfigPanel::choosingLinkwitzForAnOddSlope()
{
    QFETCH(int, band);
    QFETCH(int, order);
    FilterConfigPanel* p = panel(band);
    QVERIFY(holdOnDevice(band, qOf(0), order));
    QVERIFY(!p->isSlopeMarked());

    // The user asks for Linkwitz: the filter takes the even slope the curve draws for it.
    QVERIFY(pickFromList(p->typeComboBox(), 2));
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(0, band, BandField::Q), qOf(2));
    QCOMPARE(field(0, band, BandField::Order), float(order + 1));
    QCOMPARE(p->slopeComboBox()->currentText(), QStringLiteral("-%1 dB/Out").arg(6 * (order + 1)));
    // The new order is one higher than the one held before, and the index is one lower than the
    // order, so the index equals the old order: 3 becomes order 4 at index 3.
    QCOMPARE(p->slopeSlider()->value(), order);
    QVERIFY(!p->isSlopeMarked());

    // Back to Butterworth: every slope is offered again, the slope stays.
    QVERIFY(pickFromList(p->typeComboBox(), 0));
    QVERIFY(m_rig.inStep());
    // The odd order held at the start does not come back; the even one that replaced it is now the
    // filter's slope.
    QCOMPARE(field(0, band, BandField::Order), float(order + 1));
    const auto* model = qobject_cast<const QStandardItemModel*>(p->slopeComboBox()->model());
    QVERIFY(model);
    for (int i = 0; i < 8; ++i)
        QVERIFY(model->item(i)->isEnabled());
}

// One edit on the shown channel goes to every channel of the group. Frequency and slope are set to
// the same value everywhere, while the characteristic is shifted, so a difference between the
// channels survives.
void tst_FilterConfigPanel::editsMoveTheWholeEqGroup()
{
    DataManager* data = m_rig.data.get();
    // Channels 3 and 5 edited together with the selected channel 0; channel 3 has its
    // high-pass at Bessel, the others at Butterworth.
    data->setEqChannels({data->channel(3), data->channel(5), data->channel(0)});
    // The Channel scope keeps this change on channel 3. Without it the whole group would move and
    // the members would no longer differ.
    data->setValue(ParamKey::filterCharacteristic(3, 31), 1, DataManager::EqScope::Channel);
    QVERIFY(m_rig.inStep());
    const float q3 = field(3, 31, BandField::Q);
    const float q5 = field(5, 31, BandField::Q);
    QCOMPARE(q3, qOf(1));
    // The editor shows the selected channel 0, not the group member that was just changed.
    QCOMPARE(m_highPass->typeComboBox()->currentText(), QStringLiteral("Butterworth"));

    switchOn(m_highPass);
    QVERIFY(pickFromList(m_highPass->typeComboBox(), 2)); // Linkwitz
    m_highPass->freqSpinBox()->setFocus();
    typeAndCommit(m_highPass->freqSpinBox(), QStringLiteral("80"));
    // Linkwitz has even slopes only: one step up from -12 dB/Out is -24 dB/Out.
    QTest::keyClick(m_highPass->slopeSlider(), Qt::Key_Right);
    QVERIFY(m_rig.inStep());

    // Every member took the frequency and the slope; the Q moved by the same step.
    const double step = double(qOf(2)) - double(qOf(0));
    // Channel 0 goes from characteristic 0 to 2, a shift of two steps or 0.026 in Q. Channel 5
    // goes the same way, and channel 3 goes from 1 to 3.
    QCOMPARE(field(0, 31, BandField::Q), qOf(2));
    for (int chn : {0, 3, 5}) {
        QCOMPARE(field(chn, 31, BandField::Freq), 80.0f);
        QCOMPARE(field(chn, 31, BandField::Order), 4.0f);
    }
    // Compared as a difference from the Q recorded before the edit, with a small tolerance for
    // float rounding.
    QVERIFY(qAbs(double(field(3, 31, BandField::Q)) - double(q3) - step) < 1e-6);
    QVERIFY(qAbs(double(field(5, 31, BandField::Q)) - double(q5) - step) < 1e-6);
    // Channel 3 is a step beyond Linkwitz now; channels outside the group are untouched.
    QCOMPARE(data->value(ParamKey::filterCharacteristic(3, 31)), 3.0);
    QCOMPARE(field(1, 31, BandField::Order), 0.0f);
    QCOMPARE(field(1, 31, BandField::Q), qOf(0));
    QCOMPARE(field(0, 32, BandField::Order), 0.0f);
}

// Selecting another channel must redraw the editor from that channel's values and also redirect
// its edits.
void tst_FilterConfigPanel::followsTheSelectedChannel()
{
    DataManager* data = m_rig.data.get();
    // Channel 7 gets values that differ from channel 0 in every row of the editor, so a row that
    // fails to follow the selection shows up.
    m_rig.dev->setBand(7, 32, 2500, -3.0, qOf(1), true);
    m_rig.dev->setBandOrder(7, 32, 4);
    QVERIFY(m_rig.inStep());
    // Channel 0 is still the one shown, and its low-pass is off; values arriving for channel 7
    // must not change the display.
    QVERIFY(!m_lowPass->enableBtn()->isChecked());

    data->setSelectedChannel(data->channel(7));
    QCOMPARE(m_lowPass->freqSpinBox()->value(), 2500);
    // 2500 Hz is step 21 of the third-octave table, so the notch turned below leads to step 22,
    // 3150 Hz.
    QCOMPARE(m_lowPass->freqSlider()->value(), 21);
    QCOMPARE(m_lowPass->typeComboBox()->currentText(), QStringLiteral("Bessel"));
    QCOMPARE(m_lowPass->slopeComboBox()->currentText(), QStringLiteral("-24 dB/Out"));
    QVERIFY(m_lowPass->enableBtn()->isChecked());
    QCOMPARE(m_rig.dev->queuedWrites(), 0);

    // An edit now goes to channel 7 (alone in its group), not to channel 0.
    turnWheel(m_lowPass->freqSlider(), 1);
    QVERIFY(m_rig.inStep());
    QCOMPARE(field(7, 32, BandField::Freq), 3150.0f);
    // Channel 0 still has its starting frequency of 20 kHz.
    QCOMPARE(field(0, 32, BandField::Freq), 20000.0f);
}

// Checks the background behind the sliders by its pixels: dark while the filter is off, clearly
// lighter when it is on.
void tst_FilterConfigPanel::sliderPlatesShowTheState()
{
    // A corner of the slider, where the slider itself draws nothing.
    const auto corner = [this](QSlider* s) {
        // The editor as a whole is rendered, because the plate is not drawn by the slider. The
        // slider's geometry is in its parent's coordinates, so this works for sliders that are
        // direct children of the editor.
        return m_highPass->grab().toImage().pixelColor(s->geometry().topLeft() + QPoint(1, 1));
    };
    const QColor dark(45, 45, 60);
    QCOMPARE(corner(m_highPass->freqSlider()), dark);
    QCOMPARE(corner(m_highPass->slopeSlider()), dark);
    switchOn(m_highPass);
    for (QSlider* s :
         {m_highPass->freqSlider(), m_highPass->typeSlider(), m_highPass->slopeSlider()}) {
        const QColor light = corner(s);
        // Only a clear difference is required, not a certain shade: the dark colour has a
        // lightness of about 52, so the light one must be above about 92. The colour found is
        // printed on failure.
        QVERIFY2(light.lightness() > dark.lightness() + 40, qPrintable(light.name()));
    }
}

// Both editors have the same controls, so a name such as "Slope" alone would occur twice on the
// page. The names therefore begin with the filter they belong to.
void tst_FilterConfigPanel::namesAreUniqueOnThePage()
{
    // Comparing with an empty list makes a failure show the names concerned, not just that there
    // were some.
    QCOMPARE(duplicateAccessibleNames(m_page.get()), QStringList());
    QCOMPARE(unnamedControls(m_page.get()), QStringList());
    QCOMPARE(accessibleName(m_highPass->enableBtn()), QStringLiteral("High pass on"));
    QCOMPARE(accessibleName(m_lowPass->freqSpinBox()), QStringLiteral("Low pass frequency in Hz"));
    QCOMPARE(accessibleName(m_lowPass->typeComboBox()),
             QStringLiteral("Low pass characteristic list"));
    QCOMPARE(accessibleName(m_highPass->slopeSlider()), QStringLiteral("High pass slope"));
    QCOMPARE(m_highPass->titleLabel()->text(), QStringLiteral("High Pass"));
    QCOMPARE(m_lowPass->titleLabel()->text(), QStringLiteral("Low Pass"));
    // The row labels carry the style sheet's name.
    QCOMPARE(m_lowPass->findChildren<QLabel*>(QStringLiteral("nLabel")).size(), 3);
    QCOMPARE(itemTexts(m_lowPass->typeComboBox()),
             QStringList({"Butterworth", "Bessel", "Linkwitz"}));
    QCOMPARE(itemTexts(m_highPass->slopeComboBox()).last(), QStringLiteral("-48 dB/Out"));
}

// The texts of a row must stand in the order of the sources array in the test below, which pairs
// them by index.
void tst_FilterConfigPanel::textsFitInEveryLanguage_data()
{
    QTest::addColumn<QStringList>("texts"); // title, frequency, characteristic, slope
    QTest::addColumn<double>("scale");      // window scale

    const QStringList english{"High Pass", "Frequency", "Characteristic", "Slope"};
    const QStringList german{"Hochpass", "Frequenz", "Charakteristik", "Flankensteilheit"};
    const QStringList chinese{QStringLiteral("高通"), QStringLiteral("频率"),
                              QStringLiteral("特性"), QStringLiteral("斜率")};
    QTest::newRow("English") << english << 1.0;
    QTest::newRow("German") << german << 1.0;
    QTest::newRow("Chinese") << chinese << 1.0;
    // The large and small windows check that fonts and widths scale together, with long German
    // words in one and little room in the other.
    QTest::newRow("German, large window") << german << 1.5;
    QTest::newRow("English, small window") << english << 0.8;
}

// The editor already exists when the translations are installed, so it has to replace its texts in
// place. The test then measures whether each text fits its control.
void tst_FilterConfigPanel::textsFitInEveryLanguage()
{
    QFETCH(QStringList, texts);
    QFETCH(double, scale);
    FakeCatalog catalog;
    const char* sources[] = {"High Pass", "Frequency", "Characteristic", "Slope"};
    for (int i = 0; i < 4; ++i)
        catalog.add("FilterConfigPanel", sources[i], texts.at(i));
    catalog.install();
    // The scale is set before resizeContents(), so that the contents are sized with it. The
    // editor's own size follows by hand: at 1.5 it is 435 by 277, the half pixel being cut off.
    UiScale::instance()->setRatios(scale, scale, scale);
    m_highPass->resizeContents();
    m_highPass->setFixedSize(int(290 * scale), int(185 * scale));
    // Applies the new layout at once; otherwise the widths measured below could still be the old
    // ones.
    m_highPass->layout()->activate();

    QCOMPARE(m_highPass->titleLabel()->text(), texts.at(0));
    QCOMPARE(m_highPass->slopeLabel()->text(), texts.at(3));
    const auto fits = [](QWidget* w, const QString& text) {
        // Compares the text's width in the control's own font with the area inside its margins.
        const int need = w->fontMetrics().horizontalAdvance(text);
        return need <= w->contentsRect().width();
    };
    for (QLabel* label : {m_highPass->titleLabel(), m_highPass->freqLabel(),
                          m_highPass->characLabel(), m_highPass->slopeLabel()})
        QVERIFY2(fits(label, label->text()), qPrintable(label->text()));
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_highPass->titleLabel(), m_highPass->enableBtn(), m_highPass->freqSpinBox(),
             m_highPass->typeComboBox(), m_highPass->slopeComboBox()})
        QVERIFY2(m_highPass->rect().contains(w->geometry()), qPrintable(w->objectName()));
    // The slider gives way when the texts need room; below 30 pixels there would be too little
    // left to work it.
    QVERIFY(m_highPass->freqSlider()->width() >= 30);
    // The longest text the frequency box has to show, whatever value it holds now.
    QVERIFY(fits(m_highPass->freqSpinBox(), QStringLiteral("20000Hz")));
    for (const QString& text :
         itemTexts(m_highPass->typeComboBox()) + itemTexts(m_highPass->slopeComboBox()))
        QVERIFY2(fits(m_highPass->typeComboBox(), text), qPrintable(text));

    catalog.remove();
    // The scale is one object shared by the whole program and outlives this page, so it is put
    // back for the tests that follow.
    UiScale::instance()->setRatios(1, 1, 1);
    // With the catalogue removed, the editor must return to its source text without being rebuilt.
    QCOMPARE(m_highPass->titleLabel()->text(), QStringLiteral("High Pass"));
}

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_FilterConfigPanel)
#include "tst_filterconfigpanel.moc"
