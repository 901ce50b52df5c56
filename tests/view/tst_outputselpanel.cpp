/*
 * Checks the panel from three sides: what its widgets show, what the model and the shared curve
 * state hold, and which bytes the simulated unit ends up with. init() builds the rig, the data
 * manager and the panel, with no unit plugged in; a test that needs one calls load(), and one that
 * sends mouse clicks calls showPanel() first. A polarity edit ends in the device's write queue, so
 * the tests drain that queue before they compare the simulator's image with the program's. Signal
 * spies and queue counts cover the other direction: a change made outside the panel must redraw it
 * without being reported or sent again.
 */
#include "../widgets/fakecatalog.h"
#include "accessibility.h"
#include "channelcolor.h"
#include "configmanger.h"
#include "curvemanager.h"
#include "datamanager.h"
#include "devicerig.h"
#include "hiddevice.h"
#include "imagelayout.h"
#include "outputselpanel.h"
#include "paramdevice.h"
#include "speakertype.h"
#include "toolbutton.h"
#include "uiscale.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Returns a copy, so a later edit cannot alter a value already taken for comparison. The cast is
// unchecked: d must point to a ParamDevice.
Bytes imageOf(DSPDevice* d)
{
    const ParamImage& image = static_cast<ParamDevice*>(d)->image();
    return Bytes(image.data(), image.data() + image.size());
}

// Polarity in degrees of a channel in the 16/16 device's image.
float phaseField(const Bytes& image, int chn)
{
    // memcpy reads the float whatever its alignment. Nothing checks bounds, so chn must be a
    // channel that the image really holds.
    float f = 0;
    std::memcpy(&f, image.data() + chn * I16O16Layout.chnSize + I16O16Layout.phase, 4);
    return f;
}

// A click of the mouse, or the toggle action a screen reader calls (toggle(), no click).
void activate(QAbstractButton* button, bool accessible)
{
    // The mouse path sends press and release events, which a disabled button ignores.
    if (!accessible) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
    // QVERIFY leaves only this helper when it fails. The failure is recorded, but the calling test
    // runs on to its next line.
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// Reads the name as a screen reader would get it. The interface is used without a null check, so w
// must be a live widget.
QString nameOf(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// Curves shown when the panel is built: every third one.
bool initiallyVisible(int chn)
{
    // Channels 0, 3, 6, 9, 12 and 15 start shown, which gives the tests both states to begin from:
    // 15 is shown, 10 is hidden because 10 % 3 is 1.
    return chn % 3 == 0;
}

// A negative count keeps the default of DeviceConfig; zero counts as a real value and is passed
// on.
dspsim::DeviceConfig simConfig(quint16 productId, int outputs = -1)
{
    dspsim::DeviceConfig c;
    c.productId = productId;
    if (outputs >= 0)
        c.outputCount = outputs;
    return c;
}

} // namespace

// The output selector beside the curve view, driven as a user would, against simulated DSPs.
class tst_OutputSelPanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row too, so rows of one test do not share
    // a panel or a device.
    void init();
    void cleanup();

    void rowsShowCurveColoursAndVisibility();
    void polarityReachesTheDevice_data();
    void polarityReachesTheDevice();
    void polarityChangedElsewhereSendsNothing_data();
    void polarityChangedElsewhereSendsNothing();
    void visibilityBoxShowsTheCurve_data();
    void visibilityBoxShowsTheCurve();
    void curveShownElsewhereFollowsSilently();
    void selectedChannelsBoxIsDisabled();
    void rowsFollowTheOutputCount_data();
    void rowsFollowTheOutputCount();
    void sizesFollowTheWindowRatios_data();
    void sizesFollowTheWindowRatios();
    void languageChangeSetsTheTexts();
    void accessibleNamesAreUniqueAndPresent();

private:
    // Plugs in a simulated DSP and waits until its configuration and the follow-up reads are
    // in (the last of them clears the write queue, so edits come after it).
    bool load(const dspsim::DeviceConfig& config);
    bool showPanel();

    // Owns the simulated bus and the program's devices, so it has to outlive the data manager and
    // the panel.
    std::unique_ptr<DeviceRig> m_rig;
    // The test's handle on the simulated unit. It stays null until load() plugs one in.
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<OutputSelPanel> m_panel;
    // Borrowed from the rig and set by load(); tests that never load a unit must not use it.
    DSPDevice* m_dev = nullptr;
};

