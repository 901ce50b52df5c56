#pragma once

#include "paramsnapshot.h"

#include <QObject>
#include <QPointer>

class DataManager;
class DSPDevice;

// Two versions of the working configuration, A and B, for a quick comparison by ear. One of
// them is live: it is the device's working image, and every edit goes to it. The other one
// is kept here as a snapshot. toggle() makes the other version live by sending only the
// values in which the two differ (ParamSnapshot::apply), so a switch takes as long as the
// link needs for those packets.
//
// At start and after every load of a whole configuration (from the device, a scene recall,
// a scene file written into the working image, a change of the current device) the
// comparison starts over: both versions are the loaded configuration and A is live
// (restarted()). The sub and noise-gate values, which arrive shortly after a load, join both
// versions when they come. copyAToB() starts a comparison from the live state.
//
// The last configuration loaded is kept as well (lastLoaded()), for listing what changed
// since, and the current preset as the unit holds it (storedPreset()): the scene values of
// the last load (which follows every recall) or of the last store of the working
// configuration into a slot, whichever came later. What differs from it would be lost with
// the unit's power unless it is stored (unstoredChanges()).
//
// Signals around a switch, for whoever keeps per-version state (an undo history):
//   switching(to)  before the first write of a switch; isSwitching() is already true and
//                  liveVersion() still the version the switch leaves; every paramChanged()
//                  between it and the end of toggle() (or copyAToB()) comes from the switch,
//                  not from an edit;
//   valuesSent(v)  right after the last value of the switch was handed to the device (the
//                  packets may still be on their way); every edit from here on goes to v;
//   switched(v)    after the device has acknowledged (or given up) the last write of the
//                  switch, or at once when nothing needed sending or no device is open; v is
//                  the live version now.
// copyAToB() while B is live replaces B's contents with A's: it sends the differences like a
// switch and is announced as switching(B) ... switched(B). Every copyAToB() first emits
// copied(): B's earlier contents are gone.
class AbCompare : public QObject
{
    Q_OBJECT
public:
    enum Version
    {
        A = 0,
        B = 1
    };

    explicit AbCompare(DataManager* data, QObject* parent = nullptr);
    ~AbCompare() override;
    // The program's one comparison (the latest constructed), or nullptr.
    static AbCompare* instance();

    int liveVersion() const { return m_live; }
    // Between switching() and switched(): the writes of a switch are on their way.
    bool isSwitching() const { return m_switching; }

    // The working configuration of the current device now.
    ParamSnapshot working() const;
    ParamSnapshot otherVersion() const { return m_other; }
    ParamSnapshot lastLoaded() const { return m_lastLoaded; }
    ParamSnapshot storedPreset() const { return m_stored; }
    // The scene values in which the working configuration differs from storedPreset(), in
    // listing order.
    QVector<ParamChange> unstoredChanges() const;

public slots:
    // B := A; the live version stays live.
    void copyAToB();
    // The other version becomes live. Ignored while a switch is on its way.
    void toggle();

signals:
    void switching(int toVersion);
    void valuesSent(int version);
    void switched(int version);
    void copied();
    // A load ended the comparison: both versions are the loaded configuration, A is live.
    void restarted();

private slots:
    void doParamChanged(const ParamKey& key, double oldValue);
    void doWritesDone();
    void doConnectStateChanged();
    void doSceneStored();

private:
    // Sends target's differences from from (the working configuration now) and announces
    // them as a switch to version to.
    void send(int to, const ParamSnapshot& from, const ParamSnapshot& target);
    void finish();

    QPointer<DataManager> m_data;
    int m_live = A;
    bool m_switching = false;
    ParamSnapshot m_other;
    ParamSnapshot m_lastLoaded;
    ParamSnapshot m_stored;
    // The device whose write queue carries the switch.
    QPointer<DSPDevice> m_device;
};
