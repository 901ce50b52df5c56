#pragma once

#include "dialogcontent.h"
#include "measurementrun.h"

#include <QWidget>

#include <memory>

class AudioSystem;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// A curve of one measurement: level (1/6-octave smoothed), phase or group delay over a
// logarithmic frequency axis (20 Hz .. 20 kHz), or the impulse response over time.
class MeasurePlot : public QWidget
{
    Q_OBJECT
public:
    enum View
    {
        Magnitude,
        Phase,
        GroupDelay,
        Impulse
    };
    explicit MeasurePlot(QWidget* parent = nullptr);
    void show(const Measure::MeasurementResult* result, View view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Measure::MeasurementResult* m_result = nullptr;
    View m_view = Magnitude;
};

// Measures outputs of the current unit through the microphone: the playback device and the
// microphone, the unit's input the playback is wired to, the reference output of the timing
// markers, and whether the outputs play without their EQ and delay. "Level check" plays one
// short measurement of the chosen output and shows the microphone's peak and the SNR; "Measure"
// measures the chosen output, "Measure all" every output with a speaker type. Each result is
// listed (verdict, arrival, SNR) and drawn as magnitude, phase, group delay or impulse; "Save"
// writes the selected one as response text and impulse WAV, "Use on the EQ page" makes it the
// output's measurement there. The unit is given back its settings after every run.
// "Microphone calibration..." loads the microphone's calibration file, which every later level
// check and measurement takes out of the response; the file is remembered in the settings and
// read again when the dialog opens. "Clear calibration" measures without one again.
class MeasureDialog : public DialogContent
{
    Q_OBJECT
public:
    // audio: the devices to offer; nullptr: the computer's (and the simulated units') own.
    explicit MeasureDialog(AudioSystem* audio = nullptr, QWidget* parent = nullptr);
    ~MeasureDialog() override;

    // Opens the dialog in its frame (the EQ page's MEAS menu and the menu bar); without a
    // unit it says so instead.
    static void open();

    QSize contentSize() const override;
    bool canClose() const override;

    // The plan of every measurement (tests shorten the sweep).
    void setPlan(const Measure::MeasurementPlan& plan) { m_plan = plan; }
    const std::vector<MeasurementRun::Result>& results() const { return m_results; }

    QComboBox* playbackCombo() const { return m_playCombo; }
    QComboBox* micCombo() const { return m_micCombo; }
    QComboBox* inputCombo() const { return m_inputCombo; }
    QComboBox* referenceCombo() const { return m_refCombo; }
    QComboBox* outputCombo() const { return m_outputCombo; }
    QCheckBox* bypassCheck() const { return m_bypassCheck; }
    QPushButton* levelButton() const { return m_levelBtn; }
    QPushButton* measureButton() const { return m_measureBtn; }
    QPushButton* measureAllButton() const { return m_measureAllBtn; }
    QPushButton* stopButton() const { return m_stopBtn; }
    QPushButton* saveButton() const { return m_saveBtn; }
    QPushButton* useButton() const { return m_useBtn; }
    QTableWidget* resultTable() const { return m_table; }
    QComboBox* viewCombo() const { return m_viewCombo; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* calibrationButton() const { return m_calBtn; }
    QPushButton* clearCalibrationButton() const { return m_calClearBtn; }
    QLabel* calibrationLabel() const { return m_calLabel; }
    const Measure::MicCalibration& calibration() const { return m_calibration; }
    bool isRunning() const { return m_run && m_run->isRunning(); }

signals:
    // A run (level check or measurement) ended; the unit holds its settings again.
    void runFinished();

public slots:
    void doLevelClicked();
    void doMeasureClicked();
    void doMeasureAllClicked();
    void doStopClicked();
    void doSaveClicked();
    void doUseClicked();
    void doCalibrationClicked();
    void doClearCalibrationClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void loadRememberedCalibration();
    void showCalibration();
    void fillDevices();
    void fillOutputs();
    bool startRun(const QList<int>& outputs, bool levelCheck);
    void onMeasured(int output, const Measure::MeasurementResult& result);
    void onFinished(bool ok, const QString& error);
    void updateButtons();
    void showSelected();
    const MeasurementRun::Result* selected() const;

    std::unique_ptr<AudioSystem> m_ownAudio;
    AudioSystem* m_audio = nullptr;
    std::unique_ptr<MeasurementRun> m_run;
    Measure::MeasurementPlan m_plan = Measure::MeasurementPlan::standard();
    bool m_levelCheck = false;
    std::vector<MeasurementRun::Result> m_results;
    Measure::MicCalibration m_calibration;
    QString m_calPath; // the file of m_calibration; empty: none

    QComboBox* m_playCombo;
    QComboBox* m_micCombo;
    QComboBox* m_inputCombo;
    QComboBox* m_refCombo;
    QComboBox* m_outputCombo;
    QCheckBox* m_bypassCheck;
    QPushButton* m_levelBtn;
    QPushButton* m_measureBtn;
    QPushButton* m_measureAllBtn;
    QPushButton* m_stopBtn;
    QPushButton* m_saveBtn;
    QPushButton* m_useBtn;
    QTableWidget* m_table;
    QComboBox* m_viewCombo;
    MeasurePlot* m_plot;
    QLabel* m_status;
    QPushButton* m_calBtn;
    QPushButton* m_calClearBtn;
    QLabel* m_calLabel;
    QLabel* m_labels[6];
};
