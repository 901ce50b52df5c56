// The virtual car as a model: the unit's parameters shape the audio as they say, the cabin
// delays and attenuates by the geometry, the microphone adds its noise floor and clips, and car
// files are read or refused line by line. Truth comes from filter theory and geometry, not
// from the model's own code.

#include "carmodel.h"
#include "simlayout.h"
#include "simwire.h"

#include <QtTest>

#include <cmath>
#include <complex>

using namespace dspsim;

namespace {

// Kept as a local constant because standard C++ offers no pi before C++20.
constexpr double kPi = 3.14159265358979323846;
// The layout and each setImage() call share this id, so the offsets used to edit an image belong
// to the product the car is told it has.
constexpr uint16_t kProduct = 0x0103;
// Source number written to gSource to select AUX; the mixer table uses the same 2 for its AUX
// rows.
constexpr int kAux = 2;

const Layout& layout()
{
    return Layout::forProduct(kProduct);
}

// Returned by value, so a test can edit its image without touching another test's. The source is
// forced to AUX because the expected -15 dB routing depends on it.
std::vector<uint8_t> auxImage()
{
    std::vector<uint8_t> img = factoryImage(layout(), 0x51AB1616, 0x00020246);
    wire::putI32(img.data() + layout().globalOffset() + layout().gSource, kAux);
    return img;
}

// c counts from 0, so output 1 is channel 0. The pointer goes into the vector's own storage and is
// valid until the vector is resized or destroyed.
uint8_t* chn(std::vector<uint8_t>& img, int c)
{
    return img.data() + layout().chnOffset(c);
}

// offset is relative to the start of the channel block, not of the image; take it from layout().
void setF(std::vector<uint8_t>& img, int c, size_t offset, float v)
{
    wire::putF32(chn(img, c) + offset, v);
}

// Overwrites a whole band: five consecutive floats, 20 bytes, in the order order, freq, gain, q,
// type. Bands count from 0 here.
void setBand(std::vector<uint8_t>& img, int c, int band, float order, float freq, float gain,
             float q, float type)
{
    uint8_t* p = chn(img, c) + layout().bandOffset(band);
    wire::putF32(p, order);
    wire::putF32(p + 4, freq);
    wire::putF32(p + 8, gain);
    wire::putF32(p + 12, q);
    wire::putF32(p + 16, type);
}

// One speaker on output 1 at distance metres from the microphone, in a cabin without
// reflections and (nearly) without noise.
CarConfig oneSpeaker(double distance, double lowHz = 0, double highHz = 0)
{
    CarConfig c = CarConfig::sedan();
    c.reflection = 0;
    // The lowest noise floor the car file accepts; as an amplitude it is 1e-10, far below the
    // tolerances of the tests.
    c.noiseDbfs = -200;
    // The 0 in front is the output index, counted from 0. The zeros for the band limits and the
    // sensitivity let the geometry test expect nothing but delay and 1/distance.
    c.speakers = {{0, "test", {0.5, 0.7, 0.6}, lowHz, highHz, 0}};
    // The microphone differs from the speaker in x alone, so the length of the path is exactly
    // distance.
    c.mics = {{"here", {0.5 + distance, 0.7, 0.6}}};
    return c;
}

// Sums h[n] * e^(-jwn) directly for one frequency, so freq need not fall on an FFT bin. With this
// sign a delay turns the phase negative, which is why the delay test negates arg().
std::complex<double> dft(const std::vector<double>& h, double freq)
{
    std::complex<double> s = 0;
    const double w = 2 * kPi * freq / kCarRate;
    for (size_t n = 0; n < h.size(); ++n)
        s += h[n] * std::polar(1.0, -w * double(n));
    return s;
}

// An all-zero response gives minus infinity, so use it where sound is expected.
double dbAt(const std::vector<double>& h, double freq)
{
    return 20 * std::log10(std::abs(dft(h, freq)));
}

double energy(const std::vector<double>& h)
{
    double e = 0;
    for (double v : h)
        e += v * v;
    return e;
}

} // namespace

// QtTest runs each private slot as a test and pairs it with the slot of the same name plus _data,
// calling it once per row. The cars and images are local to the tests, so rows don't depend on
// each other.
class tst_CarModel : public QObject
{
    Q_OBJECT

private slots:
    void delayAndLevelFollowTheGeometry_data();
    void delayAndLevelFollowTheGeometry();
    void unitParametersChangeTheSound_data();
    void unitParametersChangeTheSound();
    void filtersAsTheParametersSay_data();
    void filtersAsTheParametersSay();
    void allPassBandTurnsThePhaseOnly();
    void mixerRoutesTheInputs_data();
    void mixerRoutesTheInputs();
    void reflectionsArriveLaterThanTheDirectSound();
    void noiseFloorIsSeededAndClippingIsAtFullScale();
    void carFile_data();
    void carFile();
};

