// The dialog frame: sizes, title strip, close rules, result codes and dragging.

#include "dialog.h"
#include "dialogcontent.h"
#include "msgbox.h"
#include "optiondialog.h"
#include "selectdialog.h"
#include "uiscale.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Drives a Dialog frame from outside through content signals, synthesized mouse and key events and
// window closes, then compares its size, visibility, result code and position. The stub content
// supplies the two answers the frame asks of it, whether it may close and its design size, and
// lets a test raise the close request or the state change by hand. Close results are read in two
// ways: from exec(), with a zero timer queued beforehand to act inside the modal loop, or from a
// shown frame on the heap that deletes itself. Tests that close a frame on the stack clear
// WA_DeleteOnClose first. The UiScale singleton is shared by the tests, so cleanup() puts its
// ratios back.
class TestContent : public DialogContent
{
public:
    // Tests write this directly only before the frame is built; afterwards they go through
    // setClosable(), because a plain write emits no stateChanged().
    bool closable = true;
    QSize design = QSize(400, 300);

    bool canClose() const override { return closable; }
    QSize contentSize() const override { return design; }
    void requestClose(int code) { emit closeRequest(code); }
    void setClosable(bool on)
    {
        // Stored before the signal, so a slot that calls canClose() while handling stateChanged()
        // already reads the new answer.
        closable = on;
        emit stateChanged();
    }
};

// Searches all descendants by object name and returns null if none matches, so the name string
// here has to stay equal to the one the frame sets.
QLabel* titleLabel(Dialog* frame)
{
    return frame->findChild<QLabel*>(QStringLiteral("DialogTitle"));
}

QPushButton* closeButton(Dialog* frame)
{
    return frame->findChild<QPushButton*>(QStringLiteral("closeBtn"));
}

// deleteLater() only posts an event, and ordinary event processing at the same loop level leaves
// it queued. Sending DeferredDelete events with a null receiver carries out the pending deletions
// for every object at once.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs the private slots as test functions; a slot with the suffix _data supplies rows for
// its namesake, and cleanup() runs after each row.
class tst_Dialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void frameSize_data();
    void frameSize();
    void frameSizeFromContent();
    void windowKind();
    void titleAndCloseButton();
    void framesShareOneCloseIcon();
    void titleStripIsPainted();
    void accessibleNameIsTheTitle();
    void closeButtonFollowsCanClose();
    void requestIgnoredWhileContentCannotClose();
    void execReturnsContentCode_data();
    void execReturnsContentCode();
    void closeButtonEscapeAndWindowCloseGiveCancel_data();
    void closeButtonEscapeAndWindowCloseGiveCancel();
    void escapeFromFocusedChildClosesFrame();
    void nonBlockingFrameDeletesItselfWithContent();
    void dragFromTitleStripMovesWindow();
    void dragFromContentDoesNotMove();
    void releaseEndsDrag();
};

void tst_Dialog::cleanup()
{
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
    // Deleting one window may also delete another that it owns. The QPointer entry then turns
    // null, and deleting null does nothing, so no window is destroyed twice.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    qDeleteAll(windows);
    processDeferredDeletes();
}

void tst_Dialog::frameSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QSize>("expected");

    // The index is the kind number that frameSize() branches on, so the order of the names must
    // match the branches there.
    const char* names[] = {"notice", "question", "choice"};
    for (int kind = 0; kind < 3; ++kind) {
        QTest::addRow("%s at 1.0", names[kind]) << kind << 1.0 << 1.0 << QSize(360, 190);
        QTest::addRow("%s at 1.5 x 1.2", names[kind]) << kind << 1.5 << 1.2 << QSize(540, 228);
        // An odd half shows the truncation: 190 * 0.75 is 142.5 and the expected height is 142.
        QTest::addRow("%s at 0.5 x 0.75", names[kind]) << kind << 0.5 << 0.75 << QSize(180, 142);
    }
}

