/*
 * Checks the curve of one channel from band values to pixels and mouse hits. Bands are set in a
 * CurveBandTable, which the curve reads only when told to: markDirty() and refreshAll() move
 * handles and queue bands, updateForPaint() works off the queue and renews the sum, and
 * recomputeAll() does everything at once. CurveScale supplies the pixel geometry. Heights are in
 * pixels relative to the 0 dB line, positive for gain, and expected values come from the ref::
 * formulas or from the band values themselves. init() builds a new scale, table and curve on
 * channel 2 for each test.
 */
#include "chncurve.h"
#include "curvescale.h"

#include "curvereference.h"

#include <QTest>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The margins take 4 % on each side: 1003 - 2 * 40.12 = 922.76, cut to 922 whole pixels.
constexpr int kWidth = 1003; // 922 curve pixels
// The plot takes 80 % of the height, 560 px, over seven steps of 5 dB. One dB is thus 16 px, which
// the pixel values expected below rely on.
constexpr int kHeight = 700; // 80 px per 5 dB

// The default order of 1 makes the band active; an order of 0 or less switches it off.
CurveBand eqBand(int freq, double gain, double q, int type = 0, double order = 1.0)
{
    CurveBand b;
    b.freq = freq;
    b.gain = gain;
    b.q = q;
    b.type = type;
    b.order = order;
    return b;
}

CurveBand crossover(int band, int freq, double order, double q = 0.70710677)
{
    // Starting from the band's defaults keeps the fields not set here, among them the gain, which
    // places the handle.
    CurveBand b = CurveBand::defaults(band);
    b.freq = freq;
    b.order = order;
    b.q = q;
    return b;
}

// Only the heights are kept, because the x of a point is just its index.
QVector<int> ys(const QPolygon& points)
{
    QVector<int> out;
    for (const QPoint& p : points)
        out << p.y();
    return out;
}

} // namespace

class tst_ChnCurve : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void flatChannelSumsToZero();
    void sumTruncatesTowardZero();
    void sumMatchesReference();
    void bandsThatAddNothing_data();
    void bandsThatAddNothing();
    void crossoverAddsToTheSum();
    void handlesAndHitRectangles();
    void hitTest_data();
    void hitTest();
    void hitTestTakesTheLowestActiveBand();
    void refreshAllDefersValues();
    void markDirty();
    void recomputeBandIsADragStep();
    void updateForPaintRecomputesTheDraggedBand();
    void relayoutFollowsTheScale();
    void badIndicesChangeNothing();
    void withoutSourceOrPlot();
    void properties();
    void updateTogetherGivesTheBitsOfOneCurveAfterAnother_data();
    void updateTogetherGivesTheBitsOfOneCurveAfterAnother();

private:
    // The curve holds pointers to the scale and the table, so it is declared last and destroyed
    // first.
    CurveScale m_scale;
    std::unique_ptr<CurveBandTable> m_table;
    std::unique_ptr<ChnCurve> m_curve;
};

void tst_ChnCurve::init()
{
    // Assigning a fresh scale undoes any resize() of the test before while the object keeps its
    // address.
    m_scale = CurveScale();
    m_scale.resize(kWidth, kHeight);
    m_table = std::make_unique<CurveBandTable>();
    m_curve = std::make_unique<ChnCurve>(2, m_table.get(), &m_scale);
    // Fits the curve to the new plot size; a resize of the scale alone does not do that.
    m_curve->relayout();
}

void tst_ChnCurve::flatChannelSumsToZero()
{
    const QPolygon& pts = m_curve->points();
    QCOMPARE(pts.size(), 922);
    for (int i = 0; i < pts.size(); ++i) {
        QCOMPARE(pts.at(i).x(), i);
        QCOMPARE(pts.at(i).y(), 0);
    }
}

