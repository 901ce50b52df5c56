/*
 * Checks FilterCurve, which turns the settings of one band into a curve of pixel values and the
 * position of its handle. EQ bands are compared with cookbook peaking sections at their sample
 * rate, crossover bands 31 and 32 with tabulated textbook prototypes. Each test computes on
 * m_scale, which init sets to one fixed widget size, so pixel counts and tolerances are known
 * numbers. Further tests cover silent bands, unusable input, the band table, and the log2 and
 * peaking kernels underneath.
 */
#include "curvekernels.h"
#include "curvescale.h"
#include "filtercurve.h"

#include "crossoverreference.h"
#include "curvereference.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Widget 1003 x 700: 922 curve pixels (not a multiple of four, so the pixel loops run their
// one-at-a-time tail too) and 80 px per 5 dB.
constexpr int kWidth = 1003;
// 922 is 4 × 230 + 2, which leaves two pixels for the tail. 80 px per 5 dB is 16 px per dB, the
// factor that crossoverValuesPickThePrototype writes out as 16.0.
constexpr int kHeight = 700;

// The defaults for type and order give an active peaking band. An order of 0 switches the band
// off, whatever its gain.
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

// Starts from the band's defaults because these carry a gain of -3 dB. With a gain of 0 the
// crossover would count as silent and draw nothing.
CurveBand crossover(int band, int freq, double q, double order)
{
    CurveBand b = CurveBand::defaults(band);
    b.freq = freq;
    b.q = q;
    b.order = order;
    return b;
}

// Largest difference, in pixels, between a band's values and the reference response.
template <class RefDb>
double maxErrorPx(const FilterCurve& fc, const CurveScale& s, RefDb&& refDb,
                  double* worstDb = nullptr)
{
    // Walks the pixels, turns each column back into a frequency with the reference's own mapping
    // and compares in pixels: 6 dB at 80 px per 5 dB is expected at 96 px. worstDb receives the
    // reference level at the worst pixel and keeps the caller's value if no pixel differs.
    double worst = 0.0;
    for (int i = 0; i < fc.values().size(); ++i) {
        const double f = ref::xToFreq(i, s.plotWidth());
        const double db = refDb(f);
        if (db < -200.0)
            continue; // far below anything the plot shows; only finiteness matters there
        const double err = std::fabs(fc.values().at(i) - s.pxPer5dB() * db / 5.0);
        if (err > worst) {
            worst = err;
            if (worstDb)
                *worstDb = db;
        }
    }
    return worst;
}

double qField(int characteristic)
{
    // A crossover band holds its characteristic in the Q field, in steps of 0.013: 0 gives
    // 0.70710677, 1 gives 0.72010677 and 2 gives 0.73310677. The cast to float leaves the rounding
    // of a single-precision value in it.
    return double(float(0.70710677 + 0.013 * characteristic));
}

// The result points into the table and is null when the table has no such pair; matchesReference
// turns that null into a failed check.
const crossoverref::Prototype* reference(int characteristic, int order)
{
    for (const crossoverref::Prototype& p : crossoverref::Prototypes)
        if (p.characteristic == characteristic && p.order == order)
            return &p;
    return nullptr;
}

// A crossover band's response in dB at the given frequencies.
QVector<float> evaluateCrossover(int band, int freq, double q, double order,
                                 const QVector<double>& freqs)
{
    // evaluateDb takes one table for each of the two sample rates, so both are built from the same
    // frequencies even for a crossover band, which reports a sample rate of 0.
    CurveRateTable low, high;
    low.build(freqs.constData(), freqs.size(), 48000);
    high.build(freqs.constData(), freqs.size(), 192000);
    QVector<float> out(freqs.size());
    FilterCurve fc(band);
    fc.evaluateDb(crossover(band, freq, q, order), low, high, freqs.size(), out.data());
    return out;
}