void tst_Dialog::frameSize()
{
    QFETCH(int, kind);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QSize, expected);

    // Set before any widget is created, so content and frame are both built under the ratios of
    // this row.
    UiScale::instance()->setRatios(x, y, qMin(x, y));
    DialogContent* content = nullptr;
    // A notice builds its own frame, which is reached through the shared MsgBox instance. That
    // window stays open when the function returns and is removed by cleanup().
    if (kind == 0) {
        MsgBox::showNotice(QStringLiteral("text"));
        QVERIFY(MsgBox::instance());
        QCOMPARE(MsgBox::instance()->frame()->size(), expected);
        return;
    }
    if (kind == 1)
        content = new OptionDialog(QStringLiteral("question"));
    else
        content =
            new SelectDialog(QStringLiteral("choice"), QStringLiteral("a"), QStringLiteral("b"));
    Dialog frame(content, QStringLiteral("t"));
    QCOMPARE(frame.size(), expected);
    // Minimum and maximum both equal the size, which means the user can't resize the window.
    QCOMPARE(frame.minimumSize(), expected);
    QCOMPARE(frame.maximumSize(), expected);
}

void tst_Dialog::frameSizeFromContent()
{
    // The default design size is the content's own size; the result is truncated.
    UiScale::instance()->setRatios(1.25, 0.9, 0.9);
    // The plain base class is used because TestContent overrides contentSize() and would hide the
    // default under test.
    auto* content = new DialogContent;
    content->resize(101, 51);
    Dialog frame(content, QString());
    // 101 * 1.25 = 126.25 gives 126, and 51 * 0.9 = 45.9 gives 45; rounding would have given 46.
    QCOMPARE(frame.size(), QSize(126, 45));
}

void tst_Dialog::windowKind()
{
    Dialog frame(new TestContent, QStringLiteral("t"));
    QVERIFY(frame.isWindow());
    QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(frame.windowModality(), Qt::ApplicationModal);
    // Closing a frame normally destroys it. This one lives on the stack and is never closed, so
    // the attribute can be checked without taking effect.
    QVERIFY(frame.testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!frame.parentWidget());
}

void tst_Dialog::titleAndCloseButton()
{
    UiScale::instance()->setRatios(2.0, 1.5, 1.5);
    Dialog frame(new TestContent, QStringLiteral("Sub Setup"));
    QLabel* label = titleLabel(&frame);
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Sub Setup"));
    QCOMPARE(label->height(), 48);
    QCOMPARE(label->font().pixelSize(), 21);
    frame.setTitle(QStringLiteral("Other"));
    QCOMPARE(label->text(), QStringLiteral("Other"));
    QCOMPARE(frame.title(), QStringLiteral("Other"));

    QPushButton* btn = closeButton(&frame);
    QVERIFY(btn);
    QVERIFY(btn->text().isEmpty());
    QCOMPARE(btn->size(), QSize(54, 30));
    // Without a focus policy, neither a click nor the Tab key moves the keyboard focus to the
    // button.
    QCOMPARE(btn->focusPolicy(), Qt::NoFocus);
    // Without the art a stand-in icon keeps the button visible and usable.
    QVERIFY(!btn->icon().isNull());
}

