/*
 * Drives the EQ panel with wheel, keys, typed text and clicks, then compares three places: the
 * values held by the simulated unit, the widgets' display and the focus id in CurveManager.
 * Starting values go in through DataManager for one channel at a time, and simulator values are
 * read after m_rig.inStep() has held. Edits on the selected channel must reach the joined one and
 * leave a third channel alone. CurveManager is a singleton that outlives each test, so its focus
 * id is put back to 0 during set-up, before the panel is built.
 */
#include "curvemanager.h"
#include "datamanager.h"
#include "eqconfigpanel.h"
#include "eqfilterconfigpanel.h"
#include "eqinput.h"
#include "outputchannel.h"
#include "scriptedprompts.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <memory>

namespace {

// The EQ group under test: channel 5 selected, channel 3 joined to it.
constexpr int Selected = 5;
constexpr int Member = 3;
// Not joined to the group, so it serves as the control: edits and resets of the group must leave
// its values as they were.
constexpr int Outsider = 0;

// How a data row makes its edit: two wheel notches up, three presses of the Down key, or the row's
// text entered into a spin box.
enum Action
{
    WheelUp,
    KeyDown,
    Typing
};

} // namespace

// Lets the enum travel as a test data column, which goes through Qt's meta type system. The macro
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

// The EQ row against a simulated 16/16 DSP, driven as a user would.
class tst_EqConfigPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void columnEditReachesTheGroup_data();
    void columnEditReachesTheGroup();
    void tabOntoAColumnFocusesItsBand();
    void focusIdMarksOneColumn();
    void resetAsksFirst_data();
    void resetAsksFirst();
    void bypassIsSentAndFollowsTheSelection();
    void loadRedrawsTheColumnsAndSendsNothing();
    void columnsFitTheRowAtTheDesignSize();
    void shownGainIsTheUnitsForEverySliderPosition();

private:
    DataManager* data() const { return m_rig.data.get(); }
    // Writes with Channel scope, so the selected and the joined channel can start a test from
    // different values. The value still travels to the unit, hence the inStep() check that follows
    // presets before an action is judged.
    void preset(const ParamKey& key, double v)
    {
        data()->setValue(key, v, DataManager::EqScope::Channel);
    }
    // The widgets are looked up by object name; findChild() gives null if a name no longer matches
    // the one set in the column.
    QSlider* slider(int band) const
    {
        return m_panel->column(band)->findChild<QSlider*>("vSlider");
    }
    QAbstractSpinBox* freqSpin(int band) const
    {
        return m_panel->column(band)->findChild<QAbstractSpinBox*>("freqSpin");
    }
    QAbstractSpinBox* qSpin(int band) const
    {
        return m_panel->column(band)->findChild<QAbstractSpinBox*>("qSpin");
    }
    QPushButton* bypassButton() const { return m_panel->findChild<QPushButton*>("byPassEqBtn"); }
    QPushButton* resetButton() const { return m_panel->findChild<QPushButton*>("restEqBtn"); }

    // The rig is declared before the panel and so outlives it on destruction too, in the same
    // order that cleanup() keeps.
    PanelRig m_rig;
    std::unique_ptr<EqConfigPanel> m_panel;
};

// Qt Test runs this before every test function and every data row. The rig comes first because
// data() is taken from it, and selection and group are in place before the panel is constructed.
void tst_EqConfigPanel::init()
{
    QVERIFY(m_rig.start());
    data()->setSelectedChannel(data()->channel(Selected));
    data()->setEqChannels({data()->channel(Member), data()->channel(Selected)});
    CurveManager::instance()->setFocusId(0);
    m_panel = std::make_unique<EqConfigPanel>();
    m_panel->show();
    m_panel->activateWindow();
    // Keyboard focus is delivered only in an active window, so the focus checks depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
}

void tst_EqConfigPanel::cleanup()
{
    // The panel goes before the rig whose data it was showing.
    m_panel.reset();
    m_rig.stop();
}

