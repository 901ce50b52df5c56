#include "eqwin.h"

#include "chncurve.h"
#include "curvemanager.h"
#include "curvescale.h"
#include "datamanager.h"
#include "measurementstore.h"
#include "outputchannel.h"
#include "timescale.h"
#include "uiscale.h"
#include "undohistory.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

const QColor GridColor(70, 70, 70);
const QColor BackgroundColor(18, 18, 20);
// The selected channel's measurement (dashed) and its prediction with the current EQ.
const QColor MeasuredColor(170, 170, 170);
const QColor PredictedColor(255, 210, 60);
constexpr int HandleAlpha = 166;

// The scale runs +15 dB (line 0) down to -20 dB (line 7) in 5 dB steps; 0 dB is line 3.
constexpr int DbLines = 8;
constexpr int ZeroDbLine = 3;
constexpr int BottomLine = DbLines - 1;
constexpr int LabelledFreqs[] = {20, 50, 100, 500, 1000, 5000, 10000, 20000};

// Drag limits: the device's EQ range; Q of a dragged band is kept within 0.7 .. 9.
constexpr int DragFreqMin = 20;
constexpr int DragFreqMax = 20000;
constexpr double DragGainMax = 12.0;
constexpr double DragQMin = 0.7;
constexpr double DragQMax = 9.0;
// Wheel: one notch (120 eighths of a degree) moves Q by 0.1 within 0.1 .. 126; the crossover
// slope order moves by one within 1 .. 8.
constexpr double WheelQStep = 0.1;
constexpr double WheelQMin = 0.1;
constexpr double WheelQMax = 126.0;
constexpr int OrderMin = 1;
constexpr int OrderMax = 8;
// Keyboard: 1/24 octave (Shift: 1/3 octave), 0.5 dB, Q 0.1.
constexpr double KeyFineOctaves = 1.0 / 24.0;
constexpr double KeyCoarseOctaves = 1.0 / 3.0;
constexpr double KeyGainStep = 0.5;
constexpr double KeyQStep = 0.1;

bool isCrossoverBand(int band)
{
    return band == HighPassBand || band == LowPassBand;
}

bool isBandIndex(int band)
{
    return band >= 0 && band < CurveBandCount;
}

// Coordinate of a 1-px line so that it covers whole device pixels: on a pixel centre when the
// line is an odd number of device pixels wide (ratio 1), on a pixel edge otherwise (ratio 2).
qreal crisp(qreal v, qreal dpr)
{
    const int devWidth = std::max(1, int(std::lround(dpr)));
    if (devWidth % 2)
        return (std::floor(v * dpr) + 0.5) / dpr;
    return std::round(v * dpr) / dpr;
}

QPen gridPen(bool dashed)
{
    QPen pen(GridColor, 1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    if (dashed)
        pen.setDashPattern({3.0, 3.0});
    return pen;
}

} // namespace

eqwin::eqwin(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("EQ curves"));
    // The grid layer covers every pixel: nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    DataManager* data = DataManager::instance();
    for (int id = 0; id < CurveCount; ++id) {
        m_curves[id] = std::make_unique<ChnCurve>(id, data);
        m_curves[id]->setVisible(false);
    }

    CurveManager* curves = CurveManager::instance();
    if (data) {
        connect(data, &DataManager::selectedChannelChanged, this, &eqwin::doSelectedChannelChanged);
        connect(data, &DataManager::eqParamChanged, this, &eqwin::doEqParamChanged);
        connect(data, &DataManager::dspParamLoaded, this, &eqwin::allCurveInit);
        connect(data, &DataManager::speakerTypeChanged, this, &eqwin::allCurveInit);
        connect(data, &DataManager::eqChannelChanged, this, &eqwin::doEqChannelChanged);
        connect(data, &DataManager::outputEnableChanged, this, [this] {
            m_dragLayer = QPixmap();
            repaint();
        });
    }
    connect(curves, &CurveManager::curvesVisableChanged, this, &eqwin::setVisibleCurve);
    connect(curves, &CurveManager::focusIdChanged, this, &eqwin::updateDescription);
    connect(MeasurementStore::instance(), &MeasurementStore::measurementChanged, this,
            [this] { update(); });
    setVisibleCurve(curves->curveVisible());
    resizeContents();
    updateDescription();
}

eqwin::~eqwin()
{
    endDragStep();
}

void eqwin::endDragStep()
{
    if (m_dragHistory)
        m_dragHistory->endStep();
    m_dragHistory = nullptr;
}

