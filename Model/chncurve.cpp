/*
 * Turns one channel's band settings into per-pixel curves and their sum. Settings are read from
 * the source at each use, while computed values stay in the band's filter. A changed band moves
 * its handle at once and waits in a queue until updateForPaint() evaluates it and sums again. Hit
 * rectangles do not follow the queue; they move with recomputeAll(), recomputeBand() or
 * recentreHitRects(). updateTogether() runs these updates for several curves on up to two threads.
 */
#include "chncurve.h"

#include "channelcolor.h"
#include "curvekernels.h"
#include "curvescale.h"
#include "speakertype.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Below this many band pixels (about 20 bands of a full-width plot, some 50 us) a second
// thread costs more than it saves.
constexpr qint64 MinSplitWork = 48 * 1024;

// The one worker of updateTogether(), kept between calls so that no thread is started per
// call.
QThreadPool& curveWorker()
{
    static QThreadPool pool;
    // The initialiser of a local static runs once even with concurrent callers, so the pool is
    // configured before anyone receives it.
    static const bool once = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(once);
    return pool;
}

} // namespace

ChnCurve::ChnCurve(int chnId, const CurveSource* source, const CurveScale* scale)
    : m_id(chnId)
    , m_source(source)
    , m_scale(scale ? scale : CurveScale::instance())
    , m_color(channelColor(chnId))
{
    for (int b = 0; b < BandCount; ++b)
        m_filters[b] = FilterCurve(b);
}

const FilterCurve* ChnCurve::filter(int band) const
{
    return isBand(band) ? &m_filters[band] : nullptr;
}

QRect ChnCurve::hitRect(int band) const
{
    return isBand(band) ? m_hitRects[band] : QRect();
}

CurveBand ChnCurve::bandValues(int band) const
{
    return m_source ? m_source->curveBand(m_id, band) : CurveBand();
}

void ChnCurve::computeBand(int band)
{
    m_filters[band].recompute(bandValues(band), *m_scale);
}

void ChnCurve::recentreHitRect(int band)
{
    const int size = band >= HighPassBand ? CrossoverHitSize : EqHitSize;
    QRect r(0, 0, size, size);
    // An odd size has a middle pixel: centred on x = 100, the 11-pixel square covers 95 to 105.
    r.moveCenter(m_filters[band].handle().toPoint());
    m_hitRects[band] = r;
}

void ChnCurve::queue(int band)
{
    // m_queued mirrors membership in m_dirtyBands, so repeated changes before a paint cost one
    // evaluation. Both must change together.
    if (m_queued[band])
        return;
    m_queued[band] = true;
    m_dirtyBands << band;
}

void ChnCurve::clearQueue()
{
    m_dirtyBands.clear();
    for (bool& q : m_queued)
        q = false;
}

void ChnCurve::recomputeAll()
{
    for (int b = 0; b < BandCount; ++b)
        computeBand(b);
    clearQueue(); // every band is current now
    recentreHitRects();
    recomputeSum();
}

void ChnCurve::relayout()
{
    m_points.resize(m_scale->pixelCount());
    recomputeAll();
}

void ChnCurve::refreshAll()
{
    for (int b = 0; b < BandCount; ++b) {
        m_filters[b].updateHandle(bandValues(b), *m_scale);
        queue(b);
    }
}

void ChnCurve::markDirty(int band)
{
    if (!isBand(band))
        return;
    m_filters[band].updateHandle(bandValues(band), *m_scale);
    queue(band);
}

void ChnCurve::recomputeBand(int band)
{
    if (!isBand(band))
        return;
    computeBand(band);
    recentreHitRect(band);
    // The band is current now; left in the queue, it would be evaluated again at the next paint.
    if (m_queued[band]) {
        m_queued[band] = false;
        m_dirtyBands.removeOne(band);
    }
}

