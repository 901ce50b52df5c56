#pragma once

#include "cmdcodes.h"

#include <QObject>
#include <QPointer>

class DataManager;
class DSPDevice;

// One unit as every client meets it: the hot-plug watcher (unless one exists), the two family
// objects (8/12 first, so with both families plugged in the 8/12 unit wins; the 16/16 object is
// current until a unit identifies itself) and, on request, the parameter model, built in that
// order and taken down in the reverse one.
//
// The session relays the current device's signals, so a client connects once instead of to
// both family objects, and tells how far the unit has come:
//   Disconnected  no family object has its unit open
//   Connected     a unit is open (or answers as its upgrade loader, see DSPDevice::isInLoader)
//   Identified    the current device's information block has arrived
//   Loaded        its parameter image has arrived (dspParamLoaded)
//   FullyLoaded   the model's follow-up reads after that load are over (followUpReadsDone):
//                 nothing of the load is on the link any more, edits and reloads may start
// A new load (a recalled preset, a reload) goes back to Loaded and on to FullyLoaded again;
// without a model the state stops at Loaded.
class DeviceSession : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Disconnected,
        Connected,
        Identified,
        Loaded,
        FullyLoaded
    };
    Q_ENUM(State)

    enum class Build
    {
        DevicesOnly,
        WithModel // also the parameter model, unless one exists
    };

    explicit DeviceSession(Build build = Build::WithModel, QObject* parent = nullptr);
    ~DeviceSession() override;

    static DeviceSession* instance();

    // The family object of index (0 the 8/12, 1 the 16/16), or none.
    DSPDevice* family(int index) const;
    DSPDevice* current() const;
    DataManager* model() const;
    // A model the caller built on the family objects itself (and keeps): its follow-up reads
    // end the loads from now on.
    void attachModel(DataManager* model);

    State state() const { return m_state; }
    bool isFullyLoaded() const { return m_state == State::FullyLoaded; }
    // Since the last load: the sub block, the scene names and the product model each arrived.
    // A follow-up read the unit left unanswered still ends the row after its reply deadline.
    bool followUpsAnswered() const { return m_subAnswered && m_namesAnswered && m_modelAnswered; }

signals:
    void stateChanged(DeviceSession::State state);
    // The state became FullyLoaded.
    void fullyLoaded();
    // Another family object became the current device.
    void currentChanged(DSPDevice* device);

    // Relays. connectStateChanged comes from either family object (a unit of the other family
    // arriving is about to become current); the rest only from the current device.
    void connectStateChanged();
    void devInfoLoaded();
    void chnCntChanged();
    void dspParamLoaded();
    void mixChnLoad();
    void sceneNameLoaded();
    void modeInfoLoaded();
    void loaderDetected();
    void writeFailed(CmdCode cmd);
    void writesDone();

private:
    void watch(DSPDevice* device);
    // Relays signal from device when device is current.
    template <typename... Args>
    void relayFromCurrent(DSPDevice* device, void (DSPDevice::*from)(Args...),
                          void (DeviceSession::*to)(Args...));
    void followCurrent();
    void setState(State state);
    void onConnectState(DSPDevice* device);
    void onDevInfo(DSPDevice* device);
    void onParamLoaded(DSPDevice* device);
    void onFollowUpsDone();
    void resetAnswers();

    QPointer<DSPDevice> m_families[2];
    QPointer<DataManager> m_model;
    bool m_ownsModel = false;
    QPointer<DSPDevice> m_current;
    State m_state = State::Disconnected;
    bool m_subAnswered = false;
    bool m_namesAnswered = false;
    bool m_modelAnswered = false;
};
