/*
 * Finds or makes the directory for local sockets. path() prefers XDG_RUNTIME_DIR and otherwise has
 * makePrivate() create or check a directory named after the effective user id, the same id the
 * owner check compares with.
 */
#include "runtimedir.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace RuntimeDir {

bool makePrivate(const QString& dir, QString* reason)
{
    const QByteArray name = QFile::encodeName(dir);
    // Creating first and looking afterwards leaves no gap between a test and the creation. A name
    // that already exists is no failure yet; it has to pass the checks below.
    if (::mkdir(name.constData(), 0700) == 0) {
        // Whatever the umask left of the mode.
        ::chmod(name.constData(), 0700);
    } else if (errno != EEXIST) {
        *reason = QStringLiteral("cannot create %1: %2")
                      .arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st
    {
    };
    // lstat: a link planted under the name is refused, not followed.
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *reason = QStringLiteral("%1 is not a directory").arg(dir);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *reason = QStringLiteral("%1 belongs to another user").arg(dir);
        return false;
    }
    // An existing directory with mode 0755 leaves 055 here and is refused; its mode is not
    // changed.
    if ((st.st_mode & 077) != 0) {
        *reason = QStringLiteral("%1 is open to other users").arg(dir);
        return false;
    }
    return true;
}

QString path()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return QFile::decodeName(xdg);
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("ruvo-%1").arg(::geteuid()));
    QString reason;
    if (makePrivate(own, &reason))
        return own;
    qWarning("runtime directory: %s; local sockets are not used", qPrintable(reason));
    return QString();
}

} // namespace RuntimeDir
