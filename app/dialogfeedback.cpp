/*
 * Passes the device layer's notices on to MsgBox and its questions to the installed UserPrompts,
 * keeping no state of its own.
 */
#include "dialogfeedback.h"

#include "msgbox.h"
#include "userprompts.h"

void DialogFeedback::showNotice(const QString& text, const QString& title, bool withButton)
{
    MsgBox::showNotice(text, title, withButton);
}

void DialogFeedback::showNoticeWithAction(const QString& text, const QString& actionText,
                                          std::function<void()> action)
{
    MsgBox::showNoticeWithAction(text, actionText, std::move(action));
}

void DialogFeedback::closeNotice()
{
    MsgBox::closeNotice();
}

void DialogFeedback::closeNoticeAfter(int ms)
{
    MsgBox::closeNoticeAfter(ms);
}

bool DialogFeedback::ask(const QString& text)
{
    // The prompts are looked up on each call, so a replacement installed later answers the next
    // question.
    return UserPrompts::current()->ask(text);
}

QString DialogFeedback::openFileName(const QString& caption, const QString& dir,
                                     const QString& filter)
{
    return UserPrompts::current()->openFileName(caption, dir, filter);
}