void tst_Dialog::accessibleNameIsTheTitle()
{
    // A screen reader names a window after what the frame paints as its title.
    Dialog frame(new TestContent, QStringLiteral("Sub Setup"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&frame);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Dialog);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Sub Setup"));
    // The interface obtained earlier is asked again, so the name has to be read from the current
    // title and not kept from the first query.
    frame.setTitle(QStringLiteral("Speaker distances"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Speaker distances"));
}

void tst_Dialog::framesShareOneCloseIcon()
{
    // A notice opens a new frame on every plug-in; a new icon object each time would leave
    // one more scaled pixmap in the style's cache each time.
    Dialog first(new TestContent, QStringLiteral("a"));
    Dialog second(new TestContent, QStringLiteral("b"));
    // Two null icons would have equal cache keys as well, so the comparison below only means
    // something once the icon is known to exist.
    QVERIFY(!closeButton(&first)->icon().isNull());
    QCOMPARE(closeButton(&second)->icon().cacheKey(), closeButton(&first)->icon().cacheKey());
}

void tst_Dialog::titleStripIsPainted()
{
    Dialog frame(new TestContent, QStringLiteral("t"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QImage image = frame.grab().toImage();
    // The strip height comes from the label, so the sample points follow the layout: both outer
    // corners and the middle lie on the strip, the last point 20 pixels below it. Widget
    // coordinates serve as image pixels, which holds at a device pixel ratio of 1.
    const int stripHeight = titleLabel(&frame)->height();
    QCOMPARE(QColor(image.pixel(0, 0)), Dialog::TitleStripColor);
    QCOMPARE(QColor(image.pixel(frame.width() / 2, stripHeight / 2)), Dialog::TitleStripColor);
    QCOMPARE(QColor(image.pixel(frame.width() - 1, stripHeight - 1)), Dialog::TitleStripColor);
    QVERIFY(QColor(image.pixel(frame.width() / 2, stripHeight + 20)) != Dialog::TitleStripColor);
}

void tst_Dialog::closeButtonFollowsCanClose()
{
    auto* content = new TestContent;
    content->closable = false;
    Dialog frame(content, QStringLiteral("t"));
    // isVisible() is false for a child of a hidden window whatever its own state, so the frame
    // must be shown before the button is checked.
    frame.show();
    QVERIFY(!closeButton(&frame)->isVisible());
    content->setClosable(true);
    QVERIFY(closeButton(&frame)->isVisible());
    content->setClosable(false);
    QVERIFY(!closeButton(&frame)->isVisible());
}

void tst_Dialog::requestIgnoredWhileContentCannotClose()
{
    auto* content = new TestContent;
    content->closable = false;
    // On the heap because the successful close at the end makes the frame delete itself.
    auto* frame = new Dialog(content, QStringLiteral("t"));
    QPointer<Dialog> guard(frame);
    QSignalSpy finished(frame, &QDialog::finished);
    frame->show();

    // Four routes are tried while the content refuses: its own signal, closeDialog(), Escape and
    // the window's close event.
    content->requestClose(0);
    frame->closeDialog();
    QTest::keyClick(frame, Qt::Key_Escape);
    frame->close(); // the window system's close request
    // Carries out any deletion that a refused close might have queued; without it the guard could
    // still be set for a frame already due to be deleted.
    processDeferredDeletes();

    QVERIFY(guard);
    QVERIFY(frame->isVisible());
    QCOMPARE(finished.count(), 0);

    content->setClosable(true);
    frame->closeDialog(0);
    // The frame can still be read here because its deletion is queued, not immediate.
    QVERIFY(!frame->isVisible());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 0);
}

void tst_Dialog::execReturnsContentCode_data()
{
    QTest::addColumn<int>("code");
    for (int code = 0; code <= 3; ++code)
        QTest::addRow("%d", code) << code;
}

void tst_Dialog::execReturnsContentCode()
{
    QFETCH(int, code);
    auto* content = new TestContent;
    Dialog frame(content, QStringLiteral("t"));
    // exec() deletes a dialog that has this attribute when it returns, which must not happen to a
    // stack object.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    // Queued before exec() blocks, the timer fires once the modal loop is running. With the
    // content as context object, the call is dropped if the content is gone.
    QTimer::singleShot(0, content, [content, code] { content->requestClose(code); });
    QCOMPARE(frame.exec(), code);
    QVERIFY(!frame.isVisible());
}

void tst_Dialog::closeButtonEscapeAndWindowCloseGiveCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << QStringLiteral("button");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("window close") << QStringLiteral("window");
}

void tst_Dialog::closeButtonEscapeAndWindowCloseGiveCancel()
{
    QFETCH(QString, how);
    Dialog frame(new TestContent, QStringLiteral("t"));
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    QTimer::singleShot(0, &frame, [&frame, how] {
        if (how == QLatin1String("button"))
            QTest::mouseClick(closeButton(&frame), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&frame, Qt::Key_Escape);
        else
            frame.close();
    });
    // All three routes end with result 1, whichever action the timer performed.
    QCOMPARE(frame.exec(), 1);
}

void tst_Dialog::escapeFromFocusedChildClosesFrame()
{
    auto* content = new TestContent;
    auto* btn = new QPushButton(QStringLiteral("x"), content);
    Dialog frame(content, QStringLiteral("t"));
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    // The key goes to the button, which ignores Escape, so the event travels up through the
    // content to the frame.
    QTimer::singleShot(0, btn, [btn] {
        btn->setFocus();
        QTest::keyClick(btn, Qt::Key_Escape);
    });
    QCOMPARE(frame.exec(), 1);
}

void tst_Dialog::nonBlockingFrameDeletesItselfWithContent()
{
    auto* content = new TestContent;
    auto* frame = new Dialog(content, QStringLiteral("t"));
    QPointer<Dialog> frameGuard(frame);
    QPointer<DialogContent> contentGuard(content);
    frame->setVisible(true);
    QTest::mouseClick(closeButton(frame), Qt::LeftButton);
    // Visibility and result are read before the deferred deletion runs; after it the raw pointer
    // is dangling and only the guards may be used.
    QVERIFY(!frame->isVisible());
    QCOMPARE(frame->result(), 1);
    processDeferredDeletes();
    QVERIFY(!frameGuard);
    QVERIFY(!contentGuard);
}

void tst_Dialog::dragFromTitleStripMovesWindow()
{
    Dialog frame(new TestContent, QStringLiteral("t"));
    frame.move(100, 80);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Read back after exposure, since a window manager may place the window elsewhere than the
    // requested 100, 80.
    const QPoint start = frame.pos();
    QLabel* label = titleLabel(&frame);

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(label, QPoint(50, 25));
    QCOMPARE(frame.pos(), start + QPoint(30, 15));
    // The press point stays under the cursor as the window follows.
    QTest::mouseMove(label, QPoint(25, 5));
    // Label coordinates move along with the window. From the press point 20, 10 the cursor is now
    // 5 right and 5 up, so the offset goes from 30, 15 to 35, 10.
    QCOMPARE(frame.pos(), start + QPoint(35, 10));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(25, 5));
}

void tst_Dialog::dragFromContentDoesNotMove()
{
    auto* content = new TestContent;
    Dialog frame(content, QStringLiteral("t"));
    frame.move(100, 80);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QPoint start = frame.pos();

    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(content, QPoint(90, 120));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(90, 120));
    QCOMPARE(frame.pos(), start);

    // The frame's top left pixel lies on the strip but outside the title text.
    QTest::mousePress(&frame, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseMove(&frame, QPoint(60, 60));
    QTest::mouseRelease(&frame, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(frame.pos(), start);

    // The close button takes its own presses; leaving it before the release closes nothing.
    QPushButton* btn = closeButton(&frame);
    QTest::mousePress(btn, Qt::LeftButton, {}, QPoint(3, 3));
    // A button emits clicked only if the release falls inside it, and this point lies outside its
    // left edge.
    QTest::mouseMove(btn, QPoint(-60, 40));
    QTest::mouseRelease(btn, Qt::LeftButton, {}, QPoint(-60, 40));
    QCOMPARE(frame.pos(), start);
    QVERIFY(frame.isVisible());
}

void tst_Dialog::releaseEndsDrag()
{
    Dialog frame(new TestContent, QStringLiteral("t"));
    frame.move(100, 80);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QLabel* label = titleLabel(&frame);

    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(20, 10));
    // Taken after the release, so the check covers only the effect of the stray move event.
    const QPoint afterRelease = frame.pos();
    // A later move event without a press must not drag (for example after a release that
    // happened outside the window).
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), frame.mapToGlobal(QPointF(60, 30)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    QCOMPARE(frame.pos(), afterRelease);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below.
QTEST_MAIN(tst_Dialog)
#include "tst_dialog.moc"
