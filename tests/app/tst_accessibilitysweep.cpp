// What a screen reader finds in the whole window: every page, every dialog and the menus walked
// through their accessibility interfaces, the way the platform bridge walks them. Nothing that
// takes the keyboard focus is unnamed, no control hides its value, and every combo box offers
// its current item as the selected item of its pick list (the bridge carries no Value text).

#include "accessibility.h"
#include "combobox.h"
#include "everydialog.h"
#include "msgbox.h"
#include "panelrig.h"
#include "windowrig.h"

#include <QAccessible>
#include <QMenu>
#include <QStackedWidget>

namespace {

// The problems of a menu: entries without a name. A closed menu is invisible to the sweep,
// though a screen reader reads its entries as soon as it opens.
QStringList menuProblems(QMenu* menu)
{
    QStringList problems;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* entry = iface->child(i);
        if (entry && entry->role() != QAccessible::Separator &&
            entry->text(QAccessible::Name).trimmed().isEmpty())
            problems << QStringLiteral("menu %1 entry %2: no name").arg(menu->title()).arg(i);
    }
    return problems;
}

QList<ComboBox*> shownComboBoxes(QWidget* page)
{
    QList<ComboBox*> boxes;
    for (ComboBox* box : page->findChildren<ComboBox*>())
        if (box->isVisibleTo(page))
            boxes << box;
    return boxes;
}

} // namespace

class tst_AccessibilitySweep : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void wholeWindow();
    void comboBoxesOfferTheirCurrentItem_data();
    void comboBoxesOfferTheirCurrentItem();

private:
    void start(int productId);
    // Shows page (0 main, 1 mixer, 2 delay) by its button in the menu bar.
    bool showPage(int page);

    WindowRig m_rig;
};

void tst_AccessibilitySweep::cleanup()
{
    QList<QPointer<QWidget>> dialogs;
    for (Dialog* frame : shownDialogFrames())
        dialogs.append(frame);
    for (const QPointer<QWidget>& w : std::as_const(dialogs))
        delete w.data();
    QVERIFY(m_rig.stop());
}

void tst_AccessibilitySweep::start(int productId)
{
    dspsim::DeviceConfig config;
    config.productId = quint16(productId);
    QVERIFY(m_rig.start(config));
}

bool tst_AccessibilitySweep::showPage(int page)
{
    MainWindow* window = m_rig.window();
    QTest::mouseClick(window->menuBar()->pageButton(page), Qt::LeftButton);
    QCoreApplication::processEvents();
    return window->pages()->currentIndex() == page;
}

void tst_AccessibilitySweep::wholeWindow()
{
    start(0x0103);
    MainWindow* window = m_rig.window();

    QStringList problems;
    for (int page = 0; page < window->pages()->count(); ++page) {
        QVERIFY(showPage(page));
        for (const QString& p : accessibility::sweep(window))
            problems << QStringLiteral("page %1%2").arg(page).arg(p);
    }
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        problems << menuProblems(menu);

    openEveryDialog(m_rig.root.get(), true);
    // The shared notice box, with its button and the one of an action.
    MsgBox::showNoticeWithAction(QStringLiteral("Stored."), QStringLiteral("Undo"), [] {});
    QCoreApplication::processEvents();
    const QList<Dialog*> dialogs = shownDialogFrames();
    QStringList titles;
    for (Dialog* frame : dialogs)
        titles << frame->title();
    titles.sort();
    QCOMPARE(titles,
             (QStringList{"About", "Automatic EQ", "Measure", "Noise Gate", "Notice", "Preset",
                          "Speaker distances", "Sub Mix", "Sub Setup", "What changed"}));
    for (Dialog* frame : dialogs) {
        // A dialog is announced by its title as it opens.
        QCOMPARE(accessibility::accessibleName(frame), frame->title());
        for (const QString& p : accessibility::sweep(frame))
            problems << QStringLiteral("dialog %1%2").arg(frame->title(), p);
    }
    ConfigManger::instance()->setDebugMode(false);

    for (const QString& p : std::as_const(problems))
        qWarning("%s", qPrintable(p));
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems").arg(problems.size())));
}

void tst_AccessibilitySweep::comboBoxesOfferTheirCurrentItem_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("minimumBoxes");
    // The main page: a role per output and the source; the mixer: a speaker type per output
    // and the source.
    QTest::newRow("main") << 0 << 17;
    QTest::newRow("mixer") << 1 << 17;
}

// The bridge's view of a box is its pick list's selected item: it follows what the unit holds
// and what the user picks, and a list opened and closed without a pick leaves it alone.
void tst_AccessibilitySweep::comboBoxesOfferTheirCurrentItem()
{
    QFETCH(int, page);
    QFETCH(int, minimumBoxes);
    start(0x0103);
    QVERIFY(showPage(page));
    QWidget* shown = m_rig.window()->pages()->currentWidget();
    const QList<ComboBox*> boxes = shownComboBoxes(shown);
    QVERIFY(boxes.size() >= minimumBoxes);
    for (ComboBox* box : boxes) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(!box->currentText().isEmpty());
        QCOMPARE(accessibility::selectedItemNames(iface), QStringList{box->currentText()});
    }

    // The last box on the page: a pick with the mouse, then a list opened and left with
    // Escape after the highlight moved.
    ComboBox* box = boxes.last();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    // The first choice other than the current one (role lists have disabled group headers).
    int pick = -1;
    for (int i = 0; i < box->count() && pick < 0; ++i)
        if (i != box->currentIndex() &&
            (box->model()->flags(box->model()->index(i, 0)) & Qt::ItemIsEnabled))
            pick = i;
    QVERIFY(pick >= 0);
    QVERIFY(pickFromList(box, pick));
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentIndex(), pick);
    QTRY_COMPARE(accessibility::selectedItemNames(iface), QStringList{box->itemText(pick)});
    QVERIFY(m_rig.settled());

    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Escape);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentIndex(), pick);
    QTRY_COMPARE(accessibility::selectedItemNames(iface), QStringList{box->itemText(pick)});
}

QTEST_MAIN(tst_AccessibilitySweep)
#include "tst_accessibilitysweep.moc"
