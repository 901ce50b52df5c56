/*
 * Tests a link button that keeps an assigned group apart from the group it shows: the assigned one
 * while linked, 0 otherwise. Two stacked child buttons, an image button and a checkable tool
 * button, present the same link state and must stay in step. A click or an accessible toggle on
 * either path switches the link and emits linkOnChanged(), while setGroup() and setLinkOn() change
 * the state silently. Each test starts from a new, visible and unlinked button with group 3.
 */
#include "linkbtn.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

class tst_LinkBtn : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void startsUnlinked();
    void clickingTheImageButtonTogglesTheLink();
    void groupZeroStaysUnlinked();
    void styleSheetShowsTheShownGroup_data();
    void styleSheetShowsTheShownGroup();
    void toolButtonIsForwarded();
    void accessibleToggleActsAsAClick_data();
    void accessibleToggleActsAsAClick();
    void setGroupFollowsWhileLinked();
    void setLinkOnIsQuiet();
    void resizeFillsBothButtons();

private:
    // Replaced by init() before each test and each data row; the assignment destroys the button of
    // the previous run.
    std::unique_ptr<LinkBtn> m_btn;
};

void tst_LinkBtn::init()
{
    m_btn = std::make_unique<LinkBtn>();
    m_btn->setGroup(3);
    m_btn->resize(14, 18);
    m_btn->show();
    // Mouse events are sent to the child buttons, so the window has to be on screen before a test
    // begins.
    QVERIFY(QTest::qWaitForWindowExposed(m_btn.get()));
}

void tst_LinkBtn::startsUnlinked()
{
    LinkBtn fresh;
    QCOMPARE(fresh.group(), 0);
    QCOMPARE(fresh.shownGroup(), 0);
    QVERIFY(!fresh.isLinkOn());
    // Group 3 is assigned, but without a link the button still shows 0.
    QCOMPARE(m_btn->shownGroup(), 0);
    QCOMPARE(m_btn->groupButton()->styleSheet(), LinkBtn::groupStyleSheet(0));
}

void tst_LinkBtn::clickingTheImageButtonTogglesTheLink()
{
    QSignalSpy linkOn(m_btn.get(), &LinkBtn::linkOnChanged);
    QSignalSpy group(m_btn.get(), &LinkBtn::linkGroupChanged);
    QPushButton* image = m_btn->groupButton();

    QTest::mouseClick(image, Qt::LeftButton);
    QCOMPARE(m_btn->shownGroup(), 3);
    QVERIFY(m_btn->isLinkOn());
    QCOMPARE(image->styleSheet(), LinkBtn::groupStyleSheet(3));
    QVERIFY(m_btn->linkOnButton()->isChecked());

    QTest::mouseClick(image, Qt::LeftButton);
    QCOMPARE(m_btn->shownGroup(), 0);
    QVERIFY(!m_btn->isLinkOn());
    QCOMPARE(image->styleSheet(), LinkBtn::groupStyleSheet(0));
    QVERIFY(!m_btn->linkOnButton()->isChecked());

    QCOMPARE(linkOn.count(), 2);
    // A click switches the link and leaves the assigned group alone, so linkGroupChanged() stays
    // silent and group() is still 3 after both clicks.
    QCOMPARE(group.count(), 0);
    QCOMPARE(m_btn->group(), 3);
}

void tst_LinkBtn::groupZeroStaysUnlinked()
{
    m_btn->setGroup(0);
    QSignalSpy linkOn(m_btn.get(), &LinkBtn::linkOnChanged);
    QTest::mouseClick(m_btn->groupButton(), Qt::LeftButton);
    QCOMPARE(m_btn->shownGroup(), 0);
    QVERIFY(!m_btn->isLinkOn());
    // The signal reports the click, not a change of state: it is emitted although the button stays
    // unlinked.
    QCOMPARE(linkOn.count(), 1);
}

void tst_LinkBtn::styleSheetShowsTheShownGroup_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("0") << 0
                       << "QPushButton{color: rgb(255, 255, 255);border-image : "
                          "url(:/Resource/Image/switch-linker0.png);}";
    QTest::newRow("9") << 9
                       << "QPushButton{color: rgb(255, 255, 255);border-image : "
                          "url(:/Resource/Image/switch-linker9.png);}";
}

void tst_LinkBtn::styleSheetShowsTheShownGroup()
{
    QFETCH(int, group);
    QFETCH(QString, sheet);
    QCOMPARE(LinkBtn::groupStyleSheet(group), sheet);
    m_btn->setGroup(group);
    // The order does not matter for group 9, but the link must be on for the sheet to show it. For
    // group 0 the sheet is the unlinked one either way.
    m_btn->setLinkOn(true);
    QCOMPARE(m_btn->groupButton()->styleSheet(), sheet);
}