void tst_OutputSelPanel::init()
{
    m_rig = std::make_unique<DeviceRig>();
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    // The shared curve state outlives each test: set it to a known pattern first.
    for (int chn = 0; chn < CurveManager::ChannelCount; ++chn)
        CurveManager::instance()->setCurveVisible(chn, initiallyVisible(chn));
    // Built after the curve pattern is set, because the boxes take their first state from it. No
    // unit has been loaded yet, so the row count has to follow when load() brings one in.
    m_panel = std::make_unique<OutputSelPanel>();
}

// Tears down in the reverse order of init(), so the panel goes while the model it shows still
// exists. Qt Test calls this after a failed test as well.
void tst_OutputSelPanel::cleanup()
{
    m_panel.reset();
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    m_dev = nullptr;
    // The ratios live in a singleton, so without this reset the sizes test would leave its scale
    // to the tests after it.
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
}

bool tst_OutputSelPanel::load(const dspsim::DeviceConfig& config)
{
    // Any product other than the 16/16 one selects the 8/12 device, so config must name one of
    // these two.
    m_dev = config.productId == ParamDevice::ProductI16O16 ? m_rig->i16o16() : m_rig->i8o12();
    // The spy is set before plugging in, so a signal that arrives while waitLoaded() still runs is
    // counted.
    QSignalSpy modelRead(m_dev, &DSPDevice::modeInfoLoaded);
    m_peer = m_rig->plug(config);
    if (!m_rig->waitLoaded(m_dev))
        return false;
    // wait() only sees emissions that come after it starts. The isEmpty() test covers the case
    // where the signal has already arrived, which would otherwise run into the 30 second timeout.
    return !modelRead.isEmpty() || modelRead.wait(30000);
}

bool tst_OutputSelPanel::showPanel()
{
    m_panel->show();
    return QTest::qWaitForWindowExposed(m_panel.get());
}

// Runs without a unit, so it checks the state the panel has straight after construction.
void tst_OutputSelPanel::rowsShowCurveColoursAndVisibility()
{
    for (int row = 0; row < OutputSelPanel::RowCount; ++row) {
        const QColor curve = channelColor(row);
        QCOMPARE(m_panel->label(row)->text(), QStringLiteral("Output %1").arg(row + 1));
        // The colour is checked in the three palette groups, because a colour set for the active
        // group alone would be lost when the window loses focus or the label is disabled.
        const QPalette pal = m_panel->label(row)->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(pal.color(group, QPalette::WindowText), curve);
        ToolButton* box = m_panel->visibilityBox(row);
        QCOMPARE(box->checkedColor(), curve);
        QCOMPARE(box->uncheckedColor(), QColor(0, 0, 0, 255));
        QCOMPARE(box->isChecked(), initiallyVisible(row));
        // Button ids equal row numbers, so an id from the group's signals can be used directly as
        // a channel index.
        QCOMPARE(m_panel->visibilityGroup()->id(box), row);
        QCOMPARE(m_panel->polarityButton(row)->text(), QStringLiteral("0°"));
    }
}

void tst_OutputSelPanel::polarityReachesTheDevice_data()
{
    // Rows count from zero while the texts count from one: output 16 is row 15. The first and last
    // rows catch an index that is off by one.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("accessible");
    QTest::newRow("click, output 1") << 0 << false;
    QTest::newRow("click, output 16") << 15 << false;
    QTest::newRow("accessibility toggle, output 7") << 6 << true;
}

