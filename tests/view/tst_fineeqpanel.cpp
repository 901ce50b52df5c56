/*
 * Drives the fine EQ panel with wheel, keys and typed text, then compares the widgets, the shared
 * band focus and the values held by a simulated unit. An edit runs from a control through
 * DataManager to the device queue, and a test calls inStep() on the rig before it reads the
 * simulated bands. CurveManager holds the focused band for the whole process, so init() sets it
 * again for each test. Presets go in with channel scope, which lets grouped channels start apart,
 * while edits made in the panel must reach the whole group.
 */
#include "accessibility.h"
#include "curvemanager.h"
#include "datamanager.h"
#include "eqconfigpanel.h"
#include "eqfreqwindow.h"
#include "eqinput.h"
#include "fineeqpanel.h"
#include "outputchannel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

// The EQ group under test: channel 5 selected, channel 3 joined to it.
constexpr int Selected = 5;
// Has its own starting values in the tests, which shows whether an edit is copied to the group or
// applied as a difference.
constexpr int Member = 3;
// In neither the selection nor the group, so its values must come through each edit unchanged.
constexpr int Outsider = 0;
// Zero-based index. The panel's band number box counts from one, so index 17 is number 18 there.
constexpr int Band = 17; // 1000 Hz by default

// The user gestures a data row can ask for; editReachesTheGroup() turns each one into real input
// events.
enum Action
{
    WheelUp,
    KeyUp,
    KeyEnd,
    Typing
};

} // namespace

// Lets Action be a test data column. The macro specialises a Qt template, so it has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

// The fine EQ against a simulated 16/16 DSP, driven as a user would.
class tst_FineEqPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void thirdOctaveWindows_data();
    void thirdOctaveWindows();
    void editReachesTheGroup_data();
    void editReachesTheGroup();
    void freqSliderCoversTheBandsSlot();
    void allPassPageSetsTheBandType();
    void bandNumberMovesTheFocus();
    void selectionChangeStartsAtBandZero();
    void loadRedrawsAndSendsNothing();
    void exactFrequencyTypedAndKept();
    void accessibleNamesAreUniqueWithTheEqRow();

private:
    DataManager* data() const { return m_rig.data.get(); }
    // Sets a starting value on one channel only. The group partner does not follow, so a test that
    // needs a value on both channels calls this twice.
    void preset(const ParamKey& key, double v)
    {
        data()->setValue(key, v, DataManager::EqScope::Channel);
    }
    // Looks a control up by object name at any depth below the panel. A missing name, or a widget
    // that is not a T, ends the whole run through qFatal, so callers use the result without a null
    // check. Asking for a base class such as QAbstractSpinBox matches integer and decimal boxes
    // alike.
    template <typename T>
    T* find(const char* name) const
    {
        T* w = m_panel->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QComboBox* pageBox() const { return find<QComboBox>("pageComboBox"); }
    QStackedWidget* pages() const { return find<QStackedWidget>("stackedPage"); }

    PanelRig m_rig;
    std::unique_ptr<QWidget> m_host;
    // Not owned here: the panel is a descendant of m_host and is deleted with it.
    FineEqPanel* m_panel = nullptr;
};

void tst_FineEqPanel::init()
{
    QVERIFY(m_rig.start());
    data()->setSelectedChannel(data()->channel(Selected));
    data()->setEqChannels({data()->channel(Member), data()->channel(Selected)});
    // Set before the panel is built, so that the panel comes up on this band.
    CurveManager::instance()->setFocusId(Band);
    m_host = std::make_unique<QWidget>();
    m_panel = new FineEqPanel(m_host.get());
    m_host->resize(300, 280);
    m_host->show();
    m_host->activateWindow();
    // Key events and focus changes depend on an active window, so no test starts until the host
    // has become active.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
}

void tst_FineEqPanel::cleanup()
{
    // Deleting the host deletes the panel too, so the widgets are gone before the rig they work on
    // is stopped. The raw pointer is cleared because it would dangle from here on.
    m_host.reset();
    m_panel = nullptr;
    m_rig.stop();
}

