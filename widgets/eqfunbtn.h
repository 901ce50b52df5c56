#pragma once

#include <QPushButton>

// Push button with a small bar in its upper right part: filled while the button is checked
// or held down, an outline otherwise.
class EqFunBtn : public QPushButton
{
    Q_OBJECT
public:
    static const QColor ActiveColor;   // bar fill while checked or pressed
    static const QColor InactiveColor; // bar outline otherwise

    explicit EqFunBtn(QWidget* parent = nullptr);
    explicit EqFunBtn(const QString& text, QWidget* parent = nullptr);

    bool isPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