// Whether the crossover band's response at the reference's 1/6-octave points from 10 Hz to
// 20 kHz lies within 0.1 dB of the textbook prototype proto (set frequency freq Hz).
bool matchesReference(int band, int freq, double q, double order,
                      const crossoverref::Prototype* proto)
{
    if (!proto)
        return false;
    QVector<double> freqs;
    QVector<double> expected;
    // Six steps make an octave: with freq 1000, k = 6 is 2000 Hz and k = -6 is 500 Hz. The margin
    // of 1e-9 keeps points that land on 10 Hz or 20 kHz from being lost to rounding.
    for (int k = -crossoverref::Steps; k <= crossoverref::Steps; ++k) {
        const double f = freq * std::pow(2.0, k / 6.0);
        if (f < 10.0 - 1e-9 || f > 20000.0 + 1e-9)
            continue;
        freqs << f;
        // The high-pass at f / fc = x is the low-pass prototype at 1 / x.
        expected << proto->db[crossoverref::Steps + (band == 31 ? -k : k)];
    }
    const QVector<float> db = evaluateCrossover(band, freq, q, order, freqs);
    for (int i = 0; i < freqs.size(); ++i) {
        // Far below the plot only being far down matters.
        const bool ok = expected.at(i) < -150.0 ? db.at(i) < -140.0f
                                                : std::fabs(db.at(i) - expected.at(i)) < 0.1;
        // Stops at the first frequency that misses and logs that one, since the caller sees no
        // more than true or false.
        if (!ok) {
            qWarning("%g Hz: %g dB, textbook %g dB", freqs.at(i), double(db.at(i)), expected.at(i));
            return false;
        }
    }
    return true;
}

// True for an empty vector as well, which is why badValuesStayFinite compares the size first.
bool allFinite(const QVector<float>& v)
{
    return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

// Negative zero passes and NaN does not. An empty vector passes too, so silentBands checks the
// size first.
bool allZero(const QVector<float>& v)
{
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}

} // namespace

class tst_FilterCurve : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void log2Approx_data();
    void log2Approx();
    void peakingValues_data();
    void peakingValues();
    void peakingRateSwitchesAbove1000Hz();
    void crossoverIsTheTextbookFilter_data();
    void crossoverIsTheTextbookFilter();
    void crossoverValuesPickThePrototype_data();
    void crossoverValuesPickThePrototype();
    void silentBands_data();
    void silentBands();
    void crossoverOffAfterBeingOn();
    void handle_data();
    void handle();
    void badValuesStayFinite_data();
    void badValuesStayFinite();
    void bandTable();
    void widePathGivesTheSameBits();

private:
    CurveScale m_scale;
};

void tst_FilterCurve::init()
{
    // A new scale replaces the old one before the resize, so nothing set by an earlier test
    // carries over.
    m_scale = CurveScale();
    m_scale.resize(kWidth, kHeight);
    // The tests below depend on these two numbers. When a check in init fails, Qt Test does not
    // run the test function that follows.
    QCOMPARE(m_scale.pixelCount(), 922);
    QCOMPARE(m_scale.pxPer5dB(), 80.0f);
}

void tst_FilterCurve::log2Approx_data()
{
    QTest::addColumn<float>("x");
    // The close pairs lie on both sides of √0.5 and of 1, and 1.41421354 lies just below √2, where
    // splitting a float into exponent and mantissa is most likely to go wrong. The ends reach from
    // 1e-30 almost to the largest float.
    for (float x : {1e-30f, 1e-12f, 0.001f, 0.5f, 0.70710677f, 0.70710683f, 0.99999994f, 1.0f,
                    1.0000001f, 1.41421354f, 1.5f, 3.0f, 1234.5f, 1e20f, 3e38f})
        QTest::addRow("%g", double(x)) << x;
}

void tst_FilterCurve::log2Approx()
{
    QFETCH(float, x);
    // 5e-6 from the approximation, plus the float rounding of large results.
    const double tol = 5e-6 + 2e-7 * std::fabs(std::log2(double(x)));
    // The tolerance grows with the result: for x = 1e20 the logarithm is about 66.4, which allows
    // about 1.8e-5.
    QVERIFY2(std::fabs(CurveKernels::log2Approx(x) - std::log2(double(x))) < tol,
             qPrintable(QString::number(CurveKernels::log2Approx(x) - std::log2(double(x)))));
    // A comparison of floats with 0 leaves no room for a relative error, so this asks for exactly
    // 0.
    if (x == 1.0f)
        QCOMPARE(CurveKernels::log2Approx(x), 0.0f);
}

