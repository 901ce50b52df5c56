// The shared notice box: reuse, titles, the button rule, closing and the delayed close.

#include "dialog.h"
#include "fakecatalog.h"
#include "msgbox.h"
#include "timescale.h"
#include "uiscale.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Searches below the content, not the frame, so the frame's own close button is not in reach. A
// hidden button is found too, which lets the tests check isVisible() on a notice shown without
// one. Null when there is no box.
QPushButton* okButton()
{
    return MsgBox::instance() ? MsgBox::instance()->findChild<QPushButton*>() : nullptr;
}

// Looks the title button up by object name, starting from the frame; renaming it there makes this
// return null. Hidden buttons are found as well.
QPushButton* closeButton()
{
    Dialog* frame = MsgBox::instance() ? MsgBox::instance()->frame() : nullptr;
    return frame ? frame->findChild<QPushButton*>(QStringLiteral("closeBtn")) : nullptr;
}

// Counts top-level windows that are a Dialog and on screen. A closed frame still waiting for its
// deferred delete exists but is hidden, so it does not count.
int visibleFrames()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += (qobject_cast<Dialog*>(w) && w->isVisible()) ? 1 : 0;
    return n;
}

// deleteLater() only posts an event, and the objects stay alive until it is delivered. The tests
// call this to reach the state after a return to the event loop; the null receiver takes in all
// objects.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The tests share one static box, so their independence rests on cleanup() destroying it after
// each of them. QPointers are used to watch the box and its frame because they turn null when the
// object dies.
class tst_MsgBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void title_data();
    void title();
    void secondNoticeReusesWindow();
    void buttonDecidesWhetherBoxCanClose_data();
    void buttonDecidesWhetherBoxCanClose();
    void noticeWithoutButtonSurvivesEveryClose();
    void closeNoticeClosesAndNextNoticeBuildsNewBox();
    void closeWaysGiveCancel_data();
    void closeWaysGiveCancel();
    void noticeRightAfterCloseIsNotLost();
    void closeNoticeAfterClosesLater();
    void newNoticeCancelsDelayedClose();
    void closeNoticeAfterRestartsTimer();
    void operationsWithoutBoxDoNothing();
    void layoutFollowsRatios();
    void textIsShownAsWritten();
    void retranslatesOnLanguageChange();
};

void tst_MsgBox::initTestCase()
{
    // Shrinks the delays a hundredfold, so that 2000 ms passes in 20 ms. The waits below are
    // chosen for this factor and have to change with it.
    TimeScale::setFactor(0.01);
}

void tst_MsgBox::cleanup()
{
    // The scale object is shared by the tests; layoutFollowsRatios() changes it, and a failed
    // check there would skip any reset at its end.
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
    // Deleting one window may take another with it. The QPointer to that one is then null, and
    // deleting null does nothing, so no window is deleted twice.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    qDeleteAll(windows);
    processDeferredDeletes();
    // The static pointer has to be cleared when the box is destroyed from outside too, or the next
    // test would start with a dangling instance.
    QVERIFY(!MsgBox::instance());
}

void tst_MsgBox::title_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // An empty title selects the default text.
    QTest::newRow("empty") << QString() << QStringLiteral("Notice");
    QTest::newRow("given") << QStringLiteral("Upgrade") << QStringLiteral("Upgrade");
}

void tst_MsgBox::title()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    MsgBox::showNotice(QStringLiteral("Reading ... 10%"), title, false);
    QVERIFY(MsgBox::instance());
    QCOMPARE(MsgBox::instance()->frame()->title(), shown);
    QVERIFY(MsgBox::instance()->frame()->isVisible());
}

void tst_MsgBox::secondNoticeReusesWindow()
{
    MsgBox::showNotice(QStringLiteral("Reading ... 10%"), QString(), false);
    // If the second call replaced the box or frame, the old one would be gone after
    // processDeferredDeletes() and its QPointer null, so the comparisons below would fail.
    QPointer<MsgBox> first = MsgBox::instance();
    QPointer<Dialog> firstFrame = first->frame();
    MsgBox::showNotice(QStringLiteral("Write data failed !"), QStringLiteral("Other"), true);
    processDeferredDeletes();

    QCOMPARE(MsgBox::instance(), first.data());
    QCOMPARE(first->frame(), firstFrame.data());
    QCOMPARE(first->text(), QStringLiteral("Write data failed !"));
    QCOMPARE(firstFrame->title(), QStringLiteral("Other"));
    QCOMPARE(visibleFrames(), 1);

    // Back to the default title.
    MsgBox::showNotice(QStringLiteral("x"));
    QCOMPARE(firstFrame->title(), QStringLiteral("Notice"));
}

