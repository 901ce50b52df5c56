#pragma once

#include "devicefeedback.h"

#include <QString>

class CtlProgress;

// The device layer's notices and questions on a terminal. Notices feed the progress of the
// running command (and the last one is kept as the reason of a failure); questions are asked
// on the terminal, answered yes by --yes, and answered no when nobody can be asked (standard
// input is not a terminal) or while the unit loads (the tool upgrades only when told to).
class CtlFeedback : public DeviceFeedback
{
public:
    void showNotice(const QString& text, const QString& title, bool withButton) override;
    void showProgress(const QString& text, const QString& title, bool withButton) override;
    void closeNotice() override;
    void closeNoticeAfter(int ms) override;
    bool ask(const QString& text) override;
    QString openFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;

    // Routes the device layer's notices to a command's progress while the scope lives. A
    // command left by an error unwinds the scope before its progress, so a notice that comes
    // later (a disconnect, the shutdown) never reaches a progress gone with the command.
    class ProgressScope
    {
    public:
        ProgressScope(CtlFeedback& feedback, CtlProgress& progress)
            : m_feedback(feedback)
        {
            m_feedback.m_progress = &progress;
        }
        ~ProgressScope() { m_feedback.m_progress = nullptr; }
        ProgressScope(const ProgressScope&) = delete;
        ProgressScope& operator=(const ProgressScope&) = delete;

    private:
        CtlFeedback& m_feedback;
    };

    void setAssumeYes(bool yes) { m_assumeYes = yes; }
    // While false every question is answered no without asking.
    void setQuestionsAllowed(bool allowed) { m_questionsAllowed = allowed; }
    // The file every file choice gets.
    void setFile(const QString& path) { m_file = path; }
    // Forgets the notices and answers of what ran before: a flow's failure quotes its own
    // notice only.
    void beginFlow();
    QString lastNotice() const { return m_lastNotice; }
    // A question was answered no because nobody could be asked.
    bool couldNotAsk() const { return m_couldNotAsk; }
    // A question was answered no on the terminal.
    bool declined() const { return m_declined; }

    // Asks text on the terminal; y or yes (any case) is yes.
    static bool askTerminal(const QString& text);
    static bool canAsk();

private:
    CtlProgress* m_progress = nullptr;
    bool m_assumeYes = false;
    bool m_questionsAllowed = false;
    bool m_couldNotAsk = false;
    bool m_declined = false;
    QString m_file;
    QString m_lastNotice;
};
