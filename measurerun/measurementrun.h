#pragma once

#include "analysis.h"
#include "audiodevices.h"
#include "dspcontrol.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class DataManager;

// A run of measurements, one recording per output, with the unit under control: for each
// output the plan's signal is played into the chosen input while the microphone records; the
// reference output plays the markers and the measured output the sweep, switched at the plan's
// switch points; then the engine analyses the recording. After the last output, after cancel()
// and after any failure the unit holds its configuration of before, as one undo step.
//
// The audio callbacks and the unit meet by handshakes, so the run is exact however fast the
// devices go (the virtual car at full speed included): playback holds at a switch point until
// the unit acknowledged the switch, runs at most LeadSeconds ahead of the capture, and starts
// only once the capture runs. With real devices none of these waits happens in practice.
class MeasurementRun : public QObject
{
    Q_OBJECT
public:
    static constexpr double LeadSeconds = 0.1;

    struct Settings
    {
        QString playbackDevice;
        QString captureDevice;
        Measure::MeasurementPlan plan = Measure::MeasurementPlan::standard();
        Measure::AnalysisSettings analysis;
        MeasurementRouting routing; // its output is set for each output of the run
        int bufferFrames = 1024;
    };

    struct Result
    {
        int output = 0;
        Measure::MeasurementResult result;
    };

    MeasurementRun(AudioBackend* audio, DataManager* data, QObject* parent = nullptr);
    ~MeasurementRun() override;

    // Starts measuring the outputs in order; false (with the reason) when it cannot start.
    bool start(const Settings& settings, const QList<int>& outputs, QString* error = nullptr);
    bool isRunning() const { return m_running; }
    const std::vector<Result>& results() const { return m_results; }

public slots:
    void cancel();

signals:
    void outputStarted(int output);
    // The output's recording is analysed (accepted or rejected: see its verdict).
    void outputMeasured(int output, const Measure::MeasurementResult& result);
    // Every output done, or the run stopped. The unit's configuration is restored and
    // acknowledged. error is empty on success, else why the run stopped; cancelled runs give
    // "cancelled" as ok == false with an empty error.
    void finished(bool ok, const QString& error);

private:
    struct Shared;
    void nextOutput();
    void openStreams();
    void onSwitchRequested(int index);
    void onRecorded();
    void checkStreams();
    void stopStreams();
    void fail(const QString& error);
    void end(bool ok, const QString& error);
    void onSettled();

    enum class Phase
    {
        Idle,
        Routing,   // the first stage is on its way to the unit
        Recording, // streams running
        Restoring  // the restore is on its way
    };

    AudioBackend* m_audio = nullptr;
    MeasurementDspControl m_control;
    Settings m_settings;
    QList<int> m_outputs;
    int m_next = 0;
    int m_current = -1;
    Phase m_phase = Phase::Idle;
    bool m_running = false;
    bool m_ok = true;
    QString m_error;
    std::vector<float> m_signal;
    std::vector<int> m_switchPoints;
    std::unique_ptr<Measure::MeasurementAnalyzer> m_analyzer;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<AudioStream> m_playback;
    std::unique_ptr<AudioStream> m_capture;
    QTimer m_watch; // notices a stream that ended by itself
    std::vector<Result> m_results;
};
