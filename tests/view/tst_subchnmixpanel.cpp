// The sub mix dialog against a simulated 16/16 DSP: the rows shown in and outside debug mode,
// what the boxes show of the device's sub and noise-gate block and what an edit sends.

#include "combobox.h"
#include "configmanger.h"
#include "dialog.h"
#include "doublespinbox.h"
#include "panelrig.h"
#include "spintyping.h"
#include "subchnmixpanel.h"
#include "wheelturn.h"

#include <QLabel>
#include <QPushButton>

// Opens the sub mix dialog on a simulated device and checks both directions: values held by the
// device appear in the boxes, and edits end up as floats in the simulator's sub block. init()
// starts a rig for each test, and the test then calls open() itself, because the debug flag is set
// before the panel is built. After an edit, m_rig.inStep() has to succeed before the block is
// read. cleanup() removes the dialog, the flag and the rig again, so no test inherits the state of
// another.
class tst_SubChnMixPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void debugRowsOnlyInDebugMode_data();
    void debugRowsOnlyInDebugMode();
    void showsTheDeviceBlock();
    void editsReachTheDevice_data();
    void editsReachTheDevice();
    void noiseGateButtonNamesItsState_data();
    void noiseGateButtonNamesItsState();
    void subSourceChoiceSends();
    void everyControlHasItsOwnName();

private:
    // Returns void because QVERIFY leaves the function with a plain return when it fails.
    void open(bool debug);
    static void setDebugFlag(bool on)
    {
        // The blocker holds until the function ends, so the flag changes without a signal from the
        // manager, and signals flow again afterwards.
        const QSignalBlocker quiet(ConfigManger::instance());
        ConfigManger::instance()->setDebugMode(on);
    }
    // Finds a box by its object name. A name that doesn't exist gives nullptr, and the tests use
    // the result directly, so the names in the tables must match those set in the panel.
    DoubleSpinBox* box(const QString& name) const
    {
        return m_panel->findChild<DoubleSpinBox*>(name);
    }
    // The offset counts bytes, not floats: the gain at 12 and the attack time at 16 are
    // neighbours.
    float block(int offset) { return PanelRig::floatAt(m_rig.sim().subBlock(), size_t(offset)); }

    PanelRig m_rig;
    // Goes null when the dialog is destroyed, so cleanup() can delete it whether or not the test
    // got as far as open().
    QPointer<Dialog> m_frame;
    // Set by open() and not reset between tests, so nothing may use it before open() has run.
    SubChnMixPanel* m_panel = nullptr;
};

void tst_SubChnMixPanel::init()
{
    QVERIFY(m_rig.start());
}

void tst_SubChnMixPanel::cleanup()
{
    // The dialog goes while the rig is still running, so no panel is left working on a stopped
    // device.
    delete m_frame.data();
    // The flag sits in a shared instance that outlives the test, so it has to be put back here.
    setDebugFlag(false);
    m_rig.stop();
}

