/*
 * Checks the single-precision filter sections and the small CurveMath helpers against values
 * worked out a second way in double precision. A _data slot fills a table of inputs and the slot
 * of the same name fetches one row at a time. For coefficients and magnitudes it builds the
 * section through Biquad and its twin through ref::, then compares the two within a tolerance.
 * Sample rates for these come from ref::, the row or a literal, so a wrong rate choice in
 * CurveMath fails its own test instead of shifting both sides. The tests share no state.
 */
#include "biquad.h"

#include "curvereference.h"

#include <QTest>

#include <limits>

namespace {

// The bound is inclusive. If either value is NaN the comparison is false, so a NaN coefficient
// fails the test instead of slipping through.
bool near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

// Single-precision coefficients against the double-precision formulas.
bool sameSection(const Biquad& bq, const ref::Section& r)
{
    // The tolerance is absolute. Coefficients reach a size of about 2 (a1 at low frequencies),
    // where neighbouring floats lie about 1.2e-7 apart, so this leaves room for some sixteen float
    // steps.
    const double tol = 2e-6;
    return near(bq.b0, r.b0, tol) && near(bq.b1, r.b1, tol) && near(bq.b2, r.b2, tol) &&
           near(bq.a1, r.a1, tol) && near(bq.a2, r.a2, tol);
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data slot by name alone, so
// the two must be renamed together. A slot without a _data partner runs once.
class tst_Biquad : public QObject
{
    Q_OBJECT

private slots:
    void identity();
    void peakingCoefficients_data();
    void peakingCoefficients();
    void peakingSampleRate_data();
    void peakingSampleRate();
    void crossoverCoefficients_data();
    void crossoverCoefficients();
    void magnitude_data();
    void magnitude();
    void magnitudeOfAZeroIsFloored();
    void roundHalfAway_data();
    void roundHalfAway();
    void characteristic_data();
    void characteristic();
    void prototypesClampOrderAndCharacteristic();
    void clampFreq_data();
    void clampFreq();
};

void tst_Biquad::identity()
{
    const Biquad id;
    QVERIFY(id.isIdentity());
    QCOMPARE(id.b0, 1.0f);
    // QCOMPARE on floating-point values allows a relative error only, which shrinks to nothing
    // against 0, so the four coefficients must cancel to exactly zero.
    QCOMPARE(id.a1 + id.a2 + id.b1 + id.b2, 0.0f);
    QCOMPARE(id.magnitudeDb(1000, 48000), 0.0);
    QCOMPARE(id.magnitudeDb(20, 192000), 0.0);
    QVERIFY(!Biquad::peaking(1000, 3, 1, 48000).isIdentity());
}

void tst_Biquad::peakingCoefficients_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("q");
    // 1000 and 1001 Hz sit on either side of the rate switch: the first section is computed at
    // 48000, the second at 192000, with clearly different coefficients.
    QTest::newRow("1000 Hz +6 dB Q1") << 1000.0 << 6.0 << 1.0;
    QTest::newRow("1001 Hz +6 dB Q1") << 1001.0 << 6.0 << 1.0;
    QTest::newRow("20 Hz +12 dB Q9") << 20.0 << 12.0 << 9.0;
    QTest::newRow("20 kHz -12 dB Q0.7") << 20000.0 << -12.0 << 0.7;
    QTest::newRow("63 Hz -7.5 dB Q4.3") << 63.0 << -7.5 << 4.3;
    // With 0 dB the amplitude factor is 1, so the numerator equals the denominator. The section
    // passes everything unchanged although b1, b2, a1 and a2 are not zero.
    QTest::newRow("0 dB") << 500.0 << 0.0 << 2.0;
}

void tst_Biquad::peakingCoefficients()
{
    QFETCH(double, f0);
    QFETCH(double, gain);
    QFETCH(double, q);
    // ref::peaking() picks its rate from f0 by itself, so Biquad must be given the same one or the
    // two would describe different filters.
    const Biquad bq = Biquad::peaking(f0, gain, q, ref::peakingRate(f0));
    QVERIFY(sameSection(bq, ref::peaking(f0, gain, q)));
    // The cookbook peaking filter shares its pole and zero angle: b1 = a1.
    QCOMPARE(bq.b1, bq.a1);
}

void tst_Biquad::peakingSampleRate_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("fs");
    QTest::newRow("20") << 20.0 << 48000.0;
    // The switch lies strictly above 1000 Hz: 1000 still gets the low rate.
    QTest::newRow("1000") << 1000.0 << 48000.0;
    QTest::newRow("1001") << 1001.0 << 192000.0;
    QTest::newRow("20000") << 20000.0 << 192000.0;
}

void tst_Biquad::peakingSampleRate()
{
    QFETCH(double, f0);
    QFETCH(double, fs);
    QCOMPARE(CurveMath::peakingSampleRate(f0), fs);
}

