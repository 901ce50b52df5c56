/*
 * Joins a socket name to Qt's runtime location, or returns it unchanged when that is empty.
 */
#include "instancenames.h"

#include <QDir>
#include <QStandardPaths>

namespace InstanceNames {

QString socketPath(const QString& name)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

} // namespace InstanceNames