void ChnCurve::updateForPaint(int draggedBand)
{
    // A queued dragged band is left to the loop below, which would otherwise compute it a second
    // time.
    if (isBand(draggedBand) && !m_queued[draggedBand])
        computeBand(draggedBand);
    for (int b : std::as_const(m_dirtyBands))
        computeBand(b);
    clearQueue();
    recomputeSum();
}

void ChnCurve::recomputeSum()
{
    const int count = m_scale->pixelCount();
    const float* bands[BandCount];
    int used = 0;
    for (int b = 0; b < BandCount; ++b) {
        if (!bandValues(b).contributes(b))
            continue;
        // A band last computed for another plot width is brought up to date first.
        if (m_filters[b].values().size() != count)
            computeBand(b);
        // The pointer is taken after the possible recompute, so it refers to values of the current
        // width. If every band is skipped, sum() fills the line with zeros.
        if (!m_filters[b].isFlat())
            bands[used++] = m_filters[b].values().constData();
    }
    m_sum.resize(count);
    m_points.resize(count);
    CurveKernels::sum(bands, used, count, m_sum.data());
    // Conversion drops the fraction toward zero: 2.7 becomes 2 and -2.7 becomes -2, while m_sum
    // keeps the fraction.
    CurveKernels::toPoints(m_sum.constData(), count, m_points.data());
}

qint64 ChnCurve::pendingWork(bool all) const
{
    int bands = 0;
    for (int b = 0; b < BandCount; ++b)
        if ((all || m_queued[b]) && !FilterCurve::isSilent(bandValues(b)))
            ++bands;
    return qint64(bands) * m_scale->pixelCount();
}

// Each curve may appear only once in the list, since a duplicate could be updated by both threads
// at the same time.
void ChnCurve::updateTogether(const QList<ChnCurve*>& curves, bool all)
{
    auto update = [all](ChnCurve* c) {
        if (all)
            c->recomputeAll();
        else
            c->updateForPaint();
    };
    std::vector<qint64> work;
    work.reserve(curves.size());
    qint64 total = 0;
    for (ChnCurve* c : curves) {
        work.push_back(c->pendingWork(all));
        total += work.back();
    }
    // The limit is 49152 band pixels over all curves: at 1000 pixels, 49 bands stay on this thread
    // and 50 are split.
    if (total < MinSplitWork || curves.size() < 2) {
        for (ChnCurve* c : curves)
            update(c);
        return;
    }
    // The scales build their pixel tables on first use: here, before two threads read them.
    for (ChnCurve* c : curves) {
        c->m_scale->rateTable(CurveMath::SampleRateLow);
        c->m_scale->rateTable(CurveMath::SampleRateHigh);
    }
    // The worker takes the first curves up to half the work, this thread the rest.
    int split = 0;
    qint64 first = 0;
    // With work of 10, 20 and 30 thousand the worker gets the first two curves, exactly half. The
    // bound size() - 1 leaves at least one curve for this thread.
    while (split < curves.size() - 1 && 2 * (first + work[split]) <= total)
        first += work[split++];
    // With 50 and 10 thousand the loop stops at 0, yet the worker still gets the first curve.
    split = std::max(split, 1);
    QSemaphore done;
    curveWorker().start([&] {
        for (int i = 0; i < split; ++i)
            update(curves.at(i));
        done.release();
    });
    for (int i = split; i < curves.size(); ++i)
        update(curves.at(i));
    // The worker's lambda refers to locals of this call, so the function must not return before
    // the release.
    done.acquire();
}

void ChnCurve::recentreHitRects()
{
    for (int b = 0; b < BandCount; ++b)
        recentreHitRect(b);
}

int ChnCurve::hitTest(const QPoint& plotPoint) const
{
    for (int b = 0; b < BandCount; ++b) {
        if (m_hitRects[b].contains(plotPoint) && bandValues(b).order > CurveBand::ActiveThreshold)
            return b;
    }
    return -1;
}
