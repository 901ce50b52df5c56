// ComboBox and its LineEdit: the label-like look, opening the list, the popup switch, the
// selection marker, the wheel, and what assistive technology sees of it.

#include "accessibility.h"
#include "combobox.h"
#include "comboboxaccessible.h"
#include "lineedit.h"
#include "mousewheeleater.h"
#include "wheelturn.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Checks a combo box that looks like a label: a read-only line edit covers it, a click there opens
// the list, and an optional checkable marker lies on top. init() gives each test a fresh box with
// four items, still hidden; tests that send real input show it and wait for the window first. The
// second half reaches the same box through Qt's accessibility interfaces and expects the results
// that mouse and keyboard give. The box may be changed with its signals blocked, so text, font and
// selection have to follow without them.
class tst_ComboBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void lineEditCoversBox_data();
    void lineEditCoversBox();
    void markerGeometry_data();
    void markerGeometry();
    void textMargins();
    void longTextGetsASmallerFont_data();
    void longTextGetsASmallerFont();
    void clickOpensList();
    void pressOnBoxItselfOpensList();
    void popupDisabledOpensNothing();
    void popupDisabledStillChangesByWheelAndKeys();
    void wheelEaterStopsWheel();
    void markerTogglesEmitSelectedChanged();
    void markerAccessibleToggleActsAsAClick();
    void setMarkerCheckedIsSilent();
    void lineEditSignals();
    void fontReachesEveryPart();

    void accessibleTexts_data();
    void accessibleTexts();
    void accessibleState_data();
    void accessibleState();
    void markerIsANamedChild();
    void markerChildToggleActsAsAClick();
    void innerLineEditIsNoChild();
    void currentItemIsThePickListsSelection_data();
    void currentItemIsThePickListsSelection();
    void currentItemIsTheBoxText();
    void childAtFindsTheMarker();
    void pickListAction_data();
    void pickListAction();
    void settingTheValuePicksAnItem_data();
    void settingTheValuePicksAnItem();
    void plainComboBoxKeepsQtsInterface();
    void destroyingBoxesDropsTheirInterfaces_data();
    void destroyingBoxesDropsTheirInterfaces();
    void pageChecksUseTheBoxNames_data();
    void pageChecksUseTheBoxNames();

private:
    // Qt keeps one interface per object and owns it, so repeated calls give the same one and no
    // test deletes it. It dies with the box and must not be used after m_box is reset.
    QAccessibleInterface* boxInterface() const
    {
        return QAccessible::queryAccessibleInterface(m_box.get());
    }

    // Held by pointer so that a test can destroy the box halfway and make a new one.
    std::unique_ptr<ComboBox> m_box;
};

void tst_ComboBox::init()
{
    m_box = std::make_unique<ComboBox>();
    // The first item added to an empty box becomes the current one, so the tests start at index 0,
    // "NOTUSED". They use the others by number, 1 to 3.
    m_box->addItems({QStringLiteral("NOTUSED"), QStringLiteral("Front L FULL"),
                     QStringLiteral("Front R FULL"), QStringLiteral("Subwoofer_1")});
    m_box->resize(200, 40);
}

void tst_ComboBox::cleanup()
{
    // A test that stops early may leave the list open, which is closed before the box goes, or may
    // already have destroyed the box.
    if (m_box)
        m_box->hidePopup();
    m_box.reset();
}

void tst_ComboBox::construction()
{
    LineEdit* edit = m_box->innerLineEdit();
    QVERIFY(edit);
    // QComboBox has a line edit only when it is editable. This box is editable in that sense, so
    // the edit itself must be read-only to keep users from typing.
    QCOMPARE(m_box->lineEdit(), edit);
    QVERIFY(edit->isReadOnly());
    QVERIFY(!edit->hasFrame());
    QCOMPARE(edit->alignment(), Qt::AlignCenter);
    QVERIFY(!m_box->hasFrame());
    QVERIFY(qobject_cast<QStyledItemDelegate*>(m_box->itemDelegate()));
    QVERIFY(m_box->isPopupEnabled());

    QToolButton* marker = m_box->marker();
    QVERIFY(marker);
    QVERIFY(marker->isCheckable());
    // isHidden() and not !isVisible(): the box itself isn't shown yet, so isVisible() would be
    // false for any child.
    QVERIFY(marker->isHidden());
    QCOMPARE(marker->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(edit->text(), QStringLiteral("NOTUSED"));
}

void tst_ComboBox::lineEditCoversBox_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("100x35") << QSize(100, 35);
    QTest::newRow("65x31") << QSize(65, 31);
}

