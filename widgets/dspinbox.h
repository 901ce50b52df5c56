#pragma once

#include <QDoubleSpinBox>

// Decimal spin box of the level strips: keyboard tracking off and "=" / Page Up / Page Down
// step by one single step; focus loss is handled by the framework.
class DSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DSpinBox(QWidget* parent = nullptr);

    // A typed number beyond the limits is taken as the nearest limit.
    void fixup(QString& input) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The text is drawn by the inner line edit, which the application's style sheet keeps at
    // the application font: it follows the box's own font instead.
    void changeEvent(QEvent* event) override;
};
