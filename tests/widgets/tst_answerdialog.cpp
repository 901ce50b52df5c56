// The question box with several answers: through the prompts seam and through the real box,
// answered with the mouse, the title close button and Escape; its details button.

#include "answerdialog.h"
#include "dialog.h"
#include "modaldriving.h"
#include "scriptedprompts.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

namespace {
// Asks a question with three answers and checks the index that comes back, first through scripted
// prompts and then through the real blocking box. For the real box, whenShown() must be armed
// before execAnswer(), because that call returns only after the armed action has pressed something
// in the box. An answer gives its position in this list, so Discard gives 1, and closing the box
// without an answer gives -1.
const QStringList Answers{QStringLiteral("Store"), QStringLiteral("Discard"),
                          QStringLiteral("Cancel")};
} // namespace

class tst_AnswerDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void throughSeam();
    void realBoxAnswers_data();
    void realBoxAnswers();
    void detailsLeaveTheQuestionOpen();
};

void tst_AnswerDialog::cleanup()
{
    // Deleting one window can take others with it. The guarded pointers then turn null, and
    // deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    qDeleteAll(windows);
    // Carries out deletions requested with deleteLater(), which would otherwise wait for an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_AnswerDialog::throughSeam()
{
    ScriptedPrompts prompts;
    // One answer for two calls: the first choose() uses it up, and the second finds none and
    // counts as unexpected.
    prompts.answers << 1;
    int shown = 0;
    QCOMPARE(AnswerDialog::choose(QStringLiteral("Close?"), Answers, QStringLiteral("More ..."),
                                  [&shown] { ++shown; }),
             1);
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls.at(0).kind, QStringLiteral("chooseAnswer"));
    // The question, the answers and the details text are recorded as one flat list, five strings
    // here.
    QCOMPARE(prompts.calls.at(0).args, QStringList{QStringLiteral("Close?")} + Answers +
                                           QStringList{QStringLiteral("More ...")});
    QVERIFY(prompts.lastDetails);
    // The scripted prompt only keeps the callback; running it by hand shows that it is the one
    // passed in.
    prompts.lastDetails();
    QCOMPARE(shown, 1);
    // Unanswered: as a box closed without an answer.
    QCOMPARE(AnswerDialog::choose(QStringLiteral("Close?"), Answers), -1);
    QCOMPARE(prompts.unexpected, 1);
}

void tst_AnswerDialog::realBoxAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << QStringLiteral("Store") << 0;
    QTest::newRow("second") << QStringLiteral("Discard") << 1;
    QTest::newRow("third") << QStringLiteral("Cancel") << 2;
    QTest::newRow("title close button") << QStringLiteral("close") << -1;
    QTest::newRow("Escape") << QStringLiteral("escape") << -1;
}

void tst_AnswerDialog::realBoxAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    // Proves that the action ran at all. The checks come after the blocking call, since a failed
    // QVERIFY inside the lambda would leave only the lambda.
    bool acted = false;
    QString title;
    QString label;
    QStringList buttons;
    whenShown<AnswerDialog>([&](Dialog* frame) {
        acted = true;
        title = frame->title();
        label = frame->content()->findChild<QLabel*>()->text();
        for (QPushButton* b : frame->content()->findChildren<QPushButton*>())
            buttons << b->text();
        if (how == QLatin1String("close"))
            QTest::mouseClick(frameCloseButton(frame), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(frame, Qt::Key_Escape);
        else
            QTest::mouseClick(contentButton(frame, how), Qt::LeftButton);
    });
    QCOMPARE(AnswerDialog::execAnswer(QStringLiteral("Close?"), Answers, QString(), {}), expected);
    QVERIFY(acted);
    QCOMPARE(title, QStringLiteral("Notice"));
    QCOMPARE(label, QStringLiteral("Close?"));
    QCOMPARE(buttons, Answers); // no details button without details
}

void tst_AnswerDialog::detailsLeaveTheQuestionOpen()
{
    int shown = 0;
    bool stillOpen = false;
    whenShown<AnswerDialog>([&](Dialog* frame) {
        auto* box = qobject_cast<AnswerDialog*>(frame->content());
        QTest::mouseClick(box->detailsButton(), Qt::LeftButton);
        // Read between the two clicks: the details button has to run its callback and leave the
        // box waiting for an answer.
        stillOpen = frame->isVisible();
        QTest::mouseClick(box->answerButton(2), Qt::LeftButton);
    });
    QCOMPARE(AnswerDialog::execAnswer(QStringLiteral("Close?"), Answers,
                                      QStringLiteral("What changed ..."), [&shown] { ++shown; }),
             2);
    QCOMPARE(shown, 1);
    QVERIFY(stillOpen);
}

QTEST_MAIN(tst_AnswerDialog)
#include "tst_answerdialog.moc"
