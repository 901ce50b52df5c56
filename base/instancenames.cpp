#include "instancenames.h"

#include "runtimedir.h"

#include <QDir>
#include <QStandardPaths>

namespace InstanceNames {

QString directory()
{
    const QString runtime = RuntimeDir::path();
    if (!runtime.isEmpty())
        return runtime;
    // No private runtime directory (another user holds the temporary name): a directory
    // in the user's own cache, the same for every program of the user, never a shared name.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return QString();
    const QString own = QDir(cache).filePath(QStringLiteral("ruvo-runtime"));
    QDir().mkpath(cache);
    QString reason;
    if (RuntimeDir::makePrivate(own, &reason))
        return own;
    qWarning("runtime directory: %s", qPrintable(reason));
    return QString();
}

QString socketPath(const QString& name)
{
    const QString dir = directory();
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

QString ctlSocketPath(const QString& serial)
{
    QString name = QLatin1String(Ctl);
    if (!serial.isEmpty())
        name += QLatin1Char('-') + QString::fromLatin1(serial.toUtf8().toHex().toUpper());
    return socketPath(name);
}

QStringList ctlSocketPaths()
{
    const QString dir = directory();
    if (dir.isEmpty())
        return {socketPath(QLatin1String(Ctl))};
    QStringList paths;
    const QDir d(dir);
    // Sockets are neither files nor directories: System lists them.
    for (const QString& entry :
         d.entryList({QLatin1String(Ctl), QLatin1String(Ctl) + QStringLiteral("-*")},
                     QDir::AllEntries | QDir::System | QDir::Hidden))
        paths << d.filePath(entry);
    return paths;
}

} // namespace InstanceNames
