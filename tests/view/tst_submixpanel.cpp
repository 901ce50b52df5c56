// The sub source and sub level lists against a simulated 16/16 DSP: what they list and show
// for what the device holds, and what a choice sends.

#include "../widgets/fakecatalog.h"
#include "combobox.h"
#include "lineedit.h"
#include "panelrig.h"
#include "submixpanel.h"
#include "wheelturn.h"

#include <QLabel>

namespace {

// The tests pick by position: 0, 1 and 2 in this list stand for device sources 2, 3 and 4. In
// Analogue, position and source number are the same.
const QStringList Digital{"BT", "SPDIF", "DSD"};
const QStringList Analogue{"HIGH-IN", "LOW-IN"};

} // namespace

// QtTest runs init() before and cleanup() after each data row, so no row sees what an earlier one
// stored. Results are read from the simulated device, after inStep().
class tst_SubMixPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storedLevelShowsItsItem_data();
    void storedLevelShowsItsItem();
    void choosingALevelSends_data();
    void choosingALevelSends();
    void listFollowsTheMainSource_data();
    void listFollowsTheMainSource();
    void choosingASubSourceSends_data();
    void choosingASubSourceSends();
    void missingInputIsGreyAndCannotBeChosen();
    void translatedEntriesStillChoose();

private:
    void open(const dspsim::DeviceConfig& config = {});
    ComboBox* box(const char* name) const
    {
        return m_panel->findChild<ComboBox*>(QLatin1String(name));
    }

    PanelRig m_rig;
    std::unique_ptr<SubMixPanel> m_panel;
};

void tst_SubMixPanel::init()
{
    open();
}

void tst_SubMixPanel::cleanup()
{
    // The panel goes before the device it shows; stopping the rig first would leave the panel
    // alive without one.
    m_panel.reset();
    m_rig.stop();
}

// init() has already opened a panel on the default device. A test that needs another configuration
// calls this again, so the old panel and rig are taken down before the new ones are built.
void tst_SubMixPanel::open(const dspsim::DeviceConfig& config)
{
    m_panel.reset();
    m_rig.stop();
    QVERIFY(m_rig.start(config));
    m_panel = std::make_unique<SubMixPanel>();
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void tst_SubMixPanel::storedLevelShowsItsItem_data()
{
    QTest::addColumn<float>("share");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("shown");

    // A stored share shows as the lowest entry that is not below it: 0.30 stays at 30%, 0.31 moves
    // up to 50%. The switch wins over the share, so 0.65 switched off reads OFF, while a share of
    // 0 that is on shows 30%.
    QTest::newRow("0.65 shows 80%") << 0.65f << true << "80%";
    QTest::newRow("0.65 off") << 0.65f << false << "OFF";
    QTest::newRow("nothing mixed in, on") << 0.0f << true << "30%";
    QTest::newRow("0.30") << 0.30f << true << "30%";
    QTest::newRow("0.31") << 0.31f << true << "50%";
    QTest::newRow("0.50") << 0.50f << true << "50%";
    QTest::newRow("0.51") << 0.51f << true << "80%";
    QTest::newRow("0.80") << 0.80f << true << "80%";
    QTest::newRow("0.81") << 0.81f << true << "100%";
    QTest::newRow("1.0") << 1.0f << true << "100%";
}

void tst_SubMixPanel::storedLevelShowsItsItem()
{
    QFETCH(float, share);
    QFETCH(bool, on);
    QFETCH(QString, shown);

    m_rig.data->setSubGainEnable(share, on);
    QVERIFY(m_rig.inStep());
    // As the device gives it back.
    QSignalSpy loaded(m_rig.dev, &DSPDevice::mixChnLoad);
    m_rig.dev->loadSubChnMix();
    QVERIFY(loaded.wait(10000));

    ComboBox* level = box("subGain");
    QCOMPARE(itemTexts(level), (QStringList{"OFF", "30%", "50%", "80%", "100%"}));
    QCOMPARE(level->currentText(), shown);
    // Showing a rounded level must not write it back: with 0.65 stored the box says 80%, yet the
    // device keeps 0.65, not 0.8.
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
    QCOMPARE(m_rig.subShare(), share);
    QCOMPARE(m_rig.subOn(), on ? 1.0f : 0.0f);
}

void tst_SubMixPanel::choosingALevelSends_data()
{
    QTest::addColumn<int>("pick");    // the entry clicked in the list, or
    QTest::addColumn<int>("wheel");   // wheel notches over the box
    QTest::addColumn<float>("share"); // what the device holds then
    QTest::addColumn<float>("on");

    // A pick of -1 selects the wheel instead. OFF clears both the share and the switch; the other
    // entries store their share and switch it on.
    QTest::newRow("OFF") << 0 << 0 << 0.0f << 0.0f;
    QTest::newRow("30%") << 1 << 0 << 0.3f << 1.0f;
    QTest::newRow("50%") << 2 << 0 << 0.5f << 1.0f;
    QTest::newRow("100%") << 4 << 0 << 1.0f << 1.0f;
    QTest::newRow("wheel down to 100%") << -1 << -1 << 1.0f << 1.0f;
    QTest::newRow("wheel up to 50%") << -1 << 1 << 0.5f << 1.0f;
}

void tst_SubMixPanel::choosingALevelSends()
{
    QFETCH(int, pick);
    QFETCH(int, wheel);
    QFETCH(float, share);
    QFETCH(float, on);

    m_rig.data->setSubGainEnable(0.65f, true);
    QVERIFY(m_rig.inStep());
    ComboBox* level = box("subGain");
    QCOMPARE(level->currentText(), QStringLiteral("80%"));

    if (pick >= 0)
        QVERIFY(pickFromList(level, pick));
    else
        turnWheel(level->innerLineEdit(), wheel);

    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.subShare(), share);
    QCOMPARE(m_rig.subOn(), on);
    QCOMPARE(m_rig.subSource(), 2); // the rest of the block as it was
    // Turning up moves towards the top of the list: from entry 3 (80%), wheel 1 gives entry 2 and
    // wheel -1 gives entry 4.
    QCOMPARE(level->currentIndex(), pick >= 0 ? pick : 3 - wheel);
}