void tst_ChnCurve::sumTruncatesTowardZero()
{
    // The peaks reach about 7.3 * 16 = 117 px up and 5.1 * 16 = 82 px down, far enough apart for
    // both signs to survive in the sum.
    m_table->setBand(2, 10, eqBand(200, 7.3, 1.5));
    m_table->setBand(2, 20, eqBand(2000, -5.1, 2.0));
    m_curve->recomputeAll();
    const QVector<float>& a = m_curve->filter(10)->values();
    const QVector<float>& b = m_curve->filter(20)->values();
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < m_curve->points().size(); ++i) {
        const float sum = a.at(i) + b.at(i);
        // The other bands are flat and add exactly 0, so two of them make up the sum. The cast
        // cuts toward zero: 2.7 becomes 2 and -2.7 becomes -2, where a floor would give -3.
        QCOMPARE(m_curve->points().at(i).y(), int(sum));
        sawNegative |= sum < -1.0f;
        sawPositive |= sum > 1.0f;
    }
    // Without heights below -1 the test could not tell truncation from a floor.
    QVERIFY(sawNegative && sawPositive);
}

void tst_ChnCurve::sumMatchesReference()
{
    // A channel of a three-way mid: EQ bands, a Linkwitz high-pass and a Butterworth low-pass.
    m_table->setBand(2, 3, eqBand(40, 4, 3));
    m_table->setBand(2, 14, eqBand(500, -6, 4.5));
    m_table->setBand(2, 22, eqBand(3150, 9, 1.2));
    m_table->setBand(2, 29, eqBand(16000, -12, 0.7));
    m_table->setBand(2, 31, crossover(31, 300, 4, 0.73310677));
    m_table->setBand(2, 32, crossover(32, 5000, 2));
    m_curve->recomputeAll();

    const ref::Section bands[] = {ref::peaking(40, 4, 3), ref::peaking(500, -6, 4.5),
                                  ref::peaking(3150, 9, 1.2), ref::peaking(16000, -12, 0.7)};
    // The rates must follow ref::peakingRate() for the centres above: 40 and 500 Hz use 48000,
    // 3150 and 16000 Hz use 192000.
    const double bandFs[] = {48000, 48000, 192000, 192000};
    // Butterworth of order n: |H|^2 = 1 / (1 + (f / fc)^2n) (low-pass; high-pass fc / f);
    // Linkwitz 24 dB is the 12 dB Butterworth twice.
    const auto butterworthDb = [](double x, int n) {
        return -10 * std::log10(1 + std::pow(x, 2 * n));
    };
    int exact = 0;
    for (int i = 0; i < m_curve->points().size(); ++i) {
        const double f = ref::xToFreq(i, m_scale.plotWidth());
        // The crossover is expected to follow the analogue formula in f / fc, so no sample rate
        // enters. The doubled high-pass term gives 2 * -3.01 = -6.02 dB at 300 Hz.
        double db = 2 * butterworthDb(300 / f, 2) + butterworthDb(f / 5000, 2);
        for (int k = 0; k < 4; ++k)
            db += ref::magnitudeDb(bands[k], f, bandFs[k]);
        const double px = 80.0 * db / 5.0;
        const int y = m_curve->points().at(i).y();
        // Truncation may fall on the other side of an integer only where the exact sum is
        // within a hair of it.
        QVERIFY2(std::abs(y - int(px)) <= 1, qPrintable(QString("pixel %1").arg(i)));
        exact += y == int(px);
    }
    // One pixel of error is tolerated anywhere, but at most two pixels of the whole curve may use
    // it. A systematic offset would pass the check in the loop and fail here.
    QVERIFY(exact >= m_curve->points().size() - 2);
}

