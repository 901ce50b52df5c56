#pragma once

#include <QObject>

// Event filter that swallows mouse wheel events, so that a box does not change its value
// while the user scrolls past it. One instance may serve many widgets.
class MouseWheelEater : public QObject
{
    Q_OBJECT
public:
    explicit MouseWheelEater(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