void tst_LinkBtn::toolButtonIsForwarded()
{
    QToolButton* tool = m_btn->findChild<QToolButton*>(QStringLiteral("linkOn"));
    QVERIFY(tool);
    QCOMPARE(tool, m_btn->linkOnButton());
    QVERIFY(tool->isCheckable());

    QSignalSpy linkOn(m_btn.get(), &LinkBtn::linkOnChanged);
    // The image button covers the tool button, so a mouse click would not reach it; click() goes
    // to it directly.
    tool->click();
    QCOMPARE(linkOn.count(), 1);
    // Both buttons show the one link state.
    QVERIFY(m_btn->isLinkOn());
    QCOMPARE(m_btn->shownGroup(), 3);
    tool->click();
    QCOMPARE(linkOn.count(), 2);
    QVERIFY(!m_btn->isLinkOn());
    QVERIFY(!tool->isChecked());
}

void tst_LinkBtn::accessibleToggleActsAsAClick_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("shownAfterFirst");
    QTest::newRow("group 3") << 3 << 3;
    QTest::newRow("group 0 stays unlinked") << 0 << 0;
}

// The toggle flips the tool button's own check mark first, and the widget then has to bring the
// rest into line. With group 3 both buttons show the link. With group 0 no link is possible, so
// the check mark must be taken back, and that correction must not emit a second linkOnChanged().
void tst_LinkBtn::accessibleToggleActsAsAClick()
{
    QFETCH(int, group);
    QFETCH(int, shownAfterFirst);
    m_btn->setGroup(group);
    QSignalSpy linkOn(m_btn.get(), &LinkBtn::linkOnChanged);
    // A screen reader toggles the check button through toggle(), which emits no clicked().
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_btn->linkOnButton());
    QVERIFY(iface && iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));

    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(linkOn.count(), 1);
    QCOMPARE(m_btn->shownGroup(), shownAfterFirst);
    QCOMPARE(m_btn->linkOnButton()->isChecked(), shownAfterFirst != 0);
    QCOMPARE(m_btn->groupButton()->styleSheet(), LinkBtn::groupStyleSheet(shownAfterFirst));

    // With group 3 this switches the link off. With group 0 it starts from an unchecked button
    // again, so it is a second refused attempt and still counts as a signal.
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(linkOn.count(), 2);
    QCOMPARE(m_btn->shownGroup(), 0);
    QVERIFY(!m_btn->linkOnButton()->isChecked());

    // The widget's own updates of the tool button stay silent.
    m_btn->setLinkOn(true);
    m_btn->setLinkOn(false);
    QCOMPARE(linkOn.count(), 2);
}

void tst_LinkBtn::setGroupFollowsWhileLinked()
{
    m_btn->setGroup(5);
    QCOMPARE(m_btn->shownGroup(), 0); // unlinked: still shows 0
    QTest::mouseClick(m_btn->groupButton(), Qt::LeftButton);
    QCOMPARE(m_btn->shownGroup(), 5);
    // While linked, a new group appears at once, with no further click.
    m_btn->setGroup(9); // e.g. a subwoofer put into group 9
    QCOMPARE(m_btn->shownGroup(), 9);
    QCOMPARE(m_btn->groupButton()->styleSheet(), LinkBtn::groupStyleSheet(9));
}

// A slot connected to linkOnChanged() can call these setters without setting the signal off again.
void tst_LinkBtn::setLinkOnIsQuiet()
{
    QSignalSpy linkOn(m_btn.get(), &LinkBtn::linkOnChanged);
    QSignalSpy group(m_btn.get(), &LinkBtn::linkGroupChanged);
    m_btn->setLinkOn(true);
    m_btn->setGroup(4);
    m_btn->setLinkOn(false);
    QCOMPARE(linkOn.count(), 0);
    QCOMPARE(group.count(), 0);
    QCOMPARE(m_btn->shownGroup(), 0);
}

void tst_LinkBtn::resizeFillsBothButtons()
{
    m_btn->resize(40, 25);
    QCOMPARE(m_btn->groupButton()->geometry(), QRect(0, 0, 40, 25));
    QCOMPARE(m_btn->linkOnButton()->geometry(), QRect(0, 0, 40, 25));
    // The image button is on top, so a click in the middle reaches it.
    QCOMPARE(m_btn->childAt(20, 12), static_cast<QWidget*>(m_btn->groupButton()));
}

// QTEST_MAIN creates the application object and runs the private slots. The moc include after it
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_LinkBtn)
#include "tst_linkbtn.moc"