ChnCurve* eqwin::curve(int id) const
{
    return id >= 0 && id < CurveCount ? m_curves[id].get() : nullptr;
}

const std::array<int, eqwin::GridFreqCount>& eqwin::gridFrequencies()
{
    static const std::array<int, GridFreqCount> freqs = {
        20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,   600,
        700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000};
    return freqs;
}

void eqwin::resizeContents()
{
    CurveScale::instance()->resize(width(), height());
    for (auto& c : m_curves)
        c->relayout();
    QFont f = font();
    f.setPixelSize(std::max(1, int(8 * UiScale::instance()->m())));
    setFont(f);
    m_grid = QPixmap(); // drawn again at the next paint
    m_dragLayer = QPixmap();
}

// --- Slots ----------------------------------------------------------------------------------

void eqwin::doChnSelected(int chnId)
{
    m_dragLayer = QPixmap();
    ChnCurve* selected = curve(chnId);
    if (!selected)
        return;
    for (auto& c : m_curves) {
        c->setMain(c->id() == chnId);
        c->setFocusBand(-1);
    }
    m_mainCurve = selected;
    m_dragBand = -1;
    m_mainChn = chnId;
    m_mainCurve->recomputeAll();
    updateDescription();
    repaint();
}

void eqwin::setChnVisable(int id, bool visible)
{
    m_dragLayer = QPixmap();
    if (ChnCurve* c = curve(id))
        c->setVisible(visible);
    repaint();
}

void eqwin::doSelectedChannelChanged(OutputChannel* chn)
{
    if (chn)
        doChnSelected(chn->id());
}

QList<ChnCurve*> eqwin::groupCurves() const
{
    QList<ChnCurve*> list;
    if (DataManager* data = DataManager::instance()) {
        for (OutputChannel* m : data->eqChannels())
            if (ChnCurve* c = m ? curve(m->id()) : nullptr)
                list << c;
    }
    return list;
}

void eqwin::doEqParamChanged()
{
    if (!m_mainCurve)
        return;
    if (m_dragBand < 0) {
        syncDisplay();
        return;
    }
    // During a drag only the dragged band changes; it is evaluated at the next paint.
    for (ChnCurve* c : groupCurves())
        c->markDirty(m_dragBand);
}

void eqwin::syncDisplay()
{
    m_dragLayer = QPixmap();
    for (ChnCurve* c : groupCurves())
        c->refreshAll();
    updateDescription();
    // With the rest of the window in one frame: a load changes many panels at once.
    update();
}

void eqwin::doEqChannelChanged()
{
    m_dragLayer = QPixmap();
    CurveManager* manager = CurveManager::instance();
    for (ChnCurve* c : groupCurves()) {
        c->refreshAll();
        manager->setCurveVisible(c->id(), true);
    }
    repaint();
}

void eqwin::allCurveInit()
{
    m_dragLayer = QPixmap();
    for (auto& c : m_curves)
        c->refreshAll();
    updateDescription();
    update(); // painted with the rest of the window in one frame
}

void eqwin::setVisibleCurve(QList<bool> visible)
{
    m_dragLayer = QPixmap();
    const int n = std::min(int(visible.size()), CurveCount);
    for (int i = 0; i < n; ++i)
        m_curves[i]->setVisible(visible.at(i));
    repaint();
}

void eqwin::doMainChnChanged(int chn)
{
    for (auto& c : m_curves)
        c->setMain(false);
    DataManager* data = DataManager::instance();
    if (!data)
        return;
    if (chn > 0 && chn < CurveCount) {
        data->setSelectedChannel(data->channel(chn));
        return;
    }
    for (OutputChannel* m : data->eqChannels()) {
        if (ChnCurve* c = m ? curve(m->id()) : nullptr; c && c->isVisible()) {
            data->setSelectedChannel(m);
            return;
        }
    }
}

// --- Painting -------------------------------------------------------------------------------

