#pragma once

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>

// Keyboard rules shared by SpinBox, DSpinBox and DoubleSpinBox.
namespace SpinBoxKeys {

// "=" and Page Up step up by one single step, Page Down steps down by one single step
// (the framework would step by ten). Returns whether the key was one of them.
inline bool handleStepKey(QAbstractSpinBox* box, QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Equal:
    case Qt::Key_PageUp:
        box->stepBy(1);
        event->accept();
        return true;
    case Qt::Key_PageDown:
        box->stepBy(-1);
        event->accept();
        return true;
    default:
        return false;
    }
}

// The typed text of box (prefix and suffix allowed) as a plain number, the limits ignored.
template <typename Box>
double typedNumber(const Box* box, const QString& text, bool* ok)
{
    QString body = text;
    if (!box->prefix().isEmpty() && body.startsWith(box->prefix()))
        body.remove(0, box->prefix().size());
    if (!box->suffix().isEmpty() && body.endsWith(box->suffix()))
        body.chop(box->suffix().size());
    body = body.trimmed();
    double v = box->locale().toDouble(body, ok);
    if (!*ok)
        v = body.toDouble(ok);
    return v;
}

// The limit a typed number v beyond box's limits is taken as ("7" in a box of 50 .. 3000 is
// 50), so that Return or leaving the box takes the limit and shows it; the framework would
// keep the old value instead. False for a number within the limits or no number.
template <typename Box>
bool limitFor(const Box* box, double v, bool ok, double* limit)
{
    const double low = double(box->minimum());
    const double high = double(box->maximum());
    if (!ok || !std::isfinite(v) || (v >= low && v <= high))
        return false;
    *limit = std::clamp(v, low, high);
    return true;
}

} // namespace SpinBoxKeys