void tst_ChnCurve::bandsThatAddNothing_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<CurveBand>("values");
    QTest::newRow("all-pass +6 dB") << 5 << eqBand(1000, 6, 2, 8);
    QTest::newRow("all-pass -12 dB Q9") << 30 << eqBand(20000, -12, 9, 8);
    // Gain 0 adds nothing whatever the Q and the type say.
    QTest::newRow("gain 0 with Q 0.01 and type 3") << 5 << eqBand(1000, 0, 0.01, 3);
    QTest::newRow("inactive band (order 0)") << 12 << eqBand(160, 9, 1, 0, 0);
    QTest::newRow("negative order") << 12 << eqBand(160, 9, 1, 0, -1);
    QTest::newRow("high-pass off") << 31 << crossover(31, 2000, 0);
    QTest::newRow("low-pass off") << 32 << crossover(32, 100, 0);
}

void tst_ChnCurve::bandsThatAddNothing()
{
    QFETCH(int, band);
    QFETCH(CurveBand, values);
    // Some real content so that "nothing" is measured against a curve.
    m_table->setBand(2, 8, eqBand(125, 5, 2));
    m_curve->recomputeAll();
    const QVector<int> before = ys(m_curve->points());
    // Makes sure the reference curve is not flat, or the comparisons below would prove little.
    QVERIFY(before.count(0) < before.size());

    m_table->setBand(2, band, values);
    // The change goes first through the queue and then through a full recompute, since both ways
    // have to skip a band that adds nothing.
    m_curve->markDirty(band);
    m_curve->updateForPaint();
    QCOMPARE(ys(m_curve->points()), before);
    m_curve->recomputeAll();
    QCOMPARE(ys(m_curve->points()), before);
}

void tst_ChnCurve::crossoverAddsToTheSum()
{
    // A crossover switched off after being on leaves nothing behind, whatever it computed.
    m_table->setBand(2, 31, crossover(31, 1000, 2));
    m_curve->recomputeAll();
    const QPolygon& pts = m_curve->points();
    // Two octaves below 1 kHz a 12 dB/oct Butterworth section is about -24 dB.
    const int x250 = qRound(ref::freqToX(250, m_scale.plotWidth()));
    // The bound is -320 px, or -20 dB. The true value is -10 * log10(1 + 4^4) = -24.1 dB, about
    // -385 px.
    QVERIFY(pts.at(x250).y() < 80 * -20 / 5);
    // The right end of the plot lies near 25 kHz, far up in the passband, where the curve must be
    // back at the 0 dB line.
    QVERIFY(pts.at(pts.size() - 1).y() >= -1);

    m_table->setBand(2, 31, crossover(31, 1000, 0));
    m_curve->markDirty(31);
    m_curve->updateForPaint();
    QCOMPARE(ys(m_curve->points()), QVector<int>(pts.size(), 0));
}

void tst_ChnCurve::handlesAndHitRectangles()
{
    m_table->setBand(2, 4, eqBand(50, 6, 2));
    m_table->setBand(2, 31, crossover(31, 80, 2));
    m_table->setBand(2, 32, crossover(32, 6000, 4));
    m_curve->recomputeAll();

    for (int band : {4, 31, 32}) {
        const FilterCurve* f = m_curve->filter(band);
        const CurveBand v = m_table->curveBand(2, band);
        QVERIFY(std::fabs(f->handle().x() - ref::freqToX(v.freq, m_scale.plotWidth())) < 2e-3);
        QVERIFY(std::fabs(f->handle().y() - 80.0 * v.gain / 5.0) < 1e-4);
        // Crossover handles get a 7 px square and EQ handles one of 11 px. Odd sizes have a true
        // middle pixel, so the centre can be compared exactly.
        const int size = band >= 31 ? 7 : 11;
        const QRect r = m_curve->hitRect(band);
        QCOMPARE(r.size(), QSize(size, size));
        QCOMPARE(r.center(), f->handle().toPoint());
    }
    // Crossover handles sit at -3 dB.
    QCOMPARE(m_curve->filter(31)->handle().y(), -48.0);
}

