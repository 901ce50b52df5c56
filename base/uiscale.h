#pragma once

#include <QFont>
#include <QObject>

// The window-scaling ratios and the base font. Every size in the program is designed
// for a 1450 x 890 window: horizontal lengths scale by x = width/1450, vertical ones by
// y = height/890 and font pixel sizes by m = min(x, y), each truncated towards zero.
// SysManager owns the setter and re-emits the change as its own windowRatioChanged();
// lower layers read the ratios here so that they do not depend on the application layer.
class UiScale : public QObject
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1450;
    static constexpr int DesignHeight = 890;

    static UiScale* instance();

    double x() const { return m_x; }
    double y() const { return m_y; }
    double m() const { return m_m; }

    // Stores the three ratios; emits windowRatioChanged() once when any of them changed.
    // Returns whether they changed.
    bool setRatios(double x, double y, double m);

    QFont baseFont() const { return m_baseFont; }
    void setBaseFont(const QFont& font) { m_baseFont = font; }

    // Design size -> scaled size, truncated towards zero.
    static int w(double designWidth) { return int(designWidth * instance()->m_x); }
    static int h(double designHeight) { return int(designHeight * instance()->m_y); }
    static int font(double designPixelSize) { return int(designPixelSize * instance()->m_m); }
    // The base font with its pixel size designed at px and scaled by m.
    static QFont scaledFont(int px = 14);

signals:
    void windowRatioChanged();

private:
    explicit UiScale(QObject* parent = nullptr);

    double m_x = 1.0;
    double m_y = 1.0;
    double m_m = 1.0;
    QFont m_baseFont;
};
