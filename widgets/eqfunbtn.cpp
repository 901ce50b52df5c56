/*
 * Lets the base class draw the button, then paints a bar over it from the checked state and
 * m_pressed. The mouse handlers change m_pressed before calling the base class, so slots run from
 * there already see the new state.
 */
#include "eqfunbtn.h"

#include <QPainter>

const QColor EqFunBtn::ActiveColor(150, 220, 220);
const QColor EqFunBtn::InactiveColor(208, 212, 235);

EqFunBtn::EqFunBtn(QWidget* parent)
    : QPushButton(parent)
{
}

EqFunBtn::EqFunBtn(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

void EqFunBtn::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // A 100 x 40 button gets a 40 x 4 bar at (50, 4).
    const QRect bar(int(0.5 * width()), int(0.1 * height()), int(0.4 * width()),
                    int(0.1 * height()));
    if (isChecked() || m_pressed) {
        painter.setPen(ActiveColor);
        painter.setBrush(ActiveColor);
    } else {
        painter.setPen(InactiveColor);
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRect(bar);
}

void EqFunBtn::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QPushButton::mousePressEvent(event);
}

void EqFunBtn::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QPushButton::mouseReleaseEvent(event);
}