void eqwin::paintEvent(QPaintEvent* event)
{
    // The grid changes only with the size, the font and the pixel ratio: drawn once, kept.
    const qreal dpr = devicePixelRatioF();
    if (m_grid.isNull() || m_grid.devicePixelRatio() != dpr ||
        m_grid.size() != (QSizeF(size()) * dpr).toSize()) {
        m_grid = QPixmap((QSizeF(size()) * dpr).toSize());
        m_grid.setDevicePixelRatio(dpr);
        m_grid.fill(BackgroundColor);
        QPainter gp(&m_grid);
        paintGrid(gp);
    }
    DataManager* data = DataManager::instance();
    if (data && data->selectedChannel())
        m_mainChn = data->selectedChannelId();
    const int outputs = data ? std::min(data->outputCount(), int(CurveCount)) : 0;
    const CurveScale& s = *CurveScale::instance();
    auto toPlot = [&](QPainter& painter) {
        painter.translate(s.leftMargin(), s.zeroY());
        painter.scale(1.0, -1.0); // plot coordinates: y upwards from 0 dB
        painter.setRenderHint(QPainter::Antialiasing, true);
    };
    // Curves below the main one; while a handle is dragged only the EQ group's curves move,
    // so the others stay in a layer over the grid until the drag ends.
    QList<int> members;
    if (m_dragBand >= 0)
        for (ChnCurve* c : groupCurves())
            members << c->id();
    auto paintOthers = [&](QPainter& painter, bool live) {
        for (int id = 0; id < outputs; ++id) {
            if (id == m_mainChn || !m_curves[id]->isVisible())
                continue;
            if (members.contains(id) == live)
                paintCurve(painter, *m_curves[id], false);
        }
    };

    // The curves this paint strokes, brought up to date together (over two threads after a
    // load or a resize).
    const bool layerToBuild = m_dragBand >= 0 && m_dragLayer.isNull();
    QList<ChnCurve*> stale;
    for (int id = 0; id < outputs; ++id) {
        const bool live = id == m_mainChn || members.contains(id);
        if (m_curves[id]->isVisible() && !m_strokeFresh[id] &&
            (m_dragBand < 0 || layerToBuild || live))
            stale << m_curves[id].get();
    }
    ChnCurve::updateTogether(stale);
    for (ChnCurve* c : std::as_const(stale)) {
        buildStroke(*c, m_strokes[c->id()]);
        m_strokeFresh[c->id()] = true;
    }

    QPainter p(this);
    // An explicit clip lets the line stroker drop the segments outside a partial repaint.
    if (event->rect() != rect())
        p.setClipRect(event->rect());
    if (m_dragBand >= 0) {
        if (layerToBuild) {
            m_dragLayer = m_grid;
            QPainter lp(&m_dragLayer);
            toPlot(lp);
            paintOthers(lp, false);
        }
        p.drawPixmap(0, 0, m_dragLayer);
        toPlot(p);
        paintOthers(p, true);
    } else {
        m_dragLayer = QPixmap();
        p.drawPixmap(0, 0, m_grid);
        toPlot(p);
        members.clear();
        paintOthers(p, false);
    }
    if (ChnCurve* top = curve(m_mainChn); top && m_mainChn < outputs && top->isVisible())
        paintCurve(p, *top, true);
    if (m_mainCurve && m_mainCurve->id() < outputs)
        paintMeasurement(p);
    if (m_mainCurve && m_mainCurve->isVisible() && m_mainCurve->id() < outputs) {
        paintHandles(p, *m_mainCurve);
        paintReadout(p);
    }
    m_strokeFresh = {}; // a stroke built for this paint and not drawn is built again
}

bool eqwin::updateMeasured()
{
    const MeasurementStore* store = MeasurementStore::instance();
    if (!m_mainCurve || !store->hasMeasurement(m_mainCurve->id()))
        return false;
    const CurveScale& s = *CurveScale::instance();
    if (m_measuredRevision == store->revision() && m_measuredChn == m_mainCurve->id() &&
        m_measuredWidth == s.plotWidth() && m_measuredScale == s.pxPer5dB())
        return true;
    const FrequencyResponse m = store->measurement(m_mainCurve->id());
    const double level = m.averageDb(300.0, 3000.0);
    const int count = s.pixelCount();
    m_measuredPx.resize(count);
    for (int i = 0; i < count; ++i)
        m_measuredPx[i] = s.dbToPx(float(m.valueAt(s.xToFreq(float(i))) - level));
    m_measuredRevision = store->revision();
    m_measuredChn = m_mainCurve->id();
    m_measuredWidth = s.plotWidth();
    m_measuredScale = s.pxPer5dB();
    return true;
}

QPolygonF eqwin::measuredCurve()
{
    QPolygonF out;
    if (!updateMeasured())
        return out;
    out.reserve(m_measuredPx.size());
    for (int i = 0; i < m_measuredPx.size(); ++i)
        out << QPointF(i, m_measuredPx.at(i));
    return out;
}

