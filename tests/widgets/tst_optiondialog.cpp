// The question box: ask() through the prompts seam and through the real box.

#include "dialog.h"
#include "fakecatalog.h"
#include "modaldriving.h"
#include "msgbox.h"
#include "optiondialog.h"
#include "scriptedprompts.h"
#include "uiscale.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// Exercises OptionDialog::ask() along two paths: ScriptedPrompts supplies the answer without a
// window, or the real modal box opens and a callback registered with whenShown works it. Since
// ask() returns only once the box is answered, each real-box test registers its callback first,
// lets it read the frame and press a button, and checks the results after ask() has returned.
// slotsEmitCodes() takes neither path and calls the slots of a bare content object. The UI scale
// and the open windows are process-wide state, which cleanup() resets between tests.
class tst_OptionDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by name after each test function, and after each data row of a test that
    // has them.
    void cleanup();

    void askThroughSeam_data();
    void askThroughSeam();
    void realBoxAnswers_data();
    void realBoxAnswers();
    void realBoxLooksRight();
    void realBoxLeavesNothingBehind();
    void longQuestionGrowsAndScrolls();
    void noticeUpdatesWhileQuestionIsOpen();
    void retranslatesWhileOpen();
    void slotsEmitCodes();
};

void tst_OptionDialog::cleanup()
{
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
    // Deleting one window also deletes the windows it owns, which can be in this list too. A
    // QPointer turns null when that happens, so the later delete is a no-op and not a second
    // delete.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    qDeleteAll(windows);
    // Objects released with deleteLater() would otherwise wait for an event loop and still exist
    // when the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_OptionDialog::askThroughSeam_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void tst_OptionDialog::askThroughSeam()
{
    QFETCH(bool, answer);
    // Must exist before ask() is called, because it has to be in place to catch the prompt. One
    // answer is queued for the one call expected.
    ScriptedPrompts prompts;
    prompts.answers << answer;
    const QString text = QStringLiteral("Device will reboot and enter upgrade process! Do you "
                                        "want continue ?");
    QCOMPARE(OptionDialog::ask(text), answer);
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls.at(0).kind, QStringLiteral("ask"));
    // The question has to arrive as the only argument and unaltered, long text included.
    QCOMPARE(prompts.calls.at(0).args, QStringList{text});
    QCOMPARE(prompts.unexpected, 0);
    // The answer came from the script, so no real box may be on screen.
    QVERIFY(!visibleFrameOf<OptionDialog>());
}

// Only the OK button means yes. The four other ways out of the box all have to read as a refusal.
void tst_OptionDialog::realBoxAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expected");
    QTest::newRow("OK") << QStringLiteral("ok") << true;
    QTest::newRow("Cancel") << QStringLiteral("cancel") << false;
    QTest::newRow("title close button") << QStringLiteral("close") << false;
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
    QTest::newRow("window close") << QStringLiteral("window") << false;
}

