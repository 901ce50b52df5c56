/*
 * Routes what the device layer tells or asks the user to one process-wide feedback object, with a
 * silent log-only object standing in while none is installed. Callers fetch the object anew
 * through current(), so an install() takes effect at the next call. The file check turns a path's
 * kind into a refusal text, and an empty text means the path is accepted.
 */
#include "devicefeedback.h"

#include "filekind.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {
// Null stands for the quiet default. The pointer is neither owned nor locked.
DeviceFeedback* s_installed = nullptr;

QuietFeedback* quietFeedback()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // files are initialised.
    static QuietFeedback feedback;
    return &feedback;
}
} // namespace

DeviceFeedback::~DeviceFeedback() = default;

void DeviceFeedback::showProgress(const QString& text, const QString& title, bool withButton)
{
    showNotice(text, title, withButton);
}

void DeviceFeedback::showNoticeWithAction(const QString& text, const QString& actionText,
                                          std::function<void()> action)
{
    // The action is dropped, not run: without a button the user cannot have agreed to it.
    Q_UNUSED(actionText)
    Q_UNUSED(action)
    showNotice(text);
}

DeviceFeedback* DeviceFeedback::current()
{
    return s_installed ? s_installed : quietFeedback();
}

DeviceFeedback* DeviceFeedback::install(DeviceFeedback* feedback)
{
    // The first install returns nullptr, not the quiet object; handing that back later restores
    // the default, so installations can be nested and undone in reverse order.
    DeviceFeedback* previous = s_installed;
    s_installed = feedback;
    return previous;
}

// A printf-style log call formats its line before the logging rules are asked whether anyone
// wants it; progress comes with every chunk of a transfer, so it asks first.
void QuietFeedback::showNotice(const QString& text, const QString& title, bool withButton)
{
    Q_UNUSED(withButton)
    if (!QLoggingCategory::defaultCategory()->isInfoEnabled())
        return;
    // Title "Upgrade" with text "done" logs "notice: Upgrade: done"; an empty title leaves out the
    // separator too.
    qInfo("notice: %s%s%s", qPrintable(title), title.isEmpty() ? "" : ": ", qPrintable(text));
}

void QuietFeedback::showProgress(const QString& text, const QString& title, bool withButton)
{
    Q_UNUSED(title)
    Q_UNUSED(withButton)
    if (QLoggingCategory::defaultCategory()->isDebugEnabled())
        qDebug("progress: %s", qPrintable(text));
}

QString DeviceFeedback::specialFileText(const QString& path, bool forWriting)
{
    if (path.isEmpty())
        return QString();
    const QString name = QFileInfo(path).fileName();
    switch (fileKindOf(path)) {
    case FileKind::Regular:
        return QString();
    case FileKind::Missing:
        // A file to be written may be created by the write, so only reading needs it to exist.
        if (forWriting)
            return QString();
        return QCoreApplication::translate("DeviceFeedback", "The file %1 does not exist.")
            .arg(name);
    case FileKind::Directory:
        return QCoreApplication::translate("DeviceFeedback",
                                           "%1 is a folder, not a file. Please choose a file.")
            .arg(name);
    case FileKind::Special:
        // Leaves the switch for the refusal below, so a kind without a case of its own is refused
        // as well.
        break;
    }
    return QCoreApplication::translate(
               "DeviceFeedback",
               "%1 is not a regular file (a pipe, socket or device). Please choose a file.")
        .arg(name);
}

bool DeviceFeedback::refuseUnlessRegular(const QString& path, bool forWriting)
{
    const QString text = specialFileText(path, forWriting);
    if (text.isEmpty())
        return false;
    current()->showNotice(text);
    return true;
}

void QuietFeedback::closeNotice() {}

void QuietFeedback::closeNoticeAfter(int ms)
{
    Q_UNUSED(ms)
}

bool QuietFeedback::ask(const QString& text)
{
    qInfo("question answered no: %s", qPrintable(text));
    return false;
}

QString QuietFeedback::openFileName(const QString& caption, const QString& dir,
                                    const QString& filter)
{
    Q_UNUSED(dir)
    Q_UNUSED(filter)
    qInfo("file choice answered with none: %s", qPrintable(caption));
    // Looks like a cancelled choice. refuseUnlessRegular() returns false for it, so a caller has
    // to test for the empty path itself.
    return QString();
}
