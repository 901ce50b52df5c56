#include "devicerig.h"

#include "configmanger.h"
#include "datatransfer.h"
#include "hidbus.h"
#include "hidwatcher.h"
#include "paramdevice.h"
#include "timescale.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

DeviceRig::DeviceRig()
{
    registerUCharBuffer();
    TimeScale::setFactor(0.02);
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
    auto* param = static_cast<ParamDevice*>(dev);
    if (param->productId() == ParamDevice::ProductI8O12Chunked) {
        // The global part arrives, then the scene in six chunks; done when the image's active
        // scene is set and no request is pending. The six chunks are read in nested event
        // loops under the slot that took the global part, so this check never runs between
        // two of them.
        return QTest::qWaitFor(
            [&] {
                return param->activeScene() >= 0 && dev->transfer()->pendingCount() == 0 &&
                       dev->queuedWrites() == 0;
            },
            timeoutMs);
    }
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    return QTest::qWaitFor([&] { return !loaded.isEmpty(); }, timeoutMs);
}

bool DeviceRig::drainWrites(DSPDevice* dev, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] { return dev->queuedWrites() == 0 && dev->transfer()->pendingCount() == 0; },
        timeoutMs);
}