void tst_OptionDialog::realBoxAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, expected);
    bool acted = false;
    // Runs while ask() is still waiting for its answer. Capturing locals by reference works
    // because they outlive that call.
    whenShown<OptionDialog>([&](Dialog* frame) {
        acted = true;
        if (how == QLatin1String("ok"))
            QTest::mouseClick(contentButton(frame, QStringLiteral("OK")), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(contentButton(frame, QStringLiteral("Cancel")), Qt::LeftButton);
        else if (how == QLatin1String("close"))
            QTest::mouseClick(frameCloseButton(frame), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(frame, Qt::Key_Escape);
        else
            frame->close();
    });
    QCOMPARE(OptionDialog::ask(QStringLiteral("Continue?")), expected);
    // Four of the five rows expect false, which an ask() that never opened its box could also
    // return. This flag proves that the box was really shown and operated.
    QVERIFY(acted);
}

void tst_OptionDialog::realBoxLooksRight()
{
    // The expected sizes follow from these ratios: the 360 x 190 content size checked in
    // slotsEmitCodes() becomes 360 * 1.5 = 540 wide and 190 * 1.2 = 228 high.
    UiScale::instance()->setRatios(1.5, 1.2, 1.2);
    QString title;
    QString label;
    QSize frameSize;
    QSize okSize;
    QSize cancelSize;
    // Both flags start at the opposite of what is expected, so the test fails if the callback
    // never runs.
    bool deleteOnClose = true;
    bool closeVisible = false;
    whenShown<OptionDialog>([&](Dialog* frame) {
        title = frame->title();
        label = frame->content()->findChild<QLabel*>()->text();
        frameSize = frame->size();
        okSize = contentButton(frame, QStringLiteral("OK"))->size();
        cancelSize = contentButton(frame, QStringLiteral("Cancel"))->size();
        deleteOnClose = frame->testAttribute(Qt::WA_DeleteOnClose);
        closeVisible = frameCloseButton(frame)->isVisible();
        // Comes last in the callback, since the answer ends the box whose widgets are read above.
        // Which button is pressed does not matter here, as the result of ask() is ignored.
        QTest::mouseClick(contentButton(frame, QStringLiteral("Cancel")), Qt::LeftButton);
    });
    OptionDialog::ask(QStringLiteral("The question"));
    QCOMPARE(title, QStringLiteral("Notice"));
    QCOMPARE(label, QStringLiteral("The question"));
    QCOMPARE(frameSize, QSize(540, 228));
    QCOMPARE(okSize, QSize(135, 30));
    QCOMPARE(cancelSize, QSize(135, 30));
    QVERIFY(!deleteOnClose);
    QVERIFY(closeVisible);
}

void tst_OptionDialog::longQuestionGrowsAndScrolls()
{
    // 200 lines: the box takes most of the screen and no more, and the rest scrolls into view.
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Filter %1: gain 15.00 dB set to 12.00 dB.").arg(i);
    QSize frameSize;
    QRect screen;
    int scrollRange = 0;
    int hidden = 0;
    bool lastLineReached = false;
    whenShown<OptionDialog>([&](Dialog* frame) {
        frameSize = frame->size();
        screen = frame->screen()->availableGeometry();
        auto* area = frame->content()->findChild<QScrollArea*>();
        auto* label = frame->content()->findChild<QLabel*>();
        scrollRange = area->verticalScrollBar()->maximum();
        // The part of the label that does not fit in the viewport, in pixels.
        hidden = label->height() - area->viewport()->height();
        // Has to precede the mapping below, which uses the label's position after scrolling.
        area->verticalScrollBar()->setValue(scrollRange);
        // Maps a point just above the label's bottom edge into viewport coordinates. It lies
        // inside the viewport only if the end of the text has really come into view.
        lastLineReached = area->viewport()->rect().contains(
            label->mapTo(area->viewport(), QPoint(1, label->height() - 2)));
        QTest::mouseClick(contentButton(frame, QStringLiteral("OK")), Qt::LeftButton);
    });
    QVERIFY(OptionDialog::ask(lines.join(QLatin1Char('\n'))));
    // 190 is the content height of a short question at scale 1, so anything above it shows that
    // the box has grown.
    QVERIFY(frameSize.height() > 190);
    QVERIFY(frameSize.height() <= screen.height());
    QVERIFY(frameSize.width() <= screen.width());
    QVERIFY(hidden > 0);
    // Equal values mean that scrolling ends exactly at the end of the text, with nothing cut off
    // and no blank space after it.
    QCOMPARE(scrollRange, hidden);
    QVERIFY(lastLineReached);
}

void tst_OptionDialog::realBoxLeavesNothingBehind()
{
    whenShown<OptionDialog>([](Dialog* frame) {
        QTest::mouseClick(contentButton(frame, QStringLiteral("OK")), Qt::LeftButton);
    });
    QVERIFY(OptionDialog::ask(QStringLiteral("q")));
    // Lets a frame released with deleteLater() go before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The list includes hidden windows, so a frame that was merely hidden fails here too.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<Dialog*>(w));
}

void tst_OptionDialog::noticeUpdatesWhileQuestionIsOpen()
{
    MsgBox::showNotice(QStringLiteral("before"), QString(), false);
    whenShown<OptionDialog>([](Dialog* frame) {
        // A device signal arriving while the question is open refills the notice box.
        MsgBox::showNotice(QStringLiteral("Reading ... 50%"), QString(), false);
        QTest::mouseClick(contentButton(frame, QStringLiteral("OK")), Qt::LeftButton);
    });
    QVERIFY(OptionDialog::ask(QStringLiteral("q")));
    QVERIFY(MsgBox::instance());
    // The notice box has to survive the closing of the question and show the second text, not the
    // first.
    QCOMPARE(MsgBox::instance()->text(), QStringLiteral("Reading ... 50%"));
}

void tst_OptionDialog::retranslatesWhileOpen()
{
    FakeCatalog catalog;
    catalog.add("OptionDialog", "OK", QStringLiteral("Ja"));
    catalog.add("OptionDialog", "Cancel", QStringLiteral("Abbrechen"));
    catalog.add("OptionDialog", "Notice", QStringLiteral("Hinweis"));
    QString title;
    bool haveCancel = false;
    whenShown<OptionDialog>([&](Dialog* frame) {
        // Installed only now, when the box already shows its English texts, so the open widgets
        // themselves have to pick up the new language.
        catalog.install();
        title = frame->title();
        haveCancel = contentButton(frame, QStringLiteral("Abbrechen")) != nullptr;
        QTest::mouseClick(contentButton(frame, QStringLiteral("Ja")), Qt::LeftButton);
    });
    QVERIFY(OptionDialog::ask(QStringLiteral("q")));
    // Taken out before the comparisons, which leave the function when they fail. The title was
    // copied earlier and is not affected.
    catalog.remove();
    QCOMPARE(title, QStringLiteral("Hinweis"));
    QVERIFY(haveCancel);
}

// The close codes are 0 for OK and 1 for Cancel. No frame is involved, so the signals can only
// come from the two direct calls.
void tst_OptionDialog::slotsEmitCodes()
{
    OptionDialog box(QStringLiteral("q"));
    QSignalSpy spy(&box, &DialogContent::closeRequest);
    box.doOkBtnClicked();
    box.doCancelBtnClicked();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QVERIFY(box.canClose());
    QCOMPARE(box.contentSize(), QSize(360, 190));
}

QTEST_MAIN(tst_OptionDialog)
#include "tst_optiondialog.moc"
