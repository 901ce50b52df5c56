// The slot chooser: which slots it offers with which numbers and names, "None" when nothing is
// stored, the chosen slot, its size and names.

#include "../widgets/modaldriving.h"
#include "combobox.h"
#include "configmanger.h"
#include "namebytes.h"
#include "panelrig.h"
#include "presetlabel.h"
#include "sceneselector.h"

#include <QPushButton>

// Checks what the slot chooser lists and what it returns, against a rig whose stored scenes are
// set up per test. The rig is started once and keeps its scenes and names from one test to the
// next, so tests that depend on stored slots first call storeOnly(). Slots are counted from 0 in
// the code and from 1 in the labels. Most checks build the selector directly, while
// chooseReturnsThePickedSlot() goes through the modal dialog and operates it from a callback.
class tst_SceneSelector : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void offeredSlots_data();
    void offeredSlots();
    void chooseReturnsThePickedSlot_data();
    void chooseReturnsThePickedSlot();
    void sizesAndNames();
    void labelOfASlot_data();
    void labelOfASlot();
    // Qt Test runs the slots in the order of declaration, so a test added below this one would see
    // the changed names.
    void unitNamesBeforePcNames(); // last: it renames the slots on the unit and the PC

private:
    void storeOnly(const QList<int>& slotList);
    PanelRig m_rig;
};

void tst_SceneSelector::initTestCase()
{
    QVERIFY(m_rig.start());
}

void tst_SceneSelector::cleanupTestCase()
{
    m_rig.stop();
}

// Leaves exactly the given slots stored, whatever the test before left behind. After {3, 8}, a
// call with {2, 6} saves 2 and 6, then deletes 3 and 8.
void tst_SceneSelector::storeOnly(const QList<int>& slotList)
{
    for (int slot : slotList)
        QVERIFY(m_rig.data->saveScene(slot));
    const QVector<bool> stored = m_rig.data->storedScenes();
    for (int slot = 0; slot < stored.size(); ++slot)
        if (stored.at(slot) && !slotList.contains(slot))
            QVERIFY(m_rig.data->deleteScene(slot));
    // The caller builds its selector next, so the rig has to be in step with the changes first.
    QVERIFY(m_rig.inStep());
}

void tst_SceneSelector::offeredSlots_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("items");
    // A slot index, not a position in the list; -1 when there is no slot to select.
    QTest::addColumn<int>("selected");

    // Number and the unit's name ("POS1" .. "POS10" as it comes).
    const QStringList ten{"1 POS1", "2 POS2", "3 POS3", "4 POS4", "5 POS5",
                          "6 POS6", "7 POS7", "8 POS8", "9 POS9", "10 POS10"};
    QTest::newRow("all slots, nothing stored") << QList<int>{} << true << ten << 0;
    QTest::newRow("stored only, nothing stored")
        << QList<int>{} << false << QStringList{"None"} << -1;
    // Index 3 is labelled 4. The first entry is selected, which gives slot 3 rather than list
    // position 0.
    QTest::newRow("stored only, slots 3 and 8")
        << QList<int>{3, 8} << false << QStringList{"4 POS4", "9 POS9"} << 3;
    // With all slots offered the selection is slot 0, even though only 3 and 8 are stored.
    QTest::newRow("all slots, slots 3 and 8") << QList<int>{3, 8} << true << ten << 0;
}

void tst_SceneSelector::offeredSlots()
{
    QFETCH(QList<int>, stored);
    QFETCH(bool, all);
    QFETCH(QStringList, items);
    QFETCH(int, selected);

    storeOnly(stored);
    SceneSelector selector(all);
    QCOMPARE(itemTexts(selector.sceneList()), items);
    QCOMPARE(selector.selectedScene(), selected);
    // "None" stands for no slot, so its data is not checked. Otherwise the last entry must carry
    // its slot index: 9 for all slots, 8 for {3, 8}. This needs the stored column in ascending
    // order.
    if (!items.isEmpty() && items.first() != QLatin1String("None"))
        QCOMPARE(selector.sceneList()->itemData(items.size() - 1).toInt(), all ? 9 : stored.last());
}