void tst_OutputSelPanel::polarityReachesTheDevice()
{
    QFETCH(int, row);
    QFETCH(bool, accessible);
    QVERIFY(load(simConfig(ParamDevice::ProductI16O16)));
    QVERIFY(showPanel());
    QPushButton* button = m_panel->polarityButton(row);
    // Flipping the lowest bit gives the other channel of the pair: 0 gives 1, 15 gives 14 and 6
    // gives 7. The result stays within 0 to 15.
    const int neighbour = row ^ 1;

    activate(button, accessible);
    QVERIFY(button->isChecked());
    QCOMPARE(button->text(), QStringLiteral("180°"));
    // Edits are queued, so the simulator's image means nothing until the queue has been sent.
    QVERIFY(m_rig->drainWrites(m_dev));
    Bytes sim = m_peer->sim().image();
    QCOMPARE(phaseField(sim, row), 180.0f);
    QCOMPARE(phaseField(sim, neighbour), 0.0f);
    // Comparing whole images catches a write that landed in some other field, which the two phase
    // checks would miss.
    QCOMPARE(sim, imageOf(m_dev));
    QCOMPARE(m_panel->polarityButton(neighbour)->text(), QStringLiteral("0°"));

    // The second activation has to undo the first, which shows that the button sends both of its
    // states and not just 180°.
    activate(button, accessible);
    QVERIFY(!button->isChecked());
    QCOMPARE(button->text(), QStringLiteral("0°"));
    QVERIFY(m_rig->drainWrites(m_dev));
    sim = m_peer->sim().image();
    QCOMPARE(phaseField(sim, row), 0.0f);
    QCOMPARE(sim, imageOf(m_dev));
}

void tst_OutputSelPanel::polarityChangedElsewhereSendsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("edit elsewhere") << "edit";
    QTest::newRow("scene recall") << "recall";
    QTest::newRow("device plugged in again") << "replug";
}

// Brings polarity to 180° in three ways that bypass the button. In the recall and replug cases the
// button goes to 180°, back to 0° and to 180° again, and none of these steps may emit toggled().
void tst_OutputSelPanel::polarityChangedElsewhereSendsNothing()
{
    QFETCH(QString, how);
    const int row = 4;
    QVERIFY(load(simConfig(ParamDevice::ProductI16O16)));
    QPushButton* button = m_panel->polarityButton(row);
    QSignalSpy toggled(button, &QPushButton::toggled);

    if (how == QLatin1String("edit")) {
        m_data->setPhase(row, 180);
        QCOMPARE(m_dev->queuedWrites(), 1); // the edit's own packet and nothing else
    } else {
        // A scene holding 180°, while the working image goes back to 0°.
        const int slot = how == QLatin1String("recall") ? 2 : m_peer->sim().currentScene();
        // The replug case overwrites the unit's current scene, so the simulator must have one; the
        // recall case uses slot 2.
        QVERIFY(slot >= 0);
        m_data->setPhase(row, 180);
        // The unit must hold 180° before the scene is saved, so the queue is emptied first.
        QVERIFY(m_rig->drainWrites(m_dev));
        QVERIFY(m_data->saveScene(slot));
        // Going back to 0° makes the later 180° proof that the scene was loaded, since it can no
        // longer be left over from the first edit.
        m_data->setPhase(row, 0);
        QVERIFY(m_rig->drainWrites(m_dev));
        QCOMPARE(button->text(), QStringLiteral("0°"));
        QCOMPARE(phaseField(m_peer->sim().image(), row), 0.0f);
        if (how == QLatin1String("recall")) {
            // The recall, then the read of the working image the unit now plays.
            QVERIFY(m_data->recallScene(slot));
            // Created before the read is started, so its completion cannot be missed.
            QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
            m_data->loadDspConfigs();
            QVERIFY(loaded.wait(30000));
        } else {
            // The unit powers up from its current scene.
            m_rig->unplug(m_peer);
            m_peer->sim().plugIn();
            // Waits until the old connection is closed, so that the load awaited below belongs to
            // the new one.
            QTRY_VERIFY_WITH_TIMEOUT(!HidDevice::anyDeviceOpen(), 30000);
            m_rig->bus().plug(m_peer);
            QVERIFY(m_rig->waitLoaded(m_dev));
        }
        // Loading values from the unit must not make the panel write them back.
        QCOMPARE(m_dev->queuedWrites(), 0);
    }

    QVERIFY(button->isChecked());
    QCOMPARE(button->text(), QStringLiteral("180°"));
    QCOMPARE(toggled.size(), 0);
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes sim = m_peer->sim().image();
    QCOMPARE(phaseField(sim, row), 180.0f);
    QCOMPARE(sim, imageOf(m_dev));
}

