// The choice box: choose() through the prompts seam and through the real box.

#include "dialog.h"
#include "fakecatalog.h"
#include "modaldriving.h"
#include "scriptedprompts.h"
#include "selectdialog.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

// Checks that SelectDialog::choose() turns what the user does into a number: 2 for the first
// option, 3 for the second and 1 for closing without a choice. Scripted prompts supply that number
// without a window. For the real box, a callback armed with whenShown() acts while choose() is
// blocked and has to end it by a click or Escape. The option texts come from the caller, while the
// title belongs to the dialog and follows the language.
class tst_SelectDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void chooseThroughSeam_data();
    void chooseThroughSeam();
    void unansweredSeamCountsAsClosed();
    void realBoxAnswers_data();
    void realBoxAnswers();
    void realBoxShowsCallerTexts();
    void titleRetranslates();
};

// Destroys leftover windows and flushes their deferred deletes, so a box from one test cannot be
// picked up by the next. No ratios are reset, as no test here changes them.
void tst_SelectDialog::cleanup()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    qDeleteAll(windows);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_SelectDialog::chooseThroughSeam_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("first option") << 2;
    QTest::newRow("second option") << 3;
    // Closing has its own number, so callers must compare with 2 and 3; taking any nonzero result
    // as a choice would count a closed box as one.
    QTest::newRow("closed") << 1;
}

void tst_SelectDialog::chooseThroughSeam()
{
    QFETCH(int, answer);
    ScriptedPrompts prompts;
    prompts.answers << answer;
    const QString text = QStringLiteral("Save to a single file or multiple files?");
    QCOMPARE(SelectDialog::choose(text, QStringLiteral("A single file"),
                                  QStringLiteral("multiple files")),
             answer);
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls.at(0).kind, QStringLiteral("choose"));
    // The arguments are recorded in call order: question, first option, second option. Swapped
    // options would be caught here, although the scripted answer would still match.
    QCOMPARE(prompts.calls.at(0).args, (QStringList{text, QStringLiteral("A single file"),
                                                    QStringLiteral("multiple files")}));
}

// With no answer queued, choose() returns 1 as if the user had closed the box, and the call is
// counted in unexpected. A test that forgets an answer thus takes the cancel path instead of
// hanging on a real window.
void tst_SelectDialog::unansweredSeamCountsAsClosed()
{
    ScriptedPrompts prompts;
    QCOMPARE(SelectDialog::choose(QStringLiteral("q"), QStringLiteral("a"), QStringLiteral("b")),
             1);
    QCOMPARE(prompts.unexpected, 1);
}

void tst_SelectDialog::realBoxAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("first option") << QStringLiteral("one") << 2;
    QTest::newRow("second option") << QStringLiteral("two") << 3;
    QTest::newRow("title close button") << QStringLiteral("close") << 1;
    QTest::newRow("Escape") << QStringLiteral("escape") << 1;
}

void tst_SelectDialog::realBoxAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    bool acted = false;
    whenShown<SelectDialog>([&](Dialog* frame) {
        acted = true;
        // The buttons are found by their text, so these strings must match the ones passed to
        // choose() below.
        if (how == QLatin1String("one"))
            QTest::mouseClick(contentButton(frame, QStringLiteral("A single file")),
                              Qt::LeftButton);
        else if (how == QLatin1String("two"))
            QTest::mouseClick(contentButton(frame, QStringLiteral("multiple files")),
                              Qt::LeftButton);
        else if (how == QLatin1String("close"))
            QTest::mouseClick(frameCloseButton(frame), Qt::LeftButton);
        else
            QTest::keyClick(frame, Qt::Key_Escape);
    });
    QCOMPARE(SelectDialog::choose(QStringLiteral("Load from a single file or multiple files?"),
                                  QStringLiteral("A single file"),
                                  QStringLiteral("multiple files")),
             expected);
    // Two rows expect 1, which could also come from a box that was never operated; this rules that
    // out.
    QVERIFY(acted);
}

void tst_SelectDialog::realBoxShowsCallerTexts()
{
    QString title;
    QString label;
    QStringList buttons;
    whenShown<SelectDialog>([&](Dialog* frame) {
        title = frame->title();
        label = frame->content()->findChild<QLabel*>()->text();
        // Collects all buttons of the content, leaving out the frame's close button. The list
        // comparison at the end therefore checks the order of the options and that there is no
        // third button.
        for (QPushButton* b : frame->content()->findChildren<QPushButton*>())
            buttons << b->text();
        // Needed to let choose() return; its result is of no interest here.
        QTest::keyClick(frame, Qt::Key_Escape);
    });
    SelectDialog::choose(QStringLiteral("Which?"), QStringLiteral("Left"), QStringLiteral("Right"));
    QCOMPARE(title, QStringLiteral("Notice"));
    QCOMPARE(label, QStringLiteral("Which?"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("Left"), QStringLiteral("Right")}));
}

void tst_SelectDialog::titleRetranslates()
{
    FakeCatalog catalog;
    // Translations are looked up by context, here the class name, together with the source text.
    // The same word can therefore have a different translation for each dialog.
    catalog.add("SelectDialog", "Notice", QStringLiteral("Hinweis"));
    // A text of another class's context must not leak into the choice box.
    catalog.add("OptionDialog", "Notice", QStringLiteral("Falsch"));
    QString title;
    QString option;
    whenShown<SelectDialog>([&](Dialog* frame) {
        catalog.install();
        title = frame->title();
        // Read after install(), to show that a language change leaves the caller's option text
        // alone while the title changes.
        option = frame->content()->findChildren<QPushButton*>().value(0)->text();
        QTest::keyClick(frame, Qt::Key_Escape);
    });
    SelectDialog::choose(QStringLiteral("q"), QStringLiteral("A single file"),
                         QStringLiteral("multiple files"));
    // Done before the comparisons, because a failing one returns from the function at once.
    catalog.remove();
    QCOMPARE(title, QStringLiteral("Hinweis"));
    QCOMPARE(option, QStringLiteral("A single file"));
}

QTEST_MAIN(tst_SelectDialog)
#include "tst_selectdialog.moc"
