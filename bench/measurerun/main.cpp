// Wall time of a whole measurement run of the sedan's 7 outputs through the device layer, the
// simulated unit and its virtual car running as fast as the streams go (default plan: 2^18-
// sample sweep, timing markers): the unit routed and restored, every switch acknowledged, the
// car's audio computed, every recording analysed. Real playback would add 7 x 7.6 s.
// Medians of 3 runs.

#include "carrig.h"
#include "datamanager.h"
#include "devicerig.h"
#include "measurementrun.h"
#include "paramdevice.h"
#include "timescale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TimeScale::setFactor(0.02);
    DeviceRig rig;
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    std::shared_ptr<SimPeer> peer = rig.plug(c);
    rig.createDevices();
    DataManager data;
    DSPDevice* dev = rig.i16o16();
    if (!rig.waitFullyLoaded(dev))
        return 1;
    CarRig car(dspsim::CarConfig::sedan(), &peer->sim());
    if (!car.start())
        return 1;
    MeasurementRun::Settings s;
    s.playbackDevice = car.lineId();
    s.captureDevice = car.micId();
    s.routing.reference = 0;
    s.routing.source = 2;
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        MeasurementRun run(&car.audio(), &data);
        QSignalSpy finished(&run, &MeasurementRun::finished);
        QElapsedTimer t;
        t.start();
        if (!run.start(s, {0, 1, 2, 3, 4, 5, 6}) || !finished.wait(600000))
            return 1;
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!finished[0][0].toBool() || run.results().size() != 7)
            return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("run_7_outputs_virtual_car_wall_time: %.0f ms\n", times[1]);
    rig.unplug(peer);
    return 0;
}
