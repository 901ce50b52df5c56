#include "runtimedir.h"

#include <QDir>
#include <QStandardPaths>

namespace RuntimeDir {

bool makePrivate(const QString& dir, QString* reason)
{
    // The per-user locations of these platforms are private to the user already.
    if (QDir().mkpath(dir))
        return true;
    *reason = QStringLiteral("cannot create %1").arg(dir);
    return false;
}

QString path()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString reason;
    return !dir.isEmpty() && makePrivate(dir, &reason) ? dir : QString();
}

} // namespace RuntimeDir