void tst_FilterCurve::peakingValues_data()
{
    QTest::addColumn<int>("freq");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("q");
    // This row and the next lie on the two sides of the rate switch: 1000 Hz is still computed at
    // 48 kHz, 1001 Hz at 192 kHz.
    QTest::newRow("1000 Hz +6 Q1 (48k)") << 1000 << 6.0 << 1.0;
    QTest::newRow("1001 Hz +6 Q1 (192k)") << 1001 << 6.0 << 1.0;
    QTest::newRow("20 Hz +12 Q9") << 20 << 12.0 << 9.0;
    QTest::newRow("31 Hz -12 Q9") << 31 << -12.0 << 9.0;
    QTest::newRow("1250 Hz +12 Q9 (192k, narrow)") << 1250 << 12.0 << 9.0;
    QTest::newRow("20 kHz -12 Q0.7") << 20000 << -12.0 << 0.7;
    QTest::newRow("63 Hz -7.5 Q4.3") << 63 << -7.5 << 4.3;
    QTest::newRow("5 kHz +0.1 Q3") << 5000 << 0.1 << 3.0;
    QTest::newRow("125 Hz +12 Q0.7") << 125 << 12.0 << 0.7;
}

void tst_FilterCurve::peakingValues()
{
    QFETCH(int, freq);
    QFETCH(double, gain);
    QFETCH(double, q);
    // The band number decides the kind of filter. Band 7 is an EQ band, as are all from 0 to 30.
    FilterCurve fc(7);
    fc.recompute(eqBand(freq, gain, q), m_scale);
    QCOMPARE(fc.values().size(), m_scale.pixelCount());
    QCOMPARE(fc.sampleRate(), ref::peakingRate(freq));

    const ref::Section r = ref::peaking(freq, gain, q);
    const double fs = ref::peakingRate(freq);
    double worstDb = 0;
    const double err = maxErrorPx(
        fc, m_scale, [&](double f) { return ref::magnitudeDb(r, f, fs); }, &worstDb);
    // 0.005 px is 0.0003 dB at this scale.
    QVERIFY2(err < 0.005, qPrintable(QString("%1 px at %2 dB").arg(err).arg(worstDb)));

    // The peak (or dip) reaches the band gain at the centre frequency's pixel column.
    const int centre = qRound(ref::freqToX(freq, m_scale.plotWidth()));
    // The column is checked before it is read, as a centre near the top of the range can lie past
    // the last pixel. The check is an upper bound: for +6 dB the value may not exceed 96 px by
    // more than 0.01.
    if (centre < fc.values().size())
        QVERIFY(std::fabs(fc.values().at(centre)) <= std::fabs(m_scale.dbToPx(gain)) + 0.01);
}

void tst_FilterCurve::peakingRateSwitchesAbove1000Hz()
{
    FilterCurve at1000(3), at1001(3);
    at1000.recompute(eqBand(1000, 6, 2), m_scale);
    at1001.recompute(eqBand(1001, 6, 2), m_scale);
    QCOMPARE(at1000.sampleRate(), 48000.0);
    QCOMPARE(at1001.sampleRate(), 192000.0);
    // Each is the cookbook section at its own rate.
    const ref::Section r48 = ref::peaking(1000, 6, 2);
    const ref::Section r192 = ref::peaking(1001, 6, 2);
    QVERIFY(std::fabs(at1000.stage().a1 - r48.a1) < 2e-6);
    QVERIFY(std::fabs(at1001.stage().a1 - r192.a1) < 2e-6);
    // One hertz at the same rate would hardly move a1. A gap above 0.02 shows that the two curves
    // really were computed at different rates.
    QVERIFY(std::fabs(at1000.stage().a1 - at1001.stage().a1) > 0.02);
}