void tst_ChnCurve::hitTest_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QPoint>("offset"); // from the handle
    QTest::addColumn<int>("expected");
    QTest::newRow("EQ centre") << 4 << QPoint(0, 0) << 4;
    // An 11 px square reaches 5 px to each side of its centre, so an offset of 5 is still a hit
    // and 6 is not. For the crossovers' 7 px square the limits are 3 and 4.
    QTest::newRow("EQ corner +5,+5") << 4 << QPoint(5, 5) << 4;
    QTest::newRow("EQ corner -5,-5") << 4 << QPoint(-5, -5) << 4;
    QTest::newRow("EQ just outside +6") << 4 << QPoint(6, 0) << -1;
    QTest::newRow("EQ just outside -6") << 4 << QPoint(0, -6) << -1;
    QTest::newRow("HP centre") << 31 << QPoint(0, 0) << 31;
    QTest::newRow("HP corner +3,-3") << 31 << QPoint(3, -3) << 31;
    QTest::newRow("HP just outside +4") << 31 << QPoint(4, 0) << -1;
    QTest::newRow("inactive EQ band") << 9 << QPoint(0, 0) << -1;
    QTest::newRow("low-pass off") << 32 << QPoint(0, 0) << -1;
}

void tst_ChnCurve::hitTest()
{
    QFETCH(int, band);
    QFETCH(QPoint, offset);
    QFETCH(int, expected);
    // The active bands set here have handles 48 px or more off the 0 dB line. The default bands
    // are active too but lie on that line, so a near miss cannot land on one of them.
    m_table->setBand(2, 4, eqBand(50, 6, 2));
    m_table->setBand(2, 9, eqBand(1000, -6, 2, 0, 0.0)); // inactive
    m_table->setBand(2, 31, crossover(31, 8000, 2));
    m_table->setBand(2, 32, crossover(32, 200, 0)); // off
    m_curve->recomputeAll();
    // An inactive band has a handle position as well. Aiming at it shows that the miss comes from
    // the band being off and not from the place.
    const QPoint centre = m_curve->filter(band)->handle().toPoint();
    QCOMPARE(m_curve->hitTest(centre + offset), expected);
}

void tst_ChnCurve::hitTestTakesTheLowestActiveBand()
{
    m_table->setBand(2, 7, eqBand(1000, 3, 2));
    // Band 6 has the lowest index at this spot but is off, so the search must go on to 7 and stop
    // before 20.
    m_table->setBand(2, 6, eqBand(1000, 3, 2, 0, 0.0)); // same place, inactive
    m_table->setBand(2, 20, eqBand(1000, 3, 5));
    m_curve->recomputeAll();
    const QPoint at = m_curve->filter(7)->handle().toPoint();
    QCOMPARE(m_curve->hitTest(at), 7);
    // Default bands (gain 0) are active and sit on the 0 dB line.
    const QPoint flat = m_curve->filter(0)->handle().toPoint();
    QCOMPARE(m_curve->hitTest(flat), 0);
    QCOMPARE(m_curve->hitTest(QPoint(-100, -100)), -1);
}

void tst_ChnCurve::refreshAllDefersValues()
{
    m_table->setBand(2, 15, eqBand(630, 8, 2));
    // Queues the bands and moves their handles, here to 8 * 16 = 128 px, without computing any
    // curve values.
    m_curve->refreshAll();
    // The handle moves at once, the values wait for the next paint.
    QVERIFY(std::fabs(m_curve->filter(15)->handle().y() - 128.0) < 1e-4);
    QVERIFY(m_curve->filter(15)->isFlat());
    // 31 EQ bands and the two crossovers.
    QCOMPARE(m_curve->dirtyBands().size(), 33);
    // Pixel 400 is at about 430 Hz, on the flank of the 630 Hz band, so a sum renewed too early
    // would show here.
    QCOMPARE(m_curve->points().at(400).y(), 0);
    // Hit rectangles follow at the next recentring (a paint of the main curve).
    const QRect stale = m_curve->hitRect(15);
    m_curve->refreshAll();
    QCOMPARE(m_curve->dirtyBands().size(), 33); // queued once only

    m_curve->updateForPaint();
    QVERIFY(m_curve->dirtyBands().isEmpty());
    QVERIFY(!m_curve->filter(15)->isFlat());
    const int x630 = qRound(ref::freqToX(630, m_scale.plotWidth()));
    // The peak is 128 px high, but the nearest pixel is not exactly at 630 Hz and the height is
    // truncated, hence 127.
    QVERIFY(m_curve->points().at(x630).y() >= 127);
    // Painting leaves the hit rectangles where they were; only recentreHitRects() brings them to
    // the handles here.
    QCOMPARE(m_curve->hitRect(15), stale);
    m_curve->recentreHitRects();
    QCOMPARE(m_curve->hitRect(15).center(), m_curve->filter(15)->handle().toPoint());
}

