#pragma once

#include <QString>

// What a path names, found from its metadata alone (the file is never opened, so a named
// pipe with no writer or a device node cannot block the caller). Symbolic links are
// followed. Reading a chosen file or writing over one is only done for a Regular file.
enum class FileKind
{
    Missing,   // nothing there (or a dangling link)
    Regular,   // a plain file
    Directory, // a directory
    Special,   // a named pipe, socket, character or block device
};

FileKind fileKindOf(const QString& path);
