#include "autoeq.h"
#include "biquad.h"
#include "syntheticresponse.h"

#include <QtTest>
#include <cmath>

namespace {

using synthetic::Peak;

FrequencyResponse measured(double level, const QVector<Peak>& peaks)
{
    return synthetic::response(level, std::vector<Peak>(peaks.begin(), peaks.end()));
}

// Measurement plus the bands, by the plain biquad formulas, at f.
double withBands(const FrequencyResponse& m, const QVector<EqBandSetting>& bands, double f)
{
    double db = m.valueAt(f);
    for (const EqBandSetting& b : bands) {
        const double fs = CurveMath::peakingSampleRate(b.freq);
        db += Biquad::peaking(b.freq, b.gain, b.q, fs).magnitudeDb(f, fs);
    }
    return db;
}

// Largest deviation of measurement + bands from target + level over lo..hi.
double worstDeviation(const FrequencyResponse& m, const AutoEqResult& r, double lo, double hi,
                      const FrequencyResponse& target = FrequencyResponse())
{
    double worst = 0.0;
    for (double f : ResponseGrid::logSpaced(lo, hi, 96)) {
        const double want = r.level + (target.isEmpty() ? 0.0 : target.valueAt(f));
        worst = std::max(worst, std::fabs(withBands(m, r.bands, f) - want));
    }
    return worst;
}

void checkLimits(const AutoEqResult& r, const AutoEqSettings& s)
{
    QCOMPARE(r.bands.size(), 31);
    for (int i = 0; i < 31; ++i) {
        const EqBandSetting& b = r.bands.at(i);
        QVERIFY(b.gain >= s.limits.gainMin && b.gain <= std::max(0.0, s.maxBoost));
        QVERIFY(b.q >= s.limits.qMin && b.q <= s.limits.qMax);
        QVERIFY(b.freq >= 20 && b.freq <= 20000);
        // Bands keep frequency order (two may share a frequency with different widths).
        if (i > 0 && b.gain != 0.0 && r.bands.at(i - 1).gain != 0.0)
            QVERIFY(b.freq >= r.bands.at(i - 1).freq);
    }
}

const CurveBand Off31 = CurveBand::defaults(HighPassBand);
const CurveBand Off32 = CurveBand::defaults(LowPassBand);

} // namespace

class tst_AutoEq : public QObject
{
    Q_OBJECT
private slots:
    void flattensKnownFilters_data();
    void flattensKnownFilters();
    void followsAHouseCurveWithFewPoints();
    void crossoverIsPartOfThePrediction_data();
    void crossoverIsPartOfThePrediction();
    void nothingToFit();
};

void tst_AutoEq::flattensKnownFilters_data()
{
    QTest::addColumn<QVector<Peak>>("peaks");
    QTest::addColumn<double>("maxBoost");
    QTest::newRow("peaks, cut only") << QVector<Peak>{{63, 7, 4},     {180, 4, 2},  {950, 5, 3},
                                                      {2600, 3, 1.2}, {7000, 6, 5}, {12500, 4, 2.5}}
                                     << 0.0;
    QTest::newRow("peaks and dips, boost allowed")
        << QVector<Peak>{{45, 6, 3},   {120, -6, 2.5}, {400, 4, 1.5}, {1500, -4, 4},
                         {3200, 5, 6}, {6000, -3, 1},  {11000, 5, 3}}
        << 12.0;
}

void tst_AutoEq::flattensKnownFilters()
{
    QFETCH(QVector<Peak>, peaks);
    QFETCH(double, maxBoost);
    const FrequencyResponse m = measured(84.0, peaks);
    AutoEqSettings s;
    s.freqLo = 40;
    s.freqHi = 16000;
    s.maxBoost = maxBoost;
    const AutoEqResult r = AutoEq::fit(m, Off31, Off32, s);
    QVERIFY(r.ok);
    checkLimits(r, s);
    QVERIFY(r.usedBands >= peaks.size());
    QVERIFY2(r.maxDeviation <= 1.0, qPrintable(QString::number(r.maxDeviation)));
    const double worst = worstDeviation(m, r, 40, 16000);
    QVERIFY2(worst <= 1.0, qPrintable(QString::number(worst)));
    QVERIFY(std::fabs(r.level - 84.0) < 1.0);
}