void tst_Biquad::crossoverCoefficients_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<double>("fc");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("fs");
    QTest::newRow("HP 1000 Hz Q0.6736 48k") << true << 1000.0 << 0.67362431 << 48000.0;
    QTest::newRow("HP 20 Hz Q2.56 48k") << true << 20.0 << 2.56 << 48000.0;
    QTest::newRow("LP 5000 Hz Q0.5 192k") << false << 5000.0 << 0.5 << 192000.0;
    QTest::newRow("LP 60 Hz Q1.34 192k") << false << 60.0 << 1.34 << 192000.0;
}

void tst_Biquad::crossoverCoefficients()
{
    QFETCH(bool, highPass);
    QFETCH(double, fc);
    QFETCH(double, q);
    QFETCH(double, fs);
    const Biquad bq = highPass ? Biquad::highPass(fc, q, fs) : Biquad::lowPass(fc, q, fs);
    QVERIFY(sameSection(bq, highPass ? ref::highPass(fc, q, fs) : ref::lowPass(fc, q, fs)));
    // Both numerators are symmetric, with (1 + c) / 2 or (1 - c) / 2 at either end. QCOMPARE holds
    // the two to a relative error, which is stricter than sameSection() when they are small, as
    // for the 60 Hz low-pass.
    QCOMPARE(bq.b0, bq.b2);
}

void tst_Biquad::magnitude_data()
{
    QTest::addColumn<int>("kind"); // 0 peaking, 1 high-pass, 2 low-pass
    QTest::addColumn<double>("fc");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("f");
    QTest::newRow("peak at its centre") << 0 << 1000.0 << 2.0 << 6.0 << 1000.0;
    QTest::newRow("peak an octave off") << 0 << 1000.0 << 2.0 << 6.0 << 2000.0;
    QTest::newRow("dip at 5k (192k)") << 0 << 5000.0 << 4.0 << -9.0 << 5000.0;
    QTest::newRow("HP at cutoff") << 1 << 1000.0 << 0.7071 << 0.0 << 1000.0;
    QTest::newRow("HP two octaves down") << 1 << 1000.0 << 0.7071 << 0.0 << 250.0;
    QTest::newRow("LP at cutoff") << 2 << 3000.0 << 0.7071 << 0.0 << 3000.0;
    QTest::newRow("LP an octave up") << 2 << 3000.0 << 0.7071 << 0.0 << 6000.0;
}

void tst_Biquad::magnitude()
{
    QFETCH(int, kind);
    QFETCH(double, fc);
    QFETCH(double, q);
    QFETCH(double, gain);
    QFETCH(double, f);
    // A peaking section takes its rate from the centre frequency, since ref::peaking() does so
    // too. The crossover kinds take one fixed rate each, which is passed to both sides.
    const double fs = kind == 0 ? ref::peakingRate(fc) : kind == 1 ? 48000.0 : 192000.0;
    const Biquad bq = kind == 0   ? Biquad::peaking(fc, gain, q, fs)
                      : kind == 1 ? Biquad::highPass(fc, q, fs)
                                  : Biquad::lowPass(fc, q, fs);
    const ref::Section r = kind == 0   ? ref::peaking(fc, gain, q)
                           : kind == 1 ? ref::highPass(fc, q, fs)
                                       : ref::lowPass(fc, q, fs);
    const double expected = ref::magnitudeDb(r, f, fs);
    // The tolerance here is in dB, not in coefficient units.
    QVERIFY2(near(bq.magnitudeDb(f, fs), expected, 1e-3),
             qPrintable(QString("%1 vs %2").arg(bq.magnitudeDb(f, fs)).arg(expected)));
    // At its centre a peaking section gives exactly its gain: for +6 dB, A = 10^(6/40) = 1.4125
    // and A squared is 1.9953, which is 6 dB again. Comparing doubles with == is fine because both
    // come from the same literal in the row.
    if (kind == 0 && f == fc)
        QVERIFY(near(bq.magnitudeDb(f, fs), gain, 1e-3));
    if (kind != 0 && f == fc) // a Butterworth section is -3 dB at its cutoff
        QVERIFY(near(bq.magnitudeDb(f, fs), -3.0103, 1e-2));
}

void tst_Biquad::magnitudeOfAZeroIsFloored()
{
    // A low-pass has its zero at Nyquist: no minus infinity, but a floor far below the plot.
    const Biquad lp = Biquad::lowPass(1000, 0.7, 48000);
    // 24000 is half of 48000, so the cosine is -1 and b0 + b2 cancels against b1. The numerator
    // vanishes, and its bare logarithm would be minus infinity.
    const double db = lp.magnitudeDb(24000, 48000);
    QVERIFY(std::isfinite(db));
    QVERIFY(db < -150.0);
}

void tst_Biquad::roundHalfAway_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5") << 0.5 << 1;
    QTest::newRow("-0.5") << -0.5 << -1;
    QTest::newRow("1.49") << 1.49 << 1;
    // Rounding half to even would give 2 here.
    QTest::newRow("2.5") << 2.5 << 3;
    // Adding 0.5 and taking the floor would give -2 here, so the sign has to be taken into
    // account.
    QTest::newRow("-2.5") << -2.5 << -3;
    QTest::newRow("0.4999") << 0.4999 << 0;
    // Converting NaN or a value beyond the int range to int is undefined in C++, so both must be
    // caught before the cast; the agreed result is 0.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("1e300") << 1e300 << 0;
}