void tst_SubMixPanel::listFollowsTheMainSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("sub");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");

    // An analogue main source (0 or 1) offers the digital inputs, a digital one (2 to 4) the
    // analogue inputs.
    QTest::newRow("HIGH-IN, sub BT") << 0 << 2 << Digital << 0;
    QTest::newRow("LOW-IN, sub DSD") << 1 << 4 << Digital << 2;
    QTest::newRow("BT, sub HIGH-IN") << 2 << 0 << Analogue << 0;
    QTest::newRow("DSD, sub LOW-IN") << 4 << 1 << Analogue << 1;
    // The device may hold both in one class: no entry is right then.
    QTest::newRow("HIGH-IN, sub LOW-IN") << 0 << 1 << Digital << -1;
    QTest::newRow("SPDIF, sub SPDIF") << 3 << 3 << Analogue << -1;
}

void tst_SubMixPanel::listFollowsTheMainSource()
{
    QFETCH(int, source);
    QFETCH(int, sub);
    QFETCH(QStringList, items);
    QFETCH(int, current);

    // Created before the changes: refilling the list for a new main source must not emit an index
    // change, which would look like a choice by the user.
    QSignalSpy picked(box("subSrc"), &QComboBox::currentIndexChanged);
    m_rig.data->setSubChn(sub);
    m_rig.data->setSource(source);
    QVERIFY(m_rig.inStep());
    QCOMPARE(itemTexts(box("subSrc")), items);
    QCOMPARE(box("subSrc")->currentIndex(), current);
    QCOMPARE(picked.size(), 0);
    // Even when no entry matches and the box stands at -1, the device keeps the sub source it had.
    QCOMPARE(m_rig.subSource(), sub);
    QCOMPARE(m_rig.globalInt(I16O16Layout.source), source);
}

void tst_SubMixPanel::choosingASubSourceSends_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("expected");

    // In the analogue list the expected source equals the pick; in the digital list it is pick +
    // 2, so DSD at position 2 sends 4. Each row starts from another sub source, so the pick is a
    // real change.
    QTest::newRow("SPDIF main, LOW-IN") << 3 << 0 << 1 << 1;
    QTest::newRow("BT main, HIGH-IN") << 2 << 1 << 0 << 0;
    QTest::newRow("HIGH-IN main, DSD") << 0 << 2 << 2 << 4;
    QTest::newRow("LOW-IN main, SPDIF") << 1 << 4 << 1 << 3;
    QTest::newRow("LOW-IN main, BT") << 1 << 4 << 0 << 2;
}

