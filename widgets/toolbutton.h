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
    QColor uncheckedColor() const { return m_unchecked; }
    QColor checkedColor() const { return m_checked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_checked;
    QColor m_unchecked;
};