void tst_MsgBox::buttonDecidesWhetherBoxCanClose_data()
{
    QTest::addColumn<bool>("withButton");
    QTest::newRow("with button") << true;
    QTest::newRow("without button") << false;
}

// Each row shows one kind and then refills the same box with the other, so the two rows cover the
// change from closable to fixed and back. isVisible() also needs the frame itself to be shown,
// which showNotice() sees to.
void tst_MsgBox::buttonDecidesWhetherBoxCanClose()
{
    QFETCH(bool, withButton);
    MsgBox::showNotice(QStringLiteral("text"), QString(), withButton);
    MsgBox* box = MsgBox::instance();
    QCOMPARE(box->canClose(), withButton);
    QCOMPARE(box->hasButton(), withButton);
    QCOMPARE(okButton()->isVisible(), withButton);
    QCOMPARE(closeButton()->isVisible(), withButton);

    // Refilled with the other kind, the frame follows.
    MsgBox::showNotice(QStringLiteral("text"), QString(), !withButton);
    QCOMPARE(box->canClose(), !withButton);
    QCOMPARE(okButton()->isVisible(), !withButton);
    QCOMPARE(closeButton()->isVisible(), !withButton);
}

// A notice without a button refuses to close. Two attempts go through MsgBox, two straight to the
// frame, so the refusal must hold in the frame as well and not just in closeNotice().
void tst_MsgBox::noticeWithoutButtonSurvivesEveryClose()
{
    MsgBox::showNotice(QStringLiteral("Refresh parameter ..."), QString(), false);
    QPointer<MsgBox> box = MsgBox::instance();
    Dialog* frame = box->frame();

    MsgBox::closeNotice();
    MsgBox::closeNoticeAfter(10);
    QTest::keyClick(frame, Qt::Key_Escape);
    frame->close();
    // Long enough for the delayed close to fire if it had been armed: 10 ms scaled by 0.01 is far
    // below 50.
    QTest::qWait(50);
    processDeferredDeletes();

    QVERIFY(box);
    QCOMPARE(MsgBox::instance(), box.data());
    QVERIFY(frame->isVisible());
}

void tst_MsgBox::closeNoticeClosesAndNextNoticeBuildsNewBox()
{
    MsgBox::showNotice(QStringLiteral("Upgrade success!"));
    QPointer<MsgBox> box = MsgBox::instance();
    QPointer<Dialog> frame = box->frame();
    MsgBox::closeNotice();
    QVERIFY(!frame->isVisible());
    // instance() is null at once, while the objects live on until the deferred delete. The next
    // two checks, made after it, see them gone.
    QVERIFY(!MsgBox::instance());
    processDeferredDeletes();
    QVERIFY(!box);
    QVERIFY(!frame);

    MsgBox::showNotice(QStringLiteral("again"));
    QVERIFY(MsgBox::instance());
    QVERIFY(MsgBox::instance()->frame()->isVisible());
    QCOMPARE(MsgBox::instance()->text(), QStringLiteral("again"));
}

void tst_MsgBox::closeWaysGiveCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK button") << QStringLiteral("ok");
    QTest::newRow("close button") << QStringLiteral("close");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("closeNotice") << QStringLiteral("closeNotice");
}

