#pragma once

#include "dialog.h"
#include "dialogcontent.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Driving blocking dialogs from a test: the action runs from the event loop once the
// dialog's own loop is running.

// The visible frame whose content is of type T, or nullptr.
template <typename T>
Dialog* visibleFrameOf()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<Dialog*>(w);
        if (frame && frame->isVisible() && qobject_cast<T*>(frame->content()))
            return frame;
    }
    return nullptr;
}

// Runs action(frame) as soon as a frame with content T is shown; gives up after a while so
// that a broken dialog cannot hang the test (the blocking call then stays open and the
// test times out with a clear failure).
template <typename T>
void whenShown(std::function<void(Dialog*)> action, int triesLeft = 200)
{
    QTimer::singleShot(10, [action, triesLeft] {
        if (Dialog* frame = visibleFrameOf<T>()) {
            action(frame);
            return;
        }
        if (triesLeft > 0)
            whenShown<T>(action, triesLeft - 1);
        else
            qWarning("no dialog appeared");
    });
}

// The push button of the frame's content that shows text.
inline QPushButton* contentButton(Dialog* frame, const QString& text)
{
    for (QPushButton* b : frame->content()->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

inline QPushButton* frameCloseButton(Dialog* frame)
{
    return frame->findChild<QPushButton*>(QStringLiteral("closeBtn"));
}
