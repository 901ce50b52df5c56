/*
 * Compares the pixel values that FilterCurve computes for equaliser bands and for the two
 * crossovers with a reference response. The curve tests build a CurveBand, pass it with a scale to
 * recompute(), then read back values, filter sections, sample rate or handle position. Bands 0 to
 * 30 are equaliser bands; 31 is the high pass and 32 the low pass, each with four sections, some
 * of which may be identity. The data also covers silent bands, out-of-range and non-finite
 * settings, and the table that stores bands per channel.
 */
#include "curvekernels.h"
#include "curvescale.h"
#include "filtercurve.h"

#include "curvereference.h"

#include <QTest>

#include <limits>

namespace {

// Widget 1003 x 700: 922 curve pixels (not a multiple of four, so the pixel loops run their
// one-at-a-time tail too) and 80 px per 5 dB.
constexpr int kWidth = 1003;
constexpr int kHeight = 700;

// The default order of 1 means the band is on: silentBands shows that an order near 0 turns an
// equaliser band flat. The default type 0 gives the peaking shape that peakingValues compares with
// the reference.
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

CurveBand crossover(int band, int freq, double q, double order)
{
    // Starting from the band's defaults keeps the gain they hold, which the handle tests expect to
    // be -3 dB. It must not be 0, since a crossover with gain 0 is drawn flat.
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
    double worst = 0.0;
    for (int i = 0; i < fc.values().size(); ++i) {
        const double f = ref::xToFreq(i, s.plotWidth());
        const double db = refDb(f);
        if (db < -200.0)
            continue; // far below anything the plot shows; only finiteness matters there
        // pxPer5dB() pixels stand for 5 dB, so at 80 px a response of -3 dB belongs at -48 px.
        const double err = std::fabs(fc.values().at(i) - s.pxPer5dB() * db / 5.0);
        if (err > worst) {
            worst = err;
            if (worstDb)
                *worstDb = db;
        }
    }
    return worst;
}

// An empty vector passes here and in allZero(), so silentBands and badValuesStayFinite check the
// number of values first.
bool allFinite(const QVector<float>& v)
{
    return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
}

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
    void crossoverSections_data();
    void crossoverSections();
    void crossoverValues_data();
    void crossoverValues();
    void silentBands_data();
    void silentBands();
    void crossoverOffAfterBeingOn();
    void handle_data();
    void handle();
    void badValuesStayFinite_data();
    void badValuesStayFinite();
    void bandTable();

private:
    CurveScale m_scale;
};

void tst_FilterCurve::init()
{
    m_scale = CurveScale();
    m_scale.resize(kWidth, kHeight);
    // The pixel tolerances in the tests rest on this scale. If a check in init() fails, Qt Test
    // does not run the test function for that row.
    QCOMPARE(m_scale.pixelCount(), 922);
    QCOMPARE(m_scale.pxPer5dB(), 80.0f);
}

void tst_FilterCurve::log2Approx_data()
{
    QTest::addColumn<float>("x");
    for (float x : {1e-30f, 1e-12f, 0.001f, 0.5f, 0.70710677f, 0.70710683f, 0.99999994f, 1.0f,
                    1.0000001f, 1.41421354f, 1.5f, 3.0f, 1234.5f, 1e20f, 3e38f})
        QTest::addRow("%g", double(x)) << x;
}

void tst_FilterCurve::log2Approx()
{
    QFETCH(float, x);
    // 5e-6 from the approximation, plus the float rounding of large results.
    const double tol = 5e-6 + 2e-7 * std::fabs(std::log2(double(x)));
    QVERIFY2(std::fabs(CurveKernels::log2Approx(x) - std::log2(double(x))) < tol,
             qPrintable(QString::number(CurveKernels::log2Approx(x) - std::log2(double(x)))));
    // QCOMPARE's float tolerance is relative and shrinks to nothing against 0, so this demands
    // exactly 0 for an input of 1.
    if (x == 1.0f)
        QCOMPARE(CurveKernels::log2Approx(x), 0.0f);
}

void tst_FilterCurve::peakingValues_data()
{
    QTest::addColumn<int>("freq");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("q");
    QTest::newRow("1000 Hz +6 Q1 (48k)") << 1000 << 6.0 << 1.0;
    // 1000 Hz is the last frequency computed at 48 kHz; from 1001 Hz on the rate is 192 kHz. The
    // two rows sit on either side of that switch.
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
    // The column can lie past the last value, in which case there is nothing to compare. Otherwise
    // the magnitude may exceed the band gain by at most 0.01 px; for 6 dB the limit is 96.01 px.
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
    QVERIFY(std::fabs(at1000.stage(0).a1 - r48.a1) < 2e-6);
    QVERIFY(std::fabs(at1001.stage(0).a1 - r192.a1) < 2e-6);
    // The 1 Hz step alone would hardly move the coefficient. A gap above 0.02, ten thousand times
    // the tolerance used above, shows that the rate changed.
    QVERIFY(std::fabs(at1000.stage(0).a1 - at1001.stage(0).a1) > 0.02);
    QCOMPARE(at1000.stageCount(), 1);
}