void tst_CarModel::delayAndLevelFollowTheGeometry_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("delayMs");
    QTest::newRow("0.5 m") << 0.5 << 0.0;
    // 1.25 ms is 60 samples in the unit and 1 m of air is 48000 / 343 = 139.94, so about 199.94
    // samples are expected.
    QTest::newRow("1 m, unit 1.25 ms") << 1.0 << 1.25;
    QTest::newRow("1.7312 m, fractional") << 1.7312 << 0.0;
    // The longest case: 720 samples in the unit plus 405.83 in the air, 1125.83 in all, which
    // still fits well inside the 4096-sample response.
    QTest::newRow("2.9 m, unit 15 ms") << 2.9 << 15.0;
}

void tst_CarModel::delayAndLevelFollowTheGeometry()
{
    QFETCH(double, distance);
    QFETCH(double, delayMs);
    Car car(oneSpeaker(distance));
    std::vector<uint8_t> img = auxImage();
    setF(img, 0, layout().delay, float(delayMs));
    car.setImage(img, kProduct);

    // The unit delays in whole samples; the air by distance / 343 m/s.
    const double expected = std::lround(delayMs * 48.0) + distance / 343.0 * kCarRate;
    const std::vector<Arrival> a = car.arrivals();
    // One speaker and no reflections leave exactly one path; the exact delay is checked on it
    // before the audio itself is measured.
    QCOMPARE(a.size(), size_t(1));
    QVERIFY(std::fabs(a[0].seconds() * kCarRate - expected) < 1e-9);

    // The response of the two inputs together (the default AUX routing: -15 dB from the left
    // input on output 1); delay from the phase at 50 Hz, where a pure delay of up to 960
    // samples is unambiguous.
    const std::vector<double> h = car.impulseResponse(4096);
    const std::complex<double> H = dft(h, 50.0);
    double phase = -std::arg(H);
    const double w = 2 * kPi * 50.0 / kCarRate;
    // arg() gives the phase within half a turn, that is 480 samples at 50 Hz, so whole turns of
    // 960 samples are added until the value lies near the expected one. For 1125.83 the raw phase
    // reads 165.83, and one turn brings it to 1125.83.
    while (phase / w < expected - 480)
        phase += 2 * kPi;
    QVERIFY2(
        std::fabs(phase / w - expected) < 0.005,
        qPrintable(QStringLiteral("delay %1 samples, expected %2").arg(phase / w).arg(expected)));
    // The amplitude falls with 1/distance, taking 1 m as the reference: 0.1778 at 1 m, 0.0613 at
    // 2.9 m.
    const double gain = std::pow(10.0, -15.0 / 20.0) / distance;
    QVERIFY2(std::fabs(20 * std::log10(std::abs(H) / gain)) < 0.01,
             qPrintable(QString::number(20 * std::log10(std::abs(H) / gain))));
}

// change picks the case in the test's switch, so the two must stay in step. factor and shift state
// the whole expectation: the changed response is the reference times factor, shift samples later.
void tst_CarModel::unitParametersChangeTheSound_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("shift");
    QTest::newRow("muted") << 0 << 0.0 << 0;
    QTest::newRow("polarity 180") << 1 << -1.0 << 0;
    // 2 ms at 48 samples per millisecond is 96 samples.
    QTest::newRow("delay 2 ms") << 2 << 1.0 << 96;
    QTest::newRow("level -6 dB") << 3 << std::pow(10.0, -6.0 / 20) << 0;
    QTest::newRow("master input -3 dB") << 4 << std::pow(10.0, -3.0 / 20) << 0;
    QTest::newRow("master output off") << 5 << 0.0 << 0;
    QTest::newRow("another source active") << 6 << 0.0 << 0;
    QTest::newRow("EQ bypassed with a band set") << 7 << 1.0 << 0;
    QTest::newRow("band with order 0 is off") << 8 << 1.0 << 0;
}

