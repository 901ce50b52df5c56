#pragma once

#include <QPushButton>

// On/off switch of the crossover filters and the noise gate: a background image, "ON" or
// "OFF" on the left and an indicator on the right. The users make it checkable.
class FilterEnableBtn : public QPushButton
{
    Q_OBJECT
public:
    static const QColor OnTextColor;
    static const QColor OffTextColor;
    static const QColor OnIndicatorColor;
    static const QColor OffIndicatorColor;

    explicit FilterEnableBtn(QWidget* parent = nullptr);

    // The text shown for the current state ("ON" or "OFF", translated).
    QString stateText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