void tst_ComboBox::lineEditCoversBox()
{
    QFETCH(QSize, size);
    m_box->show();
    // Resized after show(), because a hidden widget gets its resize event only once it is shown,
    // and the children are checked right away.
    m_box->resize(size);
    QCOMPARE(m_box->innerLineEdit()->geometry(), QRect(QPoint(0, 0), size));
    // The widget found in the middle is the one that gets the mouse there, so nothing may lie over
    // the line edit.
    QCOMPARE(m_box->childAt(size.width() / 2, size.height() / 2),
             static_cast<QWidget*>(m_box->innerLineEdit()));
}

void tst_ComboBox::markerGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("marker");
    // In both rows the marker is 15% of the box wide, 30% high and 20% from the top, with
    // fractions dropped: 131x37 gives 19.65, 11.1 and 7.4, hence 19, 11 and 7.
    QTest::newRow("200x40") << QSize(200, 40) << QRect(150, 8, 30, 12);
    QTest::newRow("131x37") << QSize(131, 37) << QRect(101, 7, 19, 11);
}

void tst_ComboBox::markerGeometry()
{
    QFETCH(QSize, size);
    QFETCH(QRect, marker);
    m_box->setMarkerVisible(true);
    m_box->show();
    m_box->resize(size);
    QVERIFY(m_box->isMarkerVisible());
    QVERIFY(m_box->marker()->isVisible());
    QCOMPARE(m_box->marker()->geometry(), marker);
    // The marker lies above the line edit, so it receives its own clicks.
    QCOMPARE(m_box->childAt(marker.center()), static_cast<QWidget*>(m_box->marker()));

    m_box->setMarkerVisible(false);
    QVERIFY(!m_box->marker()->isVisible());
    QVERIFY(!m_box->isMarkerVisible());
}

void tst_ComboBox::longTextGetsASmallerFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("short role") << "Sub 2" << false;
    QTest::newRow("long role") << "Front Center High" << true;
}

void tst_ComboBox::longTextGetsASmallerFont()
{
    QFETCH(QString, text);
    QFETCH(bool, smaller);
    QFont font = m_box->font();
    font.setPixelSize(11);
    m_box->setFont(font);
    // Left alignment brings side margins of 10, so at a width of 130 the text has 130 - 20 - 4 =
    // 106 pixels to fit into.
    m_box->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_box->resize(130, 24);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    {
        // Filled as the panels fill it, with the box's signals blocked.
        const QSignalBlocker blocker(m_box.get());
        m_box->clear();
        m_box->addItem(QStringLiteral("Sub 1"));
        m_box->addItem(text);
        // With the signals blocked, the smaller font can't depend on the box announcing its new
        // text.
        m_box->setCurrentIndex(1);
    }
    LineEdit* edit = m_box->innerLineEdit();
    QCOMPARE(edit->text(), text);
    // Only "smaller or not" is compared: the exact size depends on the font installed.
    QCOMPARE(edit->font().pixelSize() < 11, smaller);
    const QFontMetrics fm(edit->font());
    QVERIFY(fm.horizontalAdvance(text) <= edit->contentsRect().width() - 4);
    // Back to a short text, the box's own font again.
    m_box->setCurrentIndex(0);
    QCOMPARE(edit->font().pixelSize(), 11);
}