void tst_AutoEq::followsAHouseCurveWithFewPoints()
{
    FrequencyResponse target;
    ParseError error;
    QVERIFY(ResponseFile::parse("20 8\n150 0\n20000 -5\n", &target, &error, 1));
    const FrequencyResponse m = measured(70.0, {{2000, 3, 2}});
    AutoEqSettings s;
    s.freqLo = 30;
    s.freqHi = 18000;
    s.maxBoost = 12;
    s.target = target;
    const AutoEqResult r = AutoEq::fit(m, Off31, Off32, s);
    QVERIFY(r.ok);
    checkLimits(r, s);
    const double worst = worstDeviation(m, r, 30, 18000, target);
    QVERIFY2(worst <= 1.0, qPrintable(QString::number(worst)));
    // The bass rise of the target was followed by boosting.
    double bassGain = 0.0;
    for (const EqBandSetting& b : r.bands)
        if (b.freq < 100)
            bassGain += b.gain;
    QVERIFY(bassGain > 3.0);
}

void tst_AutoEq::crossoverIsPartOfThePrediction_data()
{
    QTest::addColumn<QVector<Peak>>("peaks");
    QTest::newRow("resonance in the passband") << QVector<Peak>{{3000, 5, 3}};
    // A peak far down the crossover's stop band is not the EQ's to correct.
    QTest::newRow("and one in the stop band") << QVector<Peak>{{60, 8, 3}, {3000, 5, 3}};
}

void tst_AutoEq::crossoverIsPartOfThePrediction()
{
    // A flat measurement with one resonance at 3 kHz through a 24 dB/oct high-pass at 200 Hz,
    // fitted from 50 Hz, cutting only. The crossover's roll-off is meant: it must neither
    // lower the level the passband is held to nor draw bands into wide cuts across the
    // passband. The resonance is all there is to correct.
    QFETCH(QVector<Peak>, peaks);
    CurveBand hp = Off31;
    hp.freq = 200;
    hp.order = 4;
    const FrequencyResponse m = measured(80.0, peaks);
    AutoEqSettings s;
    s.freqLo = 50;
    s.freqHi = 16000;
    const AutoEqResult r = AutoEq::fit(m, hp, Off32, s);
    QVERIFY(r.ok);
    checkLimits(r, s);
    const int at100 = int(std::lround(std::log2(100.0 / 50.0) * 48));
    QVERIFY(r.measuredDb.at(at100) < 80.0 - 9.0); // the filter is in the measured curve
    QVERIFY2(r.usedBands <= 3, qPrintable(QString::number(r.usedBands)));
    QVERIFY2(std::fabs(r.level - 80.0) < 0.5, qPrintable(QString::number(r.level)));
    for (const EqBandSetting& b : r.bands) {
        // Bands away from the resonance (more than an octave) stay (almost) flat.
        if (std::fabs(std::log2(b.freq / 3000.0)) > 1.0)
            QVERIFY2(std::fabs(b.gain) < 0.5,
                     qPrintable(QString("%1 Hz %2 dB").arg(b.freq).arg(b.gain)));
    }
    // The passband above the crossover, away from the resonance, keeps its own level.
    for (int k = 0; k < r.freqs.size(); ++k) {
        const double f = r.freqs.at(k);
        if (f < 500.0 || std::fabs(std::log2(f / 3000.0)) < 1.0)
            continue;
        QVERIFY2(std::fabs(r.predictedDb.at(k) - 80.0) <= 1.0,
                 qPrintable(QString("%1 Hz: %2 dB").arg(f).arg(r.predictedDb.at(k))));
    }
    // The resonance itself is taken down.
    const double worst = worstDeviation(m, r, 1500, 6000);
    QVERIFY2(worst <= 1.0, qPrintable(QString::number(worst)));
}

void tst_AutoEq::nothingToFit()
{
    AutoEqSettings s;
    QVERIFY(!AutoEq::fit(FrequencyResponse(), Off31, Off32, s).ok);
    s.freqLo = 5000;
    s.freqHi = 1000;
    QVERIFY(!AutoEq::fit(measured(80, {}), Off31, Off32, s).ok);
    // A flat measurement needs no band.
    AutoEqSettings flat;
    const AutoEqResult r = AutoEq::fit(measured(80, {}), Off31, Off32, flat);
    QVERIFY(r.ok);
    QCOMPARE(r.usedBands, 0);
}

QTEST_GUILESS_MAIN(tst_AutoEq)
#include "tst_autoeq.moc"
