#pragma once

#include <QFrame>
#include <QPoint>

class QLabel;
class QPushButton;
class QHBoxLayout;

// The window's own title strip: logo, title text ("Debug" while the debug mode is on),
// minimize, maximize and close. Dragging the strip moves the window; a double click
// toggles maximized.
class WndTitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit WndTitleBar(QWidget* parent = nullptr);

    void setTitle(const QString& text);
    QString title() const;
    QPushButton* minimizeButton() const { return m_minBtn; }
    QPushButton* maximizeButton() const { return m_maxBtn; }
    QPushButton* closeButton() const { return m_closeBtn; }
    QLabel* titleLabel() const { return m_title; }

public slots:
    void resizeContents();
    void closeWindow();
    void maximizeWindow();
    void minimizeWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_logo;
    QLabel* m_title;
    QPushButton* m_minBtn;
    QPushButton* m_maxBtn;
    QPushButton* m_closeBtn;
    QHBoxLayout* m_layout;
    QPoint m_pressPoint; // (0, 0): no drag in progress
};