QPolygonF eqwin::predictedCurve()
{
    QPolygonF out;
    if (!updateMeasured())
        return out;
    // The channel's summed curve as the main curve holds it, up to date with a drag.
    m_mainCurve->updateForPaint(m_dragBand);
    const QVector<float>& eq = m_mainCurve->sum();
    const int n = int(std::min(eq.size(), m_measuredPx.size()));
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << QPointF(i, m_measuredPx.at(i) + eq.at(i));
    return out;
}

void eqwin::paintMeasurement(QPainter& p)
{
    const QPolygonF measured = measuredCurve();
    if (measured.isEmpty())
        return;
    const QPolygonF predicted = predictedCurve();
    const CurveScale& s = *CurveScale::instance();
    p.save();
    // Like the channel curves, nothing is drawn below -20 dB or above +15 dB.
    p.setClipRect(QRectF(0, -4.0 * s.pxPer5dB(), s.plotWidth(), 7.0 * s.pxPer5dB()));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(MeasuredColor, 1, Qt::DashLine));
    p.drawPolyline(measured);
    p.setPen(QPen(PredictedColor, 1));
    p.drawPolyline(predicted);
    p.restore();
}

void eqwin::paintGrid(QPainter& p) const
{
    const CurveScale& s = *CurveScale::instance();
    const qreal dpr = devicePixelRatioF();
    const qreal left = s.leftMargin();
    const qreal zero = s.zeroY();
    const qreal step = s.pxPer5dB();
    const qreal plotW = s.plotWidth();
    // Widget coordinates of plot x and of scale line k (downwards).
    auto wx = [&](qreal x) {
        return left + x;
    };
    auto lineY = [&](qreal k) {
        return zero + (k - ZeroDbLine) * step;
    };
    const qreal top = crisp(lineY(0), dpr);
    const qreal bottom = crisp(lineY(BottomLine), dpr);
    const qreal axisX = crisp(wx(-3), dpr);

    // Antialiased, but every line sits on whole device pixels, so it stays sharp.
    p.setRenderHint(QPainter::Antialiasing, true);

    // Level lines, dashed but for the solid -20 dB floor, with the dB scale on the left.
    for (int k = 0; k < DbLines; ++k) {
        const qreal y = crisp(lineY(k), dpr);
        p.setPen(gridPen(k != BottomLine));
        p.drawLine(QPointF(crisp(wx(0), dpr), y), QPointF(crisp(wx(plotW), dpr), y));
        p.setPen(gridPen(false));
        p.drawLine(QPointF(axisX, y), QPointF(crisp(wx(-13), dpr), y));
        if (k < BottomLine) {
            for (int j = 1; j <= 4; ++j) {
                const qreal ty = crisp(lineY(k) + j * step / 5.0, dpr);
                p.drawLine(QPointF(axisX, ty), QPointF(crisp(wx(-7), dpr), ty));
            }
        }
    }
    p.setPen(gridPen(false));
    p.drawLine(QPointF(axisX, top), QPointF(axisX, bottom));

    // Frequency lines.
    for (int f : gridFrequencies()) {
        const qreal x = crisp(wx(s.freqToX(f)), dpr);
        p.setPen(gridPen(true));
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        if (std::find(std::begin(LabelledFreqs), std::end(LabelledFreqs), f) !=
            std::end(LabelledFreqs)) {
            p.setPen(gridPen(false));
            p.drawLine(QPointF(x, bottom), QPointF(x, bottom + 4));
        }
    }

    // Labels.
    p.setPen(Qt::white);
    p.setFont(font());
    for (int k = 0; k < DbLines; ++k) {
        const qreal y = lineY(k);
        const QRectF box(wx(-40), y - step / 5.0, 25, 2 * step / 5.0);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1dB").arg(15 - 5 * k));
    }
    for (int f : LabelledFreqs) {
        const qreal x = wx(s.freqToX(f));
        const QRectF box(x - 60, lineY(BottomLine) + 8, 120, 12);
        p.drawText(box, Qt::AlignCenter, QString::number(f));
    }
}