void tst_FilterCurve::crossoverIsTheTextbookFilter_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("characteristic");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("freq");
    const char* names[] = {"Butterworth", "Bessel", "Linkwitz"};
    // Two bands, three characteristics, eight orders and five frequencies make 240 rows. The order
    // counts steps of 6 dB per octave, so n = 4 is labelled 24 dB/oct.
    for (int band : {31, 32})
        for (int t = 0; t < 3; ++t)
            for (int n = 1; n <= 8; ++n)
                for (int freq : {20, 100, 1000, 5000, 20000})
                    QTest::addRow("%s %s %d dB/oct at %d Hz", band == 31 ? "HP" : "LP", names[t],
                                  6 * n, freq)
                        << band << t << n << freq;
}

void tst_FilterCurve::crossoverIsTheTextbookFilter()
{
    QFETCH(int, band);
    QFETCH(int, characteristic);
    QFETCH(int, order);
    QFETCH(int, freq);
    // A unit may hold Linkwitz with an odd order, which no Linkwitz-Riley filter has: it is
    // drawn as the next even order.
    const int drawn = characteristic == 2 && order % 2 == 1 ? order + 1 : order;
    // The band gets the order as the unit stores it, while the reference is looked up with the
    // drawn one: Linkwitz with order 5 has to match the prototype of order 6.
    QVERIFY(matchesReference(band, freq, qField(characteristic), order,
                             reference(characteristic, drawn)));
}

void tst_FilterCurve::crossoverValuesPickThePrototype_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("qField");
    QTest::addColumn<double>("order");
    QTest::addColumn<int>("characteristic"); // expected
    QTest::addColumn<int>("drawnOrder");     // expected; 0 = off

    // The Q fields that qField gives for 0, 1 and 2. The rows show that the nearest one wins and
    // that values outside the range go to the nearer end.
    const double bw = 0.70710677, bessel = 0.72010677, lr = 0.73310677;
    QTest::newRow("Bessel's Q field") << 31 << bessel << 3.0 << 1 << 3;
    QTest::newRow("Linkwitz's Q field") << 32 << lr << 4.0 << 2 << 4;
    QTest::newRow("Q above Linkwitz is Linkwitz") << 32 << 0.9 << 2.0 << 2 << 2;
    QTest::newRow("Q below Butterworth is Butterworth") << 31 << 0.3 << 2.0 << 0 << 2;
    // The middle between Butterworth and Bessel is 0.71360677, and this row's 0.71410677 lies just
    // above it.
    QTest::newRow("Q past half-way to Bessel is Bessel") << 31 << bw + 0.007 << 5.0 << 1 << 5;
    QTest::newRow("order 1.5 rounds to 2") << 31 << bw << 1.5 << 0 << 2;
    QTest::newRow("order 9 is taken as 8") << 31 << bw << 9.0 << 0 << 8;
    QTest::newRow("Linkwitz 30 dB is drawn at 36 dB") << 32 << lr << 5.0 << 2 << 6;
    QTest::newRow("Linkwitz 42 dB is drawn at 48 dB") << 31 << lr << 7.0 << 2 << 8;
    QTest::newRow("order 0 is off") << 31 << bw << 0.0 << 0 << 0;
    // 0.49 rounds to 0 and so switches the crossover off, just as 1.5 rounds up to 2 in the row
    // above.
    QTest::newRow("order 0.49 is off") << 32 << bw << 0.49 << 0 << 0;
}

