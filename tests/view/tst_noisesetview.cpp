// The noise gate dialog against a simulated 16/16 DSP: the threshold in half-dB steps, the
// trigger time in 1 ms steps within 50..3000, the switch, and what reaches the device.

#include "dialog.h"
#include "doublespinbox.h"
#include "filterenablebtn.h"
#include "noisesetview.h"
#include "panelrig.h"
#include "spintyping.h"
#include "wheelturn.h"

// Each test, and each data row, runs between its own init() and cleanup(), so it starts from a new
// dialog. The pattern is to set start values through m_rig.data, pass inStep(), open() the dialog,
// act on it and read the simulator's sub block.
class tst_NoiseSetView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheDeviceBlock();
    void thresholdStepsHalfADecibel_data();
    void thresholdStepsHalfADecibel();
    void triggerTimeStepsOneMillisecond_data();
    void triggerTimeStepsOneMillisecond();
    void switchActsAtOnce_data();
    void switchActsAtOnce();
    void everyControlHasItsOwnName();

private:
    void open();
    // Reads the simulator's block rather than the host's data, so it shows what arrived. The
    // offset is in bytes.
    float block(int offset) { return PanelRig::floatAt(m_rig.sim().subBlock(), size_t(offset)); }

    PanelRig m_rig;
    QPointer<Dialog> m_frame;
    // Replaced by open() and not reset by cleanup(), so use it only after open() in the same test.
    NoiseSetView* m_view = nullptr;
};

namespace {
// Noise gate fields of the sub block.
constexpr int GateOn = 32;
// The four offsets lie one float apart; the switch is read as a float too, with 1.0 for on.
constexpr int Threshold = 36;
constexpr int Attack = 40;
constexpr int DelayTime = 44;

// The data tables carry a gesture as int, and the tests cast it back before calling act().
enum Gesture
{
    KeyUp,
    KeyDown,
    WheelUp,
    WheelDown,
    PageUp,
    TypeAndReturn, // types -42.5 and commits it with Return
};

// Takes the common base class so that both boxes can use it. The text of TypeAndReturn is fixed at
// a negative value, so that gesture fits the threshold box but not the trigger time.
void act(QAbstractSpinBox* box, Gesture g)
{
    box->setFocus();
    switch (g) {
    case KeyUp:
        QTest::keyClick(box, Qt::Key_Up);
        break;
    case KeyDown:
        QTest::keyClick(box, Qt::Key_Down);
        break;
    case WheelUp:
        turnWheel(box, 1);
        break;
    case WheelDown:
        turnWheel(box, -1);
        break;
    case PageUp:
        QTest::keyClick(box, Qt::Key_PageUp);
        break;
    case TypeAndReturn:
        typeInto(box, QStringLiteral("-42.5"));
        break;
    }
}
} // namespace

void tst_NoiseSetView::init()
{
    QVERIFY(m_rig.start());
}

void tst_NoiseSetView::cleanup()
{
    // The dialog goes before the rig stops. If the test ended before open(), or the dialog is
    // already gone, the QPointer is null and the delete does nothing.
    delete m_frame.data();
    m_rig.stop();
}

