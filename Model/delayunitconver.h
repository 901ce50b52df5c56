#pragma once

#include <QList>
#include <QObject>

// Converts an output channel's delay between milliseconds, centimetres and inches of path
// length (sound at 340 m/s: 34 cm or 13.386 in per millisecond). The value is kept in
// milliseconds and always lies within 0..15 ms, the device's range.
class DelayUnitConver : public QObject
{
    Q_OBJECT
public:
    enum Unit
    {
        Millisecond = 0,
        Centimetre = 1,
        Inch = 2
    };

    static constexpr double MaxMs = 15.0;
    static constexpr double CmPerMs = 34.0;
    static constexpr double InchPerMs = 13.386;
    static constexpr double MaxCm = 510.0;
    // Slightly below 15 * 13.386, so a full-scale entry in inches stays under 15 ms.
    static constexpr double MaxInch = 200.7;
    static constexpr int ChannelCount = 16;

    // Speed of sound in dry air at celsius degrees, in m/s: 343.2 m/s at 20 C, growing with the
    // square root of the absolute temperature (331.3 m/s at 0 C). Distances measured in a car are
    // turned into delays with it; the delay page itself keeps its fixed 34 cm per ms. Temperatures
    // are clamped to MinCelsius..MaxCelsius.
    static constexpr double DefaultCelsius = 20.0;
    static constexpr double MinCelsius = -30.0;
    static constexpr double MaxCelsius = 70.0;
    static double speedOfSound(double celsius);

    explicit DelayUnitConver(QObject* parent = nullptr);

    // The shared converters, one per output channel (index = channel id), created together on
    // first use and kept for the whole run.
    static const QList<DelayUnitConver*>& converters();
    // The converter of a channel, or null for an id outside 0..15.
    static DelayUnitConver* converter(int chnId);

    int unit() const { return m_unit; }
    // 0 ms, 1 cm, 2 inch; emits unitChanged() even when the unit stays. Other values are ignored.
    void setUnit(int unit);

    // Takes x in the current unit; values above the unit's maximum give 15 ms, negative ones 0.
    void setValue(double x);

    double ms() const { return m_delayMs; }
    double cm() const { return m_delayMs * CmPerMs; }
    double inch() const { return m_delayMs * InchPerMs; }
    // Largest value in the current unit: 15, 510 or 200.7.
    double maxValue() const;

signals:
    void unitChanged(int unit);

private:
    double m_delayMs = 0.0;
    int m_unit = Millisecond;
};
