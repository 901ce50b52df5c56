#pragma once

#include <QSpinBox>

// Integer spin box of the panels: keyboard tracking off, "=" / Page Up / Page Down step by
// one single step, and typed text is committed when the box loses focus.
class SpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinBox(QWidget* parent = nullptr);

    // A typed number beyond the limits is taken as the nearest limit.
    void fixup(QString& input) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
