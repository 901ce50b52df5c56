/*
 * Holds the shared ratios and base font in one object, created on first use and never deleted.
 */
#include "uiscale.h"

#include <QtGlobal>

UiScale::UiScale(QObject* parent)
    : QObject(parent)
{
    m_baseFont.setPixelSize(14);
}

UiScale* UiScale::instance()
{
    static UiScale* s_instance = new UiScale;
    return s_instance;
}

bool UiScale::setRatios(double x, double y, double m)
{
    if (x == m_x && y == m_y && m == m_m)
        return false;
    m_x = x;
    m_y = y;
    m_m = m;
    emit windowRatioChanged();
    return true;
}

QFont UiScale::scaledFont(int px)
{
    QFont f = instance()->m_baseFont;
    // At m = 0.05, 14 px truncates to 0; QFont needs a positive size.
    f.setPixelSize(qMax(1, font(px)));
    return f;
}