void tst_OutputSelPanel::visibilityBoxShowsTheCurve_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("accessible");
    // Output 11 starts hidden, output 16 shown.
    QTest::newRow("click, output 11") << 10 << false;
    QTest::newRow("accessibility toggle, output 16") << 15 << true;
}

void tst_OutputSelPanel::visibilityBoxShowsTheCurve()
{
    QFETCH(int, row);
    QFETCH(bool, accessible);
    // No unit is loaded here: showing and hiding curves works without one.
    QVERIFY(showPanel());
    CurveManager* curves = CurveManager::instance();
    QSignalSpy changed(curves, &CurveManager::curvesVisableChanged);
    // A copy of the full list, changed at one index only, so the comparisons also show that no
    // other curve was touched.
    QList<bool> expected = curves->curveVisible();
    const bool shown = expected[row];

    activate(m_panel->visibilityBox(row), accessible);
    expected[row] = !shown;
    QCOMPARE(curves->curveVisible(), expected);
    // The configuration must keep the same list as the curve manager after a change made from the
    // panel.
    QCOMPARE(ConfigManger::instance()->curveVisibility(), expected);
    // One action gives one signal. A second would mean that box and manager answer each other's
    // updates.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_panel->visibilityBox(row)->isChecked(), !shown);

    activate(m_panel->visibilityBox(row), accessible);
    expected[row] = shown;
    QCOMPARE(curves->curveVisible(), expected);
    QCOMPARE(ConfigManger::instance()->curveVisibility(), expected);
    QCOMPARE(changed.size(), 2);
}

void tst_OutputSelPanel::curveShownElsewhereFollowsSilently()
{
    // The curve view shows curve 2 and hides curve 3: the boxes follow without echoing it.
    CurveManager* curves = CurveManager::instance();
    QSignalSpy changed(curves, &CurveManager::curvesVisableChanged);
    QSignalSpy toggled(m_panel->visibilityGroup(), &QButtonGroup::idToggled);
    // By the starting pattern curve 2 is hidden and curve 3 is shown, so both calls are real
    // changes and account for the two signals counted below.
    curves->setCurveVisible(2, true);
    curves->setCurveVisible(3, false);
    QVERIFY(m_panel->visibilityBox(2)->isChecked());
    QVERIFY(!m_panel->visibilityBox(3)->isChecked());
    QVERIFY(m_panel->visibilityBox(0)->isChecked());
    QCOMPARE(changed.size(), 2);
    // The group reports toggles only for the user's actions; a box redrawn from the manager has to
    // stay quiet.
    QCOMPARE(toggled.size(), 0);
}

void tst_OutputSelPanel::selectedChannelsBoxIsDisabled()
{
    QVERIFY(load(simConfig(ParamDevice::ProductI16O16)));
    QVERIFY(showPanel());
    CurveManager* curves = CurveManager::instance();
    // Taken before the selection changes, so the comparison also shows that selecting a channel
    // leaves the curves as they were.
    const QList<bool> before = curves->curveVisible();

    m_data->setSelectedChannel(m_data->channel(3));
    for (int row = 0; row < OutputSelPanel::RowCount; ++row)
        QCOMPARE(m_panel->visibilityBox(row)->isEnabled(), row != 3);
    // Neither a click nor the screen reader can change the selected channel's curve.
    activate(m_panel->visibilityBox(3), false);
    activate(m_panel->visibilityBox(3), true);
    QCOMPARE(curves->curveVisible(), before);

    // Moving the selection frees box 3 and locks box 5. The last click then has to work, which
    // rules out a box that stays locked.
    m_data->setSelectedChannel(m_data->channel(5));
    QVERIFY(m_panel->visibilityBox(3)->isEnabled());
    QVERIFY(!m_panel->visibilityBox(5)->isEnabled());
    activate(m_panel->visibilityBox(3), false);
    QCOMPARE(curves->curveVisible().at(3), !before.at(3));
}