void tst_ComboBox::textMargins()
{
    QCOMPARE(m_box->innerLineEdit()->contentsMargins(), QMargins(0, 0, 0, 0));
    m_box->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(m_box->innerLineEdit()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // No vertical margin: the text is centred and would lose its descenders in a low box.
    QCOMPARE(m_box->innerLineEdit()->contentsMargins(), QMargins(10, 0, 10, 0));
    // A shown marker keeps the text from running under it.
    m_box->setMarkerVisible(true);
    // At the place markerGeometry() expects, x 150 in a box 200 wide, this is 200 - 150 + 2 = 52.
    // The 10 applies only when the marker would need less.
    QCOMPARE(m_box->innerLineEdit()->contentsMargins().right(),
             qMax(10, m_box->width() - m_box->marker()->x() + 2));
    QVERIFY(m_box->innerLineEdit()->contentsRect().right() < m_box->marker()->x());
    m_box->setMarkerVisible(false);
    // Hiding the marker and centring the text again must take back both margins, not just the one
    // under the marker.
    m_box->setTextAlignment(Qt::AlignCenter);
    QCOMPARE(m_box->innerLineEdit()->contentsMargins(), QMargins(0, 0, 0, 0));
}

void tst_ComboBox::clickOpensList()
{
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    // The line edit covers the box, so this is where a user's click lands; it has to be passed on
    // to open the list.
    QTest::mouseClick(m_box->innerLineEdit(), Qt::LeftButton);
    QTRY_VERIFY(m_box->view()->isVisible());
}

void tst_ComboBox::pressOnBoxItselfOpensList()
{
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    // Sent straight to the box, past the line edit. The press alone has to open the list, without
    // a release.
    QTest::mousePress(m_box.get(), Qt::LeftButton);
    QTRY_VERIFY(m_box->view()->isVisible());
}

void tst_ComboBox::popupDisabledOpensNothing()
{
    m_box->setPopupEnabled(false);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QTest::mouseClick(m_box->innerLineEdit(), Qt::LeftButton);
    QTest::mousePress(m_box.get(), Qt::LeftButton);
    QTest::mouseRelease(m_box.get(), Qt::LeftButton);
    // Gives an opening that was put off to the event loop the chance to happen; without this the
    // check below could pass too early.
    QCoreApplication::processEvents();
    QVERIFY(!m_box->view()->isVisible());
}

void tst_ComboBox::popupDisabledStillChangesByWheelAndKeys()
{
    m_box->setPopupEnabled(false);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    // Connected before the first change, so it counts all three: two turns of the wheel and one
    // key.
    QSignalSpy changed(m_box.get(), &QComboBox::currentIndexChanged);

    // The wheel turns over the line edit, which covers the whole box.
    turnWheel(m_box->innerLineEdit(), -1);
    QCOMPARE(m_box->currentIndex(), 1);
    QCOMPARE(m_box->innerLineEdit()->text(), QStringLiteral("Front L FULL"));
    turnWheel(m_box->innerLineEdit(), 1);
    QCOMPARE(m_box->currentIndex(), 0);

    // The wheel went down and back up, so the key starts from 0 again and leads to 1.
    QTest::keyClick(m_box.get(), Qt::Key_Down);
    QCOMPARE(m_box->currentIndex(), 1);
    QCOMPARE(changed.count(), 3);
    QVERIFY(!m_box->view()->isVisible());
}

void tst_ComboBox::wheelEaterStopsWheel()
{
    // Destroyed at the end of the test, before the box; Qt drops an event filter whose object is
    // gone.
    MouseWheelEater eater;
    m_box->installEventFilter(&eater);
    m_box->setPopupEnabled(false);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    // The filter is installed on the box only, yet a turn over the line edit must be stopped too,
    // since that is where the wheel is used in practice.
    turnWheel(m_box->innerLineEdit(), -1);
    turnWheel(m_box.get(), -1);
    QCOMPARE(m_box->currentIndex(), 0);
    // Keys still work.
    QTest::keyClick(m_box.get(), Qt::Key_Down);
    QCOMPARE(m_box->currentIndex(), 1);
}

void tst_ComboBox::markerTogglesEmitSelectedChanged()
{
    m_box->setMarkerVisible(true);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QSignalSpy selected(m_box.get(), &ComboBox::selectedChanged);

    // One click gives exactly one signal, which carries the new state: true first, then false.
    QTest::mouseClick(m_box->marker(), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), true);
    QVERIFY(m_box->isMarkerChecked());
    QTest::mouseClick(m_box->marker(), Qt::LeftButton);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(0).toBool(), false);
    // A click on the marker opens no list.
    QVERIFY(!m_box->view()->isVisible());
}