void tst_FineEqPanel::thirdOctaveWindows_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    // A window of 0 to 0 is the answer for a frequency outside 20 to 20000 Hz.
    QTest::newRow("below the range") << 19 << 0 << 0;
    QTest::newRow("lowest") << 20 << 20 << 23;
    QTest::newRow("upper bound inclusive") << 23 << 20 << 23;
    // Windows adjoin without gap or overlap: 23 Hz still belongs to 20..23, and 24 Hz opens
    // 24..27.
    QTest::newRow("next slot") << 24 << 24 << 27;
    QTest::newRow("31 Hz") << 31 << 28 << 35;
    QTest::newRow("1 kHz") << 1000 << 931 << 1150;
    QTest::newRow("1151 Hz") << 1151 << 1151 << 1400;
    QTest::newRow("16 kHz") << 16000 << 14801 << 18400;
    // The last window ends at the top of the range, 20000 Hz, and the next row shows that 20001 Hz
    // has none.
    QTest::newRow("highest") << 20000 << 18401 << 20000;
    QTest::newRow("above the range") << 20001 << 0 << 0;
}

void tst_FineEqPanel::thirdOctaveWindows()
{
    QFETCH(int, hz);
    QFETCH(int, min);
    QFETCH(int, max);
    const FreqWindow w = thirdOctaveWindow(hz);
    QCOMPARE(w.min, min);
    QCOMPARE(w.max, max);
}

void tst_FineEqPanel::editReachesTheGroup_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("selectedBefore");
    QTest::addColumn<double>("memberBefore");
    // The expected values are float, unlike the double presets, because QCOMPARE needs both sides
    // of one type and the simulated band is compared as float.
    QTest::addColumn<float>("selectedAfter");
    QTest::addColumn<float>("memberAfter");

    const int gain = BandField::Gain;
    const int freq = BandField::Freq;
    const int q = BandField::Q;
    // Gain moves the group by the same difference. One wheel notch adds 0.5 dB, so 1.0 becomes 1.5
    // on the selected channel and 2.0 becomes 2.5 on the member.
    QTest::newRow("gain slider wheel")
        << "dbSlider" << WheelUp << QString() << gain << 1.0 << 2.0 << 1.5f << 2.5f;
    // The member already stands at the 12 dB limit and stays there, while the selected channel
    // still moves.
    QTest::newRow("gain slider wheel, member clamped")
        << "dbSlider" << WheelUp << QString() << gain << 1.0 << 12.0 << 1.5f << 12.0f;
    QTest::newRow("gain typed") << "dbSpinBox" << Typing << "-3.5" << gain << 1.0 << 2.0 << -3.5f
                                << -2.5f;
    // Typing takes finer values than the wheel step: 0.0 to 0.25 is +0.25, which brings the member
    // from -1.0 to -0.75.
    QTest::newRow("gain typed, two decimals")
        << "dbSpinBox" << Typing << "0.25" << gain << 0.0 << -1.0 << 0.25f << -0.75f;
    // Frequency is copied, not shifted: the member goes from 500 to 1100 Hz, the same value as the
    // selected channel.
    QTest::newRow("frequency typed")
        << "freqSpinBox" << Typing << "1100" << freq << 1000.0 << 500.0 << 1100.0f << 1100.0f;
    // End goes to the slider's maximum, which is the top of the window around 1000 Hz (931..1150),
    // not the top of the whole range.
    QTest::newRow("frequency slider to the slot's end")
        << "freqSlider" << KeyEnd << QString() << freq << 1000.0 << 500.0 << 1150.0f << 1150.0f;
    QTest::newRow("frequency slider step")
        << "freqSlider" << KeyUp << QString() << freq << 1000.0 << 500.0 << 1001.0f << 1001.0f;
    QTest::newRow("Q slider step")
        << "qSlider" << KeyUp << QString() << q << 5.0 << 3.0 << 5.1f << 3.1f;
    // Q shifts by difference as gain does: 5.0 to 2.0 is -3.0, which would put the member at 0.0,
    // so it is held at the lower limit of 0.7.
    QTest::newRow("Q typed, member clamped")
        << "qSpinBox" << Typing << "2" << q << 5.0 << 3.0 << 2.0f << 0.7f;
    QTest::newRow("Q wheel, step 0.3")
        << "qSpinBox" << WheelUp << QString() << q << 5.0 << 3.0 << 5.3f << 3.3f;
}