void tst_OutputSelPanel::rowsFollowTheOutputCount_data()
{
    // The expected counts differ from the reported ones in two cases: 20 reported outputs give 16
    // rows, and debug mode gives 12 rows on a 16/16 unit.
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("outputs"); // -1: what the family reports
    QTest::addColumn<bool>("debugMode");
    QTest::addColumn<int>("rows");
    QTest::newRow("16/16") << int(ParamDevice::ProductI16O16) << -1 << false << 16;
    QTest::newRow("8/12") << int(ParamDevice::ProductI8O12) << -1 << false << 12;
    QTest::newRow("16/16 reporting 20 outputs")
        << int(ParamDevice::ProductI16O16) << 20 << false << 16;
    QTest::newRow("16/16 in debug mode") << int(ParamDevice::ProductI16O16) << -1 << true << 12;
}

void tst_OutputSelPanel::rowsFollowTheOutputCount()
{
    QFETCH(int, productId);
    QFETCH(int, outputs);
    QFETCH(bool, debugMode);
    QFETCH(int, rows);
    QVERIFY(load(simConfig(quint16(productId), outputs)));
    if (debugMode) {
        ConfigManger::instance()->setDebugMode(true);
        // Row index 12 is the first one that must disappear, so polling its label tells when the
        // panel has taken over the mode. This works only for a count below RowCount.
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->label(rows)->isHidden(), 30000);
    }
    for (int row = 0; row < OutputSelPanel::RowCount; ++row) {
        const bool shown = row < rows;
        // The panel is never shown in this test, so isVisible() would be false for every row.
        // isVisibleTo() tells whether the row would appear along with the panel.
        QCOMPARE(m_panel->label(row)->isVisibleTo(m_panel.get()), shown);
        QCOMPARE(m_panel->visibilityBox(row)->isVisibleTo(m_panel.get()), shown);
        QCOMPARE(m_panel->polarityButton(row)->isVisibleTo(m_panel.get()), shown);
    }
}

void tst_OutputSelPanel::sizesFollowTheWindowRatios_data()
{
    // Widths follow x, heights y and fonts m, with fractions dropped. For "larger", the label is
    // 62 * 2 = 124 wide and 15 * 1.5 = 22.5, so 22, high; the polarity font is 9 * 1.5 = 13.5, so
    // 13.
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("m");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("polarity");
    QTest::addColumn<QList<int>>("fontPx"); // label, box, polarity
    QTest::newRow("design size") << 1.0 << 1.0 << 1.0 << QSize(62, 15) << QSize(15, 15)
                                 << QSize(26, 15) << QList<int>{12, 12, 9};
    QTest::newRow("larger") << 2.0 << 1.5 << 1.5 << QSize(124, 22) << QSize(22, 22) << QSize(52, 22)
                            << QList<int>{18, 18, 13};
    // The box is square on the vertical ratio even when the window is narrow and tall.
    QTest::newRow("narrow and tall") << 0.5 << 2.0 << 0.5 << QSize(31, 30) << QSize(30, 30)
                                     << QSize(13, 30) << QList<int>{6, 6, 4};
}

void tst_OutputSelPanel::sizesFollowTheWindowRatios()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, m);
    QFETCH(QSize, label);
    QFETCH(QSize, box);
    QFETCH(QSize, polarity);
    QFETCH(QList<int>, fontPx);
    // The ratios must be set first, since resizeContents() works from the values in force when it
    // is called.
    UiScale::instance()->setRatios(x, y, m);
    m_panel->resizeContents();
    for (int row : {0, 15}) {
        QCOMPARE(m_panel->label(row)->size(), label);
        QCOMPARE(m_panel->visibilityBox(row)->size(), box);
        QCOMPARE(m_panel->polarityButton(row)->size(), polarity);
        QCOMPARE(m_panel->label(row)->font().pixelSize(), fontPx[0]);
        QCOMPARE(m_panel->visibilityBox(row)->font().pixelSize(), fontPx[1]);
        QCOMPARE(m_panel->polarityButton(row)->font().pixelSize(), fontPx[2]);
    }
}

