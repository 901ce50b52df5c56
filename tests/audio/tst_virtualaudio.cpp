// The audio seam against the simulator's virtual car: the pair of devices a simulated unit
// brings, pulses played into the unit's input coming back at the microphone with the delay and
// level the car's truth gives (at every stream rate, with latency and drift), the unit's own
// settings changing what the microphone hears, and the microphone's faults. The car runs as
// fast as the two streams go, each waiting for the other, so nothing here depends on the
// machine's speed.

#include "audiodevices.h"
#include "carrig.h"
#include "hostlink.h"
#include "vaudioserver.h"
#include "virtualaudio_posix.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <complex>
#include <mutex>

using namespace hostlink;
using dspsim::CarConfig;
using dspsim::Device;
using dspsim::DeviceConfig;
using dspsim::VaudioServer;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t CmdSetSource = 0x2000001a;
constexpr uint32_t CmdSetChnOutput = 0x20000009;
constexpr int kAux = 2;

const QString kLine = QStringLiteral("virtual:SIM0001:line");
const QString kMic = QStringLiteral("virtual:SIM0001:mic");

// One speaker on output 1, 1.3 m from the microphone, no reflections, no noise to speak of.
CarConfig testCar(double driftPpm, double latMin = 20, double latMax = 250)
{
    CarConfig c = CarConfig::sedan();
    c.reflection = 0;
    c.noiseDbfs = -200;
    c.speakers = {{0, "test", {0.5, 0.7, 0.6}, 0, 0, 0}};
    c.mics = {{"here", {1.8, 0.7, 0.6}}, {"far", {2.3, 0.7, 0.6}}};
    c.driftSet = true;
    c.driftPpm = driftPpm;
    c.latencyMinMs = latMin;
    c.latencyMaxMs = latMax;
    c.seed = 5;
    return c;
}

struct Recorder
{
    std::mutex m;
    std::vector<float> data;
    int channels = 1;
    void take(const float* in, int frames)
    {
        std::lock_guard<std::mutex> lock(m);
        for (int i = 0; i < frames; ++i)
            data.push_back(in[size_t(i) * size_t(channels)]);
    }
    size_t size()
    {
        std::lock_guard<std::mutex> lock(m);
        return data.size();
    }
    std::vector<float> copy()
    {
        std::lock_guard<std::mutex> lock(m);
        return data;
    }
};

// Unit impulses on the left channel at the given playback frames, silence otherwise.
struct Pulses
{
    std::vector<quint64> at;
    quint64 period = 0; // else one pulse every period frames, from frame 0 on
    std::atomic<quint64> frame{0};
    void fill(float* out, int frames)
    {
        const quint64 first = frame.fetch_add(quint64(frames));
        for (quint64 p : at)
            if (p >= first && p < first + quint64(frames))
                out[size_t(p - first) * 2] = 1.0f;
        for (quint64 f = first; period && f < first + quint64(frames); ++f)
            if (f % period == 0)
                out[size_t(f - first) * 2] = 1.0f;
    }
};

// Position (fractional capture frame) and gain of a band-limited pulse near index around: the
// phase and magnitude at 50 Hz of a window centred on it.
struct Pulse
{
    double position = 0;
    double gain = 0;
    double sign = 0;
};

Pulse pulseNear(const std::vector<float>& x, double around, int rate)
{
    const int half = 2048;
    const int from = std::max(0, int(around) - half);
    const int to = std::min(int(x.size()), int(around) + half);
    std::complex<double> s = 0;
    const double w = 2 * kPi * 50.0 / rate;
    int peak = from;
    for (int n = from; n < to; ++n) {
        s += double(x[size_t(n)]) * std::polar(1.0, -w * (n - from));
        if (std::fabs(x[size_t(n)]) > std::fabs(x[size_t(peak)]))
            peak = n;
    }
    Pulse p;
    p.sign = x[size_t(peak)] >= 0 ? 1 : -1;
    s *= p.sign; // an inverted pulse is half a turn off at every frequency
    double phase = -std::arg(s);
    while (phase / w + from < peak - 0.5 * rate / 50.0)
        phase += 2 * kPi;
    while (phase / w + from > peak + 0.5 * rate / 50.0)
        phase -= 2 * kPi;
    p.position = from + phase / w;
    p.gain = std::abs(s);
    return p;
}

} // namespace

