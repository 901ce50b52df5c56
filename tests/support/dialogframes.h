#pragma once

#include "dialog.h"

#include <QApplication>
#include <QList>
#include <QPointer>

// Deletes every dialog frame still open, for a test's cleanup. Deleting one frame may take
// others with it (a notice parented to it), so they are held by guarded pointers.
inline void deleteDialogFrames()
{
    QList<QPointer<QWidget>> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Dialog*>(w))
            dialogs.append(w);
    for (const QPointer<QWidget>& w : std::as_const(dialogs))
        delete w.data();
}
