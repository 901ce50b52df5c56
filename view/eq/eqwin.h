#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QVector>
#include <QWidget>
#include <array>
#include <memory>

class ChnCurve;
class OutputChannel;
class QPainter;
class UndoHistory;

// The EQ curve view: the summed response of every shown output channel over a logarithmic
// 20 Hz .. 20 kHz axis and a +15 .. -20 dB scale. The selected channel's curve is the main
// curve: it is drawn on top, thicker, with a handle per active band. Its handles are dragged
// (frequency and gain), turned with the wheel (Q, or the crossover slope order) and, with the
// keyboard focus on the view, moved with the arrow and page keys. A drag moves in the steps of
// the controls (whole Hz, 0.1 dB; Q kept to 0.01), and a readout next to the handle being
// dragged or hovered tells band, frequency, gain and Q.
//
// While a handle is dragged the device gets the band on the first step, then on every 15th
// step, after every pause of more than 300 ms and on release, so that a fast drag does not
// flood the USB link. A drag step repaints only the rectangle where the moved curves, the
// handle and the readout were and are now; the grid and the curves outside the EQ group stay
// in a layer meanwhile.
class eqwin : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CurveCount = 16;
    static constexpr int GridFreqCount = 28;
    // Drag steps further apart than this (ms, through TimeScale) restart the send period.
    static constexpr int DragPauseMs = 300;

    explicit eqwin(QWidget* parent = nullptr);
    ~eqwin() override;

    // The curve of channel 0..15, null otherwise.
    ChnCurve* curve(int id) const;
    ChnCurve* mainCurve() const { return m_mainCurve; }
    int mainChn() const { return m_mainChn; }
    int dragBand() const { return m_dragBand; }
    // The readout drawn next to the handle being dragged or hovered ("Band 12: 1247 Hz,
    // -3.7 dB, Q 2.37"); empty when there is none.
    QString readoutText() const;
    static const std::array<int, GridFreqCount>& gridFrequencies();

    // The measured curve of the selected channel and its prediction (the measurement plus the
    // channel's EQ and crossover response), one point per plot pixel in plot coordinates (y
    // upwards in pixels); both empty without a measurement. The measurement is drawn
    // relative to its average level over 300 Hz .. 3 kHz, so it sits around the 0 dB line.
    QPolygonF measuredCurve();
    QPolygonF predictedCurve();

    // Lays the plot out for the widget size and sets the label font (8 px x window ratio).
    void resizeContents();

signals:
    void channelchanged(int chnidx);

public slots:
    void doChnSelected(int chnId);
    void setChnVisable(int id, bool visible);
    void doSelectedChannelChanged(OutputChannel* chn);
    void doEqParamChanged();
    void doEqChannelChanged();
    void syncDisplay();
    void allCurveInit();
    void setVisibleCurve(QList<bool> visible);
    void doMainChnChanged(int chn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A curve as it is stroked: the points kept of its summed curve (plot coordinates), in
    // runs broken where the curve drops below -20 dB.
    struct Stroke
    {
        QVector<QPointF> points;
        QVector<int> runEnds; // one past the last point of each run
    };

    void endDragStep();
    void paintGrid(QPainter& p) const;
    void paintCurve(QPainter& p, ChnCurve& curve, bool selected);
    void buildStroke(const ChnCurve& curve, Stroke& out) const;
    // Widget rectangle of a plot rectangle (y upwards), grown by margin pixels.
    QRect toWidget(const QRectF& plot, int margin) const;
    // Where two strokes of one curve differ, as drawn (the pen's reach included); toEnd for a
    // dotted pen, whose dashes shift after the first change. Empty when they are the same.
    QRect strokeDamage(const Stroke& before, const Stroke& after, bool toEnd) const;
    // One drag step's repaint: the rectangle around where the moved curves, the dragged handle
    // and the readout were and are now; false for the whole view (a measurement is shown).
    bool dragDamage(QRect& damage);
    QRect handleRing(int band) const;
    QRect readoutBox(const QString& text) const;
    void paintHandles(QPainter& p, ChnCurve& curve);
    void paintMeasurement(QPainter& p);
    // The selected channel's measurement at every plot pixel (pixels, relative to its level);
    // false without one.
    bool updateMeasured();
    // One drag step of band to the plot point (y upwards).
    void dragStep(int band, const QPoint& plotPoint);
    // Keyboard edits of the band with the focus; false when the key does nothing here.
    bool keyEdit(int key, Qt::KeyboardModifiers modifiers);
    int keyboardBand() const;
    void updateDescription();
    // Frequency, gain and Q of band as shown (the crossovers: frequency and order).
    QString bandText(int band) const;
    int readoutBand() const;
    void paintReadout(QPainter& p);
    QList<ChnCurve*> groupCurves() const;

    std::array<std::unique_ptr<ChnCurve>, CurveCount> m_curves;
    ChnCurve* m_mainCurve = nullptr;
    int m_dragBand = -1;
    int m_hoverBand = -1; // the handle under the mouse, -1 for none
    // The history that holds the drag's one undo step open, from press to release.
    QPointer<UndoHistory> m_dragHistory;
    int m_mainChn = 0;
    QElapsedTimer m_lastDragStep; // invalid until the first step
    QPixmap m_grid;               // background and grid at the current size
    QPixmap m_dragLayer;          // during a drag: the grid and the curves outside the EQ group
    // Each curve's stroke as last painted; fresh when a drag step has built it since for the
    // next paint.
    std::array<Stroke, CurveCount> m_strokes;
    std::array<bool, CurveCount> m_strokeFresh = {};
    // Where the dragged band's handle with its ring and the readout were last painted.
    QRect m_paintedHandle;
    QRect m_paintedReadout;
    QVector<float> m_measuredPx; // see updateMeasured()
    // What m_measuredPx was computed for: the store's revision, the channel, the plot width
    // and the scale (pixels per 5 dB).
    quint64 m_measuredRevision = 0;
    int m_measuredChn = -1;
    float m_measuredWidth = -1.0f;
    float m_measuredScale = 0.0f;
};