// The frame is used through a raw pointer after closing; that works because its deletion waits for
// the event loop.
void tst_MsgBox::closeWaysGiveCancel()
{
    QFETCH(QString, how);
    MsgBox::showNotice(QStringLiteral("Write scene 1 to file successful !"));
    Dialog* frame = MsgBox::instance()->frame();
    QSignalSpy finished(frame, &QDialog::finished);

    if (how == QLatin1String("ok"))
        QTest::mouseClick(okButton(), Qt::LeftButton);
    else if (how == QLatin1String("close"))
        QTest::mouseClick(closeButton(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(frame, Qt::Key_Escape);
    else
        MsgBox::closeNotice();

    QCOMPARE(finished.count(), 1);
    // The code is 1 for the OK button too, as a notice has nothing to accept. It is not
    // QDialog::Accepted, which has the same number: in the question box 1 is Cancel and 0 is OK.
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QVERIFY(!MsgBox::instance());
}

void tst_MsgBox::noticeRightAfterCloseIsNotLost()
{
    // The closed pair is deleted only on return to the event loop; a notice shown before
    // that must not land in the dying box.
    MsgBox::showNotice(QStringLiteral("first"));
    QPointer<MsgBox> first = MsgBox::instance();
    MsgBox::closeNotice();
    MsgBox::showNotice(QStringLiteral("second"));
    processDeferredDeletes();

    // Two objects exist for a moment: the closed first box and the new second one. The late
    // deletion of the first must not reset instance(), which by then points to the second.
    QVERIFY(!first);
    QVERIFY(MsgBox::instance());
    QCOMPARE(MsgBox::instance()->text(), QStringLiteral("second"));
    QVERIFY(MsgBox::instance()->frame()->isVisible());
}

void tst_MsgBox::closeNoticeAfterClosesLater()
{
    MsgBox::showNotice(QStringLiteral("Saving ... 100%"));
    QPointer<Dialog> frame = MsgBox::instance()->frame();
    QSignalSpy finished(frame.data(), &QDialog::finished);
    MsgBox::closeNoticeAfter(2000);
    QVERIFY(frame->isVisible()); // not at once
    // Spins the event loop until the scaled 20 ms timer fires. The frame's deletion follows
    // separately, so it gets its own wait below.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), 1);
    QVERIFY(!MsgBox::instance());
    QTRY_VERIFY(!frame);
}

void tst_MsgBox::newNoticeCancelsDelayedClose()
{
    MsgBox::showNotice(QStringLiteral("first"));
    MsgBox::closeNoticeAfter(2000); // 20 ms under the test time scale
    MsgBox::showNotice(QStringLiteral("second"));
    // Ten times the scaled delay, so a timer that was still running would have closed the second
    // notice by now.
    QTest::qWait(200);
    QVERIFY(MsgBox::instance());
    QVERIFY(MsgBox::instance()->frame()->isVisible());
    QCOMPARE(MsgBox::instance()->text(), QStringLiteral("second"));
}

void tst_MsgBox::closeNoticeAfterRestartsTimer()
{
    MsgBox::showNotice(QStringLiteral("first"));
    // Scaled, this is 10 s, beyond the 5 s that QTRY_VERIFY waits by default. The second call
    // comes to 10 ms, so the test passes only if it replaces the first delay.
    MsgBox::closeNoticeAfter(1000000); // effectively never
    MsgBox::closeNoticeAfter(1000);    // restarted with the shorter time
    QTRY_VERIFY(!MsgBox::instance());
}

void tst_MsgBox::operationsWithoutBoxDoNothing()
{
    QVERIFY(!MsgBox::instance());
    MsgBox::closeNotice();
    MsgBox::closeNoticeAfter(10);
    QTest::qWait(50);
    QVERIFY(!MsgBox::instance());
    // Closing without a box must not build one as a side effect.
    QCOMPARE(visibleFrames(), 0);
}

void tst_MsgBox::layoutFollowsRatios()
{
    // Set before the box exists, so it is built at this scale.
    UiScale::instance()->setRatios(2.0, 1.5, 1.5);
    MsgBox::showNotice(QStringLiteral("text"));
    // The first ratio scales widths: 360 * 2.0 = 720. Heights and fonts go by 1.5: 190 * 1.5 =
    // 285.
    QCOMPARE(MsgBox::instance()->frame()->size(), QSize(720, 285));
    // Fractions are cut, not rounded: a height of 25 * 1.5 = 37.5 becomes 37.
    QCOMPARE(okButton()->size(), QSize(180, 37));
    QCOMPARE(okButton()->font().pixelSize(), 19);
    auto* label = MsgBox::instance()->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->font().pixelSize(), 18);
    QVERIFY(label->wordWrap());
    QCOMPARE(label->alignment(), Qt::AlignCenter);
}

void tst_MsgBox::textIsShownAsWritten()
{
    // The <2> looks like a tag. Plain text format keeps the label from parsing it and dropping
    // characters from the message.
    const QString text = QStringLiteral("Upgrade failed, recived crc(1), need(<2>) !");
    MsgBox::showNotice(text);
    auto* label = MsgBox::instance()->findChild<QLabel*>();
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void tst_MsgBox::retranslatesOnLanguageChange()
{
    MsgBox::showNotice(QStringLiteral("text"));
    QCOMPARE(okButton()->text(), QStringLiteral("OK"));

    FakeCatalog catalog;
    catalog.add("MsgBox", "OK", QStringLiteral("Gut"));
    catalog.add("MsgBox", "Notice", QStringLiteral("Hinweis"));
    catalog.install();
    // Nothing is shown again after install(), so the open box has to fetch its texts anew by
    // itself. The default title follows the language as well.
    QCOMPARE(okButton()->text(), QStringLiteral("Gut"));
    QCOMPARE(MsgBox::instance()->frame()->title(), QStringLiteral("Hinweis"));

    // A caller's title is the caller's business and stays.
    MsgBox::showNotice(QStringLiteral("text"), QStringLiteral("Mine"));
    catalog.remove();
    QCOMPARE(okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(MsgBox::instance()->frame()->title(), QStringLiteral("Mine"));
}

QTEST_MAIN(tst_MsgBox)
#include "tst_msgbox.moc"
