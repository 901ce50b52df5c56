/*
 * Returning true stops a wheel event before the watched object sees it.
 */
#include "mousewheeleater.h"

#include <QEvent>

MouseWheelEater::MouseWheelEater(QObject* parent)
    : QObject(parent)
{
}

bool MouseWheelEater::eventFilter(QObject*, QEvent* event)
{
    return event->type() == QEvent::Wheel;
}
