#pragma once

// The whole program as a user meets it, for the flow tests of the window: the root object on
// the in-process bus with one simulated DSP plugged in, settings in a temporary directory and
// pauses at 1/500. Only the tests that link the application layer include it.

#include "datatransfer.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "simpeer.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "uiscale.h"

#include <QtTest>
#include <memory>

class WindowRig
{
public:
    // Plugs in a unit with config's identity, starts the program and waits until the window
    // is shown and active, and the load with its follow-up reads has ended.
    bool start(const dspsim::DeviceConfig& config)
    {
        TimeScale::setFactor(0.002);
        settings = std::make_unique<TemporarySettings>();
        HidBuses::install({&bus});
        peer = std::make_shared<SimPeer>(config);
        bus.plug(peer);
        root = std::make_unique<SysManager>();
        DeviceSession* session = DeviceSession::instance();
        QSignalSpy full(session, &DeviceSession::fullyLoaded);
        if (!QTest::qWaitForWindowExposed(window()))
            return false;
        if (!session->isFullyLoaded() && !full.wait(30000))
            return false;
        if (!settled())
            return false;
        window()->activateWindow();
        return QTest::qWaitForWindowActive(window());
    }

    // Takes everything down again; false if a device stayed open.
    bool stop()
    {
        root.reset();
        if (peer)
            bus.unplug(peer);
        peer.reset();
        const bool closed = QTest::qWaitFor([] { return !HidDevice::anyDeviceOpen(); }, 30000);
        UiScale::instance()->setRatios(1, 1, 1);
        settings.reset();
        return closed;
    }

    // Every write acknowledged: the device's image is the program's.
    bool settled() const
    {
        DSPDevice* d = dev();
        return QTest::qWaitFor(
            [d] { return d->queuedWrites() == 0 && d->transfer()->pendingCount() == 0; }, 30000);
    }

    MainWindow* window() const { return MainWindow::instance(); }
    // The 16/16 family object.
    DSPDevice* dev() const { return DSPDevice::model(1); }

    std::unique_ptr<TemporarySettings> settings;
    InProcessHidBus bus;
    std::unique_ptr<SysManager> root;
    std::shared_ptr<SimPeer> peer;
};
