// The master level panel against a simulated 16/16 DSP: wheel, typing, keys and mute reach the
// device's master fields exactly; levels show in whole dB; redraws send nothing.

#include "../widgets/fakecatalog.h"
#include "mainvolpanel.h"
#include "paintcount.h"
#include "panelrig.h"
#include "spinbox.h"
#include "spintyping.h"
#include "wheelturn.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace {

// The controls of one row and the image fields they edit.
struct Row
{
    // The panel owns the controls, so a Row must not be used after the panel is gone.
    QSlider* slider;
    SpinBox* box;
    QToolButton* mute;
    int levelField;
    // This field is the reverse of the mute button: 1.0 while the level is audible, 0.0 while the
    // button is checked.
    int onField;
};

} // namespace

// init() starts a fresh unit and panel for each test and each data row, so levels begin at 0 dB
// and nothing carries over. The tests find a row's controls with row(), operate them as a user
// would, wait with inStep() and then read the image fields with globalFloat(). Several also look
// at the other row or at queuedWrites(), to show that nothing else was sent.
class tst_MainVolPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void levelReachesTheDevice_data();
    void levelReachesTheDevice();
    void muteGreysTheLevelAndSends_data();
    void muteGreysTheLevelAndSends();
    void fractionIsDroppedAndNeverSentBack();
    void loadRepaintsOnlyTheChangedLevel();
    void focusedSliderIsMarked();
    void languageChangeRenamesTheRows();

private:
    Row row(bool output) const;

    // Declared before the panel, so it is destroyed after it.
    PanelRig m_rig;
    std::unique_ptr<MainVolPanel> m_panel;
};

void tst_MainVolPanel::init()
{
    // The rig has to run before the panel is built on it. If a check in init() fails, Qt Test does
    // not run the test function.
    QVERIFY(m_rig.start());
    m_panel = std::make_unique<MainVolPanel>();
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void tst_MainVolPanel::cleanup()
{
    // The panel goes first, while the data it shows still exists.
    m_panel.reset();
    m_rig.stop();
}

// Finds the controls by object name, so the names in the panel are part of this test: false gives
// inputVolSlider, inputSpinBox and inputEnableBtn. The slider names do not follow one pattern and
// are therefore written out. findChild() returns null for a name that does not exist.
Row tst_MainVolPanel::row(bool output) const
{
    const char* prefix = output ? "output" : "input";
    auto* slider =
        m_panel->findChild<QSlider*>(output ? QStringLiteral("outputSlider") : "inputVolSlider");
    auto* box = m_panel->findChild<SpinBox*>(QLatin1String(prefix) + "SpinBox");
    auto* mute = m_panel->findChild<QToolButton*>(QLatin1String(prefix) + "EnableBtn");
    return {slider, box, mute, output ? I16O16Layout.outputVolume : I16O16Layout.inputVolume,
            output ? I16O16Layout.outputVolumeOn : I16O16Layout.inputVolumeOn};
}

// Each row uses one way of input: notches if not 0, else the typed text, else the key. Levels are
// whole dB from -40 to 6, and one notch is 1 dB, so -3 notches from 0 dB give -3.
void tst_MainVolPanel::levelReachesTheDevice_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("notches"); // wheel notches over the slider, when not typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key"); // a key pressed on the focused slider
    QTest::addColumn<int>("expected");

    // The device starts at 0 dB, not muted.
    QTest::newRow("input wheel up") << false << 2 << QString() << 0 << 2;
    QTest::newRow("output wheel down") << true << -3 << QString() << 0 << -3;
    QTest::newRow("input typed") << false << 0 << "-12" << 0 << -12;
    QTest::newRow("output typed top") << true << 0 << "6" << 0 << 6;
    QTest::newRow("output typed bottom") << true << 0 << "-40" << 0 << -40;
    // A typed 7 is refused and not cut to the top value 6, so the level stays at 0.
    QTest::newRow("input typed above the range") << false << 0 << "7" << 0 << 0;
    // End goes to the top of the range and Home to the bottom.
    QTest::newRow("input End key") << false << 0 << QString() << int(Qt::Key_End) << 6;
    QTest::newRow("output Home key") << true << 0 << QString() << int(Qt::Key_Home) << -40;
}

