// Stopping a transfer queue while its reader thread sits in a 1000 ms HID read (the device
// sends nothing): how long the destruction takes, median of several runs, at real time.
//   shutdown.transfer_during_read   must stay below the 1.5 s the program allows itself
#include "datatransfer.h"
#include "hidbus.h"
#include "hiddevice.h"
#include "inprocessbus.h"
#include "scriptedpeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerUCharBuffer();
    InProcessHidBus bus;
    HidBuses::install({&bus});
    auto peer = std::make_shared<ScriptedPeer>(0x0103);
    bus.plug(peer);

    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        HidDevicePtr device(new HidDevice(0x2018, {0x0103}));
        auto* transfer = new DataTransfer;
        transfer->setDevice(device);
        device.reset();
        // Let the reader settle somewhere inside its read.
        if (!QTest::qWaitFor([&] { return peer->readsInProgress() == 1; }, 3000))
            return 1;
        QTest::qWait(100 + 130 * i);
        QElapsedTimer t;
        t.start();
        delete transfer;
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("shutdown.transfer_during_read: %.0f ms\n", ms[ms.size() / 2]);
    std::printf("shutdown.transfer_during_read_max: %.0f ms\n", ms.back());
    return 0;
}
