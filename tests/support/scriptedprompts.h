#pragma once

#include "scriptedanswers.h"
#include "userprompts.h"

#include <QString>
#include <QStringList>

// Answers the program's questions and file dialogs from a script instead of a person.
// Constructing one installs it; destroying it puts back what was installed before.
//
//   ScriptedPrompts prompts;
//   prompts.answers << true << 3 << QStringLiteral("/some/file.dspcfg3");
//   ... run the flow ...
//   QCOMPARE(prompts.calls.at(0).kind, QStringLiteral("ask"));
//
// Every call is recorded with its arguments and takes the next answer: a bool for ask, an
// int for choose and chooseAnswer, a QString for the single file and directory dialogs and
// a QStringList for openFileNames. With no answer left the call answers as a user who
// cancels (false, 1, -1, empty) and counts as unexpected.
// Call kinds: "ask", "choose", "chooseAnswer", "openFileName", "openFileNames", "saveFileName",
// "existingDirectory".
class ScriptedPrompts : public UserPrompts, public ScriptedAnswers
{
public:
    ScriptedPrompts() { m_previous = UserPrompts::install(this); }
    ~ScriptedPrompts() override { UserPrompts::install(m_previous); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    bool ask(const QString& text) override { return next("ask", {text}, false).toBool(); }
    int choose(const QString& text, const QString& option1, const QString& option2) override
    {
        return next("choose", {text, option1, option2}, 1).toInt();
    }
    // Recorded with the text, the answers and the details button's text (empty without one);
    // the details are kept in lastDetails, so a test can press that button.
    int chooseAnswer(const QString& text, const QStringList& answers, const QString& detailsText,
                     std::function<void()> details) override
    {
        lastDetails = std::move(details);
        return next("chooseAnswer", QStringList{text} + answers + QStringList{detailsText}, -1)
            .toInt();
    }
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return next("openFileName", {caption, dir, filter}, QString()).toString();
    }
    QStringList openFileNames(const QString& caption, const QString& dir,
                              const QString& filter) override
    {
        return next("openFileNames", {caption, dir, filter}, QStringList()).toStringList();
    }
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return next("saveFileName", {caption, dir, filter}, QString()).toString();
    }
    QString existingDirectory(const QString& caption, const QString& dir) override
    {
        return next("existingDirectory", {caption, dir}, QString()).toString();
    }

    // The details of the latest chooseAnswer, or none.
    std::function<void()> lastDetails;

private:
    UserPrompts* m_previous = nullptr;
};