void tst_ComboBox::markerAccessibleToggleActsAsAClick()
{
    m_box->setMarkerVisible(true);
    QSignalSpy selected(m_box.get(), &ComboBox::selectedChanged);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_box->marker());
    QVERIFY(iface && iface->actionInterface());
    // A toggle from assistive technology counts as the user's act and must be announced, unlike
    // setMarkerChecked(), which stays silent.
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), true);
    QVERIFY(m_box->isMarkerChecked());
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(0).toBool(), false);
}

void tst_ComboBox::setMarkerCheckedIsSilent()
{
    m_box->setMarkerVisible(true);
    QSignalSpy selected(m_box.get(), &ComboBox::selectedChanged);
    // Lets code show a stored state without the box reporting it back as a choice of the user.
    m_box->setMarkerChecked(true);
    QVERIFY(m_box->isMarkerChecked());
    m_box->setMarkerChecked(false);
    QVERIFY(!m_box->isMarkerChecked());
    QCOMPARE(selected.count(), 0);
}

void tst_ComboBox::lineEditSignals()
{
    LineEdit edit;
    edit.show();
    QSignalSpy clicked(&edit, &LineEdit::clicked);
    QSignalSpy released(&edit, &LineEdit::released);
    // clicked comes with the press and released with the release, unlike a push button, whose
    // clicked waits for the release.
    QTest::mousePress(&edit, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(released.count(), 0);
    QTest::mouseRelease(&edit, Qt::LeftButton);
    QCOMPARE(released.count(), 1);
}

void tst_ComboBox::fontReachesEveryPart()
{
    QFont font = m_box->font();
    font.setPixelSize(11);
    font.setBold(true);
    m_box->setFont(font);
    QCOMPARE(m_box->font().pixelSize(), 11);
    QCOMPARE(m_box->innerLineEdit()->font().pixelSize(), 11);
    QVERIFY(m_box->innerLineEdit()->font().bold());
    // The list sits in a popup window of its own, and windows don't take over their parent's font
    // by default, so it needs its own check.
    QCOMPARE(m_box->view()->font().pixelSize(), 11);
}

// The rows follow the order in which a name is sought: the box's own accessible name, then the
// label whose buddy it is, then the current text.
void tst_ComboBox::accessibleTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("buddy");
    QTest::addColumn<QString>("expectedName");

    // Qt's own combo box interface would name the box "Front L FULL" on Unix.
    QTest::newRow("own name") << "Output 3 speaker type" << QString() << "Output 3 speaker type";
    QTest::newRow("own name before label") << "Sub level"
                                           << "Level"
                                           << "Sub level";
    QTest::newRow("buddy label") << QString() << "Sub source"
                                 << "Sub source";
    QTest::newRow("current text") << QString() << QString() << "Front L FULL";
}

void tst_ComboBox::accessibleTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, buddy);
    QFETCH(QString, expectedName);
    QWidget page;
    // A separate box, because the label needs a page to share with it. The page owns both and
    // deletes them at the end of the test.
    auto* box = new ComboBox(&page);
    box->addItems({QStringLiteral("NOTUSED"), QStringLiteral("Front L FULL")});
    box->setCurrentIndex(1);
    box->setAccessibleName(name);
    box->setAccessibleDescription(QStringLiteral("Picks what plays on the output"));
    if (!buddy.isEmpty())
        (new QLabel(buddy, &page))->setBuddy(box);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), expectedName);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("Front L FULL"));
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("Picks what plays on the output"));

    // The texts follow the box, not a copy taken when the interface was made.
    box->setCurrentIndex(0);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("NOTUSED"));
    box->setAccessibleName(QStringLiteral("Output 4 speaker type"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Output 4 speaker type"));
}

void tst_ComboBox::accessibleState_data()
{
    QTest::addColumn<bool>("popups");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("popups") << true << true;
    QTest::newRow("no popups") << false << true;
    QTest::newRow("disabled") << true << false;
}

void tst_ComboBox::accessibleState()
{
    QFETCH(bool, popups);
    QFETCH(bool, enabled);
    m_box->setPopupEnabled(popups);
    m_box->setEnabled(enabled);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));

    // A copy of the state at this moment, so it is taken only after the box has been set up and
    // shown.
    const QAccessible::State state = boxInterface()->state();
    QVERIFY(state.focusable);
    // The state's members are one-bit fields, which QCOMPARE can't take by reference; bool() makes
    // a plain value of them.
    QCOMPARE(bool(state.disabled), !enabled);
    QVERIFY(!state.editable); // the inner line edit is read-only
    // Depends on the popup switch alone: a disabled box with popups still reports itself as
    // expandable and collapsed.
    QCOMPARE(bool(state.expandable), popups);
    QCOMPARE(bool(state.collapsed), popups);
    QVERIFY(!state.expanded);
}

