/*
 * Checks the mapping between widget pixels, frequencies and decibels against the ref functions and
 * hand-worked numbers. Nearly all the cases build their own CurveScale and call resize first,
 * because margins, zero line, pixel count and per-rate tables follow from the size given there.
 * Data-driven cases feed a row into the check of the same name, with tolerances that allow for the
 * scale's single precision.
 */
#include "curvescale.h"

#include "curvereference.h"

#include <QTest>

#include <limits>

class tst_CurveScale : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void geometry_data();
    void geometry();
    void hundredPixelsHigh();
    void freqToX_data();
    void freqToX();
    void outOfRangeFrequenciesAreClamped_data();
    void outOfRangeFrequenciesAreClamped();
    void xToFreq_data();
    void xToFreq();
    void dbMapping();
    void toPlot_data();
    void toPlot();
    void pixelTablesFollowTheWidth();
};

void tst_CurveScale::initialState()
{
    CurveScale s;
    QCOMPARE(s.zeroY(), 0.0f);
    QCOMPARE(s.plotWidth(), 0.0f);
    QCOMPARE(s.plotHeight(), 0.0f);
    QCOMPARE(s.leftMargin(), 0.0f);
    QCOMPARE(s.xOffset(), 9.0f);
    QCOMPARE(s.pxPer5dB(), 0.0f);
    QCOMPARE(s.pixelCount(), 0);
    // Without a plot nothing divides by zero.
    QCOMPARE(s.pxToDb(10.0f), 0.0f);
    // With a width of zero there is no axis to invert, so x = 100 has to give the fixed 20 Hz and
    // not infinity or NaN.
    QCOMPARE(s.xToFreq(100.0f), 20.0f);
    QVERIFY(std::isfinite(s.freqToX(1000.0f)));
    QCOMPARE(CurveScale::instance(), CurveScale::instance());
}

void tst_CurveScale::geometry_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("100 x 100") << 100 << 100;
    QTest::newRow("design 1450 x 890 page") << 1204 << 311;
    QTest::newRow("wide 2574 x 700") << 2574 << 700;
    QTest::newRow("odd 1003 x 333") << 1003 << 333;
}

void tst_CurveScale::geometry()
{
    QFETCH(int, w);
    QFETCH(int, h);
    CurveScale s;
    s.resize(w, h);
    const ref::Geometry g = ref::geometry(w, h);
    QVERIFY(qAbs(s.plotHeight() - g.plotHeight) < 1e-3);
    QVERIFY(qAbs(s.zeroY() - g.zeroY) < 1e-3);
    QVERIFY(qAbs(s.leftMargin() - g.leftMargin) < 1e-3);
    QVERIFY(qAbs(s.plotWidth() - g.plotWidth) < 1e-3);
    QVERIFY(qAbs(s.pxPer5dB() - g.pxPer5dB) < 1e-3);
    // The small addition before the cut to int keeps a width that lands just under a whole number.
    // For 100 x 100 the width is about 91.999996, which would otherwise count 91 pixels instead of
    // 92.
    QCOMPARE(s.pixelCount(), int(g.plotWidth + 1e-4));
    // +15 dB at the top of the plot, -20 dB at its bottom.
    const double top = (h - g.plotHeight) / 2;
    // The plot covers 35 dB in seven steps of 5 dB, three above the zero line and four below.
    // Widget y grows downwards, so a positive level is subtracted from zeroY.
    QVERIFY(qAbs((s.zeroY() - s.dbToPx(15)) - top) < 1e-3);
    QVERIFY(qAbs((s.zeroY() + s.dbToPx(20)) - (top + g.plotHeight)) < 1e-3);
}

void tst_CurveScale::hundredPixelsHigh()
{
    CurveScale s;
    s.resize(100, 100);
    QCOMPARE(s.plotHeight(), 80.0f);
    QCOMPARE(s.pxPer5dB(), 80.0f / 7.0f);
    QVERIFY(qAbs(s.zeroY() - (10.0 + 80.0 * 3.0 / 7.0)) < 1e-4); // 44.29
    // 100 - 2 * 4.000002 rounds to exactly 92 in single precision.
    QCOMPARE(s.plotWidth(), 92.0f);
    QCOMPARE(s.pixelCount(), 92);
}

void tst_CurveScale::freqToX_data()
{
    QTest::addColumn<float>("f");
    QTest::newRow("20 Hz") << 20.0f;
    QTest::newRow("2 Hz") << 2.0f;
    QTest::newRow("63 Hz") << 63.0f;
    QTest::newRow("1 kHz") << 1000.0f;
    QTest::newRow("1001 Hz") << 1001.0f;
    QTest::newRow("20 kHz") << 20000.0f;
    QTest::newRow("24 kHz") << 24000.0f;
}

void tst_CurveScale::freqToX()
{
    QFETCH(float, f);
    CurveScale s;
    s.resize(2574, 700);
    const double expected = ref::freqToX(f, s.plotWidth());
    QVERIFY2(qAbs(s.freqToX(f) - expected) < 2e-3,
             qPrintable(QString("%1 vs %2").arg(s.freqToX(f)).arg(expected)));
    if (f == 20.0f)
        QCOMPARE(s.freqToX(f), 9.0f);
    // Checks a second fixed point besides 20 Hz at x = 9, so a wrong slope can't hide behind a
    // correct start.
    if (f == 20000.0f) // 27/28 of the way from x = 9 to the right edge
        QVERIFY(qAbs(s.freqToX(f) - (9.0 + 27.0 / 28.0 * (s.plotWidth() - 9.0))) < 2e-3);
}