void tst_ChnCurve::markDirty()
{
    m_table->setBand(2, 3, eqBand(40, -9, 3));
    m_curve->markDirty(3);
    m_curve->markDirty(3);
    QCOMPARE(m_curve->dirtyBands(), QList<int>({3}));
    QVERIFY(std::fabs(m_curve->filter(3)->handle().y() - (-144.0)) < 1e-4);
    QVERIFY(m_curve->filter(3)->isFlat());
    m_curve->markDirty(31);
    // The queue keeps the order in which bands were marked and holds a band only once.
    QCOMPARE(m_curve->dirtyBands(), QList<int>({3, 31}));
    m_curve->updateForPaint();
    QVERIFY(m_curve->dirtyBands().isEmpty());
    QVERIFY(m_curve->points().at(qRound(ref::freqToX(40, m_scale.plotWidth()))).y() <= -143);
}

void tst_ChnCurve::recomputeBandIsADragStep()
{
    m_table->setBand(2, 12, eqBand(250, 6, 2));
    m_curve->markDirty(12);
    m_curve->recomputeBand(12);
    // The band is current: no longer queued; its rectangle is recentred; the sum waits.
    QVERIFY(m_curve->dirtyBands().isEmpty());
    QVERIFY(!m_curve->filter(12)->isFlat());
    QCOMPARE(m_curve->hitRect(12).center(), m_curve->filter(12)->handle().toPoint());
    // The sum is left alone on purpose of the call order: it needs a recomputeSum() of its own
    // afterwards, which then shows 6 * 16 = 96 px, or 95 after truncation.
    QCOMPARE(m_curve->points().at(300).y(), 0);
    m_curve->recomputeSum();
    const int x = qRound(ref::freqToX(250, m_scale.plotWidth()));
    QVERIFY(m_curve->points().at(x).y() >= 95);
}

void tst_ChnCurve::updateForPaintRecomputesTheDraggedBand()
{
    m_table->setBand(2, 17, eqBand(1000, -6, 2));
    // Nothing queued: only the dragged band is brought up to date.
    m_curve->updateForPaint(17);
    QVERIFY(!m_curve->filter(17)->isFlat());
    const int x = qRound(ref::freqToX(1000, m_scale.plotWidth()));
    QVERIFY(m_curve->points().at(x).y() <= -95);
    // -1 stands for no dragged band and 99 is no band at all. With an empty queue as well, both
    // calls must leave the curve as it is.
    m_curve->updateForPaint(-1);
    m_curve->updateForPaint(99);
    QVERIFY(m_curve->points().at(x).y() <= -95);
}

