/*
 * Checks where dialogs and pick lists appear relative to a main window that has a PopupPlacement
 * attached. centring() tests the arithmetic alone, through the static centredOn() and a made-up
 * screen, while the other tests open real windows and read their geometry back. init() builds a
 * new window and placement for each test or data row, and cleanup() takes them down in reverse
 * order. The tests wait for a window to be exposed before they open anything on it, so that its
 * geometry has settled.
 */
#include "combobox.h"
#include "msgbox.h"
#include "popupplacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <memory>

// Dialogs open centred on the main window and inside the screen; pick lists show twelve rows
// at least, scroll beyond them and show their longest item whole.
class tst_PopupPlacement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void centring_data();
    void centring();
    void noticeBoxOnTheWindow_data();
    void noticeBoxOnTheWindow();
    void qtDialogsOnTheWindow();
    void dialogWithAParentOnItsWindow();
    void pickListRowsAndWidth();

private:
    // The available geometry leaves out space reserved by the desktop, such as a task bar.
    QRect area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Declared before the placement, which is built on it, so that it is also destroyed after it.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<PopupPlacement> m_placement;
};

void tst_PopupPlacement::init()
{
    m_window = std::make_unique<QWidget>();
    // Without a title bar or borders the frame geometry equals the geometry that the tests set.
    m_window->setWindowFlag(Qt::FramelessWindowHint);
    // No test calls this object again: dialogs have to be placed simply because it exists.
    m_placement = std::make_unique<PopupPlacement>(m_window.get());
}

void tst_PopupPlacement::cleanup()
{
    // Goes first, while the placement and the main window are still alive.
    MsgBox::closeNotice();
    m_placement.reset();
    m_window.reset();
}

void tst_PopupPlacement::centring_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("placed");
    // Half of the spare room goes on each side: 100 + (800 - 400) / 2 = 300 across and 100 + (600
    // - 200) / 2 = 300 down.
    QTest::newRow("inside") << QRect(100, 100, 800, 600) << QSize(400, 200)
                            << QRect(300, 300, 400, 200);
    // Centring gives x = 1700, which would end at 2100, so the box moves left to 1920 - 400 =
    // 1520.
    QTest::newRow("window past the right edge")
        << QRect(1500, 100, 800, 600) << QSize(400, 200) << QRect(1520, 300, 400, 200);
    // Centring gives y = -500 + (600 - 300) / 2 = -350, which is raised to 0.
    QTest::newRow("window above the top edge")
        << QRect(100, -500, 800, 600) << QSize(400, 300) << QRect(300, 0, 400, 300);
    // Nothing can make this fit, so the top left corner wins: it stays at (0, 0) and the size is
    // not reduced.
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 1920, 1080) << QSize(2000, 1200) << QRect(0, 0, 2000, 1200);
}

void tst_PopupPlacement::centring()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, size);
    QFETCH(QRect, placed);
    QCOMPARE(PopupPlacement::centredOn(anchor, size, QRect(0, 0, 1920, 1080)), placed);
}

void tst_PopupPlacement::noticeBoxOnTheWindow_data()
{
    QTest::addColumn<QRect>("window");
    QTest::newRow("left half") << QRect(0, 0, 900, 600);
    QTest::newRow("bottom right corner") << QRect(1400, 700, 900, 600); // partly off-screen
}

void tst_PopupPlacement::noticeBoxOnTheWindow()
{
    QFETCH(QRect, window);
    m_window->setGeometry(window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    MsgBox::showNotice(QStringLiteral("Reading the device ..."));
    MsgBox* box = MsgBox::instance();
    QVERIFY(box);
    QWidget* frame = box->window();
    QVERIFY(frame->isVisible());
    // Computed from the size the frame really has, because that depends on the text. For the same
    // reason only the corner is compared below.
    const QRect expected =
        PopupPlacement::centredOn(m_window->frameGeometry(), frame->frameGeometry().size(), area());
    QCOMPARE(frame->frameGeometry().topLeft(), expected.topLeft());
    QVERIFY(area().contains(frame->frameGeometry()));
}

void tst_PopupPlacement::qtDialogsOnTheWindow()
{
    m_window->setGeometry(100, 150, 1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QMessageBox question(QMessageBox::Question, QStringLiteral("Question"),
                         QStringLiteral("Overwrite the file?"), QMessageBox::Yes | QMessageBox::No);
    question.show();
    // Read straight after show() without waiting, so the placing has to happen as part of showing.
    // The box has no parent, which leaves the main window as its anchor.
    QCOMPARE(question.frameGeometry().center(), m_window->frameGeometry().center());
    question.hide();

    QFileDialog files(nullptr, QStringLiteral("Select preset ..."));
    // A native dialog is drawn by the platform, and its position could not be read from this
    // widget.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.resize(600, 400);
    files.show();
    QCOMPARE(files.frameGeometry().center(), m_window->frameGeometry().center());
}

void tst_PopupPlacement::dialogWithAParentOnItsWindow()
{
    m_window->setGeometry(0, 0, 600, 400);
    m_window->show();
    QWidget other;
    other.setGeometry(1000, 500, 800, 500);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QDialog dialog(&other);
    dialog.resize(300, 200);
    dialog.show();
    // The two windows have different centres, (299, 199) and (1399, 749), so centring on the main
    // window by mistake would show.
    QCOMPARE(dialog.frameGeometry().center(), other.frameGeometry().center());
}

void tst_PopupPlacement::pickListRowsAndWidth()
{
    // The program's style sheet asks for scrolling lists, as every style then draws them.
    qApp->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    m_window->setGeometry(100, 100, 800, 600);
    auto* box = new ComboBox(m_window.get());
    // Only 60 pixels wide, much narrower than the longest item, so the list has to grow beyond its
    // box.
    box->setGeometry(20, 20, 60, 24);
    const QString longest = QStringLiteral("Subwoofer 4 (Mitte hinten)");
    // The longest text sits at index 17, below the first twelve rows, so the width must take
    // account of items that are not in view at first.
    for (int i = 0; i < 30; ++i)
        box->addItem(i == 17 ? longest : QStringLiteral("Item %1").arg(i + 1));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(box->maxVisibleItems() >= PopupPlacement::MinimumListRows);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    const int row = view->sizeHintForRow(0);
    QVERIFY(row > 0);
    // One pixel of slack is allowed: twelve rows of 20 pixels need 239, not 240.
    QVERIFY2(view->viewport()->height() >= PopupPlacement::MinimumListRows * row - 1,
             qPrintable(QStringLiteral("%1 rows of %2").arg(view->viewport()->height()).arg(row)));
    QVERIFY(view->verticalScrollBar()->isVisible());
    QVERIFY(view->viewport()->width() >= view->sizeHintForColumn(0));
    // Measures the text itself, independently of the width hint that the view reports.
    QVERIFY(view->viewport()->width() >= view->fontMetrics().horizontalAdvance(longest));
    const QRect list(view->window()->geometry());
    QVERIFY(area().contains(list));
    box->hidePopup();
    // The style sheet belongs to the application, so cleanup() would not remove it along with the
    // window.
    qApp->setStyleSheet(QString());
}

QTEST_MAIN(tst_PopupPlacement)
#include "tst_popupplacement.moc"
