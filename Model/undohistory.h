#pragma once

#include "paramkey.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVector>

class DataManager;
class DSPDevice;

// The user's edits as undoable steps, recorded from DataManager::paramChanged.
//
// What is recorded: for every key an edit changed, its value before and after (after = the
// value DataManager holds when the change is announced). Only the changed keys are kept, so a
// step costs a few bytes per value. A change of a speaker type also keeps the channel's
// crossover values (a speaker type written again brings its default crossover, which the
// step must be able to put back).
//
// What is not: anything from the device side. A whole-image announcement (the wildcard key:
// configuration load, scene recall, debug-mode reload), a read of the sub block (old value
// NaN), a (re)connection and a change of the current device object start a new history.
//
// Steps, one per user gesture:
// - explicit: beginStep()/endStep() (or a Step object) around a gesture with a clear begin
//   and end (a slider held with the mouse, a curve drag, a dialog's Apply). They nest; the
//   outermost pair makes the step;
// - otherwise every change caused by one event (everything announced before the event loop
//   runs again) is one burst, and consecutive bursts over the same key set within the idle
//   window (600 ms, through TimeScale) join one step: a wheel or arrow-key run on a slider,
//   typing into a spin box. A burst over other keys, an explicit step, an undo or a redo ends
//   the run.
//
// Undo and redo write the kept values back through the one writer (ParamWriter::Restore):
// only the values that differ from what the unit holds, in the catalogue's write order, with
// the packets an edit of them sends, so the image comes back exactly. A speaker type goes back
// as the type alone followed by the crossover bands of its channel that differ, one record
// each (written as a role it would first send the role's default crossover). Recording is
// paused meanwhile.
//
// At most MaxSteps steps are kept; the oldest go first. A new step drops what could be redone.
//
// Several histories (one per version of a tuning being compared) are kept by swapping the
// whole state: takeState() hands the current history over and leaves this one empty,
// restoreState() puts one back. Pause switches recording off while a version is loaded.
class UndoHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxSteps = 1000;
    static constexpr int IdleWindowMs = 600;

    // One recorded value.
    struct Entry
    {
        ParamKey key;
        double before = 0.0;
        double after = 0.0;
        // Kept only so that it can be written back (a speaker type's crossover); not named
        // in descriptions. It becomes a real entry when the key itself changes in the step.
        bool implied = false;
    };
    using StepEntries = QVector<Entry>;

    // A whole history, for swapping histories (see the class comment). A plain value.
    struct State
    {
        QVector<StepEntries> undo; // oldest first
        QVector<StepEntries> redo; // next redo last
        QPointer<DSPDevice> device;
    };

    // Groups every change made during its life into one step.
    class Step
    {
    public:
        explicit Step(UndoHistory* history = UndoHistory::instance());
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        QPointer<UndoHistory> m_history;
    };

    // Records nothing (and clears nothing) during its life.
    class Pause
    {
    public:
        explicit Pause(UndoHistory* history = UndoHistory::instance());
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        QPointer<UndoHistory> m_history;
    };

    explicit UndoHistory(DataManager* model, QObject* parent = nullptr);
    ~UndoHistory() override;
    // The history of the program's model (the last one created), or nullptr.
    static UndoHistory* instance();

    bool canUndo() const;
    bool canRedo() const;
    int undoCount() const;
    int redoCount() const;
    // The value the next undo (redo) is named by, and how many more values it changes;
    // an invalid key when there is nothing to undo (redo).
    ParamKey undoKey() const;
    int undoMoreCount() const;
    ParamKey redoKey() const;
    int redoMoreCount() const;
    // The entries of the next undo (redo) step.
    StepEntries undoStep() const;
    StepEntries redoStep() const;

    void beginStep();
    void endStep();
    bool isRecording() const { return m_pause == 0 && !m_replaying; }

    State takeState();
    void restoreState(State state);

public slots:
    // Each returns whether a step was written back.
    bool undo();
    bool redo();
    void clear();

signals:
    // What can be undone or redone changed.
    void changed();

private:
    void onParamChanged(const ParamKey& key, double oldValue);
    void record(StepEntries& step, const ParamKey& key, double oldValue, double newValue);
    // Ends the burst in progress: it becomes a step or joins the last one.
    void closeBurst() const;
    void commitBurst();
    void push(StepEntries step);
    void replay(const StepEntries& step, bool forward);
    bool deviceChanged() const;
    static QSet<ParamKey> keySet(const StepEntries& step);
    static ParamKey mainKey(const StepEntries& step);
    static int moreCount(const StepEntries& step);

    QPointer<DataManager> m_model;
    QVector<StepEntries> m_undo;
    QVector<StepEntries> m_redo;
    QPointer<DSPDevice> m_device; // the device object the history was recorded on
    StepEntries m_open;           // the explicit step being filled
    int m_depth = 0;
    StepEntries m_burst; // the changes of the event being handled
    QTimer m_burstEnd;
    bool m_joinable = false; // whether the last step may take the next burst
    QSet<ParamKey> m_lastBurstKeys;
    QElapsedTimer m_lastBurst; // when the last burst was committed
    int m_pause = 0;
    bool m_replaying = false;
};
