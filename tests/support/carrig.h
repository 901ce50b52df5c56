#pragma once

#include "audiodevices.h"
#include "carmodel.h"
#include "dspsim.h"
#include "vaudioserver.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A simulated unit's virtual car on the virtual audio devices, for tests: a private runtime
// directory (XDG_RUNTIME_DIR points there while the rig lives), the car's audio server running
// as fast as the two streams go, and an audio system that sees only the virtual devices.
// The unit is the rig's own or one the test already has (a SimPeer's, so that the program's
// device layer and the car share one parameter image).
class CarRig
{
public:
    explicit CarRig(const dspsim::CarConfig& car = dspsim::CarConfig::sedan(),
                    dspsim::Device* unit = nullptr);
    ~CarRig();
    CarRig(const CarRig&) = delete;
    CarRig& operator=(const CarRig&) = delete;

    // Starts the car; false with the reason.
    bool start(QString* error = nullptr);

    dspsim::Device& unit() { return *m_unit; }
    dspsim::VaudioServer& car() { return *m_server; }
    AudioSystem& audio() { return *m_audio; }
    QString lineId() const; // playback: into the unit's input
    QString micId() const;  // capture: the car's microphone
    QString socketPath() const;

private:
    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
    bool m_hadRuntime = false;
    std::unique_ptr<dspsim::Device> m_ownUnit;
    dspsim::Device* m_unit = nullptr;
    std::unique_ptr<dspsim::VaudioServer> m_server;
    std::unique_ptr<AudioSystem> m_audio;
};
