#pragma once

#include "devicefeedback.h"
#include "scriptedanswers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// Stands in for the user towards the device layer: records every notice (progress included)
// and every closing of the notice, and answers questions and file choices from a script.
// Constructing one installs it; destroying it puts back what was installed before.
//
//   RecordingFeedback feedback;
//   feedback.answers << QStringLiteral("/some/file.bin") << true;
//   ... run the flow ...
//   QCOMPARE(feedback.last(), QStringLiteral("Upgrade success!"));
//
// Every question or file choice is recorded with its arguments and takes the next answer: a
// bool for ask, a QString for openFileName. With no answer left the call answers as a user
// who cancels (false, empty) and counts as unexpected.
// Call kinds: "ask", "openFileName".
class RecordingFeedback : public DeviceFeedback, public ScriptedAnswers
{
public:
    struct Notice
    {
        QString text;
        QString title; // as given; empty means the default title
        bool withButton = false;
        bool progress = false; // came through showProgress()
        QString actionText;    // the second button's text (showNoticeWithAction), or empty
    };

    QList<Notice> notices;
    int closeCount = 0;      // closeNotice() calls
    QList<int> closeAfterMs; // closeNoticeAfter() arguments, in order
    // The action of the latest notice with a second button: calling it presses that button.
    std::function<void()> lastAction;
    // Called for every recorded notice, after it was recorded.
    std::function<void(const Notice&)> onNotice;

    RecordingFeedback() { m_previous = DeviceFeedback::install(this); }
    ~RecordingFeedback() override { DeviceFeedback::install(m_previous); }
    RecordingFeedback(const RecordingFeedback&) = delete;
    RecordingFeedback& operator=(const RecordingFeedback&) = delete;

    void showNotice(const QString& text, const QString& title, bool withButton) override
    {
        record({text, title, withButton, false, QString()});
    }
    void showProgress(const QString& text, const QString& title, bool withButton) override
    {
        record({text, title, withButton, true, QString()});
    }
    void showNoticeWithAction(const QString& text, const QString& actionText,
                              std::function<void()> action) override
    {
        lastAction = std::move(action);
        record({text, QString(), true, false, actionText});
    }
    void closeNotice() override { ++closeCount; }
    void closeNoticeAfter(int ms) override { closeAfterMs.append(ms); }
    bool ask(const QString& text) override { return next("ask", {text}, false).toBool(); }
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return next("openFileName", {caption, dir, filter}, QString()).toString();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Notice& n : notices)
            out << n.text;
        return out;
    }
    // The questions asked, in order.
    QStringList asks() const
    {
        QStringList out;
        for (const Call& call : calls) {
            if (call.kind == QLatin1String("ask"))
                out << call.args.value(0);
        }
        return out;
    }
    // The questions asked, each up to its first blank line: a question's own text without
    // the block of facts it lists below (the firmware file and versions, the unit).
    QStringList askHeads() const
    {
        QStringList out;
        for (const QString& question : asks())
            out << question.section(QStringLiteral("\n\n"), 0, 0);
        return out;
    }
    int count(const QString& text) const { return int(texts().count(text)); }
    QString last() const { return notices.isEmpty() ? QString() : notices.last().text; }
    // The second button of the latest notice, if it has one.
    QString lastActionText() const
    {
        return notices.isEmpty() ? QString() : notices.last().actionText;
    }
    bool lastHasButton() const { return !notices.isEmpty() && notices.last().withButton; }
    void clear()
    {
        notices.clear();
        closeCount = 0;
        closeAfterMs.clear();
    }

    // True when every text of wanted appears among the notices in this order (others may lie
    // between).
    bool inOrder(const QStringList& wanted) const
    {
        int at = 0;
        for (const Notice& n : notices) {
            if (at < wanted.size() && n.text == wanted.at(at))
                ++at;
        }
        return at == wanted.size();
    }

private:
    void record(const Notice& notice)
    {
        notices.append(notice);
        if (onNotice)
            onNotice(notices.last());
    }

    DeviceFeedback* m_previous = nullptr;
};
