#pragma once

#include <QString>
#include <functional>

// Everything the device layer has to tell or ask the user goes through one replaceable
// object: progress and result notices, the closing of the notice, yes/no questions and the
// choice of a firmware file. The program installs an implementation that shows them in its
// notice and question boxes; without one the quiet default below is used, so a program
// without windows can drive the device layer.
//
// One notice is shown at a time: every notice replaces the previous one. A notice without
// button stays until a later notice with button replaces it; closeNotice() and
// closeNoticeAfter() act on a notice with button only.
class DeviceFeedback
{
public:
    virtual ~DeviceFeedback();

    // A result or error text; an empty title means the default one ("Notice").
    virtual void showNotice(const QString& text, const QString& title = QString(),
                            bool withButton = true) = 0;
    // A progress text of a running transfer ("Loading ... 52%"). Shown like a notice unless
    // the implementation wants to tell them apart.
    virtual void showProgress(const QString& text, const QString& title = QString(),
                              bool withButton = true);
    // A notice with a second button besides "OK": pressing it closes the notice and runs
    // action. The default shows the plain notice, for feedback that has no buttons.
    virtual void showNoticeWithAction(const QString& text, const QString& actionText,
                                      std::function<void()> action);
    // Closes the notice now.
    virtual void closeNotice() = 0;
    // Closes the notice after ms milliseconds (a pause, so it follows the time scale); a
    // later notice cancels it.
    virtual void closeNoticeAfter(int ms) = 0;
    // Yes/no question; true exactly for yes.
    virtual bool ask(const QString& text) = 0;
    // One existing file to read; empty when the user cancelled.
    virtual QString openFileName(const QString& caption, const QString& dir,
                                 const QString& filter) = 0;

    // A chosen file is read (or, forWriting, replaced) only when it is a plain file:
    // anything else (a directory, a named pipe, a socket, a device node) is refused at once
    // with a notice through the current feedback, and true is returned. A file to write may
    // also not exist yet. An empty path (cancelled) is not refused.
    static bool refuseUnlessRegular(const QString& path, bool forWriting = false);
    // The text of that refusal, or an empty string when path may be used.
    static QString specialFileText(const QString& path, bool forWriting = false);

    // The implementation in use; the quiet default unless another one was installed.
    static DeviceFeedback* current();
    // Installs feedback (not owned; it must outlive its installation) and returns the one it
    // replaces. nullptr goes back to the quiet default.
    static DeviceFeedback* install(DeviceFeedback* feedback);
};

// Writes notices to the debug log, answers every question with no and every file choice
// with none: a flow that needs the user's consent does not run.
class QuietFeedback : public DeviceFeedback
{
public:
    void showNotice(const QString& text, const QString& title, bool withButton) override;
    void showProgress(const QString& text, const QString& title, bool withButton) override;
    void closeNotice() override;
    void closeNoticeAfter(int ms) override;
    bool ask(const QString& text) override;
    QString openFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;
};
