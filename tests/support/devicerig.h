#pragma once

#include "dspdevice.h"
#include "inprocessbus.h"
#include "simpeer.h"
#include "temporarysettings.h"

#include <memory>

class ConfigManger;
class DeviceSession;
class HidWatcher;

// A test bench of the device layer: the in-process bus, the watcher, settings in a temporary
// directory, the two family objects, and simulated DSPs to plug in and out. Pauses run at
// 1/500 (the time scale never touches reply deadlines): a load's pauses take a few
// milliseconds, and every step waits for its answer anyway. The waits below end as soon as their
// condition holds; their bounds are generous, so that a busy machine makes a test slower and
// never fails it.
class DeviceRig
{
public:
    DeviceRig();
    ~DeviceRig();

    // Plugs in a simulated DSP; with an arrival notification unless atStart (before the family
    // objects exist, as a device plugged in when the program starts).
    std::shared_ptr<SimPeer> plug(const dspsim::DeviceConfig& config);
    void unplug(const std::shared_ptr<SimPeer>& peer);
    // Starts the device session without a model: the two family objects (8/12 first, as at
    // start-up); the 16/16 one is current.
    void createDevices();
    // Waits until the whole configuration of dev has been read (dspParamLoaded; on product
    // 0x0102 it follows the scene read after the global part).
    bool waitLoaded(DSPDevice* dev, int timeoutMs = 60000);
    // Waits until the session is fully loaded on dev (its load and the model's follow-up
    // reads are over): what a test that edits or reloads next needs. Needs a model attached
    // to the session.
    bool waitFullyLoaded(DSPDevice* dev, int timeoutMs = 60000);
    // Runs events until every queued write of dev has been acknowledged.
    bool drainWrites(DSPDevice* dev, int timeoutMs = 60000);

    // The test deleted the family objects itself (to time their destruction); the session
    // forgets them on its own.
    void forgetDevices() {}

    DeviceSession* session() const { return m_session.get(); }
    DSPDevice* i8o12() const;
    DSPDevice* i16o16() const;
    InProcessHidBus& bus() { return m_bus; }

private:
    TemporarySettings m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<HidWatcher> m_watcher;
    std::unique_ptr<DeviceSession> m_session;
};