void tst_ChnCurve::relayoutFollowsTheScale()
{
    m_table->setBand(2, 5, eqBand(63, 4, 2));
    m_curve->recomputeAll();
    // Both directions change: 1450 px give 1334 curve pixels, and a height of 300 gives about 34
    // px per 5 dB. Band values from the old layout would be wrong in number and in height.
    m_scale.resize(1450, 300);
    m_curve->relayout();
    QCOMPARE(m_curve->points().size(), m_scale.pixelCount());
    for (int b = 0; b < ChnCurve::BandCount; ++b)
        QCOMPARE(m_curve->filter(b)->values().size(), m_scale.pixelCount());
    const int x = qRound(ref::freqToX(63, m_scale.plotWidth()));
    // Band 5 is the only one with a gain, so the sum is its value, truncated.
    QCOMPARE(m_curve->points().at(x).y(), int(m_curve->filter(5)->values().at(x)));

    // A sum after a width change without relayout still uses consistent band values.
    m_scale.resize(777, 300);
    // The band values still have the old length here, so the sum has to bring them to the new
    // pixel count before it adds them up.
    m_curve->recomputeSum();
    QCOMPARE(m_curve->points().size(), m_scale.pixelCount());
    QCOMPARE(m_curve->filter(5)->values().size(), m_scale.pixelCount());
}

void tst_ChnCurve::badIndicesChangeNothing()
{
    m_table->setBand(2, 5, eqBand(63, 4, 2));
    m_curve->recomputeAll();
    const QVector<int> before = ys(m_curve->points());
    m_curve->markDirty(-1);
    // The bands run from 0 to 32, so 33 is the first index past the low-pass.
    m_curve->markDirty(33);
    m_curve->recomputeBand(-1);
    m_curve->recomputeBand(33);
    QVERIFY(m_curve->dirtyBands().isEmpty());
    QCOMPARE(m_curve->filter(-1), nullptr);
    QCOMPARE(m_curve->filter(33), nullptr);
    QVERIFY(m_curve->hitRect(33).isEmpty());
    m_curve->updateForPaint(33);
    QCOMPARE(ys(m_curve->points()), before);

    // A channel the table does not have reads as all inactive.
    ChnCurve ghost(16, m_table.get(), &m_scale);
    ghost.recomputeAll();
    QCOMPARE(ys(ghost.points()), QVector<int>(m_scale.pixelCount(), 0));
    // x = 9 on the 0 dB line is the place of 20 Hz, where an active flat band at that frequency
    // would be hit.
    QCOMPARE(ghost.hitTest(QPoint(9, 0)), -1);
}

void tst_ChnCurve::withoutSourceOrPlot()
{
    ChnCurve noSource(0, nullptr, &m_scale);
    noSource.recomputeAll();
    QCOMPARE(ys(noSource.points()), QVector<int>(m_scale.pixelCount(), 0));
    QCOMPARE(noSource.hitTest(QPoint(9, 0)), -1);

    // A scale that was never resized has no pixels. The active bands below make sure that the
    // computing paths run with this empty plot and give empty results.
    CurveScale empty; // never laid out
    CurveBandTable table;
    table.setBand(0, 3, eqBand(40, 6, 2));
    table.setBand(0, 32, crossover(32, 1000, 8));
    ChnCurve curve(0, &table, &empty);
    curve.relayout();
    curve.recomputeAll();
    curve.updateForPaint(3);
    QVERIFY(curve.points().isEmpty());
    QVERIFY(curve.filter(3)->values().isEmpty());
}

void tst_ChnCurve::properties()
{
    QCOMPARE(m_curve->id(), 2);
    QCOMPARE(m_curve->color(), QColor(0, 255, 0));
    QVERIFY(!m_curve->isVisible());
    QVERIFY(!m_curve->isMain());
    QCOMPARE(m_curve->focusBand(), -1);
    QCOMPARE(m_curve->dragCounter(), 0);
    QCOMPARE(m_curve->dragPeriod(), 15);
    QCOMPARE(&m_curve->scale(), &m_scale);
    // Without a scale argument the curve uses the shared instance.
    ChnCurve shared(0, m_table.get());
    QCOMPARE(&shared.scale(), CurveScale::instance());
    // Hit rectangles start empty.
    ChnCurve fresh(1, m_table.get(), &m_scale);
    // The rectangles stay empty until the first recompute or recentring, so a new curve cannot be
    // hit.
    QVERIFY(fresh.hitRect(0).isEmpty());
    QCOMPARE(fresh.hitTest(QPoint(0, 0)), -1);
}

