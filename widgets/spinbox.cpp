#include "spinbox.h"

#include "spinboxkeys.h"

SpinBox::SpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    setKeyboardTracking(false);
}

void SpinBox::keyPressEvent(QKeyEvent* event)
{
    if (!SpinBoxKeys::handleStepKey(this, event))
        QSpinBox::keyPressEvent(event);
}

void SpinBox::focusOutEvent(QFocusEvent* event)
{
    // Commit the typed text as Return and Enter would, so editingFinished() fires. The keys
    // go to this box's own handler only: the spin box leaves them unaccepted, and passed on
    // to a dialog they would press its default button.
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    keyPressEvent(&returnKey);
    QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    keyPressEvent(&enterKey);
    QSpinBox::focusOutEvent(event);
}

void SpinBox::fixup(QString& input) const
{
    bool ok = false;
    const double v = SpinBoxKeys::typedNumber(this, input, &ok);
    double limit = 0.0;
    if (SpinBoxKeys::limitFor(this, v, ok, &limit))
        input = prefix() + textFromValue(int(limit)) + suffix();
    else
        QSpinBox::fixup(input);
}
