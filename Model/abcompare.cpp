#include "abcompare.h"

#include "datamanager.h"
#include "devicesession.h"
#include "dspdevice.h"

#include <cmath>

namespace {
AbCompare* s_instance = nullptr;
} // namespace

AbCompare::AbCompare(DataManager* data, QObject* parent)
    : QObject(parent)
    , m_data(data)
{
    s_instance = this;
    m_other = m_lastLoaded = working();
    m_stored = m_lastLoaded.sceneValues();
    if (data) {
        connect(data, &DataManager::paramChanged, this, &AbCompare::doParamChanged);
        connect(data, &DataManager::sceneStored, this, &AbCompare::doSceneStored);
    }
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::writesDone, this, &AbCompare::doWritesDone);
        connect(session, &DeviceSession::connectStateChanged, this,
                &AbCompare::doConnectStateChanged);
    }
}

AbCompare::~AbCompare()
{
    if (s_instance == this)
        s_instance = nullptr;
}

AbCompare* AbCompare::instance()
{
    return s_instance;
}

ParamSnapshot AbCompare::working() const
{
    return ParamSnapshot::ofDevice(DSPDevice::current());
}

QVector<ParamChange> AbCompare::unstoredChanges() const
{
    return ParamSnapshot::diff(m_stored, working());
}

void AbCompare::doSceneStored()
{
    m_stored = working().sceneValues();
}

void AbCompare::copyAToB()
{
    if (m_switching)
        return;
    emit copied();
    if (m_live == A) {
        m_other = working();
        return;
    }
    // B is live: the device takes A's values, and B stays the live version.
    send(B, working(), m_other);
}

void AbCompare::toggle()
{
    if (m_switching || !m_data)
        return;
    const ParamSnapshot target = m_other;
    m_other = working();
    send(m_live == A ? B : A, m_other, target);
}

void AbCompare::send(int to, const ParamSnapshot& from, const ParamSnapshot& target)
{
    // Listeners of switching() still see the version being left as the live one, and the
    // comparison as switching.
    m_switching = true;
    emit switching(to);
    m_live = to;
    DSPDevice* d = DSPDevice::current();
    ParamSnapshot::apply(m_data, from, target);
    emit valuesSent(to);
    // The writes are queued; the device's queue says when the last one is through.
    if (d && d->isOpen() && d->queuedWrites() > 0) {
        m_device = d;
        return;
    }
    finish();
}

void AbCompare::finish()
{
    if (!m_switching)
        return;
    m_switching = false;
    m_device = nullptr;
    emit switched(m_live);
}

void AbCompare::doWritesDone()
{
    // Relayed from the current device only: the one switched is still the current one.
    if (m_switching && m_device && m_device == DSPDevice::current() &&
        m_device->queuedWrites() == 0)
        finish();
}

void AbCompare::doConnectStateChanged()
{
    // Writes left in the queue of a device that went away never come back to say so.
    if (m_switching && (!m_device || !m_device->isOpen()))
        finish();
}

void AbCompare::doParamChanged(const ParamKey& key, double oldValue)
{
    if (key.isWildcard()) {
        m_lastLoaded = m_other = working();
        m_stored = m_lastLoaded.sceneValues();
        m_live = A;
        finish();
        emit restarted();
        return;
    }
    // A value read from the device on its own (the sub and noise-gate block after a load).
    if (std::isnan(oldValue) && m_data) {
        const double v = m_data->value(key);
        if (m_lastLoaded.contains(key))
            m_lastLoaded.set(key, v);
        if (m_other.contains(key))
            m_other.set(key, v);
    }
}