void eqwin::paintCurve(QPainter& p, ChnCurve& c, bool selected)
{
    Stroke& stroke = m_strokes[c.id()];
    if (!m_strokeFresh[c.id()]) {
        c.updateForPaint();
        buildStroke(c, stroke);
    }
    m_strokeFresh[c.id()] = false;
    DataManager* data = DataManager::instance();
    // Every curve is stroked with a one-pixel pen, which the raster engine draws directly; a
    // three-pixel pen goes through the general stroker and costs ten times as much per
    // point. The selected curve gets its width from five passes in a plus shape instead.
    QPen pen(c.color(), 1);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (data && !data->isChnEnabled(c.id()))
        pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);

    static const QPointF Thin[] = {{0, 0}};
    static const QPointF Thick[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const QPointF* passes = selected ? Thick : Thin;
    const int passCount = selected ? int(std::size(Thick)) : 1;
    int first = 0;
    for (int end : std::as_const(stroke.runEnds)) {
        const QPointF* run = stroke.points.constData() + first;
        const int count = end - first;
        for (int k = 0; k < passCount; ++k) {
            p.translate(passes[k]);
            if (count > 1)
                p.drawPolyline(run, count);
            else if (count == 1)
                p.drawPoint(run[0]);
            p.translate(-passes[k]);
        }
        first = end;
    }
}

void eqwin::buildStroke(const ChnCurve& c, Stroke& out) const
{
    const CurveScale& s = *CurveScale::instance();
    out.points.clear();
    out.runEnds.clear();
    // Points below -20 dB are cut out of the curve; points far above the widget are held
    // just beyond its top edge so the rasteriser never sees huge coordinates.
    const float floor = -4.0f * s.pxPer5dB();
    const float ceiling = s.zeroY() + 2.0f * float(height()) + 8.0f;
    const QPolygon& pts = c.points();
    out.points.reserve(pts.size());
    int runStart = 0;
    auto endRun = [&] {
        if (out.points.size() > runStart)
            out.runEnds.append(int(out.points.size()));
        runStart = int(out.points.size());
    };
    // The curve has one point per plot pixel, its height rounded to a whole pixel, so a
    // gentle slope arrives as one-pixel stairs. Each run keeps only the points where the line
    // must bend: a slope sleeve of 0.6 pixel either side, from the last kept point, narrows with
    // every point and a new point is kept when it closes (x grows by one pixel per point). A
    // sleeve wider than the half-pixel rounding turns the stairs into the straight line they
    // stand for, which also keeps the stroke cheap.
    constexpr double Tolerance = 0.6;
    QPointF anchor;
    QPointF last;
    double lo = 0.0;
    double hi = 0.0;
    bool open = false; // a sleeve is running from anchor
    const int n = int(pts.size());
    for (int i = 0; i < n; ++i) {
        const QPoint& pt = pts.at(i);
        if (float(pt.y()) < floor) {
            if (open)
                out.points.append(last);
            open = false;
            endRun();
            continue;
        }
        const QPointF q(pt.x(), std::min(float(pt.y()), ceiling));
        if (out.points.size() == runStart) {
            out.points.append(q);
            anchor = q;
            open = false;
            last = q;
            continue;
        }
        const double dx = q.x() - anchor.x();
        const double low = (q.y() - Tolerance - anchor.y()) / dx;
        const double high = (q.y() + Tolerance - anchor.y()) / dx;
        if (!open) {
            lo = low;
            hi = high;
            open = true;
        } else {
            const double slope = (q.y() - anchor.y()) / dx;
            if (slope < lo || slope > hi) {
                // The line from the anchor cannot reach this point within the tolerance:
                // keep the previous point and start a new sleeve there.
                out.points.append(last);
                anchor = last;
                const double ndx = q.x() - anchor.x();
                lo = (q.y() - Tolerance - anchor.y()) / ndx;
                hi = (q.y() + Tolerance - anchor.y()) / ndx;
            } else {
                lo = std::max(lo, low);
                hi = std::min(hi, high);
            }
        }
        last = q;
    }
    if (open)
        out.points.append(last);
    endRun();
}

