#include "toolbutton.h"

#include <QPainter>

ToolButton::ToolButton(QWidget* parent)
    : QToolButton(parent)
{
}

void ToolButton::setColors(const QColor& unchecked, const QColor& checked)
{
    m_unchecked = unchecked;
    m_checked = checked;
    update();
}

void ToolButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    const QColor color = isChecked() ? m_checked : m_unchecked;
    if (!color.isValid())
        return;
    QPainter painter(this);
    painter.setPen(color);
    painter.setBrush(color);
    painter.drawRect(0, 0, width(), height());
}