void tst_CarModel::unitParametersChangeTheSound()
{
    QFETCH(int, change);
    QFETCH(double, factor);
    QFETCH(int, shift);
    // The band limits give the reference a response with a shape of its own; scaling or delaying
    // the signal must carry that shape along unchanged.
    const CarConfig cfg = oneSpeaker(1.2, 80, 12000);
    Car ref(cfg), changed(cfg);
    std::vector<uint8_t> img = auxImage();
    // The reference takes the image before the switch edits it; both cars are fed from the same
    // vector, so this order matters.
    ref.setImage(img, kProduct);
    uint8_t* g = img.data() + layout().globalOffset();
    switch (change) {
    case 0:
        setF(img, 0, layout().enable, 0.0f);
        break;
    case 1:
        setF(img, 0, layout().phase, 180.0f);
        break;
    case 2:
        setF(img, 0, layout().delay, 2.0f);
        break;
    case 3:
        setF(img, 0, layout().level, -6.0f);
        break;
    case 4:
        wire::putF32(g + layout().gInputVolume, -3.0f);
        break;
    case 5:
        wire::putF32(g + layout().gOutputVolumeOn, 0.0f);
        break;
    // The unit now listens to source 3 while the car still feeds the input its configuration
    // names, so silence is expected.
    case 6:
        wire::putI32(g + layout().gSource, 3);
        break;
    case 7:
        // The +6 dB band would change the response if the bypass on the next line had no effect.
        setBand(img, 0, 17, 1, 1000, 6, 2, 0);
        setF(img, 0, layout().eqBypass, 1.0f);
        break;
    case 8:
        setBand(img, 0, 17, 0, 1000, 6, 2, 0);
        break;
    }
    changed.setImage(img, kProduct);
    const std::vector<double> a = ref.impulseResponse(8192);
    const std::vector<double> b = changed.impulseResponse(8192);
    // Guards the rows with factor 0: without it a model that is silent throughout would pass them.
    QVERIFY(energy(a) > 1e-4);
    double err = 0;
    for (size_t n = 0; n < a.size(); ++n) {
        // Samples before the shift must be zero; the test on n also keeps the unsigned subtraction
        // from wrapping.
        const double want = n >= size_t(shift) ? factor * a[n - size_t(shift)] : 0.0;
        err = std::max(err, std::fabs(b[n] - want));
    }
    QVERIFY2(err < 1e-6, qPrintable(QString::number(err)));
}

void tst_CarModel::filtersAsTheParametersSay_data()
{
    // band, order, freq, gain, characteristic code in q (or the EQ band's Q), type;
    // then the frequency looked at and the change there in dB.
    QTest::addColumn<int>("band");
    QTest::addColumn<float>("order");
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<float>("type");
    QTest::addColumn<double>("at");
    QTest::addColumn<double>("db");
    QTest::addColumn<double>("tolerance");
    // Bands 31 and 32 carry a code for the filter characteristic in the q field: bw selects
    // Butterworth, lr Linkwitz-Riley.
    const float bw = 0.70710677f, lr = 0.70710677f + 0.026f;
    QTest::newRow("peak +6 dB at its centre")
        << 17 << 1.f << 1000.f << 6.f << 2.f << 0.f << 1000.0 << 6.0 << 0.02;
    QTest::newRow("peak -9 dB at its centre")
        << 3 << 1.f << 40.f << -9.f << 1.f << 0.f << 40.0 << -9.0 << 0.02;
    QTest::newRow("peak leaves a decade away")
        << 17 << 1.f << 1000.f << 6.f << 4.f << 0.f << 100.0 << 0.0 << 0.05;
    QTest::newRow("high-pass BW24 at its corner")
        << 31 << 4.f << 1000.f << -3.f << bw << 3.f << 1000.0 << -3.0 << 0.2;
    // A fourth-order Butterworth two octaves below its corner loses 10 log10(1 + 4^8) = 48.2 dB.
    QTest::newRow("high-pass BW24 two octaves down")
        << 31 << 4.f << 1000.f << -3.f << bw << 3.f << 250.0 << -48.2 << 1.0;
    QTest::newRow("high-pass BW12 passes an octave up")
        << 31 << 2.f << 500.f << -3.f << bw << 3.f << 4000.0 << 0.0 << 0.1;
    // Linkwitz-Riley is two Butterworth filters in series, each 3 dB down at the corner, hence -6
    // dB where BW24 has -3 dB.
    QTest::newRow("low-pass LR24 at its corner")
        << 32 << 4.f << 2000.f << -3.f << lr << 4.f << 2000.0 << -6.0 << 0.2;
    // At 48 kHz the bilinear transform maps 8 kHz to 4.385 times the 2 kHz corner:
    // 2 x 10 log10(1 + 4.385^4) = 51.4 dB.
    QTest::newRow("low-pass LR24 two octaves up")
        << 32 << 4.f << 2000.f << -3.f << lr << 4.f << 8000.0 << -51.4 << 0.3;
    // Order 8 one octave out gives 10 log10(1 + 2^16) = 48.2 dB; the bilinear transform adds about
    // 0.3 dB, which the tolerance covers.
    QTest::newRow("low-pass BW48 an octave up")
        << 32 << 8.f << 1000.f << -3.f << bw << 4.f << 2000.0 << -48.2 << 1.0;
    QTest::newRow("crossover order 0 is off")
        << 31 << 0.f << 1000.f << -3.f << bw << 3.f << 250.0 << 0.0 << 0.001;
}

