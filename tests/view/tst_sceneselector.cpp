// The slot chooser: which slots it offers with which names, "None" when nothing is stored,
// the chosen slot, its size and names.

#include "../widgets/modaldriving.h"
#include "combobox.h"
#include "configmanger.h"
#include "panelrig.h"
#include "sceneselector.h"

#include <QPushButton>

// Checks SceneSelector against one rig that runs for the whole test class, so slots stored by one
// row are still there in the next. Tests whose result depends on the stored slots therefore call
// storeOnly first and build the selector afterwards. The list is then read directly, or driven
// through the modal choose() with keys and a click. Qt Test runs the slots in the order they are
// declared here, which the renaming test relies on.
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
    void pcNamesLabelTheSlots(); // last: it renames the slots on the PC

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

void tst_SceneSelector::storeOnly(const QList<int>& slotList)
{
    for (int slot : slotList)
        QVERIFY(m_rig.data->saveScene(slot));
    // Read after the saves, so the slots just stored are in it too and contains() spares them.
    // With 3 and 8 stored and {2, 6} asked for, 2 and 6 are saved, then 3 and 8 deleted.
    const QVector<bool> stored = m_rig.data->storedScenes();
    for (int slot = 0; slot < stored.size(); ++slot)
        if (stored.at(slot) && !slotList.contains(slot))
            QVERIFY(m_rig.data->deleteScene(slot));
    QVERIFY(m_rig.inStep());
}

void tst_SceneSelector::offeredSlots_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("selected");

    const QStringList ten{"POS1", "POS2", "POS3", "POS4", "POS5",
                          "POS6", "POS7", "POS8", "POS9", "POS10"};
    QTest::newRow("all slots, nothing stored") << QList<int>{} << true << ten << 0;
    QTest::newRow("stored only, nothing stored")
        << QList<int>{} << false << QStringList{"None"} << -1;
    // Names count from 1 and slots from 0, so slot 3 is POS4. The selected value is the slot
    // number 3, not the list index 0.
    QTest::newRow("stored only, slots 3 and 8")
        << QList<int>{3, 8} << false << QStringList{"POS4", "POS9"} << 3;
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
    // The item data carries the slot number: 9 for the last of ten, 8 for {3, 8}. The "None" row
    // is left out because last() needs a non-empty list.
    if (!items.isEmpty() && items.first() != QLatin1String("None"))
        QCOMPARE(selector.sceneList()->itemData(items.size() - 1).toInt(), all ? 9 : stored.last());
}

void tst_SceneSelector::pcNamesLabelTheSlots()
{
    storeOnly({});
    // The reset precedes the selector, which then labels slot 0 as Pos0 where offeredSlots expects
    // POS1.
    ConfigManger::instance()->resetLocalSceneNames();
    SceneSelector selector(true);
    QCOMPARE(selector.sceneList()->itemText(0), QStringLiteral("Pos0"));
    QCOMPARE(selector.sceneList()->itemText(9), QStringLiteral("Pos9"));
}

void tst_SceneSelector::chooseReturnsThePickedSlot_data()
{
    QTest::addColumn<int>("pick"); // arrow-down presses on the list
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    // Slots 2 and 6 are stored, so one press moves from 2 to 6. Cancel gives -1 whatever was
    // picked.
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
    // Set up before choose(), which returns only after the click in here has closed the dialog.
    whenShown<SceneSelector>(
        [pick, button](Dialog* frame) {
            QCOMPARE(frame->title(), QStringLiteral("Select a scene ..."));
            auto* selector = qobject_cast<SceneSelector*>(frame->content());
            for (int i = 0; i < pick; ++i)
                QTest::keyClick(selector->sceneList(), Qt::Key_Down);
            QTest::mouseClick(contentButton(frame, button), Qt::LeftButton);
        },
        3000);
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
