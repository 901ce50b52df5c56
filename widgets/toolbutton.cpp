/*
 * Paints a button as a filled square whose colour follows the checked state, with an optional
 * frame that follows the enabled state. The setters store the colours and request a repaint;
 * paintEvent() picks among them each time.
 */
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

void ToolButton::setOutline(const QColor& enabled, const QColor& disabled)
{
    m_outline = enabled;
    m_outlineDisabled = disabled;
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
    const QColor outline = isEnabled() ? m_outline : m_outlineDisabled;
    if (!outline.isValid())
        return;
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // The outline extends one pixel past the given size, so a 20-pixel-wide button needs a width
    // of 19 to keep its right edge visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