void tst_ChnCurve::updateTogetherGivesTheBitsOfOneCurveAfterAnother_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("width");
    // Every band active on 16 channels at 2368 pixels is split over two threads; one channel
    // and a narrow plot stay on one.
    QTest::newRow("every band, 16 channels") << true << 16 << 2574;
    QTest::newRow("queued bands, 16 channels") << false << 16 << 2574;
    QTest::newRow("queued bands, 3 channels") << false << 3 << 2574;
    QTest::newRow("one channel") << true << 1 << kWidth;
}

void tst_ChnCurve::updateTogetherGivesTheBitsOfOneCurveAfterAnother()
{
    QFETCH(bool, all);
    QFETCH(int, channels);
    QFETCH(int, width);
    m_scale.resize(width, kHeight);
    for (int c = 0; c < channels; ++c) {
        // The values vary with band and channel so that mixed-up results would show: frequencies
        // from 40 to 18235 Hz, gains of 1 to 11 dB with alternating sign, Q from 0.7 to 8.7. No
        // gain is 0, so no band can be skipped as flat.
        for (int b = 0; b < 31; ++b)
            m_table->setBand(c, b,
                             eqBand(40 + 600 * b + 13 * c,
                                    ((b + c) % 2 ? 1.0 : -1.0) * (1 + b % 11),
                                    0.7 + (b * 3 + c) % 9));
        m_table->setBand(c, HighPassBand, crossover(HighPassBand, 40 + 10 * c, 8));
        m_table->setBand(c, LowPassBand, crossover(LowPassBand, 8000 + 500 * c, 7));
    }
    // Both sets read the same table and scale and differ only in how they are updated. The curves
    // are held by pointer, so the addresses in the list stay valid while the vectors grow.
    std::vector<std::unique_ptr<ChnCurve>> together;
    std::vector<std::unique_ptr<ChnCurve>> alone;
    QList<ChnCurve*> list;
    for (int c = 0; c < channels; ++c) {
        together.push_back(std::make_unique<ChnCurve>(c, m_table.get(), &m_scale));
        alone.push_back(std::make_unique<ChnCurve>(c, m_table.get(), &m_scale));
        list << together.back().get();
        // With all set nothing is queued, since updateTogether() is then to recompute the bands
        // regardless. Otherwise the queue is filled the same way in both sets.
        if (!all) {
            together.back()->refreshAll();
            alone.back()->refreshAll();
        }
    }
    ChnCurve::updateTogether(list, all);
    for (int c = 0; c < channels; ++c) {
        ChnCurve& a = *alone[size_t(c)];
        // The single curve takes the path that matches the flag, or the two sets would not have
        // done the same work.
        if (all)
            a.recomputeAll();
        else
            a.updateForPaint();
        const ChnCurve& t = *together[size_t(c)];
        QVERIFY(t.dirtyBands().isEmpty());
        QCOMPARE(t.sum().size(), m_scale.pixelCount());
        // Compares bits and not values: even 0.0 against -0.0, or bands added in another order
        // with a different rounding, would fail.
        QVERIFY(std::memcmp(t.sum().constData(), a.sum().constData(),
                            sizeof(float) * size_t(a.sum().size())) == 0);
        QCOMPARE(t.points(), a.points());
        // Depending on the path the rectangles are recentred or left as they were; the joint
        // update must do the same as the single one.
        for (int b = 0; b < ChnCurve::BandCount; ++b)
            QCOMPARE(t.hitRect(b), a.hitRect(b));
    }
    ChnCurve::updateTogether({}, all); // nothing to do
}

QTEST_GUILESS_MAIN(tst_ChnCurve)
#include "tst_chncurve.moc"