QRect eqwin::toWidget(const QRectF& plot, int margin) const
{
    const CurveScale& s = *CurveScale::instance();
    const QRectF r(s.leftMargin() + plot.left(), s.zeroY() - plot.bottom(), plot.width(),
                   plot.height());
    return r.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

QRect eqwin::strokeDamage(const Stroke& before, const Stroke& after, bool toEnd) const
{
    // A point's place in its run: whether a segment leads to it and one leaves it.
    auto role = [](const Stroke& s, int i) {
        const bool starts = i == 0 || std::binary_search(s.runEnds.begin(), s.runEnds.end(), i);
        const bool ends = std::binary_search(s.runEnds.begin(), s.runEnds.end(), i + 1);
        return int(starts) | int(ends) << 1;
    };
    auto same = [&](int i, int j) {
        return before.points.at(i) == after.points.at(j) && role(before, i) == role(after, j);
    };
    const int nb = int(before.points.size());
    const int na = int(after.points.size());
    int head = 0;
    while (head < nb && head < na && same(head, head))
        ++head;
    if (head == nb && head == na)
        return QRect();
    int tail = 0;
    if (!toEnd)
        while (tail < nb - head && tail < na - head && same(nb - 1 - tail, na - 1 - tail))
            ++tail;
    // The segments into and out of the changed points change with them.
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    qreal bottom = left;
    qreal top = right;
    auto cover = [&](const Stroke& s, int n) {
        const int from = std::max(0, head - 1);
        const int to = std::min(n - 1, n - tail);
        for (int i = from; i <= to; ++i) {
            const QPointF& pt = s.points.at(i);
            left = std::min(left, pt.x());
            right = std::max(right, pt.x());
            bottom = std::min(bottom, pt.y());
            top = std::max(top, pt.y());
        }
    };
    cover(before, nb);
    cover(after, na);
    if (left > right)
        return QRect();
    // Five passes one pixel apart, antialiased, round caps: three pixels around each point.
    return toWidget(QRectF(left, bottom, right - left, top - bottom), 3);
}

void eqwin::paintHandles(QPainter& p, ChnCurve& c)
{
    DataManager* data = DataManager::instance();
    c.recentreHitRects();
    QColor fill = c.color();
    fill.setAlpha(HandleAlpha);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    for (int b = 0; b < CurveBandCount; ++b) {
        if (!data || !(data->curveBand(c.id(), b).order > CurveBand::ActiveThreshold))
            continue;
        const QRectF r = c.hitRect(b);
        if (isCrossoverBand(b))
            p.drawRect(r);
        else
            p.drawEllipse(r);
    }
    int ring = c.focusBand();
    if (ring < 0 && hasFocus())
        ring = keyboardBand();
    if (isBandIndex(ring)) {
        QPen pen(c.color(), 1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(c.hitRect(ring)).adjusted(-3, -3, 3, 3));
    }
    m_paintedHandle = m_dragBand >= 0 && &c == m_mainCurve ? handleRing(m_dragBand) : QRect();
}

QRect eqwin::handleRing(int band) const
{
    if (!m_mainCurve || !isBandIndex(band))
        return QRect();
    // The ring 3 pixels out, its one-pixel pen antialiased.
    return toWidget(QRectF(m_mainCurve->hitRect(band)), 5);
}

// --- Mouse ----------------------------------------------------------------------------------

void eqwin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pt = CurveScale::instance()->toPlot(event->position());
    m_dragBand = m_mainCurve ? m_mainCurve->hitTest(pt) : -1;
    // Everything the drag changes, up to the release, is one undo step.
    endDragStep();
    if (m_dragBand >= 0 && (m_dragHistory = UndoHistory::instance()))
        m_dragHistory->beginStep();
    // A crossover handle is dragged without taking the focus from the EQ band.
    if (m_dragBand <= DataManager::EqBands - 1) {
        if (m_mainCurve)
            m_mainCurve->setFocusBand(m_dragBand);
        CurveManager::instance()->setFocusId(m_dragBand);
    }
    repaint();
}

void eqwin::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton && m_dragBand >= 0) {
        dragStep(m_dragBand, CurveScale::instance()->toPlot(event->position()));
        // Only what the step moved is painted and flushed: at full-screen sizes the rest of
        // the view is most of a frame's cost.
        // One rectangle: the raster engine clips to a rectangle at no cost, to a region of
        // several span by span.
        QRect damage;
        if (!dragDamage(damage))
            repaint();
        else if (!damage.isEmpty())
            repaint(damage);
        return;
    }
    m_dragBand = -1;
    endDragStep(); // the release went elsewhere
    // Hovering a handle shows its readout.
    const int hover = m_mainCurve && m_mainCurve->isVisible() && event->buttons() == Qt::NoButton
                          ? m_mainCurve->hitTest(CurveScale::instance()->toPlot(event->position()))
                          : -1;
    if (hover != m_hoverBand) {
        m_hoverBand = hover;
        update();
    }
}

void eqwin::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_hoverBand >= 0) {
        m_hoverBand = -1;
        update();
    }
}

