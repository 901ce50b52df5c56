#include "devicerig.h"

#include "configmanger.h"
#include "datatransfer.h"
#include "eventwait.h"
#include "hidbus.h"
#include "hidwatcher.h"
#include "paramdevice.h"
#include "timescale.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

DeviceRig::DeviceRig()
{
    registerUCharBuffer();
    TimeScale::setFactor(0.002);
    m_config = std::make_unique<ConfigManger>();
    HidBuses::install({&m_bus});
    m_watcher.reset(HidWatcher::create(0x2018));
}

DeviceRig::~DeviceRig()
{
    delete m_i16o16;
    delete m_i8o12;
    m_watcher.reset();
    m_config.reset();
    HidBuses::install({});
    DSPDevice::setCurrent(nullptr);
}

std::shared_ptr<SimPeer> DeviceRig::plug(const dspsim::DeviceConfig& config)
{
    auto peer = std::make_shared<SimPeer>(config);
    m_bus.plug(peer);
    return peer;
}

void DeviceRig::unplug(const std::shared_ptr<SimPeer>& peer)
{
    peer->sim().unplug();
    m_bus.unplug(peer);
}

void DeviceRig::createDevices()
{
    m_i8o12 = new I8O12Param;
    m_i16o16 = new I16O16Param;
    DSPDevice::setCurrent(m_i16o16);
}

bool DeviceRig::waitLoaded(DSPDevice* dev, int timeoutMs)
{
    // Every model ends its load with dspParamLoaded; product 0x0102 after the scene that
    // follows the global part.
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    return loaded.wait(timeoutMs);
}

bool DeviceRig::waitFullyLoaded(DSPDevice* dev, int timeoutMs)
{
    QSignalSpy model(dev, &DSPDevice::modeInfoLoaded);
    return waitLoaded(dev, timeoutMs) && (!model.isEmpty() || model.wait(timeoutMs));
}

bool DeviceRig::drainWrites(DSPDevice* dev, int timeoutMs)
{
    return waitUntil(
        [&] { return dev->queuedWrites() == 0 && dev->transfer()->pendingCount() == 0; },
        timeoutMs);
}