void tst_SceneSelector::labelOfASlot_data()
{
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<QStringList>("pc");
    QTest::addColumn<QString>("label"); // of slot 1
    QTest::newRow("the unit's name")
        << QStringList{"A", "Golf"} << QStringList{"P1", "P2"} << "2 Golf";
    QTest::newRow("no name on the unit")
        << QStringList{"A", ""} << QStringList{"P1", "P2"} << "2 P2";
    // A name of blanks only counts as no name, so the PC's name is used.
    QTest::newRow("blanks on the unit")
        << QStringList{"A", "   "} << QStringList{"P1", "P2"} << "2 P2";
    // With an empty list slot 1 lies past its end, which must act like a missing name.
    QTest::newRow("no unit") << QStringList{} << QStringList{"P1", "P2"} << "2 P2";
    // The number stands alone, with no blank after it.
    QTest::newRow("neither") << QStringList{"A", ""} << QStringList{"P1", ""} << "2";
    QTest::newRow("no names at all") << QStringList{} << QStringList{} << "2";
}

void tst_SceneSelector::labelOfASlot()
{
    QFETCH(QStringList, unit);
    QFETCH(QStringList, pc);
    QFETCH(QString, label);
    QCOMPARE(PresetLabel::of(1, unit, pc), label);
}

void tst_SceneSelector::unitNamesBeforePcNames()
{
    // No scene needs to be stored here, since the selector below offers all slots.
    storeOnly({});
    const QByteArray latin1("Caf\xe9"); // not UTF-8: shown as the unit's names are shown
    QVERIFY(m_rig.data->writeSceneName(1, QByteArray("Golf")));
    // An empty name on the unit makes slot 2 fall back to the PC's name.
    QVERIFY(m_rig.data->writeSceneName(2, QByteArray()));
    QVERIFY(m_rig.data->writeSceneName(3, latin1));
    QVERIFY(m_rig.inStep());
    // Puts the PC names into a known state, so the fallback for slot 2 can be compared with a
    // fixed text.
    ConfigManger::instance()->resetLocalSceneNames();
    SceneSelector selector(true);
    // Slots 0 and 9 were not renamed and still show the unit's names.
    QCOMPARE(selector.sceneList()->itemText(0), QStringLiteral("1 POS1"));
    QCOMPARE(selector.sceneList()->itemText(1), QStringLiteral("2 Golf"));
    // The unit's slot has no name: the one kept on the PC.
    QCOMPARE(selector.sceneList()->itemText(2), QStringLiteral("3 Pos2"));
    QCOMPARE(selector.sceneList()->itemText(3), QStringLiteral("4 ") + NameBytes::display(latin1));
    QCOMPARE(selector.sceneList()->itemText(9), QStringLiteral("10 POS10"));
}

void tst_SceneSelector::chooseReturnsThePickedSlot_data()
{
    QTest::addColumn<int>("pick"); // arrow-down presses on the list
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    // The test stores slots 2 and 6, so one press down reaches 6, no press leaves 2, and Cancel
    // gives -1 whatever was picked.
    QTest::newRow("second entry, OK") << 1 << "OK" << 6;
    QTest::newRow("first entry, OK") << 0 << "OK" << 2;
    QTest::newRow("second entry, Cancel") << 1 << "Cancel" << -1;
}

void tst_SceneSelector::chooseReturnsThePickedSlot()
{
    QFETCH(int, pick);
    QFETCH(QString, button);
    QFETCH(int, result);

    storeOnly({2, 6});
    // Must be set up before choose(), which returns only when the dialog is finished; the callback
    // does the picking and the click meanwhile.
    whenShown<SceneSelector>(
        [pick, button](Dialog* frame) {
            QCOMPARE(frame->title(), QStringLiteral("Select a scene ..."));
            auto* selector = qobject_cast<SceneSelector*>(frame->content());
            for (int i = 0; i < pick; ++i)
                QTest::keyClick(selector->sceneList(), Qt::Key_Down);
            QTest::mouseClick(contentButton(frame, button), Qt::LeftButton);
        },
        3000);
    // false offers the stored slots only, which makes 6 the second entry.
    QCOMPARE(SceneSelector::choose(QStringLiteral("Select a scene ..."), false), result);
}

void tst_SceneSelector::sizesAndNames()
{
    SceneSelector selector(true);
    QCOMPARE(selector.contentSize(), QSize(280, 150));
    QCOMPARE(accessibleName(selector.sceneList()), QStringLiteral("Scene"));
    selector.show();
    QCOMPARE(unnamedControls(&selector), QStringList());
    QCOMPARE(duplicateAccessibleNames(&selector), QStringList());
}

QTEST_MAIN(tst_SceneSelector)
#include "tst_sceneselector.moc"