QString eqwin::bandText(int band) const
{
    DataManager* data = DataManager::instance();
    OutputChannel* chn = data && m_mainCurve ? data->channel(m_mainCurve->id()) : nullptr;
    if (!chn || !isBandIndex(band))
        return QString();
    if (band == HighPassBand)
        return tr("High-pass filter: %1 Hz, order %2")
            .arg(chn->freq(band))
            .arg(int(std::lround(chn->filterOrder(band))));
    if (band == LowPassBand)
        return tr("Low-pass filter: %1 Hz, order %2")
            .arg(chn->freq(band))
            .arg(int(std::lround(chn->filterOrder(band))));
    return tr("Band %1: %2 Hz, %3 dB, Q %4")
        .arg(band + 1)
        .arg(chn->freq(band))
        .arg(chn->gain(band), 0, 'f', 1)
        .arg(chn->q(band), 0, 'f', 2);
}

int eqwin::readoutBand() const
{
    return m_dragBand >= 0 ? m_dragBand : m_hoverBand;
}

QString eqwin::readoutText() const
{
    return bandText(readoutBand());
}

QRect eqwin::readoutBox(const QString& text) const
{
    const int band = readoutBand();
    if (text.isEmpty() || !m_mainCurve)
        return QRect();
    // Above and right of the handle, kept inside the view.
    const CurveScale& s = *CurveScale::instance();
    const QPointF centre = m_mainCurve->hitRect(band).center();
    const QPoint at(int(std::lround(s.leftMargin() + centre.x())),
                    int(std::lround(s.zeroY() - centre.y())));
    const QFontMetrics metrics(font());
    QRect box = metrics.boundingRect(text).adjusted(-4, -2, 4, 2);
    box.moveBottomLeft(at + QPoint(10, -10));
    if (box.right() > width() - 2)
        box.moveRight(at.x() - 10);
    if (box.top() < 2)
        box.moveTop(at.y() + 10);
    return box;
}

void eqwin::paintReadout(QPainter& p)
{
    const QString text = bandText(readoutBand());
    const QRect box = readoutBox(text);
    // The frame's one-pixel pen reaches half a pixel beyond the box on every side.
    m_paintedReadout = box.isNull() ? QRect() : box.adjusted(-1, -1, 1, 1);
    if (box.isNull())
        return;
    p.save();
    p.resetTransform();
    p.setPen(QColor(255, 255, 255, 160));
    p.setBrush(QColor(0, 0, 0, 200));
    p.drawRect(box);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

void eqwin::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_mainCurve) {
        m_mainCurve->setDragCounter(0);
        if (m_dragBand >= 0)
            dragStep(m_dragBand, CurveScale::instance()->toPlot(event->position()));
        m_mainCurve->setDragCounter(0);
        m_mainCurve->setFocusBand(-1);
    }
    m_dragBand = -1;
    endDragStep();
    repaint();
}

void eqwin::dragStep(int band, const QPoint& plotPoint)
{
    DataManager* data = DataManager::instance();
    OutputChannel* chn = data && m_mainCurve ? data->channel(m_mainCurve->id()) : nullptr;
    if (!chn || !m_mainCurve->isVisible() || !isBandIndex(band))
        return;
    const CurveScale& s = *CurveScale::instance();
    const float fx = s.xToFreq(float(plotPoint.x()));
    const int f =
        std::clamp(fx < float(DragFreqMax) ? int(fx) : DragFreqMax, DragFreqMin, DragFreqMax);
    // The steps of the controls: whole Hz (above), tenths of a dB and hundredths of Q, as the
    // readout shows them and the unit gets them.
    const double g =
        qBound(-DragGainMax, std::round(double(s.pxToDb(float(plotPoint.y()))) * 10.0) / 10.0,
               DragGainMax);
    // NaN Q ends at the maximum.
    const double q = qBound(DragQMin, std::round(chn->q(band) * 100.0) / 100.0, DragQMax);

    // A pause restarts the period, so the first step after it reaches the device.
    if (!m_lastDragStep.isValid() || m_lastDragStep.elapsed() > TimeScale::scaled(DragPauseMs))
        m_mainCurve->setDragCounter(0);
    m_lastDragStep.start();
    const int counter = m_mainCurve->dragCounter();
    const bool send = counter % m_mainCurve->dragPeriod() == 0;
    m_mainCurve->setDragCounter(counter + 1);

    if (isCrossoverBand(band)) {
        // The device keeps the crossover gain and characteristic: only the frequency moves.
        data->setEqFreq(band, f, send);
    } else {
        data->moveEqBand(chn->id(), band, f, g, q, send);
    }
    m_mainCurve->recomputeBand(band);
}

