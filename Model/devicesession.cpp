#include "devicesession.h"

#include "datamanager.h"
#include "hidwatcher.h"
#include "paramdevice.h"

namespace {
DeviceSession* s_instance = nullptr;

// Not DSPDevice::isOpen: a family object tells its close from its own destructor as well,
// where its overrides are gone.
bool opened(const DSPDevice* device)
{
    return device && bool(device->device());
}
} // namespace

DeviceSession::DeviceSession(Build build, QObject* parent)
    : QObject(parent)
{
    s_instance = this;
    if (!HidWatcher::instance())
        HidWatcher::create(DSPDevice::VendorId, this);
    // Each family object tries to open its unit at once; with both families plugged in, the
    // 8/12 unit wins because its object comes first.
    m_families[0] = new I8O12Param;
    m_families[1] = new I16O16Param;
    DSPDevice::setCurrent(m_families[1]);
    m_current = m_families[1];
    watch(m_families[0]);
    watch(m_families[1]);
    if (build == Build::WithModel) {
        if (DataManager* existing = DataManager::instance()) {
            attachModel(existing);
        } else {
            m_ownsModel = true;
            attachModel(new DataManager);
        }
    }
    // A unit opened during construction: it is connected, and its load is under way.
    if (opened(m_families[0]) || opened(m_families[1]))
        m_state = State::Connected;
}

DeviceSession::~DeviceSession()
{
    // The model first: it refers to the family objects; then the families in reverse order.
    // Their last signals find nobody here any more.
    for (DSPDevice* device : m_families)
        if (device)
            disconnect(device, nullptr, this, nullptr);
    if (m_ownsModel)
        delete m_model.data();
    delete m_families[1].data();
    delete m_families[0].data();
    if (s_instance == this)
        s_instance = nullptr;
}

DeviceSession* DeviceSession::instance()
{
    return s_instance;
}

DSPDevice* DeviceSession::family(int index) const
{
    return index == 0 || index == 1 ? m_families[index].data() : nullptr;
}

DSPDevice* DeviceSession::current() const
{
    return DSPDevice::current();
}

DataManager* DeviceSession::model() const
{
    return m_model.data();
}

void DeviceSession::attachModel(DataManager* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model)
        connect(model, &DataManager::followUpReadsDone, this, &DeviceSession::onFollowUpsDone);
}

template <typename... Args>
void DeviceSession::relayFromCurrent(DSPDevice* device, void (DSPDevice::*from)(Args...),
                                     void (DeviceSession::*to)(Args...))
{
    connect(device, from, this, [this, device, to](Args... args) {
        followCurrent();
        if (device == DSPDevice::current())
            emit(this->*to)(args...);
    });
}

void DeviceSession::watch(DSPDevice* device)
{
    // The state first, then the relays: a client that hears a relay sees the state it brings.
    connect(device, &DSPDevice::connectStateChanged, this, [this, device] {
        onConnectState(device);
        emit connectStateChanged();
    });
    connect(device, &DSPDevice::devInfoLoaded, this, [this, device] { onDevInfo(device); });
    connect(device, &DSPDevice::dspParamLoaded, this, [this, device] { onParamLoaded(device); });
    connect(device, &DSPDevice::loaderDetected, this, [this] { followCurrent(); });
    connect(device, &DSPDevice::mixChnLoad, this, [this, device] {
        if (device == DSPDevice::current())
            m_subAnswered = true;
    });
    connect(device, &DSPDevice::sceneNameLoaded, this, [this, device] {
        if (device == DSPDevice::current())
            m_namesAnswered = true;
    });
    connect(device, &DSPDevice::modeInfoLoaded, this, [this, device] {
        if (device == DSPDevice::current())
            m_modelAnswered = true;
    });
    relayFromCurrent(device, &DSPDevice::devInfoLoaded, &DeviceSession::devInfoLoaded);
    relayFromCurrent(device, &DSPDevice::chnCntChanged, &DeviceSession::chnCntChanged);
    relayFromCurrent(device, &DSPDevice::dspParamLoaded, &DeviceSession::dspParamLoaded);
    relayFromCurrent(device, &DSPDevice::mixChnLoad, &DeviceSession::mixChnLoad);
    relayFromCurrent(device, &DSPDevice::sceneNameLoaded, &DeviceSession::sceneNameLoaded);
    relayFromCurrent(device, &DSPDevice::modeInfoLoaded, &DeviceSession::modeInfoLoaded);
    relayFromCurrent(device, &DSPDevice::loaderDetected, &DeviceSession::loaderDetected);
    relayFromCurrent(device, &DSPDevice::writeFailed, &DeviceSession::writeFailed);
    relayFromCurrent(device, &DSPDevice::writesDone, &DeviceSession::writesDone);
}

void DeviceSession::followCurrent()
{
    // A family object makes itself current when its unit identifies itself (or answers as
    // its loader); the device layer tells nobody, so every signal of a family looks here.
    DSPDevice* now = DSPDevice::current();
    if (now == m_current)
        return;
    m_current = now;
    emit currentChanged(now);
}

void DeviceSession::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
    if (state == State::FullyLoaded)
        emit fullyLoaded();
}

void DeviceSession::onConnectState(DSPDevice* device)
{
    followCurrent();
    const bool anyOpen = opened(m_families[0]) || opened(m_families[1]);
    if (!anyOpen) {
        resetAnswers();
        setState(State::Disconnected);
        return;
    }
    // A unit opened (or the other family's unit went while this one stays): its load starts
    // from the beginning.
    if (opened(device) || device == DSPDevice::current()) {
        resetAnswers();
        setState(State::Connected);
    }
}

void DeviceSession::onDevInfo(DSPDevice* device)
{
    followCurrent();
    if (device != DSPDevice::current() || !opened(device))
        return;
    resetAnswers();
    setState(State::Identified);
}

void DeviceSession::onParamLoaded(DSPDevice* device)
{
    followCurrent();
    if (device != DSPDevice::current() || !opened(device))
        return;
    resetAnswers();
    // Loaded, also coming from FullyLoaded: the model's follow-up reads start again.
    setState(State::Loaded);
}

void DeviceSession::onFollowUpsDone()
{
    if (m_state == State::Loaded)
        setState(State::FullyLoaded);
}

void DeviceSession::resetAnswers()
{
    m_subAnswered = m_namesAnswered = m_modelAnswered = false;
}