// Each row gives the values of both channels before the edit and those the unit must hold after
// it. Gain and Q carry the selected channel's change over to the member, clamped to the member's
// own limits, while frequency carries the value itself.
void tst_EqConfigPanel::columnEditReachesTheGroup_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("selectedBefore");
    QTest::addColumn<double>("memberBefore");
    // The expected values are float because the simulator readings they are compared with are
    // float.
    QTest::addColumn<float>("selectedAfter");
    QTest::addColumn<float>("memberAfter");

    // Int copies, since a cell must have exactly the type its column was declared with.
    const int gain = BandField::Gain;
    const int freq = BandField::Freq;
    const int q = BandField::Q;
    // Two notches of 0.5 dB: the member follows by as much until its +12 dB limit.
    QTest::newRow("gain wheel, member clamped")
        << WheelUp << 4 << gain << QString() << 0.0 << 11.5 << 1.0f << 12.0f;
    // Three presses of 0.5 dB take 3.0 to 1.5, and the member moves by the same -1.5, from -4.0 to
    // -5.5.
    QTest::newRow("gain keys, relative")
        << KeyDown << 20 << gain << QString() << 3.0 << -4.0 << 1.5f << -5.5f;
    // The member would reach -11.0 - 1.5 = -12.5 and stops at -12.
    QTest::newRow("gain keys, member clamped")
        << KeyDown << 0 << gain << QString() << 0.0 << -11.0 << -1.5f << -12.0f;
    // The frequency is the same for every member.
    QTest::newRow("frequency typed")
        << Typing << 17 << freq << QStringLiteral("1500") << 1000.0 << 800.0 << 1500.0f << 1500.0f;
    // The K stands where the decimal point would be: 2K5 is 2.5 kHz, or 2500 Hz.
    QTest::newRow("frequency typed in kilo notation")
        << Typing << 30 << freq << QStringLiteral("2K5") << 20000.0 << 63.0 << 2500.0f << 2500.0f;
    QTest::newRow("Q typed, relative")
        << Typing << 9 << q << QStringLiteral("4") << 5.0 << 2.0 << 4.0f << 1.0f;
    // The change is +2, so the member would reach 10.5 and stops at 9.
    QTest::newRow("Q typed, member clamped up")
        << Typing << 9 << q << QStringLiteral("7") << 5.0 << 8.5 << 7.0f << 9.0f;
    // The change is -2.5, so the member would reach 0.5 and stops at 0.7.
    QTest::newRow("Q typed, member clamped down")
        << Typing << 1 << q << QStringLiteral("2.5") << 5.0 << 3.0 << 2.5f << 0.7f;
}

void tst_EqConfigPanel::columnEditReachesTheGroup()
{
    QFETCH(Action, action);
    QFETCH(int, band);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(double, selectedBefore);
    QFETCH(double, memberBefore);
    QFETCH(float, selectedAfter);
    QFETCH(float, memberAfter);

    // Picks the parameter key for the row's field; whatever is neither gain nor frequency is taken
    // as Q.
    const auto keyOf = [field](int chn, int b) {
        return field == BandField::Gain   ? ParamKey::bandGain(chn, b)
               : field == BandField::Freq ? ParamKey::bandFreq(chn, b)
                                          : ParamKey::bandQ(chn, b);
    };
    preset(keyOf(Selected, band), selectedBefore);
    preset(keyOf(Member, band), memberBefore);
    QVERIFY(m_rig.inStep());
    const float outsiderBefore = simBand(m_rig, Outsider, band, field);
    QSignalSpy focus(CurveManager::instance(), &CurveManager::focusIdChanged);

    switch (action) {
    case WheelUp:
        // There is no explicit setFocus() here, unlike the key case, yet the checks below still
        // expect the band to end up focused.
        turnWheel(slider(band), 1);
        turnWheel(slider(band), 1);
        break;
    case KeyDown:
        slider(band)->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(slider(band), Qt::Key_Down);
        break;
    case Typing:
        typeInto(field == BandField::Freq ? freqSpin(band) : qSpin(band), text);
        break;
    }

    QVERIFY(m_rig.inStep());
    QCOMPARE(simBand(m_rig, Selected, band, field), selectedAfter);
    QCOMPARE(simBand(m_rig, Member, band, field), memberAfter);
    QCOMPARE(simBand(m_rig, Outsider, band, field), outsiderBefore);
    QCOMPARE(CurveManager::instance()->focusId(), band);
    // Set-up leaves the focus id at 0, so an edit on band 0 need not change it and may give no
    // signal.
    QVERIFY(!focus.isEmpty() || band == 0);
    QVERIFY(m_panel->column(band)->isFocused());
}

void tst_EqConfigPanel::tabOntoAColumnFocusesItsBand()
{
    qSpin(6)->setFocus();
    QVERIFY(QTest::qWaitFor([] { return CurveManager::instance()->focusId() == 6; }, 5000));
    // The key goes to whichever widget has focus at that moment. Q is the last stop in a column,
    // so Tab must land on the next band's slider.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slider(7));
    QCOMPARE(CurveManager::instance()->focusId(), 7);
    for (int b = 0; b < EqConfigPanel::BandCount; ++b)
        QCOMPARE(m_panel->column(b)->isFocused(), b == 7);
    QCOMPARE(m_rig.dev->queuedWrites(), 0); // a focus change writes nothing

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(CurveManager::instance()->focusId(), 6);
}

