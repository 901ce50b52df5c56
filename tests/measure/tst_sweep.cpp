#include "deconvolver.h"
#include "response.h"
#include "sweep.h"
#include "syntheticroom.h"

#include <QtTest>

#include <cmath>

using namespace Measure;

// The sweep, its inverse filter and the deconvolution: known responses come back.
class tst_Sweep : public QObject
{
    Q_OBJECT
private slots:
    void defaultSweep();
    void endsAtTheLastZeroCrossing();
    void identityIsFlat();
    void delayedResponseComesBack();
    void secondHarmonicLandsEarly();
    void noCircularAliasing();
    void equalsTheLinearConvolution();
};

void tst_Sweep::defaultSweep()
{
    const Sweep s{SweepSettings()};
    QCOMPARE(s.length(), 1 << 18);
    QCOMPARE(int(s.signal().size()), 1 << 18);
    double power = 0;
    int active = 0;
    for (float v : s.signal()) {
        power += double(v) * v;
        active += v != 0;
    }
    QVERIFY(std::abs(10 * std::log10(power / active) + 12) < 0.05);
    // L = T / ln(f2 / f1): 5.461 s / ln 2400.
    QVERIFY(std::abs(s.rateConstant() - (262144 / 48000.0) / std::log(2400.0)) < 1e-12);
    QVERIFY(std::abs(s.harmonicLead(2) - s.rateConstant() * std::log(2.0)) < 1e-12);
    QCOMPARE(s.harmonicLead(1), 0.0);
    QVERIFY(!(SweepSettings{1024, 48000, 100, 30000, -12}.isValid()));
}

void tst_Sweep::endsAtTheLastZeroCrossing()
{
    const Sweep s{SweepSettings{48000, 48000, 20, 20000, -6}};
    const std::vector<float>& x = s.signal();
    int last = int(x.size()) - 1;
    while (last > 0 && x[std::size_t(last)] == 0)
        --last;
    // The sweep's phase passes its last multiple of pi between the last sound sample and the
    // next one (no cut in mid-wave), and everything after it is silence.
    QVERIFY(last > 47000);
    const double L = s.rateConstant();
    auto halfTurns = [&](int i) {
        return std::floor(2 * 20 * L * (std::exp(i / 48000.0 / L) - 1));
    };
    QVERIFY(halfTurns(last) < halfTurns(last + 1));
    QCOMPARE(halfTurns(last + 1), halfTurns(int(x.size()) - 1));
    for (std::size_t i = std::size_t(last) + 1; i < x.size(); ++i)
        QCOMPARE(x[i], 0.0f);
}

// The band-limited impulse rings at the 10 Hz edge before and after its peak: the windows hold
// 400 ms on either side so that 40 Hz sees all of it. What is left is the inverse filter's ripple
// near the band edges (up to 0.21 dB at 40 Hz and 16 kHz for this short sweep).
void tst_Sweep::identityIsFlat()
{
    const Sweep s{SweepSettings{1 << 16, 48000, 10, 24000, -12}};
    Deconvolver d(s);
    const ImpulseResponse ir = d.deconvolve(s.signal(), 0, 20000, 20000);
    QCOMPARE(ir.peakIndex(), ir.zeroIndex);
    ResponseSettings settings;
    settings.leftWindowMs = 400;
    settings.rightWindowMs = 400;
    const Response r = computeResponse(ir, settings);
    for (int i = 0; i < r.size(); ++i) {
        const double f = r.freqs[std::size_t(i)];
        if (f >= 40 && f <= 16000)
            QVERIFY2(std::abs(r.db[std::size_t(i)]) < 0.25,
                     qPrintable(QString("%1 dB at %2 Hz").arg(r.db[std::size_t(i)]).arg(f)));
    }
}