void tst_OutputSelPanel::languageChangeSetsTheTexts()
{
    QVERIFY(load(simConfig(ParamDevice::ProductI16O16)));
    // Gives row 2 the 180° text while row 3 keeps 0°, so both translated texts are on show at
    // once.
    m_data->setPhase(2, 180);
    FakeCatalog catalog;
    // The keys must match the panel's source strings exactly, including the space after "Output",
    // to which the row number is added.
    catalog.add("OutputSelPanel", "Output ", QStringLiteral("Ausgang "));
    catalog.add("OutputSelPanel", "0°", QStringLiteral("0 Grad"));
    catalog.add("OutputSelPanel", "180°", QStringLiteral("180 Grad"));
    catalog.add("OutputSelPanel", "Output %1 visible", QStringLiteral("Ausgang %1 sichtbar"));
    catalog.add("OutputSelPanel", "Output %1 polarity", QStringLiteral("Ausgang %1 Polarität"));

    // Nothing else is called before the checks, so installing the catalogue alone has to renew the
    // texts and the accessible names.
    catalog.install();
    QCOMPARE(m_panel->label(2)->text(), QStringLiteral("Ausgang 3"));
    QCOMPARE(m_panel->label(15)->text(), QStringLiteral("Ausgang 16"));
    QCOMPARE(m_panel->polarityButton(2)->text(), QStringLiteral("180 Grad"));
    QCOMPARE(m_panel->polarityButton(3)->text(), QStringLiteral("0 Grad"));
    QCOMPARE(nameOf(m_panel->visibilityBox(2)), QStringLiteral("Ausgang 3 sichtbar"));
    QCOMPARE(nameOf(m_panel->polarityButton(2)), QStringLiteral("Ausgang 3 Polarität"));
    // A click after the change speaks the new language too.
    QVERIFY(showPanel());
    QTest::mouseClick(m_panel->polarityButton(3), Qt::LeftButton);
    QCOMPARE(m_panel->polarityButton(3)->text(), QStringLiteral("180 Grad"));

    // Taking the catalogue away must bring the source texts back, with each button still showing
    // its own polarity.
    catalog.remove();
    QCOMPARE(m_panel->label(2)->text(), QStringLiteral("Output 3"));
    QCOMPARE(m_panel->polarityButton(2)->text(), QStringLiteral("180°"));
    QCOMPARE(nameOf(m_panel->polarityButton(2)), QStringLiteral("Output 3 polarity"));
    QCOMPARE(m_data->phase(2), 180.0); // texts only: nothing was edited
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
}

void tst_OutputSelPanel::accessibleNamesAreUniqueAndPresent()
{
    QVERIFY(load(simConfig(ParamDevice::ProductI8O12)));
    QVERIFY(showPanel());
    QCOMPARE(duplicateAccessibleNames(m_panel.get()), QStringList());
    QCOMPARE(unnamedControls(m_panel.get()), QStringList());
    QCOMPARE(nameOf(m_panel->visibilityBox(4)), QStringLiteral("Output 5 visible"));
    QCOMPARE(nameOf(m_panel->polarityButton(4)), QStringLiteral("Output 5 polarity"));
    // Only the rows of the 12 outputs are on the page.
    const auto controls = accessibility::visibleControls(m_panel.get());
    // Each row has two controls, the visibility box and the polarity button, so 12 rows give 24.
    QCOMPARE(controls.size(), 2 * 12);

    // The checks see a control that repeats a name, or has none.
    auto* twin = new QPushButton(m_panel.get());
    twin->setAccessibleName(QStringLiteral("Output 5 polarity"));
    auto* blank = new QToolButton(m_panel.get());
    blank->setObjectName(QStringLiteral("blank"));
    // A child added to a window that is already visible stays hidden until show() is called, and
    // the checks are about visible controls.
    twin->show();
    blank->show();
    // The shared name is listed once, not once for each control that has it; a control without a
    // name is listed by its object name.
    QCOMPARE(duplicateAccessibleNames(m_panel.get()), QStringList{"Output 5 polarity"});
    QCOMPARE(unnamedControls(m_panel.get()), QStringList{"blank"});
}

// Creates the QApplication that widgets need and runs the slots. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_OutputSelPanel)
#include "tst_outputselpanel.moc"
