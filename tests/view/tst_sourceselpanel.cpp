// The main source buttons and the rule that keeps the sub source in the other class, on the
// source and level area against a simulated 16/16 DSP.

#include "../widgets/fakecatalog.h"
#include "combobox.h"
#include "panelrig.h"
#include "sourandmainvolpanel.h"
#include "sourceselpanel.h"
#include "submixpanel.h"

#include <QButtonGroup>
#include <QPushButton>

namespace {

// In the order of the source values, which start at 2 here: BT is 2, SPDIF 3 and DSD 4, so the
// index is the value minus 2.
const QStringList Digital{"BT", "SPDIF", "DSD"};
// Here the index is the source value itself: HIGH-IN is 0 and LOW-IN is 1.
const QStringList Analogue{"HIGH-IN", "LOW-IN"};

// Button object names by source value.
const char* const ButtonOf[] = {"highBtn", "lowBtn", "btBtn", "spdifBtn", "dsdBtn"};

} // namespace

// Drives the source buttons and the sub source list of one area. init() opens the default device;
// a test that needs another identity calls open() again, which replaces both rig and area. Choices
// go in as clicks, accessibility toggles or list picks, and are then checked on the widgets and,
// once inStep() has passed, in the simulated device.
class tst_SourceSelPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void subSourceStaysInTheOtherClass_data();
    void subSourceStaysInTheOtherClass();
    void buttonsFollowTheDeviceInputs_data();
    void buttonsFollowTheDeviceInputs();
    void auxTextsComeFromEachPanelsCatalog();
    void unknownSubSourceIsShownAsNoneAndMovedOnAChoice();
    void redrawsSendNothing();

private:
    void open(const dspsim::DeviceConfig& config = {});
    QPushButton* button(int source) const;
    ComboBox* subBox() const;

    PanelRig m_rig;
    std::unique_ptr<SourAndMainVolPanel> m_area;
};

void tst_SourceSelPanel::init()
{
    open();
}

void tst_SourceSelPanel::cleanup()
{
    m_area.reset();
    m_rig.stop();
}

// A fresh device of the given identity and a fresh area on it.
void tst_SourceSelPanel::open(const dspsim::DeviceConfig& config)
{
    // The old area goes before its rig. On the call from init() there is no area and the rig is
    // not running, so stop() has to cope with that as well.
    m_area.reset();
    m_rig.stop();
    QVERIFY(m_rig.start(config));
    // Built only after the rig has started, since the area shows the inputs of the device that is
    // running.
    m_area = std::make_unique<SourAndMainVolPanel>();
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
}

// The argument is a source value from 0 to 4 and indexes ButtonOf unchecked; button(3) looks for
// "spdifBtn". The result is null if the panel has no button of that name.
QPushButton* tst_SourceSelPanel::button(int source) const
{
    return m_area->sourceSelPanel()->findChild<QPushButton*>(QLatin1String(ButtonOf[source]));
}

// The list belongs to the sub mix panel, yet a choice in the source panel can replace its entries.
ComboBox* tst_SourceSelPanel::subBox() const
{
    return m_area->subMixPanel()->findChild<ComboBox*>(QStringLiteral("subSrc"));
}

void tst_SourceSelPanel::subSourceStaysInTheOtherClass_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("sub");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<bool>("accessible"); // the accessibility toggle instead of clicks
    QTest::addColumn<int>("expectedSource");
    QTest::addColumn<int>("expectedSub");
    QTest::addColumn<QStringList>("subItems");
    QTest::addColumn<QString>("subShown");

    // A case starts from source and sub and presses the choices in order, each building on the one
    // before. From 0 and 4, choosing 3 moves the sub source to 0, and choosing 1 brings it back to
    // 4 rather than to the first digital input, 2.
    struct Case
    {
        const char* name;
        int source, sub;
        QList<int> choices;
        int expectedSource, expectedSub;
    };
    // 0 HIGH-IN, 1 LOW-IN, 2 BT, 3 SPDIF, 4 DSD.
    const Case cases[] = {
        {"analogue to analogue keeps the digital sub", 0, 2, {1}, 1, 2},
        {"analogue to digital takes HIGH-IN at first", 0, 2, {3}, 3, 0},
        {"digital to digital keeps the analogue sub", 3, 1, {2}, 2, 1},
        {"digital to analogue takes BT at first", 3, 1, {0}, 0, 2},
        {"the digital sub left behind comes back", 0, 4, {3, 1}, 1, 4},
        {"the analogue sub left behind comes back", 3, 1, {2, 0, 4}, 4, 1},
        {"the current button changes nothing", 1, 3, {1}, 1, 3},
    };
    for (const Case& c : cases) {
        const bool digital = c.expectedSource >= 2;
        const QStringList items = digital ? Analogue : Digital;
        // The sub source belongs to the class the main source is not in. With main source 1 and
        // sub source 4 the list is Digital and the index 4 - 2 = 2, "DSD".
        const QString shown = items.at(digital ? c.expectedSub : c.expectedSub - 2);
        // Both ways of pressing must end the same, so each case becomes two rows.
        for (bool accessible : {false, true})
            QTest::addRow("%s (%s)", c.name, accessible ? "accessible" : "click")
                << c.source << c.sub << c.choices << accessible << c.expectedSource << c.expectedSub
                << items << shown;
    }
}