void tst_Biquad::roundHalfAway()
{
    QFETCH(double, v);
    QFETCH(int, rounded);
    QCOMPARE(CurveMath::roundHalfAway(v), rounded);
}

void tst_Biquad::characteristic_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("t");
    // Q = 0.70710677 + 0.013 t
    QTest::newRow("Butterworth") << 0.70710677 << 0;
    QTest::newRow("Bessel") << 0.72010677 << 1;
    QTest::newRow("Linkwitz") << 0.73310677 << 2;
    QTest::newRow("Bessel as float") << double(0.72010677f) << 1;
    // (0.7331 - 0.70710677) / 0.013 is about 1.9995, so the quotient must be rounded; truncating
    // it would give 1.
    QTest::newRow("0.7331 rounds to Linkwitz") << 0.7331 << 2;
    // Here t would be about 14.8 and in the next row about -15.9; both are clamped to the range 0
    // to 2.
    QTest::newRow("above 2 is Linkwitz") << 0.9 << 2;
    QTest::newRow("below 0 is Butterworth") << 0.5 << 0;
    QTest::newRow("just below a half step") << 0.70710677 + 0.013 * 0.49 << 0;
    QTest::newRow("just above a half step") << 0.70710677 + 0.013 * 0.51 << 1;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void tst_Biquad::characteristic()
{
    QFETCH(double, q);
    QFETCH(int, t);
    QCOMPARE(CurveMath::crossoverCharacteristic(q), t);
}

void tst_Biquad::prototypesClampOrderAndCharacteristic()
{
    // Kept as a reference, because the checks below compare addresses: a clamped request must
    // return the very same prototype object, and a copy would have an address of its own.
    const CurveMath::CrossoverPrototype& bw8 = CurveMath::crossoverPrototype(0, 8);
    QCOMPARE(&CurveMath::crossoverPrototype(0, 9), &bw8);
    QCOMPARE(&CurveMath::crossoverPrototype(-1, 8), &bw8);
    QCOMPARE(&CurveMath::crossoverPrototype(1, 0), &CurveMath::crossoverPrototype(1, 1));
    QCOMPARE(&CurveMath::crossoverPrototype(5, 4), &CurveMath::crossoverPrototype(2, 4));
    // Linkwitz-Riley has even orders only; an odd one a unit holds is drawn one order up.
    QCOMPARE(&CurveMath::crossoverPrototype(2, 3), &CurveMath::crossoverPrototype(2, 4));
    // Order 0 ends at 2: clamped to 1, which is odd, and then drawn one order up.
    QCOMPARE(&CurveMath::crossoverPrototype(2, 0), &CurveMath::crossoverPrototype(2, 2));
    QCOMPARE(CurveMath::drawnCrossoverOrder(2, 7), 8);
    QCOMPARE(CurveMath::drawnCrossoverOrder(1, 7), 7);
    for (int n = 1; n <= 8; ++n) {
        QCOMPARE(CurveMath::isDefinedCrossover(0, n), true);
        QCOMPARE(CurveMath::isDefinedCrossover(1, n), true);
        QCOMPARE(CurveMath::isDefinedCrossover(2, n), n % 2 == 0);
        // Every section is counted: n poles in all.
        for (int t = 0; t < 3; ++t) {
            const CurveMath::CrossoverPrototype& p = CurveMath::crossoverPrototype(t, n);
            int poles = 0;
            // A section with q == 0 is of first order and has one pole; the others have two. An
            // odd total such as 7 therefore needs an odd number of first-order sections.
            for (int i = 0; i < p.count; ++i)
                poles += p.sections[i].q == 0.0 ? 1 : 2;
            // Compared with the drawn order and not with n, since characteristic 2 with n = 3 has
            // the four poles of order 4.
            QCOMPARE(poles, CurveMath::drawnCrossoverOrder(t, n));
        }
    }
}

void tst_Biquad::clampFreq_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("clamped");
    QTest::newRow("1") << 1.0 << 2.0;
    QTest::newRow("2") << 2.0 << 2.0;
    QTest::newRow("-3") << -3.0 << 2.0;
    // Comparisons with NaN are false, so a plain range check would let it pass; it has to end at
    // the lower bound.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 2.0;
    QTest::newRow("1000") << 1000.0 << 1000.0;
    QTest::newRow("24000") << 24000.0 << 24000.0;
    QTest::newRow("24001") << 24001.0 << 24000.0;
}

void tst_Biquad::clampFreq()
{
    QFETCH(double, f);
    QFETCH(double, clamped);
    QCOMPARE(CurveMath::clampFreq(f), clamped);
}

// No GUI is needed here. The class is declared in this source file, so the moc output has to be
// included below it.
QTEST_GUILESS_MAIN(tst_Biquad)
#include "tst_biquad.moc"