bool eqwin::dragDamage(QRect& damage)
{
    DataManager* data = DataManager::instance();
    if (!data || !m_mainCurve || m_dragLayer.isNull() ||
        MeasurementStore::instance()->hasMeasurement(m_mainCurve->id()))
        return false;
    QList<ChnCurve*> moved = groupCurves();
    if (!moved.contains(m_mainCurve))
        moved << m_mainCurve;
    damage = QRect();
    for (ChnCurve* c : std::as_const(moved)) {
        if (!c->isVisible())
            continue;
        c->updateForPaint();
        Stroke after;
        buildStroke(*c, after);
        const bool dotted = !data->isChnEnabled(c->id());
        damage |= strokeDamage(m_strokes[c->id()], after, dotted);
        m_strokes[c->id()] = std::move(after);
        m_strokeFresh[c->id()] = true; // painted as built
    }
    m_mainCurve->recentreHitRects();
    damage |= m_paintedHandle;
    damage |= handleRing(m_dragBand);
    damage |= m_paintedReadout;
    damage |= readoutBox(bandText(readoutBand())).adjusted(-1, -1, 1, 1);
    damage &= rect();
    return true;
}

void eqwin::wheelEvent(QWheelEvent* event)
{
    DataManager* data = DataManager::instance();
    if (!data || !m_mainCurve || !m_mainCurve->isVisible()) {
        event->ignore();
        return;
    }
    const QPoint pt = CurveScale::instance()->toPlot(event->position());
    const int band = m_mainCurve->hitTest(pt);
    OutputChannel* chn = data->channel(m_mainCurve->id());
    if (band < 0 || !chn) {
        event->ignore();
        return;
    }
    // Eighths of a degree; one notch is 120. A partial notch is a step of 0.
    const double step = (event->angleDelta().y() / 120) * WheelQStep;
    if (isCrossoverBand(band)) {
        // Scrolling down (or a partial notch) lowers the slope order.
        const int order = int(std::lround(chn->filterOrder(band)));
        const int next = std::clamp(step < 0 ? order + 1 : order - 1, OrderMin, OrderMax);
        data->setFilterOrder(band, next);
    } else {
        data->setEqQ(band, qBound(WheelQMin, chn->q(band) + step, WheelQMax));
    }
    m_mainCurve->recomputeBand(band);
    event->accept();
    repaint();
}

// --- Keyboard -------------------------------------------------------------------------------

int eqwin::keyboardBand() const
{
    const int band = CurveManager::instance()->focusId();
    return isBandIndex(band) ? band : -1;
}

bool eqwin::keyEdit(int key, Qt::KeyboardModifiers modifiers)
{
    DataManager* data = DataManager::instance();
    const int band = keyboardBand();
    if (!data || !m_mainCurve || band < 0)
        return false;
    OutputChannel* chn = data->channel(m_mainCurve->id());
    if (!chn || !chn->isBandActive(band))
        return false;
    const bool xover = isCrossoverBand(band);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const double octaves = (modifiers & Qt::ShiftModifier) ? KeyCoarseOctaves : KeyFineOctaves;
        const int dir = key == Qt::Key_Right ? 1 : -1;
        const int f = chn->freq(band);
        int next = int(std::lround(f * std::pow(2.0, dir * octaves)));
        if (next == f)
            next = f + dir; // at the low end a fine step rounds to nothing
        data->setEqFreq(band, std::clamp(next, DragFreqMin, DragFreqMax), true);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (xover)
            return false;
        data->setEqGain(band, chn->gain(band) + (key == Qt::Key_Up ? KeyGainStep : -KeyGainStep));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (xover)
            return false;
        data->setEqQ(band, chn->q(band) + (key == Qt::Key_PageUp ? KeyQStep : -KeyQStep));
        break;
    default:
        return false;
    }
    m_mainCurve->recomputeBand(band);
    updateDescription();
    repaint();
    return true;
}

void eqwin::keyPressEvent(QKeyEvent* event)
{
    if (keyEdit(event->key(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void eqwin::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update(); // the focus ring of the keyboard band
}

void eqwin::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void eqwin::updateDescription()
{
    QString text = bandText(keyboardBand());
    if (text.isEmpty())
        text = tr("No band selected");
    if (text != accessibleDescription())
        setAccessibleDescription(text);
    if (hasFocus())
        update();
}

void eqwin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeContents();
}