void tst_FilterCurve::crossoverValuesPickThePrototype()
{
    QFETCH(int, band);
    QFETCH(double, qField);
    QFETCH(double, order);
    QFETCH(int, characteristic);
    QFETCH(int, drawnOrder);

    FilterCurve fc(band);
    fc.recompute(crossover(band, 1000, qField, order), m_scale);
    // A crossover is built from analog sections and has no sample rate of its own, which is
    // reported as 0.
    QCOMPARE(fc.sampleRate(), 0.0);
    // A band that is off has no response to compare, so the test ends here. It must also hold no
    // sections, not just show a flat curve.
    if (drawnOrder == 0) {
        QVERIFY(fc.isFlat());
        QCOMPARE(fc.analogSectionCount(), 0);
        return;
    }
    QVERIFY(matchesReference(band, 1000, qField, order, reference(characteristic, drawnOrder)));

    // The plot's pixels hold the same response, in pixels.
    QVector<double> freqs;
    for (int i = 0; i < fc.values().size(); ++i)
        freqs << ref::xToFreq(i, m_scale.plotWidth());
    const QVector<float> db = evaluateCrossover(band, 1000, qField, order, freqs);
    // The factor 16 is px per dB at this scale. The tolerance has a relative part because deep
    // attenuation gives large pixel values: at -100 dB, or -1600 px, it is 0.01 + 0.016 = 0.026
    // px.
    for (int i = 0; i < fc.values().size(); ++i)
        QVERIFY2(std::fabs(fc.values().at(i) - 16.0 * db.at(i)) <
                     0.01 + 1e-5 * std::fabs(db.at(i)) * 16,
                 qPrintable(QString("pixel %1").arg(i)));
}

void tst_FilterCurve::silentBands_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<CurveBand>("values");
    // A gain of 0 has to silence an EQ band before its Q and type are looked at, so both are set
    // to unusual values in these two rows.
    QTest::newRow("gain 0, odd Q and type") << 4 << eqBand(1000, 0.0, 0.01, 3);
    QTest::newRow("gain 0, all-pass") << 4 << eqBand(1000, 0.0, 9, 8);
    QTest::newRow("order 0") << 4 << eqBand(1000, 6.0, 2, 0, 0.0);
    // Orders this close to 0, on either side, count as off for an EQ band.
    QTest::newRow("order 0.0009") << 4 << eqBand(1000, 6.0, 2, 0, 0.0009);
    QTest::newRow("order -0.0009") << 4 << eqBand(1000, 6.0, 2, 0, -0.0009);
    QTest::newRow("crossover order 0") << 31 << crossover(31, 1000, 0.70710677, 0);
    // The lambda is called on the spot because crossover() keeps the default gain, which has to be
    // overwritten with 0 here.
    QTest::newRow("crossover gain 0") << 32 << [] {
        CurveBand b = crossover(32, 1000, 0.70710677, 4);
        b.gain = 0;
        return b;
    }();
}

void tst_FilterCurve::silentBands()
{
    QFETCH(int, band);
    QFETCH(CurveBand, values);
    FilterCurve fc(band);
    fc.recompute(values, m_scale);
    QCOMPARE(fc.values().size(), m_scale.pixelCount());
    QVERIFY(allZero(fc.values()));
    QVERIFY(fc.isFlat());
}

// Uses one object throughout, so that values or sections left from an earlier recompute would show
// up.
void tst_FilterCurve::crossoverOffAfterBeingOn()
{
    FilterCurve fc(32);
    fc.recompute(crossover(32, 1000, 0.70710677, 4), m_scale);
    QVERIFY(!fc.isFlat());
    // A fourth-order Butterworth is made of two second-order sections.
    QCOMPARE(fc.analogSectionCount(), 2);
    fc.recompute(crossover(32, 1000, 0.70710677, 0), m_scale);
    QVERIFY(allZero(fc.values()));
    QCOMPARE(fc.analogSectionCount(), 0);
    // And on again: the values come back.
    fc.recompute(crossover(32, 1000, 0.70710677, 4), m_scale);
    QVERIFY(!allZero(fc.values()));
}