void tst_EqConfigPanel::focusIdMarksOneColumn()
{
    // The opposite direction to the Tab test: the id is set in CurveManager and the columns must
    // follow.
    CurveManager::instance()->setFocusId(12);
    for (int b = 0; b < EqConfigPanel::BandCount; ++b)
        QCOMPARE(m_panel->column(b)->isFocused(), b == 12);
    // A press on no handle, or a crossover band: no column is marked.
    for (int id : {-1, 31}) {
        CurveManager::instance()->setFocusId(id);
        for (int b = 0; b < EqConfigPanel::BandCount; ++b)
            QVERIFY(!m_panel->column(b)->isFocused());
    }
}

void tst_EqConfigPanel::resetAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void tst_EqConfigPanel::resetAsksFirst()
{
    // All three channels get the same preset, so the outcome shows whom the reset reached:
    // selected and member on yes, nobody on no.
    QFETCH(bool, yes);
    for (int chn : {Selected, Member, Outsider}) {
        preset(ParamKey::bandGain(chn, 3), 6.0);
        preset(ParamKey::bandFreq(chn, 3), 1234);
    }
    QVERIFY(m_rig.inStep());
    ScriptedPrompts prompts;
    // Queued before the click, because the question is asked while the click is being handled.
    prompts.answers << yes;

    QTest::mouseClick(resetButton(), Qt::LeftButton);

    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls.at(0).kind, QStringLiteral("ask"));
    QCOMPARE(prompts.calls.at(0).args.value(0),
             QStringLiteral("Eq Value will be reset, continue?"));
    // Looked at before inStep(), so a write caused by a refused reset would still be seen in the
    // queue.
    if (!yes)
        QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QVERIFY(m_rig.inStep());
    for (int chn : {Selected, Member}) {
        QCOMPARE(simBand(m_rig, chn, 3, BandField::Gain), yes ? 0.0f : 6.0f);
        QCOMPARE(simBand(m_rig, chn, 3, BandField::Freq), yes ? 40.0f : 1234.0f);
        // Q was not preset, so after a refusal the expected value is the one DataManager holds.
        QCOMPARE(simBand(m_rig, chn, 3, BandField::Q),
                 yes ? 5.8f : float(data()->channel(chn)->q(3)));
    }
    QCOMPARE(simBand(m_rig, Outsider, 3, BandField::Gain), 6.0f);
    QCOMPARE(slider(3)->value(), yes ? 0 : 60);
    // 1234 Hz is shown as 1K2, that is 1.2 kHz; the remaining 34 Hz do not appear.
    QCOMPARE(freqSpin(3)->text(), yes ? QStringLiteral("40") : QStringLiteral("1K2"));
}