void tst_Sweep::delayedResponseComesBack()
{
    const Sweep s{SweepSettings{1 << 16, 48000, 10, 24000, -12}};
    const std::vector<double> truth = Synthetic::bandPass(300, 12000, 150.375, 150);
    std::vector<double> rec = Synthetic::convolve(Synthetic::toDouble(s.signal()), truth);
    const ImpulseResponse ir =
        Deconvolver(s).deconvolve(std::vector<float>(rec.begin(), rec.end()), 0, 100, 2000);
    // Sample by sample, the known response (band-limited well inside the sweep's band).
    double worst = 0;
    for (std::size_t n = 0; n < truth.size(); ++n)
        worst = std::max(worst, std::abs(ir.samples[std::size_t(ir.zeroIndex) + n] - truth[n]));
    QVERIFY2(worst < 2e-3, qPrintable(QString::number(worst)));
}

// y = x + a x^2: the second harmonic of level a A / 2 relative to the fundamental lands
// L ln 2 before it.
void tst_Sweep::secondHarmonicLandsEarly()
{
    const Sweep s{SweepSettings{1 << 17, 48000, 20, 20000, -12}};
    const double a = 0.2;
    std::vector<float> y(s.signal());
    for (float& v : y)
        v = float(v + a * double(v) * v);
    const int lead = int(std::lround(s.harmonicLead(2) * 48000));
    const ImpulseResponse ir = Deconvolver(s).deconvolve(y, 0, lead + 2000, 2000);
    const ImpulseResponse second = ir.slice(-s.harmonicLead(2) - 0.02, -s.harmonicLead(2) + 0.02);
    const int peak = second.peakIndex();
    QVERIFY(std::abs(second.timeAt(peak) + s.harmonicLead(2)) < 2 / 48000.0);
    ResponseSettings settings;
    settings.leftWindowMs = 5;
    settings.rightWindowMs = 15;
    const Response h2 = computeResponse(second, settings);
    const double expected = 20 * std::log10(a * s.amplitude() / 2);
    for (double f : {400.0, 2000.0, 8000.0})
        QVERIFY2(std::abs(h2.dbAt(f) - expected) < 0.5,
                 qPrintable(QString("%1 dB, expected %2").arg(h2.dbAt(f)).arg(expected)));
}

// A response ending far out in the window does not come back at its start.
void tst_Sweep::noCircularAliasing()
{
    const Sweep s{SweepSettings{1 << 14, 48000, 20, 20000, -12}};
    std::vector<float> rec(std::size_t(s.length() + 30000), 0.0f);
    for (int i = 0; i < s.length(); ++i)
        rec[std::size_t(i + 29000)] = s.signal()[std::size_t(i)];
    const ImpulseResponse ir = Deconvolver(s).deconvolve(rec, 0, 0, 30000);
    QCOMPARE(ir.peakIndex(), 29000);
    double early = 0;
    for (int i = 0; i < 20000; ++i)
        early = std::max(early, std::abs(ir.samples[std::size_t(i)]));
    QVERIFY2(early < 1e-3, qPrintable(QString::number(early)));
}

// Any recording: the samples kept are those of the direct linear convolution with the inverse
// filter (the fractional start shifted out is 0 here).
void tst_Sweep::equalsTheLinearConvolution()
{
    const Sweep s{SweepSettings{4096, 48000, 20, 20000, -12}};
    std::mt19937 random(2);
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    std::vector<float> rec(12000);
    for (float& v : rec)
        v = u(random);
    const int start = 3000, before = 1500, after = 2500;
    const ImpulseResponse ir = Deconvolver(s).deconvolve(rec, start, before, after);
    std::vector<double> part(rec.begin() + (start - before),
                             rec.begin() + (start + s.length() + after));
    const std::vector<double> y = Synthetic::convolve(part, s.inverseFilter());
    QCOMPARE(ir.size(), before + after + 1);
    for (int i = 0; i < ir.size(); ++i)
        QVERIFY(std::abs(ir.samples[std::size_t(i)] - y[std::size_t(s.length() - 1 + i)]) < 1e-9);
}

QTEST_GUILESS_MAIN(tst_Sweep)
#include "tst_sweep.moc"
