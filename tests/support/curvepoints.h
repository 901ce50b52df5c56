#pragma once

// Where things of the curve view are, in its widget coordinates, for tests and benchmarks
// that press, drag and wheel on it.

#include "chncurve.h"
#include "curvescale.h"
#include "eqwin.h"

#include <QPoint>
#include <QPointF>
#include <cmath>

// Widget point of a plot point (x from the plot's left edge, y upwards from the 0 dB line),
// rounded to the nearest pixel: the way back from CurveScale::toPlot().
inline QPoint widgetPoint(const QPointF& plot)
{
    const CurveScale& s = *CurveScale::instance();
    return QPoint(int(std::lround(s.leftMargin() + plot.x())),
                  int(std::lround(s.zeroY() - plot.y())));
}

// Widget point of the centre of band's handle on the view's main curve, where it was last
// painted (handles are recentred while painting).
inline QPoint bandHandlePoint(const eqwin& view, int band)
{
    return widgetPoint(view.mainCurve()->hitRect(band).center());
}
