#pragma once

#include <QString>
#include <QWidget>

// What a control does, for every user alike: the same text as its tool tip (for the mouse)
// and as its accessible description (read by a screen reader after the name and value).
inline void explain(QWidget* control, const QString& text)
{
    control->setToolTip(text);
    control->setAccessibleDescription(text);
}