void tst_SubChnMixPanel::open(bool debug)
{
    // Only the flag the dialog reads: announced, the mode would make the device act as a
    // 12-output unit and read everything again, which is not this dialog's business.
    setDebugFlag(debug);
    m_panel = new SubChnMixPanel;
    m_frame = new Dialog(m_panel, m_panel->windowTitle());
    m_frame->setVisible(true);
    // The window must really be on screen before the tests ask for visible rows or send input.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void tst_SubChnMixPanel::debugRowsOnlyInDebugMode_data()
{
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QSize>("size");

    QTest::newRow("normal") << false << QStringList{"Sub Source", "Sub Gain"} << QSize(280, 150);
    QTest::newRow("debug") << true
                           << QStringList{"Sub Source",     "Sub Gain",      "Sub AttackTime",
                                          "Sub DelayTime",  "Sub Threshold", "noiseEnable",
                                          "noiseThreshold", "noiseAttackMs", "noiseDelayMs"}
                           << QSize(280, 450);
}

void tst_SubChnMixPanel::debugRowsOnlyInDebugMode()
{
    QFETCH(bool, debug);
    QFETCH(QStringList, labels);
    QFETCH(QSize, size);

    open(debug);
    QCOMPARE(m_frame->title(), QStringLiteral("Sub Mix"));
    QCOMPARE(m_frame->size(), size);
    QStringList shown;
    // Hidden labels are skipped, and the rest are compared in the order of the child objects, so a
    // row in the wrong place fails as well as a missing one.
    for (QLabel* label : m_panel->findChildren<QLabel*>())
        if (label->isVisible())
            shown << label->text();
    QCOMPARE(shown, labels);
    QCOMPARE(m_panel->sourceBox()->isVisible(), true);
    QCOMPARE(box("subChnGain")->isVisible(), true);
    // The debug boxes must exist in normal mode too, merely hidden: box() would give nullptr for
    // one that was never made.
    for (const char* name : {"attackTime", "delayTime", "thresholdBox", "noiseThresholdBox",
                             "noiseAttackMsBox", "noiseDelayMsBox"})
        QCOMPARE(box(QLatin1String(name))->isVisible(), debug);
    QCOMPARE(m_panel->noiseEnableButton()->isVisible(), debug);
}

void tst_SubChnMixPanel::showsTheDeviceBlock()
{
    // Every field gets a different value, so two boxes mixed up would show. Gain and threshold are
    // fractions here but percentages in the boxes: 0.42 appears as 42% and 0.07 as 7.
    m_rig.data->setSubGain(0.42f);
    m_rig.data->setSubAttack(250);
    m_rig.data->setSubDelay(1200);
    m_rig.data->setSubThreshold(0.07f);
    m_rig.data->setNoiseGateEnable(true);
    m_rig.data->setNoiseThreshold(-37);
    m_rig.data->setNoiseAttack(80);
    m_rig.data->setNoiseDelay(900);
    QVERIFY(m_rig.inStep());
    open(true);
    // As the device gives it back.
    QSignalSpy loaded(m_rig.dev, &DSPDevice::mixChnLoad);
    // The spy is already connected when the block is requested, so the answer can't slip past it.
    m_rig.dev->loadSubChnMix();
    QVERIFY(loaded.wait(10000));

    QCOMPARE(box("subChnGain")->text(), QStringLiteral("42%"));
    QCOMPARE(box("attackTime")->value(), 250.0);
    QCOMPARE(box("delayTime")->value(), 1200.0);
    QCOMPARE(box("thresholdBox")->value(), 7.0);
    QVERIFY(m_panel->noiseEnableButton()->isChecked());
    QCOMPARE(m_panel->noiseEnableButton()->text(), QStringLiteral("enable"));
    QCOMPARE(box("noiseThresholdBox")->text(), QStringLiteral("-37dB"));
    QCOMPARE(box("noiseAttackMsBox")->value(), 80.0);
    QCOMPARE(box("noiseDelayMsBox")->value(), 900.0);
    // Filling the boxes from the device must not count as editing them, or each load would queue
    // writes back.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

void tst_SubChnMixPanel::editsReachTheDevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset"); // of the field in the sub block
    // What the block must hold afterwards, in the device's own scale: a typed 55 becomes 0.55.
    QTest::addColumn<float>("held");

    QTest::newRow("gain 55 %") << "subChnGain"
                               << "55" << 12 << 0.55f;
    QTest::newRow("attack 640") << "attackTime"
                                << "640" << 16 << 640.0f;
    QTest::newRow("delay 2500") << "delayTime"
                                << "2500" << 20 << 2500.0f;
    // A number beyond the box's range is clamped to it, and the limit is sent.
    QTest::newRow("delay beyond 3000") << "delayTime"
                                       << "9999" << 20 << 3000.0f;
    QTest::newRow("threshold 12 %") << "thresholdBox"
                                    << "12" << 24 << 0.12f;
    QTest::newRow("noise attack 75") << "noiseAttackMsBox"
                                     << "75" << 40 << 75.0f;
    // The lower limit works the same way: 7 is raised to 50 and 50 is sent.
    QTest::newRow("noise delay below 50") << "noiseDelayMsBox"
                                          << "7" << 44 << 50.0f;
}

void tst_SubChnMixPanel::editsReachTheDevice()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QFETCH(float, held);

    open(true);
    // Copied after the dialog is open, so that the comparison below sees only what the edit
    // changed.
    const Bytes before = m_rig.sim().subBlock();
    typeInto(box(name), typed);
    QVERIFY(m_rig.inStep());
    const Bytes after = m_rig.sim().subBlock();
    // QCOMPARE allows a tiny relative difference between floats, so rounding in 55 / 100 does no
    // harm.
    QCOMPARE(block(offset), held);
    // Only the four bytes of the edited float may differ. For the gain these are bytes 12 to 15; a
    // change anywhere else fails and prints its index.
    for (size_t i = 0; i < after.size(); ++i)
        if (int(i) < offset || int(i) >= offset + 4)
            QVERIFY2(after[i] == before[i], qPrintable(QString::number(i)));
}

