#include "filechoice.h"

#include "configmanger.h"
#include "userprompts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString startFolder()
{
    ConfigManger* settings = ConfigManger::instance();
    const QString folder = settings ? settings->lastFileFolder() : QString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void remember(const QString& folder)
{
    if (ConfigManger* settings = ConfigManger::instance(); settings && !folder.isEmpty())
        settings->setLastFileFolder(QDir::cleanPath(folder));
}

void rememberFileOf(const QString& path)
{
    if (!path.isEmpty())
        remember(QFileInfo(path).absolutePath());
}

} // namespace

QString FileChoice::extensionOf(const QString& filter)
{
    // The first pattern: "*.txt" of "Filter text (*.txt *.csv);;All files (*)".
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^\\s;()*]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString FileChoice::withExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || extension.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    // "Golf" and "Golf." get it; "Golf.dspcfg3" and "golf.txt" keep their own; a leading dot
    // (".golf") is a name, not an extension.
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot > 0 && dot < name.size() - 1)
        return path;
    QString completed = path;
    if (completed.endsWith(QLatin1Char('.')))
        completed.chop(1);
    return completed + extension;
}

bool FileChoice::mayReplace(const QStringList& paths)
{
    QStringList existing;
    for (const QString& p : paths)
        if (QFileInfo(p).isFile())
            existing << QDir::toNativeSeparators(p);
    if (existing.isEmpty())
        return true;
    const QString text =
        tr("%n file(s) exist already and will be replaced:", nullptr, int(existing.size())) +
        QLatin1Char('\n') + existing.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
        tr("Replace?");
    return UserPrompts::current()->ask(text);
}

QString FileChoice::saveFileName(const QString& caption, const QString& filter)
{
    const QString chosen = UserPrompts::current()->saveFileName(caption, startFolder(), filter);
    if (chosen.isEmpty())
        return QString();
    // The folder was chosen even when the file is not replaced in the end.
    rememberFileOf(chosen);
    const QString path = withExtension(chosen, extensionOf(filter));
    // The dialog asked about the name as typed; a completed name it never saw is asked here.
    if (path != chosen && !mayReplace({path}))
        return QString();
    return path;
}

QString FileChoice::openFileName(const QString& caption, const QString& filter)
{
    const QString path = UserPrompts::current()->openFileName(caption, startFolder(), filter);
    rememberFileOf(path);
    return path;
}

QStringList FileChoice::openFileNames(const QString& caption, const QString& filter)
{
    const QStringList paths = UserPrompts::current()->openFileNames(caption, startFolder(), filter);
    if (!paths.isEmpty())
        rememberFileOf(paths.first());
    return paths;
}

QString FileChoice::existingDirectory(const QString& caption)
{
    const QString dir = UserPrompts::current()->existingDirectory(caption, startFolder());
    remember(dir);
    return dir;
}