void tst_SourceSelPanel::subSourceStaysInTheOtherClass()
{
    QFETCH(int, source);
    QFETCH(int, sub);
    QFETCH(QList<int>, choices);
    QFETCH(bool, accessible);
    QFETCH(int, expectedSource);
    QFETCH(int, expectedSub);
    QFETCH(QStringList, subItems);
    QFETCH(QString, subShown);

    m_rig.data->setSource(source);
    m_rig.data->setSubChn(sub);
    QVERIFY(m_rig.inStep());
    // The buttons have to follow setSource() before anything is pressed. Otherwise the row that
    // presses the current button would not be testing that.
    QVERIFY(button(source)->isChecked());

    for (int id : choices) {
        if (accessible)
            QVERIFY(accessibleToggle(button(id)));
        else
            QTest::mouseClick(button(id), Qt::LeftButton);
        // Holds for a press on the button that is already checked, too: it must not become
        // unchecked.
        QVERIFY(button(id)->isChecked());
    }

    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.globalInt(I16O16Layout.source), expectedSource);
    QCOMPARE(m_rig.subSource(), expectedSub);
    QCOMPARE(itemTexts(subBox()), subItems);
    QCOMPARE(subBox()->currentText(), subShown);
}

void tst_SourceSelPanel::buttonsFollowTheDeviceInputs_data()
{
    QTest::addColumn<int>("capabilities");
    QTest::addColumn<int>("lowInputs");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("lowText");

    using namespace dspsim;
    // In the order on screen, which is not that of the source values: LOW-IN has value 1 but comes
    // first.
    const QStringList all{"lowBtn", "highBtn", "spdifBtn", "btBtn", "dsdBtn"};
    QTest::newRow("BT, SPDIF, DSD")
        << int(CapBluetooth | CapSpdif | CapDsd) << 8 << all << "LOW-IN";
    QTest::newRow("no SPDIF") << int(CapBluetooth | CapDsd) << 8
                              << QStringList{"lowBtn", "highBtn", "btBtn", "dsdBtn"} << "LOW-IN";
    QTest::newRow("DSD alone") << int(CapDsd) << 8 << QStringList{"lowBtn", "highBtn", "dsdBtn"}
                               << "LOW-IN";
    QTest::newRow("AUX") << int(CapAux) << 2 << QStringList{"lowBtn", "highBtn"} << "AUX";
    // The AUX flag alone does not rename the button. With eight low inputs it stays LOW-IN; the
    // row above has two and gets AUX.
    QTest::newRow("AUX flag with eight low inputs")
        << int(CapAux | CapSpdif) << 8 << QStringList{"lowBtn", "highBtn", "spdifBtn"} << "LOW-IN";
    // LOW-IN and HIGH-IN depend on no capability bit and stay when the others are gone.
    QTest::newRow("nothing") << 0 << 8 << QStringList{"lowBtn", "highBtn"} << "LOW-IN";
    // Also sets bits that have no button here; they must neither add nor hide one.
    QTest::newRow("every bit") << 0xFF << 2 << all << "AUX";
}