void tst_MainVolPanel::levelReachesTheDevice()
{
    QFETCH(bool, output);
    QFETCH(int, notches);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, expected);
    const Row r = row(output);
    // The row that is not operated; its fields must keep their starting values.
    const Row other = row(!output);

    if (notches) {
        for (int i = 0; i < qAbs(notches); ++i) // one event per notch, as a mouse wheel sends
            turnWheel(r.slider, notches > 0 ? 1 : -1);
    } else if (!typed.isEmpty()) {
        r.box->setFocus();
        typeAndCommit(r.box, typed);
    } else {
        r.slider->setFocus();
        QTest::keyClick(r.slider, Qt::Key(key));
    }

    // The slider and the box show the same level, whichever of them was used.
    QCOMPARE(r.slider->value(), expected);
    QCOMPARE(r.box->value(), expected);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.globalFloat(r.levelField), float(expected));
    // Changing a level must not touch the mute.
    QCOMPARE(m_rig.globalFloat(r.onField), 1.0f);
    QCOMPARE(m_rig.globalFloat(other.levelField), 0.0f);
    QCOMPARE(m_rig.globalFloat(other.onField), 1.0f);
}

void tst_MainVolPanel::muteGreysTheLevelAndSends_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<bool>("accessible"); // the accessibility toggle instead of a click

    QTest::newRow("input click") << false << false;
    QTest::newRow("output click") << true << false;
    QTest::newRow("input accessible") << false << true;
    QTest::newRow("output accessible") << true << true;
}

// Mutes and unmutes one row. The level is set to -7 first, because a mute that reset the level to
// 0 could not be told apart from the starting state.
void tst_MainVolPanel::muteGreysTheLevelAndSends()
{
    QFETCH(bool, output);
    QFETCH(bool, accessible);
    const Row r = row(output);
    r.box->setFocus();
    typeAndCommit(r.box, QStringLiteral("-7"));
    QVERIFY(m_rig.inStep());
    // Both ways of pressing must have the same effect, whether by mouse or through the
    // accessibility interface.
    const auto press = [&] {
        if (accessible)
            QVERIFY(accessibleToggle(r.mute));
        else
            QTest::mouseClick(r.mute, Qt::LeftButton);
    };

    press();
    QVERIFY(r.mute->isChecked());
    QVERIFY(!r.slider->isEnabled());
    QVERIFY(!r.box->isEnabled());
    // Muting one row leaves the other one usable.
    QVERIFY(row(!output).slider->isEnabled());
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.globalFloat(r.onField), 0.0f);
    QCOMPARE(m_rig.globalFloat(r.levelField), -7.0f); // the level stays

    // The second press lifts the mute, and the level comes back without having been entered again.
    press();
    QVERIFY(!r.mute->isChecked());
    QVERIFY(r.slider->isEnabled());
    QVERIFY(r.box->isEnabled());
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.globalFloat(r.onField), 1.0f);
    QCOMPARE(m_rig.globalFloat(r.levelField), -7.0f);
}

// The panel shows whole dB, but the unit may hold a fraction. Showing such a level must not round
// the value on the unit; only an edit by the user replaces it.
void tst_MainVolPanel::fractionIsDroppedAndNeverSentBack()
{
    // Levels with a fraction, set by an earlier program version or a scene file.
    m_rig.data->setInputMasterVol(-12.7, true);
    // The false mutes the output, so the load has to show a muted row as well.
    m_rig.data->setOutputMasterVol(-0.5, false);
    QVERIFY(m_rig.inStep());
    const Row in = row(false);
    const Row out = row(true);
    // Connected after the levels were set, so the spies record only what the load and the redraw
    // cause.
    QSignalSpy sliderMoved(in.slider, &QSlider::valueChanged);
    QSignalSpy boxChanged(in.box, &SpinBox::valueChanged);

    // Read back from the device, and a redraw on top.
    QSignalSpy loaded(m_rig.data.get(), &DataManager::dspParamLoaded);
    m_rig.data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    m_panel->syncDisplay();

    // The fraction is cut toward zero, not rounded: -12.7 shows as -12 and not as -13.
    QCOMPARE(in.slider->value(), -12);
    QCOMPARE(in.box->value(), -12);
    QCOMPARE(in.box->text(), QStringLiteral("-12dB"));
    // -0.5 is cut to 0 in the same way.
    QCOMPARE(out.slider->value(), 0);
    QCOMPARE(out.box->value(), 0);
    QVERIFY(out.mute->isChecked());
    QVERIFY(!out.slider->isEnabled());
    QVERIFY(!out.box->isEnabled());
    QVERIFY(in.slider->isEnabled());
    // Neither control reports a change and no write is queued, so the shown -12 does not go back
    // as a new level.
    QCOMPARE(sliderMoved.size(), 0);
    QCOMPARE(boxChanged.size(), 0);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QVERIFY(m_rig.inStep());
    // The unit still holds the exact fractions.
    QCOMPARE(m_rig.globalFloat(I16O16Layout.inputVolume), -12.7f);
    QCOMPARE(m_rig.globalFloat(I16O16Layout.outputVolume), -0.5f);

    // An edit starts from the shown whole dB.
    turnWheel(in.slider, 1);
    QVERIFY(m_rig.inStep());
    // One notch up from the shown -12 gives -11; counting from the stored -12.7 would have given
    // -11.7.
    QCOMPARE(m_rig.globalFloat(I16O16Layout.inputVolume), -11.0f);
    QCOMPARE(m_rig.globalFloat(I16O16Layout.outputVolumeOn), 0.0f);
}