void tst_NoiseSetView::open()
{
    m_view = new NoiseSetView;
    m_frame = new Dialog(m_view, m_view->windowTitle());
    m_frame->setVisible(true);
    // A failure here returns from open() only; the calling test still runs on.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void tst_NoiseSetView::showsTheDeviceBlock()
{
    m_rig.data->setNoiseGateEnable(true);
    m_rig.data->setNoiseThreshold(-62.5f);
    m_rig.data->setNoiseAttack(120);
    QVERIFY(m_rig.inStep());
    // The spy exists before the read is started, so a quick answer cannot be missed.
    QSignalSpy loaded(m_rig.dev, &DSPDevice::mixChnLoad);
    m_rig.dev->loadSubChnMix();
    QVERIFY(loaded.wait(10000));
    open();
    QCOMPARE(m_frame->title(), QStringLiteral("Noise Gate"));
    QCOMPARE(m_frame->size(), QSize(320, 225));
    QVERIFY(m_view->switchButton()->isChecked());
    QCOMPARE(m_view->levelSpin()->text(), QStringLiteral("-62.5dB"));
    QCOMPARE(m_view->attackSpin()->text(), QStringLiteral("120ms"));

    // A block read while the dialog is open is shown at once.
    m_rig.data->setNoiseThreshold(-10.0f);
    QVERIFY(m_rig.inStep());
    m_rig.dev->loadSubChnMix();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(m_view->levelSpin()->value(), -10.0);
    // Showing a block that was read must not queue it as an edit.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

void tst_NoiseSetView::thresholdStepsHalfADecibel_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<int>("gesture");
    // Expected both in the device and in the box. Halves are exact in float and double, so the
    // conversion loses nothing.
    QTest::addColumn<float>("held");

    QTest::newRow("key up") << -60.0f << int(KeyUp) << -59.5f;
    QTest::newRow("key down") << -60.0f << int(KeyDown) << -60.5f;
    QTest::newRow("wheel up") << -60.5f << int(WheelUp) << -60.0f;
    QTest::newRow("wheel down") << -0.5f << int(WheelDown) << -1.0f;
    // A Qt spin box normally moves ten steps on Page Up, which from -3.0 would run into the 0 dB
    // limit.
    QTest::newRow("page up: one step") << -3.0f << int(PageUp) << -2.5f;
    QTest::newRow("up at 0 dB") << 0.0f << int(KeyUp) << 0.0f;
    QTest::newRow("down at -100 dB") << -100.0f << int(KeyDown) << -100.0f;
    // Return commits the box and presses no button of the dialog (the gate stays off).
    QTest::newRow("typed, Return") << -60.0f << int(TypeAndReturn) << -42.5f;
}

void tst_NoiseSetView::thresholdStepsHalfADecibel()
{
    QFETCH(float, start);
    QFETCH(int, gesture);
    QFETCH(float, held);

    m_rig.data->setNoiseThreshold(start);
    QVERIFY(m_rig.inStep());
    open();
    // Taken after the start value has arrived, so a later difference comes from the gesture.
    const Bytes before = m_rig.sim().subBlock();
    act(m_view->levelSpin(), Gesture(gesture));
    // Sent at once, without Return or a focus change.
    QVERIFY(m_rig.inStep());
    QCOMPARE(block(Threshold), held);
    QCOMPARE(m_view->levelSpin()->value(), double(held));
    const Bytes after = m_rig.sim().subBlock();
    for (int i : {GateOn, Attack, DelayTime})
        QCOMPARE(block(i), PanelRig::floatAt(before, size_t(i)));
}

void tst_NoiseSetView::triggerTimeStepsOneMillisecond_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<int>("gesture");
    QTest::addColumn<float>("held");

    QTest::newRow("up from 50") << 50.0f << int(KeyUp) << 51.0f;
    // One step down would give 49, below the range, so the value stays.
    QTest::newRow("down at 50") << 50.0f << int(KeyDown) << 50.0f;
    QTest::newRow("wheel down from 700") << 700.0f << int(WheelDown) << 699.0f;
    QTest::newRow("up at 3000") << 3000.0f << int(KeyUp) << 3000.0f;
}

void tst_NoiseSetView::triggerTimeStepsOneMillisecond()
{
    QFETCH(float, start);
    QFETCH(int, gesture);
    QFETCH(float, held);

    m_rig.data->setNoiseAttack(start);
    m_rig.data->setNoiseDelay(400);
    QVERIFY(m_rig.inStep());
    open();
    act(m_view->attackSpin(), Gesture(gesture));
    QVERIFY(m_rig.inStep());
    QCOMPARE(block(Attack), held);
    QCOMPARE(block(DelayTime), 400.0f); // the delay time is the sub mix dialog's
}

void tst_NoiseSetView::switchActsAtOnce_data()
{
    QTest::addColumn<bool>("accessible");
    QTest::newRow("click") << false;
    QTest::newRow("accessibility toggle") << true;
}

void tst_NoiseSetView::switchActsAtOnce()
{
    QFETCH(bool, accessible);
    open();
    FilterEnableBtn* button = m_view->switchButton();
    // The gate starts off, so a single toggle must give ON.
    QVERIFY(!button->isChecked());
    if (accessible)
        QVERIFY(accessibleToggle(button));
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(block(GateOn), 1.0f);
    QCOMPARE(button->stateText(), QStringLiteral("ON"));
}

void tst_NoiseSetView::everyControlHasItsOwnName()
{
    open();
    // Comparing lists instead of counts lets a failure name the controls concerned.
    QCOMPARE(unnamedControls(m_frame), QStringList());
    QCOMPARE(duplicateAccessibleNames(m_frame), QStringList());
}

QTEST_MAIN(tst_NoiseSetView)
#include "tst_noisesetview.moc"
