/*
 * Lays out the curve plot, converts between frequency and plot x and between pixels and dB, and
 * prepares the per-pixel tables. resize() has to run first, since the mappings use the sizes it
 * stores. rateTable() builds the tables on demand, for both sample rates at once, when the plot
 * width differs from the one they were built for.
 */
#include "curvescale.h"

#include "biquad.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// log10(20) - 1, the axis origin in decades above 10 Hz.
const float kLog20Minus1 = std::log10(20.0f) - 1.0f;

void fillRateTable(CurveRateTable& t, const CurveScale& scale, int count, double fs)
{
    QVector<double> freqs(count);
    const double span = double(scale.plotWidth()) - scale.xOffset();
    for (int i = 0; i < count; ++i) {
        // The pixel frequency of xToFreq(), in double precision.
        freqs[i] =
            span > 0 ? 20.0 * std::pow(10.0, (i - scale.xOffset()) * 28.0 / (9.0 * span)) : 20.0;
    }
    t.build(freqs.constData(), count, fs);
}

} // namespace

void CurveRateTable::build(const double* freqs, int count, double fs)
{
    h.resize(count);
    v.resize(count);
    f2.resize(count);
    f4.resize(count);
    for (int i = 0; i < count; ++i) {
        const double halfW = kPi * freqs[i] / fs;
        const double sh = std::sin(halfW);
        const double hi = 2.0 * sh * sh;
        h[i] = float(hi);
        // sin^2 w = (1 - cos w)(1 + cos w), and 1 + cos w is 2 - hi.
        v[i] = float(hi * (2.0 - hi));
        const double kHz2 = (freqs[i] / 1000.0) * (freqs[i] / 1000.0);
        f2[i] = float(kHz2);
        f4[i] = float(kHz2 * kHz2);
    }
}

CurveScale* CurveScale::instance()
{
    static CurveScale* s_instance = new CurveScale;
    return s_instance;
}

void CurveScale::resize(int w, int h)
{
    m_plotHeight = float(h) * 0.800000011920929f;
    // For h = 350 the plot is 280 high with 35 above and below it, so 0 dB lands at 35 + 120 =
    // 155.
    m_zeroY = (float(h) - m_plotHeight) * 0.5f + m_plotHeight * 0.4285714328289032f;
    m_leftMargin = float(w) * 0.04000002145767212f;
    m_plotWidth = float(w) - 2.0f * m_leftMargin;
    m_pxPer5dB = m_plotHeight / 7.0f;
}

int CurveScale::pixelCount() const
{
    return m_plotWidth >= 1.0f ? int(m_plotWidth) : 0;
}

float CurveScale::freqToX(float f) const
{
    const float fc = float(CurveMath::clampFreq(f));
    // A decade takes 9/28 of the span: with a span of 280, 200 Hz lies 90 pixels to the right of
    // 20 Hz.
    return m_xOffset +
           ((std::log10(fc) - 1.0f) - kLog20Minus1) * (m_plotWidth - m_xOffset) * 9.0f / 28.0f;
}

float CurveScale::xToFreq(float x) const
{
    const float span = m_plotWidth - m_xOffset;
    if (!(span > 0.0f))
        return 20.0f; // no plot yet: every x maps to the axis origin
    return std::pow(10.0f, kLog20Minus1 + (x - m_xOffset) * 28.0f / 9.0f / span + 1.0f);
}

float CurveScale::pxToDb(float px) const
{
    return m_pxPer5dB != 0.0f ? px * 5.0f / m_pxPer5dB : 0.0f;
}

QPoint CurveScale::toPlot(const QPointF& widgetPoint) const
{
    return QPoint(int(widgetPoint.x() - m_leftMargin), int(-(widgetPoint.y() - m_zeroY)));
}

const CurveRateTable& CurveScale::rateTable(double sampleRate) const
{
    // m_tableWidth starts at -1, which the initial plot width of 0 does not match, so the first
    // call builds the tables.
    if (m_tableWidth != m_plotWidth)
        rebuildTables();
    return sampleRate > CurveMath::SampleRateLow ? m_rate192 : m_rate48;
}

void CurveScale::rebuildTables() const
{
    const int count = pixelCount();
    fillRateTable(m_rate48, *this, count, CurveMath::SampleRateLow);
    fillRateTable(m_rate192, *this, count, CurveMath::SampleRateHigh);
    m_tableWidth = m_plotWidth;
}
