// The device layer's notices on the terminal: they follow a command's progress while the
// command runs, and nothing of them reaches a progress the command has left.

#include "ctlfeedback.h"
#include "ctlprogress.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <stdexcept>

class tst_CtlFeedback : public QObject
{
    Q_OBJECT

private slots:
    void noticesFollowTheProgressOfTheRunningCommand();
    void noNoticeReachesTheProgressOfACommandLeftByAnError();
};

namespace {

// Everything a progress wrote to its stream.
QByteArray contents(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray all;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        all.append(buf, qsizetype(n));
    return all;
}

} // namespace

void tst_CtlFeedback::noticesFollowTheProgressOfTheRunningCommand()
{
    std::FILE* log = std::tmpfile();
    QVERIFY(log);
    CtlFeedback feedback;
    {
        CtlProgress progress(QStringLiteral("backup"), 2, true, log);
        const CtlFeedback::ProgressScope scope(feedback, progress);
        feedback.showNotice(QStringLiteral("reading preset 1"), QString(), false);
        progress.finish();
    }
    feedback.showNotice(QStringLiteral("after the command"), QString(), false);
    const QByteArray written = contents(log);
    std::fclose(log);
    QVERIFY2(written.contains("reading preset 1"), written.constData());
    QVERIFY2(!written.contains("after the command"), written.constData());
    QCOMPARE(feedback.lastNotice(), QStringLiteral("after the command"));
}

void tst_CtlFeedback::noNoticeReachesTheProgressOfACommandLeftByAnError()
{
    std::FILE* log = std::tmpfile();
    QVERIFY(log);
    CtlFeedback feedback;
    // A command that throws half-way, as a failed read does: its progress goes with the
    // stack, and the disconnect notice that follows must find no progress to write to.
    try {
        CtlProgress progress(QStringLiteral("backup"), 2, true, log);
        const CtlFeedback::ProgressScope scope(feedback, progress);
        progress.update(1, QStringLiteral("reading preset 2"));
        throw std::runtime_error("reading preset 2 failed");
    } catch (const std::runtime_error&) {
    }
    feedback.showNotice(QStringLiteral("Device disconnected"), QString(), false);
    feedback.showProgress(QStringLiteral("Writing ... 52%"), QString(), false);
    const QByteArray written = contents(log);
    std::fclose(log);
    QVERIFY2(written.contains("failed"), written.constData());
    QVERIFY2(!written.contains("disconnected"), written.constData());
    QVERIFY2(!written.contains("52"), written.constData());
}

QTEST_GUILESS_MAIN(tst_CtlFeedback)
#include "tst_ctlfeedback.moc"
