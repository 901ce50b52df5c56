/*
 * The unit only decides how setValue() reads its argument and what maxValue() returns; the delay
 * is stored in milliseconds, so switching units leaves it unchanged.
 */
#include "delayunitconver.h"

#include <algorithm>
#include <cmath>

DelayUnitConver::DelayUnitConver(QObject* parent)
    : QObject(parent)
{
}

const QList<DelayUnitConver*>& DelayUnitConver::converters()
{
    // Never freed, like the converters themselves: they live for the whole run.
    static const QList<DelayUnitConver*>* list = [] {
        auto* l = new QList<DelayUnitConver*>;
        for (int i = 0; i < ChannelCount; ++i)
            l->append(new DelayUnitConver);
        return l;
    }();
    return *list;
}

DelayUnitConver* DelayUnitConver::converter(int chnId)
{
    const QList<DelayUnitConver*>& list = converters();
    return chnId >= 0 && chnId < list.size() ? list.at(chnId) : nullptr;
}

void DelayUnitConver::setUnit(int unit)
{
    // Relies on the Unit values staying contiguous from Millisecond to Inch.
    if (unit < Millisecond || unit > Inch)
        return;
    m_unit = unit;
    emit unitChanged(unit);
}

void DelayUnitConver::setValue(double x)
{
    const double limit = maxValue();
    double ms;
    // Compared in the entry's own unit: in inches, 200.7 converts to about 14.993 ms, while 201
    // becomes exactly 15 ms.
    if (x > limit)
        ms = MaxMs;
    else if (x >= 0.0)
        ms = m_unit == Centimetre ? x / CmPerMs : m_unit == Inch ? x / InchPerMs : x;
    else
        ms = 0.0; // negative entries, and NaN, which fails both comparisons
    // No signal is emitted here, so callers read the clamped result back themselves.
    m_delayMs = ms;
}

double DelayUnitConver::maxValue() const
{
    switch (m_unit) {
    case Centimetre:
        return MaxCm;
    case Inch:
        return MaxInch;
    default:
        return MaxMs;
    }
}

double DelayUnitConver::speedOfSound(double celsius)
{
    // std::clamp would pass NaN through; infinities also become 20 C, not the nearest limit.
    const double t =
        std::isfinite(celsius) ? std::clamp(celsius, MinCelsius, MaxCelsius) : DefaultCelsius;
    // The clamped range keeps this between about 312.6 and 371.3 m/s.
    return 343.2 * std::sqrt((t + 273.15) / 293.15);
}
