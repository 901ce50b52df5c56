#include "response.h"
#include "syntheticroom.h"
#include "timing.h"

#include <QtTest>

#include <cmath>

using namespace Measure;

// Responses from impulse responses: windows, smoothing, phase and group delay, and the
// timing helpers on known responses.
class tst_Response : public QObject
{
    Q_OBJECT
private slots:
    void smoothingWidths_data();
    void smoothingWidths();
    void pureDelayPhaseAndGroupDelay();
    void frequencyDependentWindowDropsLateReflections();
    void subSamplePeak_data();
    void subSamplePeak();
    void wooferByGroupDelay();
};

void tst_Response::smoothingWidths_data()
{
    QTest::addColumn<int>("denominator");
    for (int d : {1, 3, 6, 12, 24, 48})
        QTest::newRow(qPrintable(QString("1/%1").arg(d))) << d;
}

// A level of 1 (power) on a band of 1/48 octave at 1 kHz, 0 elsewhere: smoothed with a band of
// 1/d octave it keeps its energy, spread over the band.
void tst_Response::smoothingWidths()
{
    QFETCH(int, denominator);
    Response r;
    for (int i = -480; i <= 480; ++i) {
        r.freqs.push_back(1000 * std::pow(2.0, i / 480.0));
        r.db.push_back(std::abs(i) <= 5 ? 0.0 : -300.0);
    }
    const Response s = smooth(r, Smoothing::octave(denominator));
    // The band: 10 steps of 1/480 octave at full power and the linear ramps to nothing.
    const double expected = 10 * std::log10((11.0 / 480) / (1.0 / denominator));
    QVERIFY2(std::abs(s.dbAt(1000) - std::min(0.0, expected)) < 0.15,
             qPrintable(QString::number(s.dbAt(1000))));
    QCOMPARE(Smoothing::octave(denominator).widthAt(50), 1.0 / denominator);
    QCOMPARE(Smoothing::variable().widthAt(50), 1.0 / 48);
    QVERIFY(std::abs(Smoothing::variable().widthAt(1000) - 1.0 / 12) < 1e-12);
    QVERIFY(std::abs(Smoothing::variable().widthAt(20000) - 1.0 / 3) < 1e-12);
}

void tst_Response::pureDelayPhaseAndGroupDelay()
{
    ImpulseResponse ir;
    ir.samples.assign(4000, 0.0);
    ir.zeroIndex = 1000;
    ir.samples[1048] = 0.5; // 1 ms after t = 0, -6 dB
    const Response r = computeResponse(ir, ResponseSettings());
    for (double f : {100.0, 1000.0, 5000.0}) {
        int i = 0;
        while (r.freqs[std::size_t(i)] < f)
            ++i;
        const double fi = r.freqs[std::size_t(i)];
        QVERIFY(std::abs(r.db[std::size_t(i)] + 6.0206) < 0.01);
        QVERIFY(std::abs(r.groupDelay[std::size_t(i)] - 1e-3) < 1e-7);
        double expected = std::fmod(-360 * fi * 1e-3, 360.0);
        double diff = std::fmod(r.phase[std::size_t(i)] - expected + 540, 360.0) - 180;
        QVERIFY2(std::abs(diff) < 0.5, qPrintable(QString::number(diff)));
    }
}

// A reflection 10 ms after the direct sound makes a comb; 15 cycles of window see it at 300 Hz
// (50 ms) but not at 5 kHz (3 ms).
void tst_Response::frequencyDependentWindowDropsLateReflections()
{
    ImpulseResponse ir;
    ir.samples.assign(24000, 0.0);
    ir.zeroIndex = 100;
    ir.samples[100] = 1;
    ir.samples[580] = 0.5;
    ResponseSettings settings;
    const Response plain = computeResponse(ir, settings);
    settings.frequencyDependent = true;
    const Response fdw = computeResponse(ir, settings);
    auto ripple = [](const Response& r, double lo, double hi) {
        double mn = 1e9, mx = -1e9;
        for (int i = 0; i < r.size(); ++i)
            if (r.freqs[std::size_t(i)] >= lo && r.freqs[std::size_t(i)] <= hi) {
                mn = std::min(mn, r.db[std::size_t(i)]);
                mx = std::max(mx, r.db[std::size_t(i)]);
            }
        return mx - mn;
    };
    QVERIFY(ripple(plain, 4000, 8000) > 8);
    QVERIFY(ripple(fdw, 4000, 8000) < 1);
    QVERIFY(ripple(fdw, 200, 400) > 8);
}

void tst_Response::subSamplePeak_data()
{
    QTest::addColumn<double>("centre");
    for (double c : {100.0, 100.1, 100.25, 100.5, 100.77, 100.99})
        QTest::newRow(qPrintable(QString::number(c))) << c;
}

void tst_Response::subSamplePeak()
{
    QFETCH(double, centre);
    ImpulseResponse ir;
    ir.samples = Synthetic::bandPass(2000, 20000, centre, 64);
    ir.samples.resize(400, 0.0);
    QVERIFY(std::abs(Timing::subSamplePeak(ir, ir.peakIndex()) - centre) < 0.02);
    // An inverted response has its peak at the same place.
    for (double& v : ir.samples)
        v = -v;
    QVERIFY(std::abs(Timing::peakTime(ir) * 48000 - centre) < 0.02);
    QVERIFY(Timing::onsetTime(ir) < Timing::peakTime(ir));
}

// A woofer's band pass: its group delay in band is its centre.
void tst_Response::wooferByGroupDelay()
{
    ImpulseResponse ir;
    ir.samples = Synthetic::bandPass(40, 300, 3600.4, 900);
    ir.samples.resize(20000, 0.0);
    const double delay = Timing::bandGroupDelay(ir, 60, 200);
    QVERIFY2(std::abs(delay - 3600.4 / 48000) < 0.02e-3, qPrintable(QString::number(delay * 1e3)));
}

QTEST_GUILESS_MAIN(tst_Response)
#include "tst_response.moc"
