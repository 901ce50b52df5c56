#pragma once

#include <QAbstractSpinBox>
#include <QKeyEvent>

// Keyboard rules shared by SpinBox, DSpinBox and DoubleSpinBox.
namespace SpinBoxKeys {

// "=" and Page Up step up by one single step, Page Down steps down by one single step
// (the framework would step by ten). Returns whether the key was one of them.
inline bool handleStepKey(QAbstractSpinBox* box, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Equal:
    case Qt::Key_PageUp:
        box->stepBy(1);
        event->accept();
        return true;
    case Qt::Key_PageDown:
        box->stepBy(-1);
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace SpinBoxKeys