void tst_FilterCurve::handle_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<CurveBand>("values");
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("gain");
    QTest::newRow("EQ 1 kHz +6") << 5 << eqBand(1000, 6, 2) << 1000.0 << 6.0;
    QTest::newRow("EQ 20 Hz -12") << 0 << eqBand(20, -12, 2) << 20.0 << -12.0;
    // Order 0 flattens the curve but leaves the handle at the band's own frequency and gain.
    QTest::newRow("inactive EQ keeps its handle") << 5 << eqBand(400, 3, 2, 0, 0) << 400.0 << 3.0;
    QTest::newRow("HP at -3 dB") << 31 << crossover(31, 80, 0.70710677, 2) << 80.0 << -3.0;
    QTest::newRow("LP at -3 dB") << 32 << crossover(32, 6000, 0.70710677, 4) << 6000.0 << -3.0;
    // These rows pin the limits for the handle: frequencies below 2 Hz are drawn at 2 Hz, and
    // those above 24 kHz at 24 kHz.
    QTest::newRow("0 Hz is drawn at 2 Hz") << 5 << eqBand(0, 1, 2) << 2.0 << 1.0;
    QTest::newRow("-100 Hz is drawn at 2 Hz") << 5 << eqBand(-100, 1, 2) << 2.0 << 1.0;
    QTest::newRow("30 kHz is drawn at 24 kHz") << 5 << eqBand(30000, 1, 2) << 24000.0 << 1.0;
}

void tst_FilterCurve::handle()
{
    QFETCH(int, band);
    QFETCH(CurveBand, values);
    QFETCH(double, freq);
    QFETCH(double, gain);
    FilterCurve fc(band);
    fc.recompute(values, m_scale);
    // The pixel position comes from the reference mapping, not from m_scale's own. For y, -3 dB
    // must give -48 px.
    QVERIFY(std::fabs(fc.handle().x() - ref::freqToX(freq, m_scale.plotWidth())) < 2e-3);
    QVERIFY(std::fabs(fc.handle().y() - 80.0 * gain / 5.0) < 1e-4);

    FilterCurve other(band);
    // A fresh curve that gets nothing but updateHandle has to end at the same point as the one
    // that went through recompute.
    other.updateHandle(values, m_scale);
    QCOMPARE(other.handle(), fc.handle());
    QVERIFY(other.values().isEmpty()); // the handle alone computes no values
}

void tst_FilterCurve::badValuesStayFinite_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<int>("band");
    QTest::addColumn<CurveBand>("values");
    QTest::newRow("EQ at 0 Hz") << 3 << eqBand(0, 6, 2);
    QTest::newRow("EQ at INT_MAX Hz") << 3 << eqBand(std::numeric_limits<int>::max(), 6, 2);
    QTest::newRow("EQ Q 0") << 3 << eqBand(1000, 6, 0);
    QTest::newRow("EQ Q negative") << 3 << eqBand(1000, 6, -2);
    QTest::newRow("EQ Q NaN") << 3 << eqBand(1000, 6, nan);
    QTest::newRow("EQ Q huge") << 3 << eqBand(1000, 6, 1e30);
    QTest::newRow("EQ gain NaN") << 3 << eqBand(1000, nan, 2);
    QTest::newRow("EQ gain +inf") << 3 << eqBand(1000, inf, 2);
    // The cookbook amplitude 10^(gain/40) would overflow even a double at this gain.
    QTest::newRow("EQ gain 1e6") << 3 << eqBand(1000, 1e6, 2);
    QTest::newRow("EQ order NaN") << 3 << eqBand(1000, 6, 2, 0, nan);
    QTest::newRow("LP at 0 Hz") << 32 << crossover(32, 0, 0.70710677, 8);
    QTest::newRow("HP at 0 Hz") << 31 << crossover(31, 0, 0.70710677, 8);
    QTest::newRow("HP at 24 kHz") << 31 << crossover(31, 24000, 0.73310677, 8);
    QTest::newRow("LP Q NaN") << 32 << crossover(32, 1000, nan, 4);
    QTest::newRow("LP order inf") << 32 << crossover(32, 1000, 0.70710677, inf);
    QTest::newRow("HP order -5") << 31 << crossover(31, 1000, 0.70710677, -5);
}