void tst_FineEqPanel::editReachesTheGroup()
{
    QFETCH(QString, control);
    QFETCH(Action, action);
    QFETCH(QString, text);
    QFETCH(int, field);
    QFETCH(double, selectedBefore);
    QFETCH(double, memberBefore);
    QFETCH(float, selectedAfter);
    QFETCH(float, memberAfter);

    // Builds the key for the field of this row. Whatever is neither gain nor frequency is taken as
    // Q, so a row for a further field needs its own branch here.
    const auto keyOf = [field](int chn) {
        return field == BandField::Gain   ? ParamKey::bandGain(chn, Band)
               : field == BandField::Freq ? ParamKey::bandFreq(chn, Band)
                                          : ParamKey::bandQ(chn, Band);
    };
    preset(keyOf(Selected), selectedBefore);
    preset(keyOf(Member), memberBefore);
    // The presets have to be through before the outsider's value is read as the baseline for the
    // last comparison.
    QVERIFY(m_rig.inStep());
    const float outsiderBefore = simBand(m_rig, Outsider, Band, field);
    QWidget* w = find<QWidget>(control.toLatin1().constData());

    switch (action) {
    case WheelUp:
        turnWheel(w, 1);
        break;
    case KeyUp:
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Up);
        break;
    case KeyEnd:
        w->setFocus();
        QTest::keyClick(w, Qt::Key_End);
        break;
    case Typing:
        typeInto(qobject_cast<QAbstractSpinBox*>(w), text);
        break;
    }

    QVERIFY(m_rig.inStep());
    QCOMPARE(simBand(m_rig, Selected, Band, field), selectedAfter);
    QCOMPARE(simBand(m_rig, Member, Band, field), memberAfter);
    QCOMPARE(simBand(m_rig, Outsider, Band, field), outsiderBefore);
    // Editing a value must not move the band focus.
    QCOMPARE(CurveManager::instance()->focusId(), Band);
}

void tst_FineEqPanel::freqSliderCoversTheBandsSlot()
{
    auto* slider = find<QSlider>("freqSlider");
    QCOMPARE(slider->minimum(), 931);
    QCOMPARE(slider->maximum(), 1150);
    QCOMPARE(slider->value(), 1000);

    // The slider's range follows the focused band: 20 Hz gives the window 20..23, and 20 kHz gives
    // 18401..20000.
    CurveManager::instance()->setFocusId(0); // 20 Hz
    QCOMPARE(slider->minimum(), 20);
    QCOMPARE(slider->maximum(), 23);
    CurveManager::instance()->setFocusId(30); // 20 kHz
    QCOMPARE(slider->minimum(), 18401);
    QCOMPARE(slider->maximum(), 20000);
    QCOMPARE(slider->value(), 20000);

    // A typed frequency in another slot moves the slider's slot with it.
    CurveManager::instance()->setFocusId(Band);
    // 1200 Hz lies outside 931..1150, so the range has to change to 1151..1400 for the slider to
    // be able to show the value.
    typeInto(find<QAbstractSpinBox>("freqSpinBox"), QStringLiteral("1200"));
    QCOMPARE(slider->minimum(), 1151);
    QCOMPARE(slider->maximum(), 1400);
    QCOMPARE(slider->value(), 1200);
    QVERIFY(m_rig.inStep());
    QCOMPARE(simBand(m_rig, Selected, Band, BandField::Freq), 1200.0f);

    // No band (-1) or a crossover band: the band shown stays.
    CurveManager::instance()->setFocusId(-1);
    CurveManager::instance()->setFocusId(31);
    QCOMPARE(m_panel->band(), Band);
    QCOMPARE(slider->value(), 1200);
}

