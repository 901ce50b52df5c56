#include "devicerig.h"

#include "configmanger.h"
#include "datamanager.h"
#include "datatransfer.h"
#include "devicesession.h"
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
    m_session.reset();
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
    m_session = std::make_unique<DeviceSession>(DeviceSession::Build::DevicesOnly);
}

DSPDevice* DeviceRig::i8o12() const
{
    return m_session ? m_session->family(0) : nullptr;
}

DSPDevice* DeviceRig::i16o16() const
{
    return m_session ? m_session->family(1) : nullptr;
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
    // The test's own model, built on the family objects after they were created.
    if (!m_session->model())
        m_session->attachModel(DataManager::instance());
    // A load still under way counts only once it is over: the next end of a load on dev.
    QSignalSpy full(m_session.get(), &DeviceSession::fullyLoaded);
    return full.wait(timeoutMs) && m_session->current() == dev;
}

bool DeviceRig::drainWrites(DSPDevice* dev, int timeoutMs)
{
    return waitUntil(
        [&] { return dev->queuedWrites() == 0 && dev->transfer()->pendingCount() == 0; },
        timeoutMs);
}