void tst_SubChnMixPanel::noiseGateButtonNamesItsState_data()
{
    QTest::addColumn<bool>("accessible");
    QTest::newRow("click") << false;
    QTest::newRow("accessibility toggle") << true;
}

void tst_SubChnMixPanel::noiseGateButtonNamesItsState()
{
    QFETCH(bool, accessible);
    open(true);
    QPushButton* button = m_panel->noiseEnableButton();
    // The text names the present state, not what a click would do: with the gate off it reads
    // "disable".
    QCOMPARE(button->text(), QStringLiteral("disable"));
    if (accessible)
        QVERIFY(accessibleToggle(button));
    else
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    // The gate's on/off state is held as a float too, 1.0 for on and 0.0 for off.
    QCOMPARE(block(32), 1.0f);
    QCOMPARE(button->text(), QStringLiteral("enable"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(block(32), 0.0f);
    QCOMPARE(button->text(), QStringLiteral("disable"));
}

void tst_SubChnMixPanel::subSourceChoiceSends()
{
    m_rig.data->setSource(0); // main source analogue: the digital inputs are offered
    m_rig.data->setSubChn(2);
    QVERIFY(m_rig.inStep());
    open(false);
    ComboBox* sources = m_panel->sourceBox();
    QCOMPARE(itemTexts(sources), (QStringList{"BT", "SPDIF", "DSD"}));
    QCOMPARE(sources->currentIndex(), 0);
    QVERIFY(pickFromList(sources, 2));
    QVERIFY(m_rig.inStep());
    // The row in the list is not the device's number. Digital sources start at 2, so row 0 stood
    // for 2 above, and row 2 (DSD) is sent as 4.
    QCOMPARE(m_rig.subSource(), 4);

    // The main source changes while the dialog is open, and the same box has to refill itself with
    // the analogue inputs.
    m_rig.data->setSource(3);
    QVERIFY(m_rig.inStep());
    QCOMPARE(itemTexts(sources), (QStringList{"HIGH-IN", "LOW-IN"}));
    QCOMPARE(sources->currentIndex(), -1); // the device holds a digital sub source
    QVERIFY(pickFromList(sources, 1));
    QVERIFY(m_rig.inStep());
    // In the analogue list row and number agree: row 1 (LOW-IN) is sent as 1.
    QCOMPARE(m_rig.subSource(), 1);
}

void tst_SubChnMixPanel::everyControlHasItsOwnName()
{
    // Debug mode shows the most controls. The checks get the frame rather than the panel, so the
    // frame's own controls are covered too.
    open(true);
    QCOMPARE(unnamedControls(m_frame), QStringList());
    QCOMPARE(duplicateAccessibleNames(m_frame), QStringList());
}

QTEST_MAIN(tst_SubChnMixPanel)
#include "tst_subchnmixpanel.moc"
