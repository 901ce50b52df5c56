#pragma once

#include <QPoint>
#include <QPointF>
#include <QVector>

// Per-pixel tables of the curve evaluation at one sample rate, for the pixel frequencies
// xToFreq(i), i = 0 .. pixelCount - 1. With w = 2 pi f / fs:
//   h = 1 - cos w (computed as 2 sin^2(w/2), exact also where w is tiny), v = sin^2 w;
// and, for the analog crossover prototypes whatever the rate, f2 = (f / 1 kHz)^2, f4 = f2^2.
// Built once per plot width, so a band evaluation needs no trigonometry per pixel.
struct CurveRateTable
{
    QVector<float> h;
    QVector<float> v;
    QVector<float> f2;
    QVector<float> f4;

    // Tables for count frequencies (Hz) at sample rate fs; the curve view builds them for its
    // pixel frequencies, the measurement code for its own frequency grids.
    void build(const double* freqs, int count, double fs);
};

// Geometry of the curve plot and the two coordinate mappings (frequency <-> plot x on a
// logarithmic axis, dB <-> pixels). One shared instance serves the curve view; plot
// coordinates start at leftMargin horizontally and have y growing upwards from the 0 dB line.
class CurveScale
{
public:
    CurveScale() = default;

    // The shared instance, created on first use and never freed.
    static CurveScale* instance();

    // Lays the plot out in a widget of w x h pixels: 80 % of the height is the plot, 0 dB
    // sits 3/7 of the way down it, and the plot spans +15 dB .. -20 dB in seven 5 dB steps.
    void resize(int w, int h);

    float zeroY() const { return m_zeroY; }
    float plotWidth() const { return m_plotWidth; }
    float plotHeight() const { return m_plotHeight; }
    float leftMargin() const { return m_leftMargin; }
    float xOffset() const { return m_xOffset; }
    float pxPer5dB() const { return m_pxPer5dB; }

    // Number of curve samples, one per whole plot pixel: plotWidth truncated, at least 0.
    int pixelCount() const;

    // Plot x of f Hz; f is clamped to 2..24000 Hz first. 20 Hz lies at x = 9 and the axis
    // covers 28/9 decades up to the right edge (20 kHz at 27/28 of the way).
    float freqToX(float f) const;
    // Frequency at plot x (not clamped).
    float xToFreq(float x) const;
    float dbToPx(float db) const { return m_pxPer5dB * db / 5.0f; }
    // 0 while the plot has no height.
    float pxToDb(float px) const;
    // Widget point -> plot point (y upwards), truncated towards zero.
    QPoint toPlot(const QPointF& widgetPoint) const;

    // Per-pixel tables at 48 kHz and 192 kHz for the current width.
    const CurveRateTable& rateTable(double sampleRate) const;

private:
    void rebuildTables() const;

    float m_zeroY = 0.0f;
    float m_plotWidth = 0.0f;
    float m_plotHeight = 0.0f;
    float m_leftMargin = 0.0f;
    float m_xOffset = 9.0f;
    float m_pxPer5dB = 0.0f;

    mutable float m_tableWidth = -1.0f; // plotWidth the tables were built for
    mutable CurveRateTable m_rate48;
    mutable CurveRateTable m_rate192;
};
