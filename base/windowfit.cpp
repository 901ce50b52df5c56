#include "windowfit.h"

#include "uiscale.h"

#include <QtGlobal>
#include <cmath>

namespace WindowFit {

QSize fittedSize(const QSize& available)
{
    const int aw = qMax(1, available.width());
    const int ah = qMax(1, available.height());
    if (aw >= UiScale::DesignWidth && ah >= UiScale::DesignHeight)
        return QSize(UiScale::DesignWidth, UiScale::DesignHeight);
    const double scale =
        qMin(double(aw) / UiScale::DesignWidth, double(ah) / UiScale::DesignHeight);
    // The side that limits the scale gets the area's whole length, the other one rounds down.
    const int w = qBound(1, int(std::floor(UiScale::DesignWidth * scale + 1e-9)), aw);
    const int h = qBound(1, int(std::floor(UiScale::DesignHeight * scale + 1e-9)), ah);
    return QSize(w, h);
}

QRect place(const QRect& available, const QRect& wanted)
{
    QSize size = fittedSize(available.size());
    if (wanted.isValid() && wanted.width() <= available.width() &&
        wanted.height() <= available.height())
        size = wanted.size();
    QPoint topLeft;
    if (wanted.isValid())
        topLeft = wanted.topLeft();
    else
        topLeft = QPoint(available.x() + (available.width() - size.width()) / 2,
                         available.y() + (available.height() - size.height()) / 2);
    // Inside the area: never past its right or bottom edge, then never before its left or top.
    const int x =
        qMax(available.left(), qMin(topLeft.x(), available.x() + available.width() - size.width()));
    const int y = qMax(available.top(),
                       qMin(topLeft.y(), available.y() + available.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

} // namespace WindowFit