void tst_FilterCurve::crossoverSections_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("qField");
    QTest::addColumn<double>("order");
    QTest::addColumn<int>("freq");
    QTest::addColumn<QList<double>>("stageQs"); // 0 = identity section
    // k moves the cutoff: a high pass is built at freq * k and a low pass at freq / k. In the 6 dB
    // row at 500 Hz with k 0.465 that gives 232.5 Hz.
    QTest::addColumn<double>("k");

    // For a crossover the Q field selects a filter family instead of a resonance: these three
    // values stand for the BW, Bessel and LR rows. The Qs expected in the actual sections are
    // listed in stageQs and depend on family and order.
    const double bw = 0.70710677, bessel = 0.72010677, lr = 0.73310677;
    QTest::newRow("HP BW 12 dB at 1 kHz")
        << 31 << bw << 2.0 << 1000 << QList<double>{0.67362431, 0, 0, 0} << 1.0;
    QTest::newRow("HP BW 6 dB") << 31 << bw << 1.0 << 500 << QList<double>{0.4, 0, 0, 0} << 0.465;
    QTest::newRow("HP BW 48 dB") << 31 << bw << 8.0 << 80
                                 << QList<double>{0.50999948, 0.6, 0.89999999, 2.56} << 1.0;
    QTest::newRow("HP Bessel 18 dB")
        << 31 << bessel << 3.0 << 2000 << QList<double>{0.526, 0.56666667, 0, 0} << 0.725;
    QTest::newRow("HP LR 42 dB") << 31 << lr << 7.0 << 300 << QList<double>{0.633333, 1, 0.54, 1.34}
                                 << 0.965;
    QTest::newRow("LP BW 30 dB") << 32 << bw << 5.0 << 3000
                                 << QList<double>{1.414, 0.707, 0.56666, 0} << 0.915;
    QTest::newRow("LP Bessel 24 dB")
        << 32 << bessel << 4.0 << 800 << QList<double>{0.53999996, 0.66666667, 0, 0} << 0.945;
    QTest::newRow("LP LR 24 dB") << 32 << lr << 4.0 << 6000 << QList<double>{0.71, 0.71, 0, 0}
                                 << 1.0;
    QTest::newRow("LP LR 6 dB") << 32 << lr << 1.0 << 200 << QList<double>{0.33333333, 0, 0, 0}
                                << 0.65;
    // The Q field need not match a family exactly: 0.9 lies above the LR value and gives its
    // sections, 0.3 lies below the BW value and gives those of BW.
    QTest::newRow("Q above Linkwitz is Linkwitz")
        << 32 << 0.9 << 2.0 << 1000 << QList<double>{0.5, 0, 0, 0} << 1.0;
    QTest::newRow("Q below Butterworth is Butterworth")
        << 31 << 0.3 << 2.0 << 1000 << QList<double>{0.67362431, 0, 0, 0} << 1.0;
    QTest::newRow("order 1.5 rounds to 2")
        << 31 << bw << 1.5 << 1000 << QList<double>{0.67362431, 0, 0, 0} << 1.0;
    QTest::newRow("order 9 is taken as 8")
        << 31 << bw << 9.0 << 80 << QList<double>{0.50999948, 0.6, 0.89999999, 2.56} << 1.0;
    QTest::newRow("order 0 is off") << 31 << bw << 0.0 << 1000 << QList<double>{0, 0, 0, 0} << 1.0;
    // Orders are rounded to whole numbers, so 0.49 becomes 0 and leaves four identity sections,
    // just as 1.5 becomes 2 above.
    QTest::newRow("order 0.49 is off")
        << 32 << bw << 0.49 << 1000 << QList<double>{0, 0, 0, 0} << 1.0;
}

