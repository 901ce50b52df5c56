#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The script a stand-in for the user answers from. Every question or dialog is recorded with
// its arguments and takes the next answer; with no answer left it answers as a user who
// cancels and counts as unexpected.
class ScriptedAnswers
{
public:
    struct Call
    {
        QString kind; // the name of the call: "ask", "choose", "openFileName", ...
        QStringList args;
    };

    QList<QVariant> answers;
    QList<Call> calls;
    int unexpected = 0;

protected:
    QVariant next(const char* kind, const QStringList& args, const QVariant& cancel)
    {
        calls.append({QString::fromLatin1(kind), args});
        if (answers.isEmpty()) {
            ++unexpected;
            return cancel;
        }
        return answers.takeFirst();
    }
};
