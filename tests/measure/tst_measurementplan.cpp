/*
 * Pins down the sample positions in a measurement plan: where the markers, the sweep and the
 * output switches fall, how long the signal and the recording are, and which plans count as
 * invalid. The positions are written out as sums in samples, so a changed default fails in the
 * term it belongs to. The rendered signal is then checked against those positions, and plans for
 * other sample rates against the 48 kHz one.
 */
#include "plan.h"

#include <QtTest>

using namespace Measure;

class tst_MeasurementPlan : public QObject
{
    Q_OBJECT
private slots:
    void defaultLayout();
    void signalHoldsMarkersAndSweep();
    void otherRates_data();
    void otherRates();
    void invalidPlans();
};

void tst_MeasurementPlan::defaultLayout()
{
    const MeasurementPlan p;
    QVERIFY(p.isValid());
    QCOMPARE(p.sampleRate(), 48000.0);
    QCOMPARE(p.sweep.length, 1 << 18);
    QCOMPARE(p.firstMarkerStart(), 24000);
    // Half a second of lead-in, the 8192-sample marker and a gap of 1.2 s put the sweep at 89792.
    QCOMPARE(p.sweepStart(), 24000 + 8192 + 57600);
    QCOMPARE(p.secondMarkerStart(), p.sweepStart() + (1 << 18) + 57600);
    QCOMPARE(p.signalLength(), p.secondMarkerStart() + 8192 + 14400);
    QCOMPARE(p.recordLength(), p.signalLength() + 28800);
    // Outputs are switched in the middle of each gap, 28800 samples (0.6 s) from either side, at
    // 60992 and 380736.
    QCOMPARE(p.switchPoints(),
             (std::vector<int>{24000 + 8192 + 28800, p.sweepStart() + (1 << 18) + 28800}));
    MeasurementPlan plain;
    plain.useMarkers = false;
    // Without markers the sweep takes the place of the first marker, and there is nothing to
    // switch.
    QCOMPARE(plain.sweepStart(), 24000);
    QVERIFY(plain.switchPoints().empty());
}

void tst_MeasurementPlan::signalHoldsMarkersAndSweep()
{
    const MeasurementPlan p;
    const std::vector<float> s = p.signal();
    QCOMPARE(int(s.size()), p.signalLength());
    auto silent = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (s[std::size_t(i)] != 0)
                return false;
        return true;
    };
    QVERIFY(silent(0, p.firstMarkerStart()));
    // Looks at 100 samples rather than one, because a sweep may start on a zero sample.
    QVERIFY(!silent(p.firstMarkerStart(), p.firstMarkerStart() + 100));
    QVERIFY(silent(p.firstMarkerStart() + p.marker.length, p.sweepStart()));
    QVERIFY(!silent(p.sweepStart(), p.sweepStart() + 100));
    QVERIFY(silent(p.sweepStart() + p.sweep.length, p.secondMarkerStart()));
    QVERIFY(silent(p.secondMarkerStart() + p.marker.length, p.signalLength()));
    // Both markers are the same.
    for (int i = 0; i < p.marker.length; ++i)
        QCOMPARE(s[std::size_t(p.firstMarkerStart() + i)],
                 s[std::size_t(p.secondMarkerStart() + i)]);
}

void tst_MeasurementPlan::otherRates_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("sweepLength");
    QTest::addColumn<double>("endHz");
    // The sweep keeps its duration of about 5.46 s: 262144 * 44100 / 48000 = 240844.8, cut to
    // 240844. Its end is 24 kHz or half the sample rate, whichever is lower.
    QTest::newRow("44.1 kHz") << 44100.0 << 240844 << 22050.0;
    QTest::newRow("48 kHz") << 48000.0 << 262144 << 24000.0;
    QTest::newRow("96 kHz") << 96000.0 << 524288 << 24000.0;
}

void tst_MeasurementPlan::otherRates()
{
    QFETCH(double, rate);
    QFETCH(int, sweepLength);
    QFETCH(double, endHz);
    const MeasurementPlan p = MeasurementPlan::standard(rate);
    QVERIFY(p.isValid());
    QCOMPARE(p.sampleRate(), rate);
    QCOMPARE(p.sweep.length, sweepLength);
    QCOMPARE(p.sweep.endHz, endHz);
    QCOMPARE(p.marker.sampleRate, rate);
}

void tst_MeasurementPlan::invalidPlans()
{
    MeasurementPlan p;
    p.impulseSeconds = p.gapSeconds; // the response would run into the next marker
    QVERIFY(!p.isValid());
    // Starts again from a valid plan, so each check breaks one rule only: here the marker's rate
    // differs from the sweep's, and below the sweep ends above half of 48 kHz.
    p = MeasurementPlan();
    p.marker.sampleRate = 44100;
    QVERIFY(!p.isValid());
    p = MeasurementPlan();
    p.sweep.endHz = 30000;
    QVERIFY(!p.isValid());
}

QTEST_GUILESS_MAIN(tst_MeasurementPlan)
#include "tst_measurementplan.moc"
