#pragma once

#include <QColor>
#include <QToolButton>

// A plain coloured square: painted in one colour when checked and in another when not
// (the curve visibility boxes). A colour that was never set leaves the base look.
class ToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolButton(QWidget* parent = nullptr);

    void setColors(const QColor& unchecked, const QColor& checked);
    // A one-pixel frame drawn over the fill, so that a square filled with the background
    // colour can still be seen; a dimmer one while disabled. Invalid (the default): no frame.
    void setOutline(const QColor& enabled, const QColor& disabled);
    QColor uncheckedColor() const { return m_unchecked; }
    QColor checkedColor() const { return m_checked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_checked;
    QColor m_unchecked;
    QColor m_outline;
    QColor m_outlineDisabled;
};