void tst_FineEqPanel::allPassPageSetsTheBandType()
{
    CurveManager::instance()->setFocusId(12);
    QComboBox* box = pageBox();
    QCOMPARE(box->itemText(0), QStringLiteral(" Fine EQ"));
    QCOMPARE(box->itemText(1), QStringLiteral(" Allpass EQ"));
    QCOMPARE(pages()->currentIndex(), 0);

    box->setFocus();
    // Page index 1 goes with filter type 8 and page index 0 with type 0, so stepping the combo box
    // writes the band type to both grouped channels.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(pages()->currentIndex(), 1);
    QVERIFY(m_rig.inStep());
    QCOMPARE(simBand(m_rig, Selected, 12, BandField::Type), 8.0f);
    QCOMPARE(simBand(m_rig, Member, 12, BandField::Type), 8.0f);
    QCOMPARE(simBand(m_rig, Outsider, 12, BandField::Type), 0.0f);
    // The neighbouring band on the same channel keeps its type, so the page choice applies to the
    // focused band alone.
    QCOMPARE(simBand(m_rig, Selected, 11, BandField::Type), 0.0f);

    // Another band shows its own page; back on band 12 the all-pass page again.
    CurveManager::instance()->setFocusId(11);
    QCOMPARE(pages()->currentIndex(), 0);
    CurveManager::instance()->setFocusId(12);
    QCOMPARE(pages()->currentIndex(), 1);

    // The box still has the keyboard focus, so Up steps back to page 0 and must restore type 0 on
    // both channels.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(pages()->currentIndex(), 0);
    QVERIFY(m_rig.inStep());
    QCOMPARE(simBand(m_rig, Selected, 12, BandField::Type), 0.0f);
    QCOMPARE(simBand(m_rig, Member, 12, BandField::Type), 0.0f);
}

void tst_FineEqPanel::bandNumberMovesTheFocus()
{
    // Band 31 (index 30) is all-pass too, at 18 kHz: its page stays up after the move.
    for (int chn : {Selected, Member})
        preset(ParamKey::bandType(chn, 30), 8);
    preset(ParamKey::bandFreq(Selected, 30), 18000);
    preset(ParamKey::bandQ(Selected, 30), 2.5);
    CurveManager::instance()->setFocusId(4);
    pageBox()->setFocus();
    QTest::keyClick(pageBox(), Qt::Key_Down); // band 5 all-pass: page 1
    QCOMPARE(pages()->currentIndex(), 1);
    QVERIFY(m_rig.inStep());
    auto* band = find<QAbstractSpinBox>("spinBox_band");
    auto* freq = find<QAbstractSpinBox>("spinBox_freq");
    auto* q = find<QAbstractSpinBox>("spinBox_q");
    // The box shows the focus index plus one: focus 4 reads as 5.
    QCOMPARE(band->text(), QStringLiteral("5"));

    typeInto(band, QStringLiteral("31"));
    QCOMPARE(CurveManager::instance()->focusId(), 30);
    QCOMPARE(m_panel->band(), 30);
    QCOMPARE(pages()->currentIndex(), 1);
    QCOMPARE(freq->text(), QStringLiteral("18000"));
    QCOMPARE(q->text(), QStringLiteral("2.50"));
    // Moving to another band only redraws the controls; nothing may be queued for the device.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);

    typeInto(freq, QStringLiteral("19000"));
    typeInto(q, QStringLiteral("1.5"));
    QVERIFY(m_rig.inStep());
    for (int chn : {Selected, Member})
        QCOMPARE(simBand(m_rig, chn, 30, BandField::Freq), 19000.0f);
    // Only the selected channel has a known result here. Q moves the partner by the difference,
    // and the partner's Q was not preset.
    QCOMPARE(simBand(m_rig, Selected, 30, BandField::Q), 1.5f);
    QCOMPARE(simBand(m_rig, Selected, 4, BandField::Freq), 50.0f); // band 5 untouched

    // A peaking band chosen by number shows the fine EQ page.
    pages()->setCurrentIndex(1);
    // Number 2 is index 1, whose type was never changed to 8, so the page must drop back to index
    // 0.
    typeInto(band, QStringLiteral("2"));
    QCOMPARE(CurveManager::instance()->focusId(), 1);
    QCOMPARE(pages()->currentIndex(), 0);
}