void tst_ComboBox::markerIsANamedChild()
{
    m_box->marker()->setAccessibleName(QStringLiteral("Output 3 select"));
    QAccessibleInterface* iface = boxInterface();
    // Hidden marker: only the pick list.
    QCOMPARE(iface->childCount(), 1);
    // A hidden marker must not be reachable by number either, not just left out of the count.
    QVERIFY(!iface->child(1));

    m_box->setMarkerVisible(true);
    // The interface obtained before the marker was shown has to count it now, so children are
    // looked up at each call.
    QCOMPARE(iface->childCount(), 2);
    QAccessibleInterface* list = iface->child(0);
    QVERIFY(list);
    QCOMPARE(list->object(), m_box->view());
    QCOMPARE(iface->indexOfChild(list), 0);
    QAccessibleInterface* marker = iface->child(1);
    QVERIFY(marker);
    QCOMPARE(marker->object(), m_box->marker());
    QCOMPARE(marker->text(QAccessible::Name), QStringLiteral("Output 3 select"));
    // The marker is a tool button, but it is announced as a check box because it holds a checked
    // state.
    QCOMPARE(marker->role(), QAccessible::CheckBox);
    QCOMPARE(iface->indexOfChild(marker), 1);
    // Walking up from the marker leads back to the box.
    QVERIFY(marker->parent());
    QCOMPARE(marker->parent()->object(), m_box.get());

    m_box->setMarkerChecked(true);
    // setMarkerChecked() sends no selectedChanged, yet a reader asking for the state has to see
    // the new value.
    QVERIFY(marker->state().checked);
}

void tst_ComboBox::markerChildToggleActsAsAClick()
{
    m_box->setMarkerVisible(true);
    QSignalSpy selected(m_box.get(), &ComboBox::selectedChanged);
    // The way a screen reader takes, from the box to its second child. The toggle must have the
    // same effect as on the marker's own interface.
    QAccessibleInterface* marker = boxInterface()->child(1);
    QVERIFY(marker && marker->actionInterface());
    QVERIFY(marker->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));

    marker->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toBool(), true);
    QVERIFY(m_box->isMarkerChecked());
    QVERIFY(!m_box->view()->isVisible());
}

void tst_ComboBox::innerLineEditIsNoChild()
{
    m_box->setMarkerVisible(true);
    QAccessibleInterface* iface = boxInterface();
    // The line edit has an interface of its own, but the box must not list it, or the same text
    // would be met twice. An index of -1 means "not a child".
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(m_box->innerLineEdit());
    QVERIFY(edit);
    QCOMPARE(iface->indexOfChild(edit), -1);
    for (int i = 0; i < iface->childCount(); ++i)
        QVERIFY(iface->child(i)->object() != m_box->innerLineEdit());
}

void tst_ComboBox::currentItemIsThePickListsSelection_data()
{
    QTest::addColumn<QString>("how");
    // A redraw sets the box with its signals blocked.
    QTest::newRow("set") << "set";
    QTest::newRow("set, signals blocked") << "blocked";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("opened, moved, Escape") << "escape";
    QTest::newRow("opened, moved, Return") << "return";
}