void tst_MainVolPanel::loadRepaintsOnlyTheChangedLevel()
{
    // Another level on the unit, mutes as they were: the load moves the input row's slider
    // and box, and leaves the labels and the output row unpainted.
    m_rig.data->setOutputMasterVol(-20.0, false);
    QVERIFY(m_rig.inStep());
    // Carries out the repaints still pending from the setup, so that they are not counted below.
    QCoreApplication::processEvents();
    // Written through the device and past the data manager, so the program learns of the -9 dB
    // only through the load. The output values are the ones already set, so that row has no reason
    // to change.
    m_rig.dev->setInputMaster(-9.0, -20.0, true, false);
    QVERIFY(m_rig.inStep());
    const Row in = row(false);
    const Row out = row(true);
    PaintCount inSlider(in.slider);
    PaintCount inLabel(m_panel->findChild<QLabel*>(QStringLiteral("inputLabel")));
    PaintCount outSlider(out.slider);
    PaintCount outMute(out.mute);

    QSignalSpy loaded(m_rig.data.get(), &DataManager::dspParamLoaded);
    m_rig.data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    // Repaints are delivered through the event loop, so they have to be processed before the
    // counts are read.
    QCoreApplication::processEvents();

    QCOMPARE(in.slider->value(), -9);
    // Any number above 0 will do, since Qt may merge several updates into one paint.
    QVERIFY(inSlider.count() > 0);
    QCOMPARE(inLabel.count(), 0);
    QCOMPARE(outSlider.count(), 0);
    QCOMPARE(outMute.count(), 0);
    QVERIFY(!out.slider->isEnabled());
    QVERIFY(!out.box->isEnabled());
    QVERIFY(in.slider->isEnabled());
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

// Compares one pixel of the panel with and without the focus on the slider. The shade without
// focus is taken first, with the box focused, and has to come back exactly when the slider loses
// the focus.
void tst_MainVolPanel::focusedSliderIsMarked()
{
    const Row in = row(false);
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    // A corner of the slider, where the slider itself draws nothing.
    const QPoint corner = in.slider->geometry().topLeft() + QPoint(1, 1);
    // Each call renders the panel anew, so the colour belongs to the focus state at that moment.
    const auto shade = [&] {
        return m_panel->grab().toImage().pixelColor(corner);
    };

    in.box->setFocus();
    QTRY_VERIFY(in.box->hasFocus());
    const QColor plain = shade();
    QTest::keyClick(in.box, Qt::Key_Backtab); // back to the slider
    QTRY_VERIFY(in.slider->hasFocus());
    const QColor marked = shade();
    // On failure both colours are printed. The check after it computes the expected red: a plain
    // value of 51 gives 51 + 204 * 80 / 255 = 115, with 2 steps allowed for rounding.
    QVERIFY2(marked.lightness() > plain.lightness(),
             qPrintable(QStringLiteral("%1 -> %2").arg(plain.name(), marked.name())));
    // The white of alpha 80 over the plain background.
    QVERIFY(qAbs(marked.red() - (plain.red() + (255 - plain.red()) * 80 / 255)) <= 2);
    QTest::keyClick(in.slider, Qt::Key_Tab);
    QTRY_VERIFY(!in.slider->hasFocus());
    QCOMPARE(shade(), plain);
    // Moving the focus back and forth sends nothing to the unit.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

// The texts have to change in a panel that is already open, both when a translation is installed
// and when it is removed. The visible label and the spoken name of the mute button are checked, as
// they are separate texts.
void tst_MainVolPanel::languageChangeRenamesTheRows()
{
    FakeCatalog catalog;
    catalog.add("MainVolPanel", "Input", QStringLiteral("Eingang"));
    catalog.add("MainVolPanel", "Output master mute", QStringLiteral("Ausgang stumm"));
    catalog.install();
    const Row out = row(true);
    QCOMPARE(m_panel->findChild<QLabel*>(QStringLiteral("inputLabel"))->text(),
             QStringLiteral("Eingang"));
    QCOMPARE(accessibleName(out.mute), QStringLiteral("Ausgang stumm"));
    // Without the catalogue the source texts have to return, so the panel must set its texts again
    // and not just once.
    catalog.remove();
    QCOMPARE(m_panel->findChild<QLabel*>(QStringLiteral("inputLabel"))->text(),
             QStringLiteral("Input"));
    QCOMPARE(accessibleName(out.mute), QStringLiteral("Output master mute"));
    QCOMPARE(accessibleName(out.box), QStringLiteral("Output master level in dB"));
}

QTEST_MAIN(tst_MainVolPanel)
#include "tst_mainvolpanel.moc"
