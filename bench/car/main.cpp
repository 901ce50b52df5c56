// The virtual car against real time: the default sedan's seven outputs with every filter on
// (31 EQ bands set, eighth-order crossovers at both ends), its cabin with reflections and the
// microphone's noise, 10 s of stereo noise in 240-sample blocks as the audio server feeds it.
// Then the whole path through the server's two streams at full speed (sockets, resampling from
// a drifting 44.1 kHz playback clock), the unit on AUX with its factory filters. Prints medians of
// five runs:
//   car.realtime_factor      seconds of audio processed per second of processor time (model)
//   car.stream_realtime_factor  the same through the virtual audio devices
#include "carmodel.h"
#include "dspsim.h"
#include "simlayout.h"
#include "simwire.h"
#include "vaudioserver.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace dspsim;

namespace {

std::vector<uint8_t> busyImage()
{
    const Layout& l = Layout::forProduct(0x0103);
    std::vector<uint8_t> img = factoryImage(l, 0x51AB1616, 0x00020246);
    wire::putI32(img.data() + l.globalOffset() + l.gSource, 2);
    std::mt19937 rng(3);
    for (int c = 0; c < 7; ++c) {
        uint8_t* r = img.data() + l.chnOffset(c);
        for (int b = 0; b < 31; ++b) {
            uint8_t* p = r + l.bandOffset(b);
            wire::putF32(p + 8, float(std::uniform_real_distribution<double>(-6, 6)(rng)));
            wire::putF32(p + 12, 2.0f);
        }
        for (int b = 31; b <= 32; ++b) {
            uint8_t* p = r + l.bandOffset(b);
            wire::putF32(p, 8.0f);
            wire::putF32(p + 4, b == 31 ? 40.0f : 18000.0f);
        }
        // Pair routing of AUX: both inputs on every output.
        uint8_t* pm = r + l.pairMix;
        wire::putF32(pm + 8, 1.0f);
        wire::putF32(pm + 12, 1.0f);
    }
    return img;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double modelFactor()
{
    Car car(CarConfig::sedan());
    car.setImage(busyImage(), 0x0103);
    const int block = 240, seconds = 10;
    std::mt19937 rng(1);
    std::vector<float> l(block), r(block), mic(block);
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < seconds * kCarRate / block; ++n) {
        for (int i = 0; i < block; ++i) {
            l[size_t(i)] = std::uniform_real_distribution<float>(-0.25f, 0.25f)(rng);
            r[size_t(i)] = l[size_t(i)];
        }
        car.process(l.data(), r.data(), mic.data(), block);
    }
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / spent;
}

int connectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string line(int fd)
{
    std::string s;
    char c;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n')
        s += c;
    return s;
}

// Ten seconds through the two streams, the car running as fast as they go.
double streamFactor()
{
    QTemporaryDir dir;
    DeviceConfig cfg;
    Device device(cfg);
    {
        // The unit plays AUX, where the car's line comes in.
        Report r{};
        wire::putI32(&r[16], 2);
        wire::seal(r, 1, cmd::SetSource);
        uint8_t out[65] = {0};
        std::memcpy(out + 1, r.data(), r.size());
        device.hostWrite(out, sizeof out);
        uint8_t reply[64];
        device.hostRead(reply, sizeof reply, 1000);
    }
    CarConfig car = CarConfig::sedan();
    car.driftSet = true;
    car.driftPpm = 63;
    VaudioServer server(device, car, QDir(dir.path()).filePath(QStringLiteral("va")).toStdString());
    server.setSpeed(0);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "bench_car: %s\n", error.c_str());
        return 0;
    }
    const int cap = connectTo(server.socketPath());
    const std::string capReq = "CAPTURE 48000 1 480\n";
    ::send(cap, capReq.data(), capReq.size(), 0);
    line(cap);
    const int play = connectTo(server.socketPath());
    const std::string playReq = "PLAY 44100 2 441\n";
    ::send(play, playReq.data(), playReq.size(), 0);
    line(play);
    const auto start = std::chrono::steady_clock::now();
    std::thread feeder([play] {
        std::mt19937 rng(2);
        std::vector<float> buf(441 * 2);
        for (int n = 0; n < 1100; ++n) { // a little more than 10 s of noise
            for (float& v : buf)
                v = std::uniform_real_distribution<float>(-0.25f, 0.25f)(rng);
            if (::send(play, buf.data(), buf.size() * sizeof(float), MSG_NOSIGNAL) <= 0)
                return;
        }
    });
    const size_t want = size_t(10 * kCarRate) * sizeof(float);
    size_t got = 0;
    std::vector<char> buf(65536);
    while (got < want) {
        const ssize_t n = ::recv(cap, buf.data(), buf.size(), 0);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    const double spent =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::shutdown(play, SHUT_RDWR);
    ::close(cap);
    feeder.join();
    ::close(play);
    server.stop();
    return 10.0 / spent;
}

} // namespace

int main()
{
    std::vector<double> model, stream;
    for (int i = 0; i < 5; ++i)
        model.push_back(modelFactor());
    for (int i = 0; i < 5; ++i)
        stream.push_back(streamFactor());
    std::printf("car.realtime_factor: %.1f x\n", median(model));
    std::printf("car.stream_realtime_factor: %.1f x\n", median(stream));
    return 0;
}