// Qt's bridge carries no Value text: a screen reader finds the current item as the selected
// item of the pick list (child 0), in its state and in the table's selected rows, also while
// the list is closed.
void tst_ComboBox::currentItemIsThePickListsSelection()
{
    QFETCH(QString, how);
    m_box->setCurrentIndex(1);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    // Each way moves one item on from index 1. Escape is the exception, as it drops the move and
    // leaves 1.
    int expected = 2;
    if (how == QLatin1String("set")) {
        m_box->setCurrentIndex(2);
    } else if (how == QLatin1String("blocked")) {
        const QSignalBlocker blocker(m_box.get());
        m_box->setCurrentIndex(2);
    } else if (how == QLatin1String("wheel")) {
        turnWheel(m_box->innerLineEdit(), -1);
    } else {
        m_box->showPopup();
        QTRY_VERIFY(m_box->view()->isVisible());
        // The keys go to the view, because the open list takes the keyboard and not the box.
        QTest::keyClick(m_box->view(), Qt::Key_Down);
        const bool pick = how == QLatin1String("return");
        QTest::keyClick(m_box->view(), pick ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!m_box->view()->isVisible());
        // With Escape the list had already highlighted item 2, so its selection has to return to 1
        // along with the box.
        expected = pick ? 2 : 1;
    }
    QCOMPARE(m_box->currentIndex(), expected);

    QAccessibleInterface* list = boxInterface()->child(0);
    QVERIFY(list && list->tableInterface());
    // Tried repeatedly, since the selection may settle only after the list has closed. The rows
    // are compared once that holds.
    QTRY_COMPARE(accessibility::selectedItemNames(boxInterface()),
                 QStringList{m_box->itemText(expected)});
    QCOMPARE(list->tableInterface()->selectedRows(), QList<int>{expected});
}

// Orca reads a combo box's value from its text when no child offers a selection interface,
// which Qt's bridge does not: the box's text is the current item, whole and read-only.
void tst_ComboBox::currentItemIsTheBoxText()
{
    m_box->setCurrentIndex(1);
    QAccessibleTextInterface* text = boxInterface()->textInterface();
    QVERIFY(text);
    QVERIFY(!boxInterface()->editableTextInterface());
    // An end of -1 stands for the end of the text.
    QCOMPARE(text->text(0, -1), QStringLiteral("Front L FULL"));
    QCOMPARE(text->characterCount(), 12);
    // The end offset is exclusive: the 12 characters have the numbers 0 to 11, and 8 to 11 spell
    // FULL.
    QCOMPARE(text->text(8, 12), QStringLiteral("FULL"));
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), 0);
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end),
             QStringLiteral("Front"));
    {
        const QSignalBlocker blocker(m_box.get());
        m_box->setCurrentIndex(3);
    }
    // The text object obtained earlier must read the box afresh, even though the change was made
    // without signals.
    QCOMPARE(text->text(0, -1), QStringLiteral("Subwoofer_1"));
    // Where the letters are painted, for screen magnifiers and braille routing.
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    const QRect first = text->characterRect(0);
    QVERIFY(!first.isEmpty());
    // Character rectangles are in screen coordinates, so the box is mapped to the screen before
    // the two are compared.
    QVERIFY(QRect(m_box->mapToGlobal(QPoint()), m_box->size()).contains(first));
    // The way back: a point inside the first letter must lead to offset 0.
    QCOMPARE(text->offsetAtPoint(first.center()), 0);
    // Typing is refused, as on the screen.
    text->setCursorPosition(4);
    text->addSelection(0, 3);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(m_box->currentText(), QStringLiteral("Subwoofer_1"));
}

void tst_ComboBox::childAtFindsTheMarker()
{
    m_box->setMarkerVisible(true);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QAccessibleInterface* iface = boxInterface();

    // childAt() takes screen coordinates, hence the mapping from the marker.
    const QPoint onMarker = m_box->marker()->mapToGlobal(m_box->marker()->rect().center());
    QAccessibleInterface* hit = iface->childAt(onMarker.x(), onMarker.y());
    QVERIFY(hit);
    QCOMPARE(hit->object(), m_box->marker());

    // Elsewhere the line edit lies, which the box speaks for itself.
    const QPoint onText = m_box->mapToGlobal(QPoint(10, m_box->height() / 2));
    // No child at a point inside the box means that the box itself is meant.
    QVERIFY(!iface->childAt(onText.x(), onText.y()));
}

