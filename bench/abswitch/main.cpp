// An A/B switch between two versions of the configuration that differ in 62 EQ gains (two
// channels, 31 bands each) through the whole stack, against the simulated DSP with the USB
// full-speed timing model (1 ms per report, so 2 ms per request/reply pair). Prints
//   ab.packets        the packets one switch sends (62: one band record per changed gain)
//   ab.toggle_ms      how long toggle() keeps the event loop: snapshot, comparison and
//                     queuing; the writes go out after it returns
//   ab.switch_ms      from toggle() until AbCompare::switched, the last write acknowledged
//   ab.link_min_ms    the same number of raw request/reply round trips of the same band
//                     records, written and read straight on a simulated DSP with the same
//                     timing: the least any host can take for these packets
//   ab.ratio          switch_ms over link_min_ms
// Medians of several runs; each switch is measured right after its link minimum, so a busy
// machine slows both alike.
#include "abcompare.h"
#include "datamanager.h"
#include "devicerig.h"
#include "dspsim.h"
#include "linkminimum.h"
#include "simwire.h"
#include "timescale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Channels = 2;
constexpr int Bands = 31;
constexpr int Packets = Channels * Bands;
constexpr int Runs = 9;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);

    DeviceRig rig;
    TimeScale::setFactor(1.0);
    dspsim::DeviceConfig cfg;
    cfg.productId = dspsim::kProduct1616;
    cfg.timing = dspsim::TimingModel::UsbFullSpeed;
    auto peer = rig.plug(cfg);
    rig.createDevices();
    DataManager data;
    DSPDevice* dev = rig.i16o16();
    QSignalSpy model(dev, &DSPDevice::modeInfoLoaded);
    if (!rig.waitLoaded(dev, 60000) || (model.isEmpty() && !model.wait(30000))) {
        std::fprintf(stderr, "initial load failed\n");
        return 1;
    }
    AbCompare compare(&data);
    QSignalSpy switched(&compare, &AbCompare::switched);

    // B: a copy of A with 62 gains changed.
    compare.copyAToB();
    compare.toggle();
    if (switched.isEmpty() && !switched.wait(30000))
        return 1;
    for (int c = 0; c < Channels; ++c)
        for (int b = 0; b < Bands; ++b)
            data.setValue(ParamKey::bandGain(c, b), (b % 2 ? 1.0 : -1.0) * (1.0 + 0.5 * (b % 8)),
                          DataManager::EqScope::Channel);
    if (!rig.drainWrites(dev))
        return 1;

    dspsim::DeviceConfig linkCfg = cfg;
    linkCfg.packetLog = false;
    dspsim::Device link(linkCfg);

    std::vector<double> switchMs;
    std::vector<double> linkMs;
    std::vector<double> ratios;
    std::vector<double> toggleMs;
    uint64_t packets = 0;
    for (int i = 0; i < Runs; ++i) {
        const double minimum = linkMinimumMs(link, Channels, Bands);
        if (minimum <= 0) {
            std::fprintf(stderr, "raw round trips failed\n");
            return 1;
        }
        switched.clear();
        const uint64_t before = peer->sim().stats().reportsIn;
        QElapsedTimer t;
        t.start();
        compare.toggle();
        toggleMs.push_back(t.nsecsElapsed() / 1e6);
        if (switched.isEmpty() && !switched.wait(30000)) {
            std::fprintf(stderr, "switch %d did not finish\n", i);
            return 1;
        }
        const double ms = t.nsecsElapsed() / 1e6;
        packets = peer->sim().stats().reportsIn - before;
        if (packets != uint64_t(Packets)) {
            std::fprintf(stderr, "switch %d sent %llu packets\n", i,
                         static_cast<unsigned long long>(packets));
            return 1;
        }
        switchMs.push_back(ms);
        linkMs.push_back(minimum);
        ratios.push_back(ms / minimum);
    }
    std::printf("ab.packets: %llu\n", static_cast<unsigned long long>(packets));
    std::printf("ab.toggle_ms: %.2f ms\n", median(toggleMs));
    std::printf("ab.switch_ms: %.2f ms\n", median(switchMs));
    std::printf("ab.link_min_ms: %.2f ms\n", median(linkMs));
    std::printf("ab.ratio: %.3f x\n", median(ratios));
    return 0;
}