void tst_CarModel::filtersAsTheParametersSay()
{
    QFETCH(int, band);
    QFETCH(float, order);
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(float, type);
    QFETCH(double, at);
    QFETCH(double, db);
    QFETCH(double, tolerance);
    // Both cars share one configuration, so the speaker, the air and the routing cancel in the
    // difference and the band's own effect remains.
    Car ref(oneSpeaker(1.0)), changed(oneSpeaker(1.0));
    std::vector<uint8_t> img = auxImage();
    ref.setImage(img, kProduct);
    setBand(img, 0, band, order, freq, gain, q, type);
    changed.setImage(img, kProduct);
    // 32768 samples are about 0.68 s, or 27 periods of the 40 Hz band, so that its ringing has
    // died away before the response is cut off.
    const std::vector<double> a = ref.impulseResponse(1 << 15);
    const std::vector<double> b = changed.impulseResponse(1 << 15);
    const double delta = dbAt(b, at) - dbAt(a, at);
    QVERIFY2(std::fabs(delta - db) <= tolerance,
             qPrintable(QStringLiteral("%1 dB at %2 Hz, expected %3").arg(delta).arg(at).arg(db)));
}

void tst_CarModel::allPassBandTurnsThePhaseOnly()
{
    Car ref(oneSpeaker(1.0)), changed(oneSpeaker(1.0));
    std::vector<uint8_t> img = auxImage();
    ref.setImage(img, kProduct);
    // Type 8 is the all-pass, set with 0 dB gain at 1 kHz and a Q of 1.
    setBand(img, 0, 17, 1, 1000, 0, 1, 8);
    changed.setImage(img, kProduct);
    const std::vector<double> a = ref.impulseResponse(1 << 14);
    const std::vector<double> b = changed.impulseResponse(1 << 14);
    for (double f : {100.0, 1000.0, 5000.0})
        QVERIFY(std::fabs(dbAt(b, f) - dbAt(a, f)) < 0.01);
    // A second-order all-pass turns the phase by 180 degrees at its frequency.
    const double turn = std::arg(dft(b, 1000.0) / dft(a, 1000.0));
    // Dividing the two spectra cancels the delay common to both. Half a turn may come out as +pi
    // or -pi, so the magnitude is compared.
    QVERIFY2(std::fabs(std::fabs(turn) - kPi) < 0.01, qPrintable(QString::number(turn)));
}

void tst_CarModel::mixerRoutesTheInputs_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("output");
    QTest::addColumn<double>("leftDb"); // gain from the left input, -999 = none
    QTest::addColumn<double>("rightDb");
    // Factory routing of the two-channel sources: even outputs take the first input at
    // -15 dB, odd ones the second; of the multichannel sources input n reaches output n.
    QTest::newRow("AUX, output 1") << 2 << 0 << -15.0 << -999.0;
    QTest::newRow("AUX, output 2") << 2 << 1 << -999.0 << -15.0;
    QTest::newRow("HIGH-IN, output 1") << 0 << 0 << 0.0 << -999.0;
    QTest::newRow("HIGH-IN, output 2") << 0 << 1 << -999.0 << 0.0;
    // Checks that a multichannel source does not spill over: the test drives the first two inputs,
    // and output 3 takes neither.
    QTest::newRow("HIGH-IN, output 3") << 0 << 2 << -999.0 << -999.0;
}

