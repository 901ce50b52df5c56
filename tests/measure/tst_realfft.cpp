/*
 * Checks the FFT wrapper and the resampler against signals whose results can be worked out by
 * hand. Going forward and back, the energy sum and a cosine in a known bin together pin the
 * scaling: forward is unscaled, inverse divides by n. The resampler is compared with the same sine
 * computed at the stretched times, so a delay or a ratio taken the wrong way round shows up.
 */
#include "fft.h"
#include "resampler.h"

#include <QtTest>

#include <cmath>
#include <random>

using namespace Measure;

// The two library wrappers: the FFT of real signals and the drift resampler.
class tst_RealFft : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void cosineLandsInItsBin();
    void fastSizes_data();
    void fastSizes();
    void resamplerKeepsTiming_data();
    void resamplerKeepsTiming();
};

void tst_RealFft::roundTrip_data()
{
    QTest::addColumn<int>("size");
    for (int n : {2, 6, 30, 1024, 3000, 48000})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void tst_RealFft::roundTrip()
{
    QFETCH(int, size);
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> x(static_cast<std::size_t>(size));
    for (double& v : x)
        v = u(random);
    RealFft fft(size);
    const auto spectrum = fft.forward(x);
    QCOMPARE(int(spectrum.size()), size / 2 + 1);
    // Parseval: sum x^2 == (|X0|^2 + 2 sum |Xk|^2 + |XN/2|^2) / n.
    double energy = 0, bins = 0;
    for (double v : x)
        energy += v * v;
    // Bins between the ends also stand for their mirror images and count twice; 0 and n/2 have
    // none. With n = 2 both bins are ends: x = {1, 0} gives {1, 1}, and (1 + 1) / 2 = 1.
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        bins += std::norm(spectrum[k]) * ((k == 0 || 2 * k == std::size_t(size)) ? 1 : 2);
    QVERIFY(std::abs(energy - bins / size) < 1e-9 * energy);
    const std::vector<double> back = fft.inverse(spectrum);
    for (int i = 0; i < size; ++i)
        QVERIFY(std::abs(back[std::size_t(i)] - x[std::size_t(i)]) < 1e-12);
}

void tst_RealFft::cosineLandsInItsBin()
{
    const int n = 480;
    std::vector<double> x(static_cast<std::size_t>(n));
    // Seven whole periods fit into 480 samples, so nothing leaks into other bins. Bin 0 becomes
    // 0.5 * 480 = 240, bin 7 becomes 480 / 2 = 240 at 0.3 rad.
    for (int i = 0; i < n; ++i)
        x[std::size_t(i)] = 0.5 + std::cos(2 * M_PI * 7 * i / n + 0.3);
    const auto s = RealFft(n).forward(x);
    QVERIFY(std::abs(s[0] - std::complex<double>(0.5 * n, 0)) < 1e-9);
    QVERIFY(std::abs(s[7] - std::polar(n / 2.0, 0.3)) < 1e-9);
    for (std::size_t k = 1; k < s.size(); ++k)
        if (k != 7)
            QVERIFY(std::abs(s[k]) < 1e-9);
}

void tst_RealFft::fastSizes_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("size");
    QTest::newRow("1") << 1 << 2;
    QTest::newRow("7") << 7 << 8;
    QTest::newRow("2^18+1") << 262145 << 262440; // 2^3 3^8 5
    // 15 = 3 * 5 has small factors but is odd, so the size moves on to 16.
    QTest::newRow("odd 15 -> 16") << 15 << 16;
    QTest::newRow("exact 30") << 30 << 30;
}

void tst_RealFft::fastSizes()
{
    QFETCH(int, minimum);
    QFETCH(int, size);
    QCOMPARE(RealFft::fastSize(minimum), size);
}

void tst_RealFft::resamplerKeepsTiming_data()
{
    QTest::addColumn<double>("ppm");
    QTest::newRow("+100 ppm") << 100.0;
    QTest::newRow("-100 ppm") << -100.0;
    QTest::newRow("+1000 ppm") << 1000.0;
}

// A 1 kHz tone resampled by 1 / (1 + d): output sample k is the input at k (1 + d), without
// a delay of the converter's own.
void tst_RealFft::resamplerKeepsTiming()
{
    QFETCH(double, ppm);
    const double d = ppm * 1e-6;
    std::vector<float> in(48000);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = float(std::sin(2 * M_PI * 1000 * double(i) / 48000));
    // The ratio is output samples per input sample: at +100 ppm 48000 samples become about 47995.
    const std::vector<float> out = Resampler::resample(in, 1 / (1 + d));
    QVERIFY(std::abs(double(out.size()) - 48000 / (1 + d)) < 2);
    // Both ends are left out, where an interpolating filter lacks input on one side. A step of 997
    // moves 37 samples on within the tone's period of 48, so the checks fall on different parts of
    // the wave.
    for (int k = 2000; k < 46000; k += 997) {
        const double expected = std::sin(2 * M_PI * 1000 * k * (1 + d) / 48000);
        QVERIFY2(std::abs(out[std::size_t(k)] - expected) < 1e-4,
                 qPrintable(QString("%1 at %2").arg(out[std::size_t(k)] - expected).arg(k)));
    }
    QVERIFY(Resampler::resample({}, 1).empty());
    QVERIFY(Resampler::resample(in, 0).empty());
}

QTEST_GUILESS_MAIN(tst_RealFft)
#include "tst_realfft.moc"
