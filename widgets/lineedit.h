#pragma once

#include <QLineEdit>

// The line edit inside ComboBox: reports presses and releases as signals, each after the
// base handling.
class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);

signals:
    void clicked();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