void tst_CarModel::mixerRoutesTheInputs()
{
    QFETCH(int, source);
    QFETCH(int, output);
    QFETCH(double, leftDb);
    QFETCH(double, rightDb);
    CarConfig cfg = oneSpeaker(1.0);
    cfg.speakers[0].output = output;
    // The car's feed and the unit's selected source are set alike; when they differ, the model is
    // expected to be silent.
    cfg.inputSource = source;
    Car car(cfg);
    std::vector<uint8_t> img = auxImage();
    wire::putI32(img.data() + layout().globalOffset() + layout().gSource, source);
    car.setImage(img, kProduct);
    // A 1 kHz tone on one input at a time; its level at the microphone, 1 m away.
    const auto levelOf = [&](bool left) {
        const int n = 48000;
        std::vector<float> tone(static_cast<size_t>(n)), mic(static_cast<size_t>(n));
        std::vector<float> silent(static_cast<size_t>(n), 0.0f);
        for (int i = 0; i < n; ++i)
            tone[size_t(i)] = float(0.5 * std::sin(2 * kPi * 1000.0 * i / kCarRate));
        // One car serves both runs, so it is reset to start each from the same state.
        car.reset();
        car.process(left ? tone.data() : silent.data(), left ? silent.data() : tone.data(),
                    mic.data(), n);
        double e = 0;
        // Measures the second half, after delays and filters have settled. Its 24000 samples hold
        // 500 whole periods of 48, so the mean square has no error from a partial period.
        for (int i = n / 2; i < n; ++i)
            e += double(mic[size_t(i)]) * mic[size_t(i)];
        const double rms = std::sqrt(e / (n / 2));
        // The level is relative to the tone's own RMS, 0.5 / sqrt(2) = 0.354, so 0 dB means unity
        // gain at 1 m. An RMS below 1e-7, some 131 dB under the tone, counts as no path and also
        // keeps log10 away from zero.
        return rms < 1e-7 ? -999.0 : 20 * std::log10(rms / (0.5 / std::sqrt(2.0)));
    };
    const double l = levelOf(true), r = levelOf(false);
    QVERIFY2(std::fabs(l - leftDb) < 0.05, qPrintable(QString::number(l)));
    QVERIFY2(std::fabs(r - rightDb) < 0.05, qPrintable(QString::number(r)));
}

void tst_CarModel::reflectionsArriveLaterThanTheDirectSound()
{
    CarConfig cfg = oneSpeaker(1.0);
    cfg.reflection = 0.5;
    Car car(cfg);
    car.setImage(auxImage(), kProduct);
    const std::vector<double> h = car.impulseResponse(2048);
    // The first arrival is taken as the direct sound. For 1 m of air alone it is 139.94 samples,
    // so samples 0 to 122 must be silent.
    const double direct = car.arrivals()[0].seconds() * kCarRate;
    // Nothing before the direct sound (beyond the interpolator's reach of 16 samples).
    for (int n = 0; n < int(direct) - 16; ++n)
        QVERIFY(std::fabs(h[size_t(n)]) < 1e-6);
    // The reflections add energy after it: six images, each at half amplitude over its path.
    Car dry(oneSpeaker(1.0));
    dry.setImage(auxImage(), kProduct);
    QVERIFY(energy(h) > 1.2 * energy(dry.impulseResponse(2048)));
}

void tst_CarModel::noiseFloorIsSeededAndClippingIsAtFullScale()
{
    CarConfig cfg = CarConfig::sedan();
    cfg.noiseDbfs = -60;
    const int n = 48000;
    std::vector<float> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    {
        // Two separate cars from one configuration, and so one seed, must produce identical noise;
        // the blocks keep them apart.
        Car car(cfg);
        car.setImage(auxImage(), kProduct);
        // Null inputs stand for silence, which leaves the noise floor alone in the recording.
        car.process(nullptr, nullptr, a.data(), n);
    }
    {
        Car car(cfg);
        car.setImage(auxImage(), kProduct);
        car.process(nullptr, nullptr, b.data(), n);
    }
    QCOMPARE(a, b);
    double e = 0;
    for (float v : a)
        e += double(v) * v;
    // The floor is an RMS level relative to 1.0: at -60 dBFS the mean square is 1e-6, so the sum
    // comes to 0.
    QVERIFY(std::fabs(10 * std::log10(e / n) + 60) < 0.2);

    // 60 dB is a factor of 1000, which drives the 0.9 square wave far past full scale in both
    // directions.
    cfg.micGainDb = 60;
    Car loud(cfg);
    loud.setImage(auxImage(), kProduct);
    std::vector<float> in(static_cast<size_t>(n), 0.9f);
    for (int i = 0; i < n; ++i)
        in[size_t(i)] = (i / 24) % 2 ? 0.9f : -0.9f; // 1 kHz square wave
    loud.process(in.data(), in.data(), b.data(), n);
    const float top = *std::max_element(b.begin(), b.end());
    const float bottom = *std::min_element(b.begin(), b.end());
    QCOMPARE(top, 1.0f);
    QCOMPARE(bottom, -1.0f);
}