void tst_EqConfigPanel::bypassIsSentAndFollowsTheSelection()
{
    QPushButton* byp = bypassButton();
    QVERIFY(!byp->isChecked());
    QTest::mouseClick(byp, Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(simChn(m_rig, Selected, I16O16Layout.eqBypass), 1.0f);
    QCOMPARE(simChn(m_rig, Member, I16O16Layout.eqBypass), 0.0f); // a channel's own switch

    QVERIFY(accessibleToggle(byp));
    QVERIFY(!byp->isChecked());
    QVERIFY(m_rig.inStep());
    QCOMPARE(simChn(m_rig, Selected, I16O16Layout.eqBypass), 0.0f);

    // Channel 7 is bypassed while channel 5 is selected, and the write is settled first so that
    // the queue check at the end concerns the selection changes alone.
    data()->setEqBypass(7, true);
    QVERIFY(m_rig.inStep());
    // Selecting a channel must change the button's state without a toggled() signal, as a display
    // update is not a user's switch.
    QSignalSpy toggled(byp, &QPushButton::toggled);
    data()->setSelectedChannel(data()->channel(7));
    QVERIFY(byp->isChecked());
    data()->setSelectedChannel(data()->channel(Selected));
    QVERIFY(!byp->isChecked());
    QCOMPARE(toggled.size(), 0);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

void tst_EqConfigPanel::loadRedrawsTheColumnsAndSendsNothing()
{
    preset(ParamKey::bandGain(Selected, 8), -0.36);
    preset(ParamKey::bandFreq(Selected, 8), 1234);
    preset(ParamKey::bandQ(Selected, 8), 2.3);
    QVERIFY(m_rig.inStep());
    // The spies start after the presets have settled, so they record the load alone.
    QSignalSpy sliderMoved(slider(8), &QSlider::valueChanged);
    QSignalSpy edits(data(), &DataManager::paramChanged);
    QSignalSpy loaded(data(), &DataManager::dspParamLoaded);
    data()->loadDspConfigs();
    // wait() counts only signals that arrive while it runs, so the load has to finish from the
    // event loop, after loadDspConfigs() has returned.
    QVERIFY(loaded.wait(10000));

    // -0.36 dB is -3.6 tenths; rounding would give -4.
    QCOMPARE(slider(8)->value(), -3); // tenths of a dB, the fraction dropped
    QCOMPARE(freqSpin(8)->text(), QStringLiteral("1K2"));
    QCOMPARE(qSpin(8)->text(), QStringLiteral("2.3"));
    QCOMPARE(sliderMoved.size(), 0);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QVERIFY(m_rig.inStep());
    for (const QList<QVariant>& e : std::as_const(edits))
        QVERIFY(e.at(0).value<ParamKey>().isWildcard()); // the load only
}

void tst_EqConfigPanel::columnsFitTheRowAtTheDesignSize()
{
    m_panel->setFixedSize(1280, 189);
    QVERIFY(QTest::qWaitFor([this] { return m_panel->column(30)->isVisible(); }, 5000));
    QApplication::processEvents();
    // QRect::right() is the last pixel inside, so a column with right edge 39 may be followed by
    // one starting at 40. Starting from -1 lets the first column begin at 0.
    int right = -1;
    for (int b = 0; b < EqConfigPanel::BandCount; ++b) {
        const QRect g = m_panel->column(b)->geometry();
        QVERIFY2(g.left() > right, qPrintable(QStringLiteral("band %1 overlaps").arg(b)));
        right = g.right();
        QVERIFY(m_panel->rect().contains(g));
        // geometry() is relative to a widget's parent, so this comparison holds for direct
        // children of the column.
        for (QWidget* w : {static_cast<QWidget*>(slider(b)), static_cast<QWidget*>(freqSpin(b)),
                           static_cast<QWidget*>(qSpin(b))})
            QVERIFY(m_panel->column(b)->rect().contains(w->geometry()));
    }
    // "20K" and "9.0" fit their boxes; BYP, RES, F and Q their places.
    QVERIFY(freqSpin(30)->fontMetrics().horizontalAdvance(QStringLiteral("20K")) <
            freqSpin(30)->width());
    for (QPushButton* b : {bypassButton(), resetButton()})
        QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width() - 8);
    for (QLabel* l : m_panel->findChildren<QLabel*>())
        QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
    QVERIFY(m_panel->column(0)->geometry().left() >=
            m_panel->findChild<QWidget*>("labelColumn")->geometry().right());
}

void tst_EqConfigPanel::shownGainIsTheUnitsForEverySliderPosition()
{
    // Every tenth of the range, as the unit's float holds it: the slider shows that tenth, the
    // column's tool tip the gain with two decimals.
    constexpr int Band = 6;
    QSlider* s = slider(Band);
    // The first pass sends every position through to the unit; the second checks the display after
    // each single step.
    for (int tenths = s->minimum(); tenths <= s->maximum(); ++tenths)
        preset(ParamKey::bandGain(Selected, Band), tenths / 10.0);
    QVERIFY(m_rig.inStep());
    // Mismatches are collected rather than failing at once, so one run reports every wrong
    // position.
    QStringList wrong;
    for (int tenths = s->minimum(); tenths <= s->maximum(); ++tenths) {
        m_rig.data->setValue(ParamKey::bandGain(Selected, Band), tenths / 10.0,
                             DataManager::EqScope::Channel);
        const float held = float(m_rig.data->value(ParamKey::bandGain(Selected, Band)));
        // A float often lies just beside its tenth: 8.2 is held as about 8.1999998, and plain
        // truncation of ten times that would show 81 instead of 82.
        if (s->value() != tenths || std::lround(held * 10.0f) != tenths)
            wrong << QStringLiteral("%1 shown %2").arg(tenths).arg(s->value());
        // The tool tip counts bands from one, so index 6 reads as Band 7.
        const QString tip = QStringLiteral("Band 7: %1 dB").arg(tenths / 10.0, 0, 'f', 2);
        if (s->toolTip() != tip)
            wrong << s->toolTip();
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(','))));
    QVERIFY(m_rig.inStep());
    // The sweep ends at the slider's maximum, which must be the value left in the unit.
    QCOMPARE(simBand(m_rig, Selected, Band, BandField::Gain), float(s->maximum() / 10.0));
    // A remainder finer than a tenth is still dropped toward zero.
    preset(ParamKey::bandGain(Selected, Band), -8.27);
    // -8.27 dB is -82.7 tenths and must give -82, not -83, so float noise is evened out while a
    // real remainder is cut.
    QCOMPARE(s->value(), -82);
    QCOMPARE(s->toolTip(), QStringLiteral("Band 7: -8.27 dB"));
}

// Supplies main() with an application object and runs the private slots. The moc include after it
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_EqConfigPanel)
#include "tst_eqconfigpanel.moc"
