#include "dspinbox.h"

#include "spinboxkeys.h"

#include <QEvent>
#include <QLineEdit>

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

void DSpinBox::changeEvent(QEvent* event)
{
    QDoubleSpinBox::changeEvent(event);
    if (event->type() == QEvent::FontChange && lineEdit()->font() != font())
        lineEdit()->setFont(font());
}

void DSpinBox::fixup(QString& input) const
{
    bool ok = false;
    const double v = SpinBoxKeys::typedNumber(this, input, &ok);
    double limit = 0.0;
    if (SpinBoxKeys::limitFor(this, v, ok, &limit))
        input = prefix() + textFromValue(limit) + suffix();
    else
        QDoubleSpinBox::fixup(input);
}
