#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The file dialogs of the file flows (presets, whole sets, filter texts, measurements), on
// top of the prompts seam (UserPrompts):
// - every dialog opens in the folder used last (the settings' last file folder), and a chosen
//   file or folder becomes the folder used last;
// - a save name without an extension gets the one of the filter ("*.dspcfg3", or the first
//   pattern of "Filter text (*.txt);;All files (*)"), so that the open dialog filtering on it
//   finds the file again;
// - when that completed name is an existing file, the user is asked before it is replaced
//   (the save dialog itself asked only about the name as typed).
// An empty result means the user cancelled.
class FileChoice
{
    Q_DECLARE_TR_FUNCTIONS(FileChoice)
public:
    static QString saveFileName(const QString& caption, const QString& filter);
    static QString openFileName(const QString& caption, const QString& filter);
    static QStringList openFileNames(const QString& caption, const QString& filter);
    static QString existingDirectory(const QString& caption);

    // The extension of the filter's first pattern with its dot (".dspcfg3"), empty for "*".
    static QString extensionOf(const QString& filter);
    // path with extension appended when its file name has no extension of its own.
    static QString withExtension(const QString& path, const QString& extension);
    // Asks once whether the existing files among paths may be replaced, naming every one
    // under a line with their count; true when none exists or the user agreed.
    static bool mayReplace(const QStringList& paths);
};