void tst_ComboBox::pickListAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("popups");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("opens");

    const QString showMenu = QAccessibleActionInterface::showMenuAction();
    const QString press = QAccessibleActionInterface::pressAction();
    QTest::newRow("show menu") << showMenu << true << true << true;
    QTest::newRow("press") << press << true << true << true;
    QTest::newRow("show menu, no popups") << showMenu << false << true << false;
    QTest::newRow("press, no popups") << press << false << true << false;
    // A disabled box still lists the action, since popups are on, but carrying it out must open
    // nothing.
    QTest::newRow("press, disabled") << press << true << false << false;
}

void tst_ComboBox::pickListAction()
{
    QFETCH(QString, action);
    QFETCH(bool, popups);
    QFETCH(bool, enabled);
    QFETCH(bool, opens);
    m_box->setPopupEnabled(popups);
    m_box->setEnabled(enabled);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    QAccessibleActionInterface* actions = boxInterface()->actionInterface();
    QVERIFY(actions);
    // A box without popups offers no action that would do nothing.
    QCOMPARE(actions->actionNames().contains(action), popups);

    // Also carried out where the box doesn't list it, to show that a caller who tries anyway opens
    // no list.
    actions->doAction(action);
    if (!opens) {
        // Lets a delayed opening happen before the list is checked.
        QCoreApplication::processEvents();
        QVERIFY(!m_box->view()->isVisible());
        return;
    }
    QTRY_VERIFY(m_box->view()->isVisible());
    QVERIFY(boxInterface()->state().expanded);
    // The same action closes the open list again.
    actions->doAction(action);
    QTRY_VERIFY(!m_box->view()->isVisible());
    // Opening and closing the list picks nothing.
    QCOMPARE(m_box->currentIndex(), 0);
}

void tst_ComboBox::settingTheValuePicksAnItem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("index");

    QTest::newRow("item") << "Front R FULL" << true << 2;
    // Only the start of "Subwoofer_1": the whole text has to match, not a part of it.
    QTest::newRow("no such item") << "Subwoofer" << true << 0;
    QTest::newRow("differs in case") << "front r full" << true << 0;
    QTest::newRow("disabled") << "Front R FULL" << false << 0;
}

void tst_ComboBox::settingTheValuePicksAnItem()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(int, index);
    m_box->setEnabled(enabled);
    // Index 0 in the table means that the text was refused; the box then stays where it started
    // and must send no signal.
    QSignalSpy changed(m_box.get(), &QComboBox::currentIndexChanged);

    boxInterface()->setText(QAccessible::Value, text);
    QCOMPARE(m_box->currentIndex(), index);
    QCOMPARE(changed.count(), index == 0 ? 0 : 1);
    // A refused text must not linger in the line edit while the index stays the same.
    QCOMPARE(m_box->innerLineEdit()->text(), m_box->itemText(index));
    QCOMPARE(boxInterface()->text(QAccessible::Value), m_box->itemText(index));
}

void tst_ComboBox::plainComboBoxKeepsQtsInterface()
{
    QComboBox plain;
    plain.addItems({QStringLiteral("NOTUSED"), QStringLiteral("Front L FULL")});
    plain.setAccessibleName(QStringLiteral("Sub source"));
    // A ComboBox exists already (the fixture), so the factory is in place.
    QVERIFY(dynamic_cast<ComboBoxAccessible*>(boxInterface()));

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&plain);
    QVERIFY(iface);
    // The factory is asked about every object, so it has to leave a plain QComboBox to Qt.
    QVERIFY(!dynamic_cast<ComboBoxAccessible*>(iface));
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->childCount(), 1);
#ifdef Q_OS_UNIX
    // Qt's own interface gives the current text here despite the accessible name set above; on
    // other platforms it gives that name.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("NOTUSED"));