void tst_FineEqPanel::selectionChangeStartsAtBandZero()
{
    preset(ParamKey::bandGain(9, 0), -4.5);
    // Drains the preset's own write first, so the empty queue checked at the end speaks for the
    // channel change alone.
    QVERIFY(m_rig.inStep());
    data()->setSelectedChannel(data()->channel(9));
    QCOMPARE(CurveManager::instance()->focusId(), 0);
    QCOMPARE(m_panel->band(), 0);
    // The gain slider counts tenths of a dB: -4.5 dB is -45.
    QCOMPARE(find<QSlider>("dbSlider")->value(), -45);
    QCOMPARE(find<QSlider>("freqSlider")->minimum(), 20);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

void tst_FineEqPanel::loadRedrawsAndSendsNothing()
{
    preset(ParamKey::bandGain(Selected, Band), -0.36);
    preset(ParamKey::bandFreq(Selected, Band), 1234);
    preset(ParamKey::bandQ(Selected, Band), 2.3);
    QVERIFY(m_rig.inStep());
    // Signal spies cannot be copied, so the list holds them through shared pointers. They are
    // attached after the presets have settled and therefore count only what the load itself emits.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QSlider* s : m_panel->findChildren<QSlider*>())
        spies << std::make_shared<QSignalSpy>(s, &QSlider::valueChanged);
    for (QDoubleSpinBox* b : m_panel->findChildren<QDoubleSpinBox*>())
        spies << std::make_shared<QSignalSpy>(b, &QDoubleSpinBox::valueChanged);
    spies << std::make_shared<QSignalSpy>(pageBox(), &QComboBox::currentIndexChanged);
    QSignalSpy loaded(data(), &DataManager::dspParamLoaded);
    data()->loadDspConfigs();
    QVERIFY(loaded.wait(10000));

    // -0.36 dB is -3.6 tenths, which rounds to -4, while the spin box beside it keeps both
    // decimals.
    QCOMPARE(find<QSlider>("dbSlider")->value(), -4); // rounded here, tenths of a dB
    QCOMPARE(find<QAbstractSpinBox>("dbSpinBox")->text(), QStringLiteral("-0.36"));
    QCOMPARE(find<QSlider>("freqSlider")->minimum(), 1151);
    QCOMPARE(find<QSlider>("freqSlider")->value(), 1234);
    QCOMPARE(find<QSlider>("qSlider")->value(), 23);
    QCOMPARE(find<QAbstractSpinBox>("qSpinBox")->text(), QStringLiteral("2.3"));
    // A valueChanged or currentIndexChanged during a load could be taken for a user edit and sent
    // back to the unit, so the controls must be refreshed silently.
    for (const auto& spy : std::as_const(spies))
        QCOMPARE(spy->size(), 0);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QVERIFY(m_rig.inStep());
}

void tst_FineEqPanel::exactFrequencyTypedAndKept()
{
    // 1250 Hz untouched: focus in and out writes nothing, on the band or its group partner.
    preset(ParamKey::bandFreq(Selected, Band), 1250);
    preset(ParamKey::bandFreq(Member, Band), 1250);
    QVERIFY(m_rig.inStep());
    auto* box = find<QAbstractSpinBox>("freqSpinBox");
    QCOMPARE(box->text(), QStringLiteral("1250"));
    // Counts parameter changes from here on, after the presets, so any entry would come from the
    // focus and key events below.
    QSignalSpy edits(data(), &DataManager::paramChanged);
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    // Return and the loss of focus both make a spin box finish editing, even when the text is
    // untouched. Neither may count as a change.
    QTest::keyClick(box, Qt::Key_Return);
    pageBox()->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(edits.size(), 0);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);

    // 1247 Hz is kept to the hertz on both channels and is not pulled to a nominal band frequency.
    typeInto(box, QStringLiteral("1247"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(simBand(m_rig, Selected, Band, BandField::Freq), 1247.0f);
    QCOMPARE(simBand(m_rig, Member, Band, BandField::Freq), 1247.0f);
    QCOMPARE(box->text(), QStringLiteral("1247"));
    QCOMPARE(find<QSlider>("freqSlider")->value(), 1247);

    // Out of range: clamped, and the clamped value shown and sent.
    typeInto(box, QStringLiteral("25000"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(box->text(), QStringLiteral("20000"));
    QCOMPARE(simBand(m_rig, Selected, Band, BandField::Freq), 20000.0f);

    // A unit holding a float just below a whole number (a file written elsewhere): shown as
    // that number, not cut to the one below.
    Bytes image = m_rig.sim().image();
    // Rounding shows 1246.9999 as 1247, whereas cutting off the fraction would show 1246.
    const float held = 1246.9999f;
    // The byte position is the channel's block, plus the band's offset within it, plus the field's
    // offset within the band. The same sum is used below to read the value back.
    std::memcpy(image.data() + Selected * I16O16Layout.chnSize + I16O16Layout.bandOffset(Band) +
                    BandField::Freq,
                &held, 4); // into the program's working image, as a file would bring it
    QVERIFY(m_rig.data->writeSceneImage(reinterpret_cast<const char*>(image.data()),
                                        int(m_rig.dev->sceneParamSize()), -1));
    const size_t at =
        size_t(Selected * I16O16Layout.chnSize + I16O16Layout.bandOffset(Band) + BandField::Freq);
    // Only the display is rounded: the stored float must stay exactly as it was brought in, since
    // showing a value is not an edit.
    QCOMPARE(PanelRig::floatAt(m_rig.programImage(), at), held);
    QCOMPARE(box->text(), QStringLiteral("1247"));
    QCOMPARE(find<QSlider>("freqSlider")->value(), 1247);
}

void tst_FineEqPanel::accessibleNamesAreUniqueWithTheEqRow()
{
    // The page is a child of the host, so the panel moved into it is still deleted when cleanup()
    // resets the host.
    auto* page = new QWidget(m_host.get());
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new EqConfigPanel(page));
    m_panel->setParent(page);
    layout->addWidget(m_panel);
    // Type 0 and type 8 bring up the two pages in turn, and the names must be unique and complete
    // with either one showing.
    for (int type : {0, 8}) {
        data()->setFilterType(Band, type);
        QCOMPARE(pages()->currentIndex(), type ? 1 : 0);
        QCOMPARE(duplicateAccessibleNames(page), QStringList());
        QCOMPARE(unnamedControls(page), QStringList());
    }
    const QStringList expected = {
        "Fine EQ gain",       "Fine EQ gain in dB", "Fine EQ frequency", "Fine EQ frequency in Hz",
        "Fine EQ Q",          "Fine EQ Q value",    "EQ page",           "Band number",
        "All-pass frequency", "All-pass Q",         "EQ bypass",         "EQ reset",
        "Band 12 gain",       "Band 12 frequency",  "Band 12 Q"};
    QStringList names;
    // findChildren also returns hidden widgets, so names from both pages are collected although
    // only the all-pass page is up after the loop.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (accessibility::isControl(w))
            names << accessibility::accessibleName(w);
    // Exactly one match is required, so a missing name fails as well as a doubled one.
    for (const QString& name : expected)
        QVERIFY2(names.count(name) == 1, qPrintable(name));
    // Every control takes the keyboard focus.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (accessibility::isControl(w) && !names.isEmpty() &&
            !accessibility::accessibleName(w).isEmpty())
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(accessibility::accessibleName(w)));
}

// The test class is declared in a source file, so its moc output has to be included after it; the
// slots could not be found or run otherwise.
QTEST_MAIN(tst_FineEqPanel)
#include "tst_fineeqpanel.moc"
