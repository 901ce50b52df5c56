#pragma once

#include "paramsnapshot.h"

#include <QObject>
#include <QPointer>

class DataManager;
class DSPDevice;

// What the unit plays during the recording of one output.
struct MeasurementRouting
{
    int output = 0;     // the measured output channel, 0-based
    int reference = -1; // the marker's output channel (a tweeter); -1: no markers
    int source = 2;     // the input the test signal is played into (Source value 0..4)
    // The measured (and reference) output plays without its EQ, delay and polarity inversion.
    // Its crossover stays: a tweeter given the whole sweep without its high-pass may break.
    bool bypassOwnSettings = false;
};

// Puts the current unit under the measurement's control and gives it back exactly as it was.
//
// begin() takes the working configuration, selects the input, switches the input and output
// masters on and every output off except the open one; select() moves the open output between
// the reference (for the markers) and the measured one; restore() writes the configuration
// taken at begin() back. Only values that differ travel (ParamSnapshot::apply), through
// DataManager's normal operations. Everything between begin() and restore() is one undo step;
// as the restore leaves no value changed, the step is empty and the history keeps nothing of
// the measurement. Should the unit keep a changed value (it went away mid-way), one undo puts
// the whole measurement's changes back.
//
// settled() follows every begin(), select() and restore() once the unit acknowledged the last
// write (or at once when nothing was sent or no unit is open).
class MeasurementDspControl : public QObject
{
    Q_OBJECT
public:
    enum class Stage
    {
        Reference,
        Measured
    };

    explicit MeasurementDspControl(DataManager* data, QObject* parent = nullptr);
    ~MeasurementDspControl() override; // restores when still active

    // False (with the reason) when no unit is open or the routing names outputs it lacks.
    bool begin(const MeasurementRouting& routing, QString* error = nullptr);
    void select(Stage stage);
    // Another output of the same run (the next one of a sequence): routing as for begin(),
    // the configuration taken at begin() kept for the restore.
    void route(const MeasurementRouting& routing, Stage stage);
    void restore();

    bool isActive() const { return m_active; }
    bool isSettled() const { return !m_waiting; }
    Stage stage() const { return m_stage; }
    const ParamSnapshot& original() const { return m_original; }
    // The configuration the unit is given for a stage.
    ParamSnapshot target(Stage stage) const;

signals:
    void settled();

private slots:
    void doWritesDone();
    void doConnectStateChanged();

private:
    void send(const ParamSnapshot& target);
    void finishWait();

    QPointer<DataManager> m_data;
    QPointer<DSPDevice> m_device;
    MeasurementRouting m_routing;
    ParamSnapshot m_original;
    Stage m_stage = Stage::Reference;
    bool m_active = false;
    bool m_waiting = false;
    bool m_stepOpen = false;
};