// The whole message is compared, so rewording an error in the parser means changing its row here.
void tst_CarModel::carFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::newRow("empty keeps the sedan") << QString() << QString();
    QTest::newRow("full")
        << QStringLiteral(
               "# a van\ncar Test van\ncabin 3.5 1.7 1.4\nreflection 0.2\nspeaker 1 L 0.1 0.1 0.9 "
               "2000 0 -3\nspeaker 8 Sub 3 0.8 0.3 20 100 6 # boot\nmic seat 1.2 0.4 1.0\nmic-gain "
               "6\nnoise -80\nlatency 100 300\njitter 0.5\ndrift -42\ninput spdif\nseed 7\n")
        << QString();
    QTest::newRow("unknown") << QStringLiteral("cabin 2 1 1\nwindow 1\n")
                             << QStringLiteral("line 2: unknown statement 'window'");
    QTest::newRow("output 0") << QStringLiteral("speaker 0 L 0 0 0 1 2 3\n")
                              << QStringLiteral("line 1: speaker OUTPUT(1..16) NAME X Y Z LOW_HZ "
                                                "HIGH_HZ SENSITIVITY_DB");
    QTest::newRow("two on one output")
        << QStringLiteral("speaker 2 A 0 0 0 1 2 3\nspeaker 2 B 0 0 0 1 2 3\n")
        << QStringLiteral("line 2: output 2 has a speaker");
    QTest::newRow("latency reversed")
        << QStringLiteral("latency 50 20\n")
        << QStringLiteral("line 1: latency MIN_MS MAX_MS, 0 <= MIN <= MAX <= "
                          "2000");
    QTest::newRow("drift too large")
        << QStringLiteral("\n\ndrift 2000\n") << QStringLiteral("line 3: drift PPM, -1000..1000");
    QTest::newRow("trailing word")
        << QStringLiteral("noise -70 dB\n") << QStringLiteral("line 1: noise DBFS, -200..0");
    QTest::newRow("bad input") << QStringLiteral("input usb\n")
                               << QStringLiteral("line 1: input high|low|aux|spdif|dsd");
}

void tst_CarModel::carFile()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    // Starts from the sedan because parse() changes an existing configuration: what the text
    // leaves out keeps its value.
    CarConfig car = CarConfig::sedan();
    std::string why;
    const bool ok = CarConfig::parse(text.toStdString(), &car, &why);
    // Also checks that why stays empty when the file is accepted.
    QCOMPARE(QString::fromStdString(why), error);
    QCOMPARE(ok, error.isEmpty());
    if (!ok) {
        // In the row with two speakers on one output the first line is valid, so this shows that a
        // refused file leaves no partial result behind.
        QCOMPARE(car.speakers.size(), size_t(7)); // untouched
        return;
    }
    if (text.isEmpty()) {
        QCOMPARE(car.speakers.size(), size_t(7));
        QCOMPARE(car.mics.size(), size_t(5));
        // Left-hand drive: the left tweeter is the nearer one at the driver's seat.
        Car c(car);
        c.setImage(auxImage(), kProduct);
        const std::vector<Arrival> a = c.arrivals();
        QVERIFY(a[0].distance < a[3].distance);
        // Without a drift line the value still has to stay within 100 ppm either way.
        QVERIFY(std::fabs(car.drift()) <= 100);
        return;
    }
    QCOMPARE(QString::fromStdString(car.name), QStringLiteral("Test van"));
    // The file's speakers replace the sedan's seven rather than joining them; the same goes for
    // the microphones.
    QCOMPARE(car.speakers.size(), size_t(2));
    // Outputs count from 1 in the file and from 0 in the configuration, so speaker 8 becomes 7.
    QCOMPARE(car.speakers[1].output, 7);
    QCOMPARE(car.speakers[1].sensitivityDb, 6.0);
    QCOMPARE(car.mics.size(), size_t(1));
    QCOMPARE(car.latencyMinMs, 100.0);
    QCOMPARE(car.drift(), -42.0);
    QCOMPARE(car.inputSource, 3);
    QCOMPARE(car.seed, uint64_t(7));
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_CarModel)
#include "tst_carmodel.moc"
