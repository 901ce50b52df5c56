/*
 * Routes the program's questions to the installed implementation, or to the real dialogs when
 * there is none. current() looks it up on each call, so a replacement takes effect with the next
 * question asked through it. DialogPrompts keeps no state and forwards each call to a blocking
 * dialog.
 */
#include "userprompts.h"

#include "answerdialog.h"
#include "dialogcontent.h"
#include "optiondialog.h"
#include "selectdialog.h"

#include <QFileDialog>

namespace {
// Null means the real dialogs are in use. There is no lock around it, so install() and current()
// belong on one thread.
UserPrompts* s_installed = nullptr;

DialogPrompts* realPrompts()
{
    // Built on first use and kept until the program ends, so the returned pointer stays valid
    // across installs.
    static DialogPrompts prompts;
    return &prompts;
}
} // namespace

UserPrompts::~UserPrompts() = default;

UserPrompts* UserPrompts::current()
{
    return s_installed ? s_installed : realPrompts();
}

UserPrompts* UserPrompts::install(UserPrompts* prompts)
{
    // This is null when the real dialogs were in use; handing it back to install() restores the
    // earlier state, so replacements can be nested.
    UserPrompts* previous = s_installed;
    s_installed = prompts;
    return previous;
}

bool DialogPrompts::ask(const QString& text)
{
    // Any result other than ResultOk counts as no.
    return OptionDialog::execQuestion(text) == DialogContent::ResultOk;
}

int DialogPrompts::choose(const QString& text, const QString& option1, const QString& option2)
{
    return SelectDialog::execChoice(text, option1, option2);
}

int DialogPrompts::chooseAnswer(const QString& text, const QStringList& answers,
                                const QString& detailsText, std::function<void()> details)
{
    return AnswerDialog::execAnswer(text, answers, detailsText, std::move(details));
}

QString DialogPrompts::openFileName(const QString& caption, const QString& dir,
                                    const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, dir, filter);
}

QStringList DialogPrompts::openFileNames(const QString& caption, const QString& dir,
                                         const QString& filter)
{
    return QFileDialog::getOpenFileNames(nullptr, caption, dir, filter);
}

QString DialogPrompts::saveFileName(const QString& caption, const QString& dir,
                                    const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, dir, filter);
}

QString DialogPrompts::existingDirectory(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, dir, QFileDialog::ShowDirsOnly);
}