void tst_SourceSelPanel::buttonsFollowTheDeviceInputs()
{
    QFETCH(int, capabilities);
    QFETCH(int, lowInputs);
    QFETCH(QStringList, shown);
    QFETCH(QString, lowText);

    dspsim::DeviceConfig config;
    config.capabilities = uint8_t(capabilities);
    config.lowInputCount = lowInputs;
    open(config);

    QStringList visible;
    for (QPushButton* b : m_area->sourceSelPanel()->findChildren<QPushButton*>())
        if (b->isVisibleTo(m_area.get()))
            visible << b->objectName();
    QCOMPARE(visible, shown); // in their order, left to right
    // The order of the objects does not prove where the layout put them, so the positions of
    // neighbours are compared as well.
    for (int i = 1; i < shown.size(); ++i) {
        auto* left = m_area->findChild<QPushButton*>(shown.at(i - 1));
        auto* right = m_area->findChild<QPushButton*>(shown.at(i));
        QVERIFY(left->x() < right->x());
    }
    QCOMPARE(button(1)->text(), lowText);
    QCOMPARE(button(0)->text(), QStringLiteral("HIGH-IN"));
    QCOMPARE(accessibleName(button(1)), lowText);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

void tst_SourceSelPanel::auxTextsComeFromEachPanelsCatalog()
{
    dspsim::DeviceConfig config;
    config.capabilities = dspsim::CapAux | dspsim::CapBluetooth;
    config.lowInputCount = 2;
    open(config);
    QTest::mouseClick(button(2), Qt::LeftButton); // BT: the sub list holds the analogue inputs
    QCOMPARE(button(1)->text(), QStringLiteral("AUX"));
    QCOMPARE(itemTexts(subBox()), (QStringList{"HIGH-IN", "AUX"}));

    FakeCatalog catalog;
    // The entry is for the context SourceSelPanel only. The button changes as soon as the catalog
    // is installed, while the same word in the sub list, looked up in another context, stays.
    catalog.add("SourceSelPanel", "AUX", QStringLiteral("LOW-IN"));
    catalog.install();
    QCOMPARE(button(1)->text(), QStringLiteral("LOW-IN"));
    QCOMPARE(itemTexts(subBox()), (QStringList{"HIGH-IN", "AUX"})); // its own context

    // Picked while button and list show different words for the same input: entry 1 must still
    // send source value 1.
    QVERIFY(pickFromList(subBox(), 1));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.subSource(), 1);
    QCOMPARE(subBox()->currentText(), QStringLiteral("AUX"));
    // Takes the catalog out again, which must restore the text without a redraw asked for here.
    catalog.remove();
    QCOMPARE(button(1)->text(), QStringLiteral("AUX"));
}

void tst_SourceSelPanel::unknownSubSourceIsShownAsNoneAndMovedOnAChoice()
{
    // 7 lies outside the source values 0 to 4, so no list entry can stand for it.
    QVERIFY(m_rig.deviceHoldsSubSource(7));
    QCOMPARE(m_rig.data->subChn(), 7);
    QCOMPARE(subBox()->currentIndex(), -1);
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    // Showing an unknown value must not correct it: the device keeps 7 until the user makes a
    // choice.
    QCOMPARE(m_rig.subSource(), 7);

    // A digital main source: the sub source must be analogue, and 7 is neither.
    QTest::mouseClick(button(3), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.globalInt(I16O16Layout.source), 3);
    // With no earlier analogue sub source to return to, the first analogue input, 0, is taken.
    QCOMPARE(m_rig.subSource(), 0);
    QCOMPARE(subBox()->currentText(), QStringLiteral("HIGH-IN"));
}

void tst_SourceSelPanel::redrawsSendNothing()
{
    // Values away from source 0, so a redraw that fell back to the first button would be noticed.
    m_rig.data->setSource(4);
    m_rig.data->setSubChn(1);
    m_rig.data->setSubGainEnable(0.5f, true);
    QVERIFY(m_rig.inStep());
    // Copied after inStep(), so that the setup's own writes are already in the images.
    const Bytes image = m_rig.sim().image();
    const Bytes sub = m_rig.sim().subBlock();
    auto* group = m_area->sourceSelPanel()->findChild<QButtonGroup*>();
    // The spies start after the setup and count only what the redraws cause.
    QSignalSpy toggled(group, &QButtonGroup::idToggled);
    QSignalSpy subPicked(subBox(), &QComboBox::currentIndexChanged);

    // The configuration and the sub block read again, the identity, the area shown again.
    QSignalSpy mix(m_rig.dev, &DSPDevice::mixChnLoad);
    m_rig.data->loadDspConfigs();
    QVERIFY(mix.wait(10000));
    QSignalSpy info(m_rig.dev, &DSPDevice::devInfoLoaded);
    m_rig.dev->loadDevInfo();
    QVERIFY(info.wait(10000));
    m_area->hide();
    m_area->show();
    m_area->sourceSelPanel()->syncDisplay();
    m_area->subMixPanel()->syncDisplay();

    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QCOMPARE(toggled.size(), 0);
    QCOMPARE(subPicked.size(), 0);
    QVERIFY(button(4)->isChecked());
    QCOMPARE(subBox()->currentText(), QStringLiteral("LOW-IN"));
    QVERIFY(m_rig.inStep());
    // An empty queue does not rule out a write that was already sent. Comparing the device's
    // memory does.
    QCOMPARE(m_rig.sim().image(), image);
    QCOMPARE(m_rig.sim().subBlock(), sub);
}

QTEST_MAIN(tst_SourceSelPanel)
#include "tst_sourceselpanel.moc"
