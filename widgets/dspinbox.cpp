/*
 * Offers each key to SpinBoxKeys first; the base class gets only what that declines.
 */
#include "dspinbox.h"

#include "spinboxkeys.h"

DSpinBox::DSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setKeyboardTracking(false);
}

void DSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (!SpinBoxKeys::handleStepKey(this, event))
        QDoubleSpinBox::keyPressEvent(event);
}