void tst_FilterCurve::badValuesStayFinite()
{
    QFETCH(int, band);
    QFETCH(CurveBand, values);
    FilterCurve fc(band);
    // Which curve bad input gives is left open. It must have the full number of pixels, and the
    // values and the handle must be finite.
    fc.recompute(values, m_scale);
    QCOMPARE(fc.values().size(), m_scale.pixelCount());
    QVERIFY(allFinite(fc.values()));
    QVERIFY(std::isfinite(fc.handle().x()) && std::isfinite(fc.handle().y()));
}

void tst_FilterCurve::bandTable()
{
    // A new table has 16 channels with 33 bands each. EQ bands start active with a gain of 0,
    // while the two crossover bands start with order 0, which is off, at 20 Hz and 20 kHz.
    CurveBandTable table;
    const CurveBand b0 = table.curveBand(0, 0);
    QCOMPARE(b0.freq, 20);
    QCOMPARE(b0.gain, 0.0);
    QCOMPARE(b0.order, 1.0);
    QCOMPARE(table.curveBand(15, 30).freq, 20000);
    QCOMPARE(table.curveBand(3, 31).freq, 20);
    QCOMPARE(table.curveBand(3, 31).order, 0.0);
    QCOMPARE(table.curveBand(3, 32).freq, 20000);
    QCOMPARE(table.curveBand(3, 32).gain, -3.0);

    // Out-of-range channels and bands read as nothing and change nothing.
    for (auto [chn, band] :
         {std::pair(-1, 0), std::pair(16, 0), std::pair(0, -1), std::pair(0, 33)}) {
        // The four pairs lie one step outside each end of both ranges. The write must be dropped,
        // and the read gives order 0, unlike an untouched EQ band with its order of 1.
        table.setBand(chn, band, eqBand(1000, 6, 2));
        const CurveBand b = table.curveBand(chn, band);
        QCOMPARE(b.order, 0.0);
        QCOMPARE(b.gain, 0.0);
    }
    table.setBand(2, 7, eqBand(1234, 5, 6, 8, 1));
    QCOMPARE(table.curveBand(2, 7).freq, 1234);
    QCOMPARE(table.curveBand(2, 7).type, 8);
    // The same band of the neighbouring channel still has its default, so the write went to one
    // channel alone.
    QCOMPARE(table.curveBand(1, 7).freq, 100);
}

// The eight-pixel path and the four-pixel path give every pixel the same bits, including the
// tail past the last whole group and values that hit the floor.
void tst_FilterCurve::widePathGivesTheSameBits()
{
    // 2373 is 8 × 296 + 5 and also 4 × 593 + 1, so neither group size divides it and both paths
    // have a tail.
    constexpr int n = 2368 + 5;
    std::vector<float> h(n), v(n), wide(n), narrow(n);
    for (int i = 0; i < n; ++i) {
        // The angle runs from just above 0 to just below π, with neither end included.
        const double w = 3.14159 * (i + 1) / (n + 1);
        h[size_t(i)] = float(1 - std::cos(w));
        v[size_t(i)] = float(std::sin(w) * std::sin(w));
    }
    // The third section takes its first value from h[700] itself, so it equals the input of that
    // pixel to the last bit.
    const CurveKernels::Section sections[] = {
        {0.02f, 4.0f, 0.25f}, {1.5f, 0.01f, 9.0f}, {h[700], 0.0f, 1.0f}};
    for (const CurveKernels::Section& s : sections) {
        // The setting is shared by the whole process. The old value is kept and put back before
        // the check, because a failing QVERIFY returns at once and would leave the wide path off
        // for later code.
        const bool before = CurveKernels::setWidePathAllowed(true);
        CurveKernels::peaking(h.data(), v.data(), n, s, 17.5f, wide.data());
        CurveKernels::setWidePathAllowed(false);
        CurveKernels::peaking(h.data(), v.data(), n, s, 17.5f, narrow.data());
        CurveKernels::setWidePathAllowed(before);
        // Compares bytes, not numbers, so even a zero with the other sign counts as a difference.
        QVERIFY(std::memcmp(wide.data(), narrow.data(), sizeof(float) * size_t(n)) == 0);
    }
}

QTEST_GUILESS_MAIN(tst_FilterCurve)
#include "tst_filtercurve.moc"