class tst_VirtualAudio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsTheCarsTwoDevices();
    void pulseComesBackAsTheCarSays_data();
    void pulseComesBackAsTheCarSays();
    void latencyIsDrawnForEveryStreamStart();
    void jitterKeepsArrivalsWithinItsBound();
    void captureOpenedAfterPlayback();
    void unitSettingsChangeWhatTheMicHears_data();
    void unitSettingsChangeWhatTheMicHears();
    void truthAndControlOverTheSocket();
    void microphoneFaults();
    void dropoutsAndClipping();
    void refusals();
    void executableServesTheCarOfAFile();

private:
    void startCar(const CarConfig& car);
    // Plays pulses at the given playback frames and records until the last one has arrived;
    // returns the recording, with the car's truth as it was once playback started.
    std::vector<float> playAndRecord(const AudioFormat& play, const AudioFormat& rec,
                                     const std::vector<quint64>& pulses,
                                     VaudioServer::Truth* truth);

    std::unique_ptr<CarRig> m_rig;
    Device* m_device = nullptr;
    VaudioServer* m_server = nullptr;
    AudioSystem* m_audio = nullptr;
};

void tst_VirtualAudio::init()
{
    m_rig = std::make_unique<CarRig>();
    m_audio = &m_rig->audio();
}

void tst_VirtualAudio::cleanup()
{
    m_rig.reset();
    m_device = nullptr;
    m_server = nullptr;
    m_audio = nullptr;
}

void tst_VirtualAudio::startCar(const CarConfig& car)
{
    m_rig.reset();
    m_rig = std::make_unique<CarRig>(car);
    m_device = &m_rig->unit();
    m_server = &m_rig->car();
    m_audio = &m_rig->audio();
    QVERIFY(send(*m_device, CmdSetSource, Payload().i(kAux).bytes()));
    QString error;
    QVERIFY2(m_rig->start(&error), qPrintable(error));
}

std::vector<float> tst_VirtualAudio::playAndRecord(const AudioFormat& play, const AudioFormat& rec,
                                                   const std::vector<quint64>& pulses,
                                                   VaudioServer::Truth* truth)
{
    Recorder recorder;
    recorder.channels = rec.channels;
    Pulses source;
    source.at = pulses;
    QString error;
    auto capture = m_audio->openCapture(
        kMic, rec, [&](const float* in, int frames) { recorder.take(in, frames); }, &error);
    if (!capture) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    auto playback = m_audio->openPlayback(
        kLine, play, [&](float* out, int frames) { source.fill(out, frames); }, &error);
    if (!playback) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    *truth = m_server->truth();
    // Until the last pulse is in, plus the longest path and a margin.
    const double last = truth->playStartCaptureFrame +
                        (double(pulses.back()) / play.sampleRate + 0.1) * rec.sampleRate;
    const size_t need = size_t(last) + 8192;
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(recorder.size() >= need || !capture->isActive(), 120000);
    }();
    playback->stop();
    capture->stop();
    *truth = m_server->truth();
    return recorder.copy();
}