void tst_CurveScale::outOfRangeFrequenciesAreClamped_data()
{
    QTest::addColumn<float>("f");
    QTest::addColumn<float>("clampedTo");
    QTest::newRow("1 Hz") << 1.0f << 2.0f;
    QTest::newRow("0 Hz") << 0.0f << 2.0f;
    QTest::newRow("-50 Hz") << -50.0f << 2.0f;
    // NaN fails each comparison, so a plain min/max clamp can let it through; here it has to end
    // at the lower limit.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 2.0f;
    QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << 2.0f;
    QTest::newRow("30 kHz") << 30000.0f << 24000.0f;
    QTest::newRow("+inf") << std::numeric_limits<float>::infinity() << 24000.0f;
}

void tst_CurveScale::outOfRangeFrequenciesAreClamped()
{
    QFETCH(float, f);
    QFETCH(float, clampedTo);
    CurveScale s;
    s.resize(1204, 311);
    QCOMPARE(s.freqToX(f), s.freqToX(clampedTo));
    QVERIFY(std::isfinite(s.freqToX(f)));
}

void tst_CurveScale::xToFreq_data()
{
    QTest::addColumn<float>("x");
    QTest::newRow("0") << 0.0f;
    QTest::newRow("9 is 20 Hz") << 9.0f;
    QTest::newRow("500") << 500.0f;
    QTest::newRow("1700.5") << 1700.5f;
    QTest::newRow("right edge") << -1.0f; // stands for plotWidth
}

void tst_CurveScale::xToFreq()
{
    QFETCH(float, x);
    CurveScale s;
    s.resize(2574, 700);
    // The right edge is known only after resize, so the negative row value is replaced here.
    if (x < 0)
        x = s.plotWidth();
    const double expected = ref::xToFreq(x, s.plotWidth());
    // The error is taken relative to the expected value, since an absolute limit fit for 20 Hz
    // would be far too strict near 20 kHz.
    QVERIFY2(qAbs(s.xToFreq(x) / expected - 1.0) < 1e-5,
             qPrintable(QString("%1 vs %2").arg(s.xToFreq(x)).arg(expected)));
    if (x == 9.0f)
        QVERIFY(qAbs(s.xToFreq(x) - 20.0f) < 1e-4);
    // Inverse of freqToX inside the clamp range.
    const float f = s.xToFreq(x);
    // Outside these limits freqToX clamps, so the way back can't return the same x.
    if (f >= 2.0f && f <= 24000.0f)
        QVERIFY(qAbs(s.freqToX(f) - x) < 2e-3);
}

void tst_CurveScale::dbMapping()
{
    CurveScale s;
    s.resize(500, 700); // plot 560 px high: 80 px per 5 dB
    QCOMPARE(s.pxPer5dB(), 80.0f);
    QCOMPARE(s.dbToPx(5.0f), 80.0f);
    QCOMPARE(s.dbToPx(-3.0f), -48.0f);
    QCOMPARE(s.pxToDb(80.0f), 5.0f);
    QCOMPARE(s.pxToDb(-48.0f), -3.0f);
    QCOMPARE(s.pxToDb(s.dbToPx(12.0f)), 12.0f);
}

void tst_CurveScale::toPlot_data()
{
    QTest::addColumn<QPointF>("widget");
    QTest::addColumn<QPoint>("plot");
    // Widget 500 x 700: leftMargin 20.00001, zeroY 70 + 240 = 310.
    QTest::newRow("origin") << QPointF(20.5, 310.0) << QPoint(0, 0);
    // y is flipped and both parts are cut: 130.9 - 20.00001 = 110.9 gives 110, and 310 - 230.2 =
    // 79.8 gives 79.
    QTest::newRow("above zero line") << QPointF(130.9, 230.2) << QPoint(110, 79);
    QTest::newRow("below zero line") << QPointF(40.0, 400.0) << QPoint(19, -90);
    QTest::newRow("left of plot truncates towards zero") << QPointF(19.5, 310.6) << QPoint(0, 0);
    QTest::newRow("far left") << QPointF(0.0, 0.0) << QPoint(-20, 310);
}

void tst_CurveScale::toPlot()
{
    QFETCH(QPointF, widget);
    QFETCH(QPoint, plot);
    CurveScale s;
    s.resize(500, 700);
    QCOMPARE(s.toPlot(widget), plot);
}

void tst_CurveScale::pixelTablesFollowTheWidth()
{
    CurveScale s;
    s.resize(1003, 333);
    QCOMPARE(s.rateTable(48000).h.size(), s.pixelCount());
    QCOMPARE(s.rateTable(192000).v.size(), s.pixelCount());
    // Shrinking after both rates were used shows that a table built for the old width isn't handed
    // out again.
    s.resize(501, 333);
    QCOMPARE(s.rateTable(48000).f2.size(), s.pixelCount());
    QCOMPARE(s.rateTable(192000).f4.size(), s.pixelCount());
    // h = 1 - cos(2 pi f / fs) at the pixel frequency.
    const int i = 200;
    const double f = ref::xToFreq(i, s.plotWidth());
    // At this rate h is tiny, so the two are compared as a ratio; an absolute limit would pass
    // almost any value.
    QVERIFY(qAbs(s.rateTable(192000).h.at(i) / (1 - std::cos(2 * ref::kPi * f / 192000)) - 1) <
            1e-6);
}

QTEST_GUILESS_MAIN(tst_CurveScale)
#include "tst_curvescale.moc"
