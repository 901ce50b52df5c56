#include "filekind.h"

#include <QFileInfo>

FileKind fileKindOf(const QString& path)
{
    // QFileInfo reads the metadata only (stat on Unix, the file attributes on Windows) and
    // counts only plain files as files: pipes, sockets and device nodes are neither files
    // nor directories.
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Directory;
    return info.isFile() ? FileKind::Regular : FileKind::Special;
}
