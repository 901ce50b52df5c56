#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class CtlFeedback;
class DataManager;
class DeviceSession;
class DSPDevice;

// One unit opened the way the window opens it: the device session (both device family
// objects, the parameter model on top), and the whole load sequence (identity, parameter
// image, sub block, preset names, product model) waited for until the session is fully loaded
// before a command reads or writes anything.
class CtlSession : public QObject
{
    Q_OBJECT
public:
    explicit CtlSession(CtlFeedback* feedback);
    ~CtlSession() override;

    // Opens the unit (the one with this serial number when serial is not empty) and waits
    // until it has loaded, or until it has answered as its upgrade loader (see
    // DSPDevice::isInLoader). locked lists the units whose lock this run holds: a unit
    // plugged in after the lock was taken is refused before anything is sent to it. Throws
    // CtlError: no unit, unit busy, load failed (also when the unit left one of the reads
    // after the image unanswered).
    void open(const QString& serial, const QStringList& locked);

    DSPDevice* device() const;
    DataManager* data() const;

    // Keeps the event loop running until done() is true or timeoutMs (real time) have passed;
    // returns done().
    static bool waitFor(const std::function<bool()>& done, int timeoutMs);
    // Waits until every queued write has been answered. Throws CtlError when the unit did
    // not take one or went away.
    void drainWrites();
    // Reads the parameter image again and waits for it (after a preset was recalled).
    void reload();
    // A pause of the device flows (scaled like the window's).
    static void pause(int ms);

private:
    // Waits for the next end of a load (DeviceSession::fullyLoaded) after fullLoadsBefore.
    void waitForLoad(int fullLoadsBefore);

    CtlFeedback* m_feedback;
    std::unique_ptr<DeviceSession> m_session;
    int m_fullLoads = 0; // times the unit was fully loaded
    bool m_writeFailed = false;
};