#else
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Sub source"));
#endif
}

void tst_ComboBox::destroyingBoxesDropsTheirInterfaces_data()
{
    QTest::addColumn<bool>("listOpen");

    QTest::newRow("list closed") << false;
    QTest::newRow("list open") << true;
}

void tst_ComboBox::destroyingBoxesDropsTheirInterfaces()
{
    QFETCH(bool, listOpen);
    m_box->setMarkerVisible(true);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    if (listOpen) {
        m_box->showPopup();
        QTRY_VERIFY(m_box->view()->isVisible());
    }

    QAccessibleInterface* iface = boxInterface();
    // Ids are kept rather than pointers, because the interfaces are gone after the reset, while an
    // id can still be looked up.
    QList<QAccessible::Id> ids{QAccessible::uniqueId(iface)};
    for (int i = 0; i < iface->childCount(); ++i)
        ids << QAccessible::uniqueId(iface->child(i));
    // Added by hand, since the box doesn't list its line edit as a child. With the box, the list
    // and the marker that makes four.
    ids << QAccessible::uniqueId(QAccessible::queryAccessibleInterface(m_box->innerLineEdit()));
    QCOMPARE(ids.size(), 4);

    QPointer<QAbstractItemView> view = m_box->view();
    // In the second row the box is destroyed while its list is still on the screen, and the view
    // must go with it.
    m_box.reset();
    QVERIFY(view.isNull());
    for (QAccessible::Id id : std::as_const(ids))
        QVERIFY(!QAccessible::accessibleInterface(id));

    // A new box, possibly at the old address, gets a fresh interface that works.
    m_box = std::make_unique<ComboBox>();
    m_box->addItem(QStringLiteral("Subwoofer_1"));
    m_box->setAccessibleName(QStringLiteral("Sub source"));
    QVERIFY(boxInterface());
    QCOMPARE(boxInterface()->text(QAccessible::Name), QStringLiteral("Sub source"));
    // The marker starts hidden in a new box, so only the pick list counts, whatever the old box
    // showed.
    QCOMPARE(boxInterface()->childCount(), 1);
}

void tst_ComboBox::pageChecksUseTheBoxNames_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QStringList>("duplicates");
    QTest::addColumn<QStringList>("unnamed");

    // Both boxes show "NOTUSED": only their own names tell them apart.
    QTest::newRow("named") << "Sub source"
                           << "Sub level"
                           << "Output 3 select" << QStringList() << QStringList();
    QTest::newRow("same name") << "Sub source"
                               << "Sub source"
                               << "Output 3 select" << QStringList{"Sub source"} << QStringList();
    // A box without a name falls back to its current text, so two of them count as duplicates of
    // "NOTUSED" and not as unnamed.
    QTest::newRow("unnamed boxes")
        << QString() << QString() << "Output 3 select" << QStringList{"NOTUSED"} << QStringList();
    // A marker has no such fallback and is reported by its object name.
    QTest::newRow("unnamed marker")
        << "Sub source"
        << "Sub level" << QString() << QStringList() << QStringList{"marker"};
}

void tst_ComboBox::pageChecksUseTheBoxNames()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, marker);
    QFETCH(QStringList, duplicates);
    QFETCH(QStringList, unnamed);
    QWidget page;
    for (const QString& name : {first, second}) {
        auto* box = new ComboBox(&page);
        box->addItems({QStringLiteral("NOTUSED"), QStringLiteral("Front L FULL")});
        box->setAccessibleName(name);
    }
    // The first box made, the one that got the name from the "first" column; the other keeps its
    // marker hidden.
    ComboBox* withMarker = page.findChildren<ComboBox*>().constFirst();
    withMarker->setMarkerVisible(true);
    // Gives the report of unnamed controls a known word to show when the accessible name is empty.
    withMarker->marker()->setObjectName(QStringLiteral("marker"));
    withMarker->marker()->setAccessibleName(marker);

    QCOMPARE(duplicateAccessibleNames(&page), duplicates);
    QCOMPARE(unnamedControls(&page), unnamed);
}

QTEST_MAIN(tst_ComboBox)
#include "tst_combobox.moc"
