#pragma once

#include "filtercurve.h"

#include <QColor>
#include <QList>
#include <QPolygon>
#include <QRect>

class CurveScale;

// The response curve of one output channel: its 33 band curves, their handles and hit
// rectangles, and the summed curve that the curve view draws. Each band's values are kept, so
// that a change to one band costs one band evaluation plus one summation.
class ChnCurve
{
public:
    static constexpr int BandCount = CurveBandCount;
    static constexpr int DefaultDragPeriod = 15;
    // Hit squares: 11 x 11 pixels on EQ band handles, 7 x 7 on crossover handles.
    static constexpr int EqHitSize = 11;
    static constexpr int CrossoverHitSize = 7;

    // source and scale are not owned and must outlive the curve; without a source every band
    // reads as inactive.
    ChnCurve(int chnId, const CurveSource* source, const CurveScale* scale = nullptr);

    int id() const { return m_id; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isMain() const { return m_isMain; }
    void setMain(bool main) { m_isMain = main; }
    int focusBand() const { return m_focusBand; }
    void setFocusBand(int band) { m_focusBand = band; }
    int dragCounter() const { return m_dragCounter; }
    void setDragCounter(int counter) { m_dragCounter = counter; }
    int dragPeriod() const { return m_dragPeriod; }

    const CurveScale& scale() const { return *m_scale; }
    // Null for a band outside 0..32.
    const FilterCurve* filter(int band) const;
    // Empty for a band outside 0..32.
    QRect hitRect(int band) const;
    const QList<int>& dirtyBands() const { return m_dirtyBands; }
    // The summed curve: one point (i, y) per plot pixel, y in pixels upwards from 0 dB.
    const QPolygon& points() const { return m_points; }
    // The same sum before truncation: one value per plot pixel, in pixels upwards from 0 dB.
    const QVector<float>& sum() const { return m_sum; }

    // Every band's coefficients, values and handle, every hit rectangle, then the sum.
    void recomputeAll();
    // After a change of plot width: every band and the sum for the new pixel count.
    void relayout();
    // Every handle now, every band's values at the next updateForPaint().
    void refreshAll();
    // One band's handle now, its values at the next updateForPaint(). Bad bands are ignored.
    void markDirty(int band);
    // One band's coefficients, values, handle and hit rectangle now (a drag step); the sum
    // follows with recomputeSum() or updateForPaint().
    void recomputeBand(int band);
    // Before painting: the dragged band (-1 for none) and every queued band, then the sum.
    void updateForPaint(int draggedBand = -1);
    // The summed curve from the current band values.
    void recomputeSum();
    // Several curves brought up to date at once, each as updateForPaint() (all: as
    // recomputeAll()) would, to the same bits. With enough work the curves are split between
    // the calling thread and one worker thread; their sources and scales are only read
    // meanwhile and must not change. Returns when every curve is done.
    static void updateTogether(const QList<ChnCurve*>& curves, bool all = false);
    // Centres every hit rectangle on its band's handle.
    void recentreHitRects();

    // The first band 0..32 whose hit rectangle contains the plot point and whose order value
    // marks it active; -1 if none.
    int hitTest(const QPoint& plotPoint) const;

private:
    static bool isBand(int band) { return band >= 0 && band < BandCount; }
    CurveBand bandValues(int band) const;
    // Bands updateForPaint() (all: recomputeAll()) would evaluate, times the pixel count.
    qint64 pendingWork(bool all) const;
    void computeBand(int band);
    void recentreHitRect(int band);
    void queue(int band);
    void clearQueue();

    int m_id;
    const CurveSource* m_source;
    const CurveScale* m_scale;
    QColor m_color;
    bool m_visible = false;
    bool m_isMain = false;
    int m_focusBand = -1;
    int m_dragCounter = 0;
    int m_dragPeriod = DefaultDragPeriod;

    FilterCurve m_filters[BandCount];
    QRect m_hitRects[BandCount];
    QList<int> m_dirtyBands;
    bool m_queued[BandCount] = {};
    QPolygon m_points;
    QVector<float> m_sum;
};
