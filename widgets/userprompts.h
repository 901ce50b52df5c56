#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Every blocking question the program puts to the user goes through one replaceable
// object: the yes/no question, the two-way choice, the question with several answers and the
// file and directory dialogs of
// the scene-file, scene-selector and firmware commands. The program uses the real dialogs
// (DialogPrompts); tests install their own implementation and answer without a person.
//
// An empty string (or list) from a file or directory dialog means the user cancelled.
class UserPrompts
{
public:
    virtual ~UserPrompts();

    // Yes/no question; true exactly for "OK".
    virtual bool ask(const QString& text) = 0;
    // Two-way choice; 2 (option1), 3 (option2) or 1 (closed without choosing).
    virtual int choose(const QString& text, const QString& option1, const QString& option2) = 0;
    // A question with several answers, one button each; the index of the chosen answer, or
    // -1 when the box was closed without one. With details (and its button text), a button
    // beside the answers runs details and leaves the question open (to show what it asks
    // about).
    virtual int chooseAnswer(const QString& text, const QStringList& answers,
                             const QString& detailsText, std::function<void()> details) = 0;
    // One existing file to read.
    virtual QString openFileName(const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // Several existing files to read, in the order the user picked them.
    virtual QStringList openFileNames(const QString& caption, const QString& dir,
                                      const QString& filter) = 0;
    // A file name to write.
    virtual QString saveFileName(const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // An existing directory.
    virtual QString existingDirectory(const QString& caption, const QString& dir) = 0;

    // The implementation in use; the real dialogs unless another one was installed.
    static UserPrompts* current();
    // Installs prompts (not owned; it must outlive its installation) and returns the one it
    // replaces. nullptr goes back to the real dialogs.
    static UserPrompts* install(UserPrompts* prompts);
};

// The program's real dialogs: the question and choice boxes and the framework's file
// dialogs, each without parent.
class DialogPrompts : public UserPrompts
{
public:
    bool ask(const QString& text) override;
    int choose(const QString& text, const QString& option1, const QString& option2) override;
    int chooseAnswer(const QString& text, const QStringList& answers, const QString& detailsText,
                     std::function<void()> details) override;
    QString openFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;
    QStringList openFileNames(const QString& caption, const QString& dir,
                              const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
};