void tst_VirtualAudio::listsTheCarsTwoDevices()
{
    startCar(CarConfig::sedan());
    const QList<AudioDeviceInfo> devices = m_audio->devices();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices[0].id, kLine);
    QCOMPARE(devices[0].direction, AudioDirection::Playback);
    QCOMPARE(devices[0].channels, 2);
    QCOMPARE(devices[0].name, QStringLiteral("sedan line in (SIM0001)"));
    QCOMPARE(devices[1].id, kMic);
    QCOMPARE(devices[1].direction, AudioDirection::Capture);
    QCOMPARE(devices[1].channels, 1);
    QCOMPARE(devices[1].sampleRates, (QList<int>{44100, 48000, 96000}));
    QCOMPARE(m_audio->devices(AudioDirection::Capture).size(), 1);

    // Unplugging the car (stopping its server) removes both; a file left behind by a killed
    // simulator is no device.
    m_server->stop();
    QVERIFY(m_audio->devices().isEmpty());
    QFile stale(VirtualAudioBackend::directory() + QStringLiteral("/SIM0002.vaudio"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QVERIFY(m_audio->devices().isEmpty());
}

void tst_VirtualAudio::pulseComesBackAsTheCarSays_data()
{
    QTest::addColumn<int>("playRate");
    QTest::addColumn<int>("recRate");
    QTest::addColumn<double>("drift");
    QTest::newRow("48 kHz both") << 48000 << 48000 << 0.0;
    QTest::newRow("48 kHz, +100 ppm") << 48000 << 48000 << 100.0;
    QTest::newRow("48 kHz, -100 ppm") << 48000 << 48000 << -100.0;
    QTest::newRow("44.1 kHz into a 48 kHz mic, +37 ppm") << 44100 << 48000 << 37.0;
    QTest::newRow("96 kHz into a 44.1 kHz mic, -80 ppm") << 96000 << 44100 << -80.0;
    QTest::newRow("48 kHz into a 96 kHz mic") << 48000 << 96000 << 0.0;
}

void tst_VirtualAudio::pulseComesBackAsTheCarSays()
{
    QFETCH(int, playRate);
    QFETCH(int, recRate);
    QFETCH(double, drift);
    startCar(testCar(drift));
    AudioFormat play{playRate, 2, 512}, rec{recRate, 1, 480};
    // Two pulses 2 s apart: the first times the path, their spacing shows the drift.
    const quint64 first = 1000, second = first + 2 * quint64(playRate);
    VaudioServer::Truth truth;
    const std::vector<float> x = playAndRecord(play, rec, {first, second}, &truth);
    QVERIFY(!x.empty());
    QVERIFY(truth.playStartKnown);
    QCOMPARE(truth.driftPpm, drift);
    QCOMPARE(truth.underruns, quint64(0));
    QCOMPARE(truth.overruns, quint64(0));
    QVERIFY(truth.latencySeconds >= 0.020 && truth.latencySeconds <= 0.250);

    const double path = truth.arrivals.at(0).seconds();
    const double clock = 1.0 / (1.0 + drift * 1e-6); // mic seconds per playback second
    const auto expectedAt = [&](quint64 frame) {
        return truth.playStartCaptureFrame + (double(frame) / playRate * clock + path) * recRate;
    };
    const Pulse a = pulseNear(x, expectedAt(first), recRate);
    const Pulse b = pulseNear(x, expectedAt(second), recRate);
    // Within a fiftieth of a sample of the truth, and the spacing within 0.2 ppm.
    QVERIFY2(std::fabs(a.position - expectedAt(first)) < 0.02,
             qPrintable(QStringLiteral("%1 vs %2")
                            .arg(a.position, 0, 'f', 4)
                            .arg(expectedAt(first), 0, 'f', 4)));
    QVERIFY2(std::fabs(b.position - expectedAt(second)) < 0.02,
             qPrintable(QStringLiteral("%1 vs %2")
                            .arg(b.position, 0, 'f', 4)
                            .arg(expectedAt(second), 0, 'f', 4)));
    const double ppm = ((b.position - a.position) / (2.0 * recRate) - 1.0) * -1e6;
    QVERIFY2(std::fabs(ppm - drift) < 0.2, qPrintable(QString::number(ppm)));
    // Level: the default AUX routing (-15 dB), 1/r over 1.3 m; a unit pulse at the playback
    // rate carries recRate / playRate of a capture-rate unit pulse's energy at 50 Hz.
    const double gain = std::pow(10.0, -15.0 / 20.0) / 1.3 * recRate / playRate * clock;
    QVERIFY2(std::fabs(20 * std::log10(a.gain / gain)) < 0.02,
             qPrintable(QString::number(20 * std::log10(a.gain / gain))));
}

void tst_VirtualAudio::latencyIsDrawnForEveryStreamStart()
{
    startCar(testCar(0, 100, 300));
    std::vector<double> latencies;
    for (int i = 0; i < 3; ++i) {
        VaudioServer::Truth truth;
        const std::vector<float> x = playAndRecord({48000, 2, 256}, {48000, 1, 256}, {100}, &truth);
        QVERIFY(!x.empty());
        QVERIFY(truth.latencySeconds >= 0.1 && truth.latencySeconds <= 0.3);
        latencies.push_back(truth.latencySeconds);
        const double at = truth.playStartCaptureFrame + 100 + truth.arrivals[0].seconds() * 48000;
        QVERIFY(std::fabs(pulseNear(x, at, 48000).position - at) < 0.02);
    }
    QVERIFY(latencies[0] != latencies[1] && latencies[1] != latencies[2]);
}

void tst_VirtualAudio::jitterKeepsArrivalsWithinItsBound()
{
    // Bluetooth-like: 100..300 ms latency, the clock 100 ppm fast, the latency wandering by
    // up to 0.5 ms within the stream.
    CarConfig car = testCar(100, 100, 300);
    car.jitterMs = 0.5;
    startCar(car);
    std::vector<quint64> pulses;
    for (int i = 0; i < 5; ++i)
        pulses.push_back(1000 + quint64(i) * 48000);
    VaudioServer::Truth truth;
    const std::vector<float> x = playAndRecord({48000, 2, 512}, {48000, 1, 512}, pulses, &truth);
    QVERIFY(!x.empty());
    QVERIFY(truth.latencySeconds >= 0.1 && truth.latencySeconds <= 0.3);
    double widest = 0;
    for (quint64 p : pulses) {
        const double at = truth.playStartCaptureFrame + double(p) / (1 + 100e-6) +
                          truth.arrivals[0].seconds() * 48000;
        const double off = pulseNear(x, at, 48000).position - at;
        QVERIFY2(std::fabs(off) <= 24.02, qPrintable(QString::number(off)));
        widest = std::max(widest, std::fabs(off));
    }
    QVERIFY2(widest > 1.0, qPrintable(QString::number(widest))); // it does wander
}

void tst_VirtualAudio::captureOpenedAfterPlayback()
{
    startCar(testCar(0));
    // A pulse every 0.1 s; the microphone's stream starts while they already play.
    Pulses source;
    source.period = 4800;
    QString error;
    auto playback = m_audio->openPlayback(
        kLine, {48000, 2, 480}, [&](float* out, int frames) { source.fill(out, frames); }, &error);
    QVERIFY2(playback, qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(m_server->truth().playedFrames >= 48000, 60000);
    Recorder recorder;
    auto capture = m_audio->openCapture(
        kMic, {48000, 1, 480}, [&](const float* in, int n) { recorder.take(in, n); }, &error);
    QVERIFY2(capture, qPrintable(error));
    const VaudioServer::Truth truth = m_server->truth();
    QVERIFY(truth.playStartKnown);
    QTRY_VERIFY_WITH_TIMEOUT(recorder.size() >= 24000, 60000);
    capture->stop();
    playback->stop();
    const std::vector<float> x = recorder.copy();
    // The first pulse that lands well inside the recording is where the truth says.
    const double path = truth.arrivals[0].seconds() * 48000;
    const double k = std::ceil((3000 - truth.playStartCaptureFrame - path) / 4800);
    const double at = truth.playStartCaptureFrame + k * 4800 + path;
    QVERIFY(at >= 3000 && at < 7800);
    QVERIFY2(std::fabs(pulseNear(x, at, 48000).position - at) < 0.02,
             qPrintable(QString::number(at)));
}

void tst_VirtualAudio::unitSettingsChangeWhatTheMicHears_data()
{
    // SetChnOutput of output 1: level, delay, phase, enable; what the microphone hears then.
    QTest::addColumn<float>("level");
    QTest::addColumn<float>("delayMs");
    QTest::addColumn<float>("phase");
    QTest::addColumn<float>("enable");
    QTest::addColumn<double>("gainDb"); // relative to the factory settings; -999 silence
    QTest::addColumn<double>("sign");
    QTest::addColumn<double>("shift"); // capture frames later
    QTest::newRow("factory") << 0.f << 0.f << 0.f << 1.f << 0.0 << 1.0 << 0.0;
    QTest::newRow("level -6") << -6.f << 0.f << 0.f << 1.f << -6.0 << 1.0 << 0.0;
    QTest::newRow("inverted") << 0.f << 0.f << 180.f << 1.f << 0.0 << -1.0 << 0.0;
    QTest::newRow("delay 2.5 ms") << 0.f << 2.5f << 0.f << 1.f << 0.0 << 1.0 << 120.0;
    QTest::newRow("muted") << 0.f << 0.f << 0.f << 0.f << -999.0 << 0.0 << 0.0;
}

void tst_VirtualAudio::unitSettingsChangeWhatTheMicHears()
{
    QFETCH(float, level);
    QFETCH(float, delayMs);
    QFETCH(float, phase);
    QFETCH(float, enable);
    QFETCH(double, gainDb);
    QFETCH(double, sign);
    QFETCH(double, shift);
    startCar(testCar(0));
    const auto reply = send(*m_device, CmdSetChnOutput,
                            Payload().i(0).f(level).f(delayMs).f(phase).f(enable).f(0).bytes());
    QVERIFY(reply);
    VaudioServer::Truth truth;
    const std::vector<float> x = playAndRecord({48000, 2, 512}, {48000, 1, 512}, {500}, &truth);
    QVERIFY(!x.empty());
    const double acoustic = 1.3 / 343.0 * 48000;
    const double at = truth.playStartCaptureFrame + 500 + acoustic + shift;
    if (gainDb < -900) {
        QVERIFY(*std::max_element(x.begin(), x.end()) < 1e-6f);
        return;
    }
    const Pulse p = pulseNear(x, at, 48000);
    QVERIFY2(std::fabs(p.position - at) < 0.02, qPrintable(QString::number(p.position - at)));
    QCOMPARE(p.sign, sign);
    // The car's own truth for the unit's settings: the same pulse, where no latency comes
    // first.
    const std::vector<double> ir = m_server->impulseResponse(0, 4096);
    const Pulse t = pulseNear(std::vector<float>(ir.begin(), ir.end()), acoustic + shift, 48000);
    QVERIFY(std::fabs(t.position - (acoustic + shift)) < 0.005);
    QCOMPARE(t.sign, sign);
    QVERIFY(std::fabs(20 * std::log10(t.gain / p.gain)) < 0.01);
    const double ref = std::pow(10.0, -15.0 / 20.0) / 1.3;
    QVERIFY(std::fabs(20 * std::log10(p.gain / ref) - gainDb) < 0.02);
}

void tst_VirtualAudio::truthAndControlOverTheSocket()
{
    startCar(testCar(-12.5));
    const QString path = QString::fromStdString(m_server->socketPath());
    QCOMPARE(VirtualAudioBackend::request(path, "MIC 1"), QStringList{QStringLiteral("OK")});
    QCOMPARE(VirtualAudioBackend::request(path, "MIC 2").value(0),
             QStringLiteral("ERR unknown request"));
    const QStringList lines = VirtualAudioBackend::request(path, "TRUTH");
    QCOMPARE(lines.last(), QStringLiteral("end"));
    QVERIFY(lines.contains(QStringLiteral("drift-ppm -12.5")));
    QVERIFY(lines.contains(QStringLiteral("mic 1 far")));
    // The far position is 1.8 m from the speaker: 5.2478 ms.
    QString arrival;
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("arrival 1 ")))
            arrival = l;
    const QStringList w = arrival.split(QLatin1Char(' '));
    QCOMPARE(w.size(), 5);
    QVERIFY(std::fabs(w[2].toDouble() - 1.8 / 343.0) < 1e-9);
    QCOMPARE(w[4], QStringLiteral("test"));
}

