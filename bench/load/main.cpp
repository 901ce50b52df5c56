// The full 16/16 configuration load (16556 bytes, 414 request/reply pairs of 10 words) through
// the whole stack: DSPDevice, DataTransfer, reader and writer threads, the in-process bus and
// the simulated DSP. Prints
//   load.host_per_pair      host time per pair with a device that answers at once
//   load.fullspeed_total    total time with the USB full-speed timing model (1 ms per report)
//   load.fullspeed_ratio    that total over the link minimum of 414 x 2 ms
#include "devicerig.h"
#include "paramdevice.h"
#include "timescale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Pairs = 414; // ceil(4139 words / 10)
constexpr int Runs = 7;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of each configuration read, after the initial load sequence.
std::vector<double> measure(dspsim::TimingModel timing)
{
    DeviceRig rig;
    TimeScale::setFactor(1.0);
    dspsim::DeviceConfig cfg;
    cfg.productId = 0x0103;
    cfg.timing = timing;
    auto peer = rig.plug(cfg);
    rig.createDevices();
    DSPDevice* dev = rig.i16o16();
    if (!rig.waitLoaded(dev, 60000)) {
        std::fprintf(stderr, "initial load failed\n");
        return {};
    }
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
        QElapsedTimer t;
        t.start();
        dev->loadDspConfigs();
        if (!loaded.wait(60000)) {
            std::fprintf(stderr, "load %d failed\n", i);
            return {};
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.debug=false");

    const std::vector<double> fast = measure(dspsim::TimingModel::Immediate);
    const std::vector<double> slow = measure(dspsim::TimingModel::UsbFullSpeed);
    if (fast.empty() || slow.empty())
        return 1;
    const double fastMs = median(fast);
    const double slowMs = median(slow);
    std::printf("load.host_per_pair: %.1f us\n", fastMs * 1000.0 / Pairs);
    std::printf("load.immediate_total: %.1f ms\n", fastMs);
    std::printf("load.fullspeed_total: %.1f ms\n", slowMs);
    std::printf("load.fullspeed_ratio: %.3f x\n", slowMs / (Pairs * 2.0));
    return 0;
}