void tst_FilterCurve::crossoverSections()
{
    QFETCH(int, band);
    QFETCH(double, qField);
    QFETCH(double, order);
    QFETCH(int, freq);
    QFETCH(QList<double>, stageQs);
    QFETCH(double, k);

    FilterCurve fc(band);
    fc.recompute(crossover(band, freq, qField, order), m_scale);
    // A crossover reports four sections even when it is off; the unused ones pass the signal
    // through unchanged.
    QCOMPARE(fc.stageCount(), 4);
    const bool highPass = band == 31;
    QCOMPARE(fc.sampleRate(), highPass ? 48000.0 : 192000.0);
    for (int i = 0; i < 4; ++i) {
        const Biquad st = fc.stage(i);
        if (stageQs.at(i) == 0.0) {
            QVERIFY2(st.isIdentity(), qPrintable(QString("stage %1").arg(i)));
            continue;
        }
        // With k below 1 both directions widen the pass band: the high-pass cutoff drops and the
        // low-pass cutoff rises, as in 800 / 0.945 = 846.6 Hz.
        const ref::Section r = highPass ? ref::highPass(freq * k, stageQs.at(i), 48000)
                                        : ref::lowPass(freq / k, stageQs.at(i), 192000);
        const double tol = 2e-6;
        QVERIFY2(std::fabs(st.b0 - r.b0) < tol && std::fabs(st.b1 - r.b1) < tol &&
                     std::fabs(st.b2 - r.b2) < tol && std::fabs(st.a1 - r.a1) < tol &&
                     std::fabs(st.a2 - r.a2) < tol,
                 qPrintable(QString("stage %1").arg(i)));
    }
}

void tst_FilterCurve::crossoverValues_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("freq");
    // Unlike in crossoverSections_data, stageQs holds just the active sections here, without zeros
    // for the identity ones, since identity adds 0 dB.
    QTest::addColumn<QList<double>>("stageQs");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("order");
    QTest::addColumn<double>("qField");

    const double bw = 0.70710677, bessel = 0.72010677, lr = 0.73310677;
    QTest::newRow("HP BW 12 dB 1 kHz")
        << 31 << 1000 << QList<double>{0.67362431} << 1.0 << 2.0 << bw;
    QTest::newRow("HP BW 48 dB 80 Hz")
        << 31 << 80 << QList<double>{0.50999948, 0.6, 0.89999999, 2.56} << 1.0 << 8.0 << bw;
    QTest::newRow("HP LR 42 dB 20 Hz")
        << 31 << 20 << QList<double>{0.633333, 1, 0.54, 1.34} << 0.965 << 7.0 << lr;
    QTest::newRow("HP Bessel 30 dB 18 kHz")
        << 31 << 18000 << QList<double>{0.66666667, 0.66666667, 0.5} << 0.87 << 5.0 << bessel;
    QTest::newRow("LP BW 12 dB 200 Hz")
        << 32 << 200 << QList<double>{0.67362431} << 1.0 << 2.0 << bw;
    // 40 Hz is tiny against 192 kHz, which puts the poles very close to 1, where small rounding
    // errors in the coefficients change the response noticeably.
    QTest::newRow("LP LR 48 dB 40 Hz (192k, low)")
        << 32 << 40 << QList<double>{0.54, 1.34, 0.54, 1.34} << 1.0 << 8.0 << lr;
    // The number of sections is not fixed by the order alone: order 7 takes three here but four in
    // the LR row above.
    QTest::newRow("LP Bessel 42 dB 20 kHz")
        << 32 << 20000 << QList<double>{0.53999996, 0.66666668, 0.71} << 1.0 << 7.0 << bessel;
}

void tst_FilterCurve::crossoverValues()
{
    QFETCH(int, band);
    QFETCH(int, freq);
    QFETCH(QList<double>, stageQs);
    QFETCH(double, k);
    QFETCH(double, order);
    QFETCH(double, qField);

    FilterCurve fc(band);
    fc.recompute(crossover(band, freq, qField, order), m_scale);
    const bool highPass = band == 31;
    const double fs = highPass ? 48000.0 : 192000.0;
    QList<ref::Section> sections;
    for (double q : stageQs)
        sections << (highPass ? ref::highPass(freq * k, q, fs) : ref::lowPass(freq / k, q, fs));
    // A crossover's dB is the sum of its sections' dB.
    double worstDb = 0;
    const double err = maxErrorPx(
        fc, m_scale,
        [&](double f) {
            double db = 0;
            for (const ref::Section& s : sections)
                db += ref::magnitudeDb(s, f, fs);
            return db;
        },
        &worstDb);
    QVERIFY2(err < 0.005, qPrintable(QString("%1 px at %2 dB").arg(err).arg(worstDb)));
    // maxErrorPx skips columns where the reference is below -200 dB, so those are covered by this
    // check alone.
    QVERIFY(allFinite(fc.values()));
}

void tst_FilterCurve::silentBands_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<CurveBand>("values");
    QTest::newRow("gain 0, odd Q and type") << 4 << eqBand(1000, 0.0, 0.01, 3);
    QTest::newRow("gain 0, all-pass") << 4 << eqBand(1000, 0.0, 9, 8);
    QTest::newRow("order 0") << 4 << eqBand(1000, 6.0, 2, 0, 0.0);
    QTest::newRow("order 0.0009") << 4 << eqBand(1000, 6.0, 2, 0, 0.0009);
    QTest::newRow("order -0.0009") << 4 << eqBand(1000, 6.0, 2, 0, -0.0009);
    QTest::newRow("crossover order 0") << 31 << crossover(31, 1000, 0.70710677, 0);
    // The helper has no gain parameter, so the lambda overwrites the gain in place. Gain 0
    // silences the crossover although its order is 4.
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
    // A silent band still holds one zero per pixel column instead of an empty vector.
    QVERIFY(allZero(fc.values()));
    QVERIFY(fc.isFlat());
}