void tst_VirtualAudio::microphoneFaults()
{
    startCar(testCar(0));
    const QString path = QString::fromStdString(m_server->socketPath());
    Recorder recorder;
    QString error;
    // A disconnected microphone cable: digital silence, where even a quiet room has noise.
    QCOMPARE(VirtualAudioBackend::request(path, "MICOFF 1"), QStringList{QStringLiteral("OK")});
    auto capture = m_audio->openCapture(
        kMic, {48000, 1, 256}, [&](const float* in, int n) { recorder.take(in, n); }, &error);
    QVERIFY2(capture, qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.size() >= 48000, 60000);
    const std::vector<float> silent = recorder.copy();
    QVERIFY(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));

    // The microphone unplugged: its stream ends with a reason.
    QCOMPARE(VirtualAudioBackend::request(path, "DISCONNECT"), QStringList{QStringLiteral("OK")});
    QTRY_VERIFY_WITH_TIMEOUT(!capture->isActive(), 60000);
    QCOMPARE(capture->errorString(), QStringLiteral("the virtual audio device went away"));
}

void tst_VirtualAudio::dropoutsAndClipping()
{
    CarConfig car = testCar(0);
    car.noiseDbfs = -60;
    startCar(car);
    const QString path = m_rig->socketPath();
    // Lost USB packets: whole 5 ms blocks of digital silence amid the noise floor.
    QCOMPARE(VirtualAudioBackend::request(path, "DROPOUTS 0.3"), QStringList{QStringLiteral("OK")});
    Recorder recorder;
    QString error;
    {
        auto capture = m_audio->openCapture(
            kMic, {48000, 1, 240}, [&](const float* in, int n) { recorder.take(in, n); }, &error);
        QVERIFY2(capture, qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(recorder.size() >= 48000, 60000);
    }
    const std::vector<float> x = recorder.copy();
    int lost = 0, kept = 0;
    for (size_t b = 0; b + 240 <= 48000; b += 240) {
        const bool zero = std::all_of(x.begin() + long(b), x.begin() + long(b + 240),
                                      [](float v) { return v == 0.0f; });
        zero ? ++lost : ++kept;
    }
    QVERIFY2(lost >= 30 && lost <= 90, qPrintable(QString::number(lost))); // about 60 of 200
    QCOMPARE(lost + kept, 200);

    // A microphone gain far too high: the pulse clips at full scale, as an ADC does.
    QCOMPARE(VirtualAudioBackend::request(path, "DROPOUTS 0"), QStringList{QStringLiteral("OK")});
    QCOMPARE(VirtualAudioBackend::request(path, "MICGAIN 40"), QStringList{QStringLiteral("OK")});
    VaudioServer::Truth truth;
    const std::vector<float> y = playAndRecord({48000, 2, 512}, {48000, 1, 512}, {500}, &truth);
    QVERIFY(!y.empty());
    QCOMPARE(*std::max_element(y.begin(), y.end()), 1.0f);
}

void tst_VirtualAudio::refusals()
{
    startCar(testCar(0));
    QString error;
    auto cb = [](const float*, int) {
    };
    QVERIFY(!m_audio->openCapture(kMic, {22050, 1, 256}, cb, &error));
    QCOMPARE(error, QStringLiteral("sample rate 22050 Hz not supported (44100, 48000 or 96000)"));
    QVERIFY(!m_audio->openCapture(kLine, {48000, 1, 256}, cb, &error));
    QCOMPARE(error, QStringLiteral("no virtual capture device virtual:SIM0001:line"));
    QVERIFY(
        !m_audio->openCapture(QStringLiteral("virtual:SIM0009:mic"), {48000, 1, 256}, cb, &error));
    QCOMPARE(error, QStringLiteral("virtual audio device not reachable"));
    auto first = m_audio->openCapture(kMic, {48000, 1, 100000}, cb, &error);
    QVERIFY(first);
    QCOMPARE(first->info().bufferFrames, 8192); // the largest buffer the car takes
    QCOMPARE(first->info().sampleRate, 48000);
    QVERIFY(!m_audio->openCapture(kMic, {48000, 1, 256}, cb, &error));
    QCOMPARE(error, QStringLiteral("virtual audio device refused: busy"));
}

void tst_VirtualAudio::executableServesTheCarOfAFile()
{
    const QString exe = QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("../../sim/ruvo-dspsim"));
    if (!QFileInfo(exe).isExecutable())
        QSKIP("ruvo-dspsim is not built");
    QTemporaryDir files;
    const QString carFile = files.filePath(QStringLiteral("van.car"));
    QFile f(carFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("car Test van\nspeaker 3 Door 0.5 0.1 0.5 100 8000 0\nmic seat 1.5 0.1 0.5\n");
    f.close();
    const QString hid = files.filePath(QStringLiteral("hid"));
    QProcess proc;
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start(exe, {QStringLiteral("--vhid-dir"), hid, QStringLiteral("--vaudio-dir"),
                     VirtualAudioBackend::directory(), QStringLiteral("--serial"),
                     QStringLiteral("EXE-2"), QStringLiteral("--car"), carFile,
                     QStringLiteral("--audio-speed"), QStringLiteral("0")});
    QVERIFY(proc.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_audio->devices().size() == 2, 20000);
    QCOMPARE(m_audio->devices().at(0).name, QStringLiteral("Test van line in (EXE-2)"));
    const QStringList truth = VirtualAudioBackend::request(
        VirtualAudioBackend::directory() + QStringLiteral("/EXE-2.vaudio"), "TRUTH");
    QVERIFY(truth.contains(QStringLiteral("mic 0 seat")));
    QVERIFY(std::any_of(truth.begin(), truth.end(), [](const QString& l) {
        return l.startsWith(QLatin1String("arrival 3 ")) && l.endsWith(QLatin1String(" 1 Door"));
    }));
    proc.terminate();
    QVERIFY(proc.waitForFinished(20000));
    QCOMPARE(proc.exitCode(), 0);
    QVERIFY(m_audio->devices().isEmpty());

    // A car file with a fault: the simulator names the line and does not start.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("cabin 2 1 1\nspeaker 17 X 0 0 0 1 2 3\n");
    f.close();
    QProcess bad;
    bad.setProcessChannelMode(QProcess::MergedChannels);
    bad.start(exe, {QStringLiteral("--vhid-dir"), hid, QStringLiteral("--car"), carFile});
    QVERIFY(bad.waitForFinished(20000));
    QCOMPARE(bad.exitCode(), 2);
    QVERIFY2(bad.readAll().contains(": line 2: speaker OUTPUT(1..16)"), "message names the line");
}

QTEST_GUILESS_MAIN(tst_VirtualAudio)
#include "tst_virtualaudio.moc"