void tst_SubMixPanel::choosingASubSourceSends()
{
    QFETCH(int, source);
    QFETCH(int, sub);
    QFETCH(int, pick);
    QFETCH(int, expected);

    m_rig.data->setSource(source);
    m_rig.data->setSubChn(sub);
    QVERIFY(m_rig.inStep());
    QVERIFY(pickFromList(box("subSrc"), pick));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.subSource(), expected);
    QCOMPARE(m_rig.globalInt(I16O16Layout.source), source);
    QCOMPARE(box("subSrc")->currentIndex(), pick);
}

void tst_SubMixPanel::missingInputIsGreyAndCannotBeChosen()
{
    dspsim::DeviceConfig config;
    // SPDIF has no capability bit here. It stays in the list, greyed, so the positions of the
    // other entries do not shift.
    config.capabilities = dspsim::CapBluetooth | dspsim::CapDsd;
    open(config);
    ComboBox* sources = box("subSrc");
    QCOMPARE(itemTexts(sources), Digital);
    QCOMPARE(sources->currentText(), QStringLiteral("BT"));
    const QColor grey(178, 178, 178, 100);
    const QColor clear(255, 255, 255, 0);
    QCOMPARE(sources->itemData(0, Qt::BackgroundRole).value<QColor>(), clear);
    QCOMPARE(sources->itemData(1, Qt::BackgroundRole).value<QColor>(), grey);
    QCOMPARE(sources->itemData(2, Qt::BackgroundRole).value<QColor>(), clear);
    // The grey colour alone would not stop a choice; the entry must also be disabled in the model.
    QVERIFY(!(sources->model()->flags(sources->model()->index(1, 0)) & Qt::ItemIsEnabled));

    // The keys step over SPDIF.
    sources->setFocus();
    QTest::keyClick(sources, Qt::Key_Down);
    QCOMPARE(sources->currentText(), QStringLiteral("DSD"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.subSource(), 4);
    // A click on it in the list chooses nothing.
    QVERIFY(pickFromList(sources, 1));
    // The refused click may leave the list open; it is closed so that the next key goes to the
    // box.
    sources->hidePopup();
    QCOMPARE(sources->currentText(), QStringLiteral("DSD"));
    QTest::keyClick(sources, Qt::Key_Up);
    QCOMPARE(sources->currentText(), QStringLiteral("BT"));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.subSource(), 2);
}

void tst_SubMixPanel::translatedEntriesStillChoose()
{
    m_rig.data->setSource(3);
    m_rig.data->setSubChn(0);
    QVERIFY(m_rig.inStep());
    // The catalog is installed while the panel is open, so the texts have to change in place.
    FakeCatalog catalog;
    catalog.add("SubMixPanel", "LOW-IN", QStringLiteral("NIEDRIG"));
    catalog.add("SubMixPanel", "OFF", QStringLiteral("AUS"));
    catalog.add("SubMixPanel", "Sub Source", QStringLiteral("Subquelle"));
    catalog.add("SubMixPanel", "Sub level", QStringLiteral("Subpegel"));
    catalog.install();

    QCOMPARE(m_panel->findChild<QLabel*>(QStringLiteral("title"))->text(),
             QStringLiteral("Subquelle"));
    QCOMPARE(box("subGain")->accessibleName(), QStringLiteral("Subpegel"));
    QCOMPARE(accessibleName(box("subGain")), QStringLiteral("Subpegel")); // what AT-SPI hears
    QCOMPARE(itemTexts(box("subSrc")), (QStringList{"HIGH-IN", "NIEDRIG"}));
    QCOMPARE(box("subGain")->itemText(0), QStringLiteral("AUS"));
    QCOMPARE(m_rig.dev->queuedWrites(), 0);

    QVERIFY(pickFromList(box("subSrc"), 1));
    QVERIFY(m_rig.inStep());
    // NIEDRIG still means source 1: what is sent must not depend on the shown text.
    QCOMPARE(m_rig.subSource(), 1);
    catalog.remove();
    QCOMPARE(box("subSrc")->currentText(), QStringLiteral("LOW-IN"));
}

QTEST_MAIN(tst_SubMixPanel)
#include "tst_submixpanel.moc"