void tst_FilterCurve::crossoverOffAfterBeingOn()
{
    FilterCurve fc(32);
    fc.recompute(crossover(32, 1000, 0.70710677, 4), m_scale);
    QVERIFY(!fc.isFlat());
    QVERIFY(!fc.stage(0).isIdentity());
    // The same object is reused, so coefficients and values left by the previous order would show
    // up here if switching off did not reset them.
    fc.recompute(crossover(32, 1000, 0.70710677, 0), m_scale);
    QVERIFY(allZero(fc.values()));
    for (int i = 0; i < 4; ++i)
        QVERIFY(fc.stage(i).isIdentity());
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
    QTest::newRow("inactive EQ keeps its handle") << 5 << eqBand(400, 3, 2, 0, 0) << 400.0 << 3.0;
    // The crossover handle sits at the gain from the band defaults, -3 dB, for order 2 and order 4
    // alike: -48 px at this scale.
    QTest::newRow("HP at -3 dB") << 31 << crossover(31, 80, 0.70710677, 2) << 80.0 << -3.0;
    QTest::newRow("LP at -3 dB") << 32 << crossover(32, 6000, 0.70710677, 4) << 6000.0 << -3.0;
    // The frequency used for the handle is held between 2 Hz and 24 kHz; the settings themselves
    // may lie outside.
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
    QVERIFY(std::fabs(fc.handle().x() - ref::freqToX(freq, m_scale.plotWidth())) < 2e-3);
    QVERIFY(std::fabs(fc.handle().y() - 80.0 * gain / 5.0) < 1e-4);

    FilterCurve other(band);
    // updateHandle() on a fresh curve must land where recompute() puts the handle, so a caller can
    // move the handle without paying for the curve.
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
    // NaN fails comparisons in both directions, so a plain lower or upper limit does not catch it.
    // The same goes for the gain and order rows.
    QTest::newRow("EQ Q NaN") << 3 << eqBand(1000, 6, nan);
    QTest::newRow("EQ Q huge") << 3 << eqBand(1000, 6, 1e30);
    QTest::newRow("EQ gain NaN") << 3 << eqBand(1000, nan, 2);
    QTest::newRow("EQ gain +inf") << 3 << eqBand(1000, inf, 2);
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
    fc.recompute(values, m_scale);
    // Unusable settings still give a full set of values; which values they are is left open, as
    // long as they are finite.
    QCOMPARE(fc.values().size(), m_scale.pixelCount());
    QVERIFY(allFinite(fc.values()));
    QVERIFY(std::isfinite(fc.handle().x()) && std::isfinite(fc.handle().y()));
}

void tst_FilterCurve::bandTable()
{
    CurveBandTable table;
    const CurveBand b0 = table.curveBand(0, 0);
    QCOMPARE(b0.freq, 20);
    QCOMPARE(b0.gain, 0.0);
    QCOMPARE(b0.order, 1.0);
    QCOMPARE(table.curveBand(15, 30).freq, 20000);
    // The high pass starts switched off, with order 0. The two crossovers start at the outer ends
    // of the range, 20 Hz and 20 kHz.
    QCOMPARE(table.curveBand(3, 31).freq, 20);
    QCOMPARE(table.curveBand(3, 31).order, 0.0);
    QCOMPARE(table.curveBand(3, 32).freq, 20000);
    QCOMPARE(table.curveBand(3, 32).gain, -3.0);

    // Out-of-range channels and bands read as nothing and change nothing.
    for (auto [chn, band] :
         {std::pair(-1, 0), std::pair(16, 0), std::pair(0, -1), std::pair(0, 33)}) {
        // Valid channels are 0 to 15 and valid bands 0 to 32. Reading a cell outside gives order 0
        // and gain 0 even after this write.
        table.setBand(chn, band, eqBand(1000, 6, 2));
        const CurveBand b = table.curveBand(chn, band);
        QCOMPARE(b.order, 0.0);
        QCOMPARE(b.gain, 0.0);
    }
    table.setBand(2, 7, eqBand(1234, 5, 6, 8, 1));
    QCOMPARE(table.curveBand(2, 7).freq, 1234);
    QCOMPARE(table.curveBand(2, 7).type, 8);
    QCOMPARE(table.curveBand(1, 7).freq, 100);
}

QTEST_GUILESS_MAIN(tst_FilterCurve)
#include "tst_filtercurve.moc"
