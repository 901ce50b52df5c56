#pragma once

#include <QString>

// The user's private runtime directory, where RUVO's programs keep their local sockets.
// With XDG_RUNTIME_DIR set it is that directory. Without it the programs make one of their
// own, ruvo-<uid> in the temporary directory, with mode 0700, and use it only while it is a
// real directory (no link) that belongs to the user and that nobody else may enter: a name
// another user made first is never used. Empty when no such directory can be had.
namespace RuntimeDir {

QString path();

// Checks, and creates when missing, dir as a private directory of this user (mode 0700,
// owned by the user, not a symbolic link). False with the reason otherwise.
bool makePrivate(const QString& dir, QString* reason);

} // namespace RuntimeDir
