/*
 * Turns the model's change announcements into steps that can be undone and redone. A change goes
 * into the open explicit step if there is one, otherwise into the current burst, and either way is
 * folded to one entry per key. Finished steps land on the undo stack, and undo and redo move them
 * between the two stacks while writing one side of each entry back. Public calls that read or move
 * steps first commit the pending burst, so the latest edit counts at once. The stacks belong to
 * one device object and are dropped when another is current.
 */
#include "undohistory.h"

#include "datamanager.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "paramwriter.h"
#include "timescale.h"

#include <algorithm>
#include <cmath>

namespace {

UndoHistory* s_instance = nullptr;

// The crossover values a speaker type written again replaces with its defaults.
QVector<ParamKey> crossoverKeys(int chn)
{
    QVector<ParamKey> keys;
    for (int band : {ParamKey::HpfBand, ParamKey::LpfBand})
        keys << ParamKey::bandFreq(chn, band) << ParamKey::filterCharacteristic(chn, band)
             << ParamKey::filterOrder(chn, band);
    return keys;
}

UndoHistory::Entry* find(UndoHistory::StepEntries& step, const ParamKey& key)
{
    // The pointer returned goes into the vector's storage, so it must not be used after an append
    // to the step.
    for (UndoHistory::Entry& e : step)
        if (e.key == key)
            return &e;
    return nullptr;
}

} // namespace

// --- Step and Pause -----------------------------------------------------------------------

UndoHistory::Step::Step(UndoHistory* history)
    : m_history(history)
{
    // The guarded pointer also covers a history destroyed during the scope: it then reads null and
    // the destructor leaves it alone.
    if (m_history)
        m_history->beginStep();
}

UndoHistory::Step::~Step()
{
    if (m_history)
        m_history->endStep();
}

UndoHistory::Pause::Pause(UndoHistory* history)
    : m_history(history)
{
    // A counter rather than a flag, so pauses can overlap and recording resumes when the last one
    // ends.
    if (m_history)
        ++m_history->m_pause;
}

UndoHistory::Pause::~Pause()
{
    if (m_history)
        --m_history->m_pause;
}

// --- UndoHistory --------------------------------------------------------------------------

UndoHistory::UndoHistory(DataManager* model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    s_instance = this;
    m_burstEnd.setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop, after the current
    // handler has announced its changes.
    m_burstEnd.setInterval(0);
    connect(&m_burstEnd, &QTimer::timeout, this, &UndoHistory::commitBurst);
    if (model)
        connect(model, &DataManager::paramChanged, this, &UndoHistory::onParamChanged);
    // A (re)connection or a removal: whatever comes next is another device's image.
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::connectStateChanged, this, [this] {
            if (m_pause == 0)
                clear();
        });
    }
}

UndoHistory::~UndoHistory()
{
    if (s_instance == this)
        s_instance = nullptr;
}

UndoHistory* UndoHistory::instance()
{
    return s_instance;
}

void UndoHistory::onParamChanged(const ParamKey& key, double oldValue)
{
    if (m_pause > 0 || m_replaying || !m_model)
        return;
    // Announcements from the device side are no edits: the values are the device's now.
    if (key.isWildcard() || std::isnan(oldValue)) {
        clear();
        return;
    }
    if (deviceChanged())
        clear();
    // The owner is fixed while both stacks are still empty; from the first step on it stays, and
    // deviceChanged() compares against it.
    if (m_undo.isEmpty() && m_redo.isEmpty())
        m_device = DSPDevice::current();
    const double newValue = m_model->value(key);
    if (m_depth > 0) {
        record(m_open, key, oldValue, newValue);
        return;
    }
    record(m_burst, key, oldValue, newValue);
    m_burstEnd.start();
}

void UndoHistory::record(StepEntries& step, const ParamKey& key, double oldValue, double newValue)
{
    if (Entry* e = find(step, key)) {
        // An implied entry was taken after the write that now reports the key's old value.
        if (e->implied)
            e->before = oldValue;
        e->implied = false;
        // The first old value is kept and only the end value moves: 3 to 5, then 5 to 8, leaves
        // before 3 and after 8.
        e->after = newValue;
    } else {
        step.append({key, oldValue, newValue, false});
    }
    if (key.kind == ParamKey::SpeakerType && m_model) {
        for (const ParamKey& k : crossoverKeys(key.channel)) {
            if (!find(step, k)) {
                // Before and after start out equal, so the step can write the value back in either
                // direction even if no change of this key is announced.
                const double v = m_model->value(k);
                step.append({k, v, v, true});
            }
        }
    }
}

void UndoHistory::closeBurst() const
{
    // The queries are const but must see pending edits, so asking one may push a step and emit
    // changed().
    if (!m_burst.isEmpty())
        const_cast<UndoHistory*>(this)->commitBurst();
}

void UndoHistory::commitBurst()
{
    m_burstEnd.stop();
    if (m_burst.isEmpty())
        return;
    StepEntries burst;
    // The member is emptied before changed() is emitted, so a slot that queries the history finds
    // no burst and does not commit it twice.
    std::swap(burst, m_burst);
    const QSet<ParamKey> keys = keySet(burst);
    // The burst ends as it is handled, so the time between two commits is the pause between
    // the two events.
    const bool recent =
        m_lastBurst.isValid() && m_lastBurst.elapsed() <= TimeScale::scaled(IdleWindowMs);
    const bool join = m_joinable && recent && !m_undo.isEmpty() && keys == m_lastBurstKeys;
    m_lastBurstKeys = keys;
    // The window restarts at each commit: bursts at 0, 400 and 900 ms have gaps of 400 and 500 and
    // make one step at scale 1.0, though the run exceeds 600 ms.
    m_lastBurst.start();
    if (join) {
        StepEntries& last = m_undo.last();
        for (const Entry& e : std::as_const(burst)) {
            Entry* kept = find(last, e.key);
            if (!kept) {
                last.append(e);
            } else if (!e.implied) {
                // The step keeps the value from before its first burst.
                kept->implied = false;
                kept->after = e.after;
            }
        }
        emit changed();
        return;
    }
    push(burst);
    // Must follow push(), which resets the flag; explicit steps go through push() alone and so
    // never take a later burst.
    m_joinable = true;
}

void UndoHistory::push(StepEntries step)
{
    m_undo.append(std::move(step));
    if (m_undo.size() > MaxSteps)
        m_undo.erase(m_undo.begin(), m_undo.begin() + (m_undo.size() - MaxSteps));
    m_redo.clear();
    m_joinable = false;
    emit changed();
}

void UndoHistory::beginStep()
{
    if (m_depth++ == 0) {
        // Edits made before the gesture become a step of their own instead of mixing with it.
        closeBurst();
        m_open.clear();
    }
}

void UndoHistory::endStep()
{
    // A surplus call at depth 0 is ignored, and an inner call only lowers the depth.
    if (m_depth == 0 || --m_depth > 0)
        return;
    StepEntries step;
    std::swap(step, m_open);
    // A gesture that put every value back where it was (a measurement that muted outputs and
    // restored them) leaves nothing to undo.
    step.erase(std::remove_if(step.begin(), step.end(),
                              [](const Entry& e) { return !e.implied && e.before == e.after; }),
               step.end());
    if (std::any_of(step.begin(), step.end(), [](const Entry& e) { return !e.implied; }))
        push(std::move(step));
}

bool UndoHistory::deviceChanged() const
{
    // With both stacks empty there is nothing to protect, so the owner is not compared.
    return (!m_undo.isEmpty() || !m_redo.isEmpty()) && m_device != DSPDevice::current();
}

bool UndoHistory::undo()
{
    closeBurst();
    if (m_depth > 0 || m_replaying || m_undo.isEmpty())
        return false;
    if (deviceChanged()) {
        clear();
        return false;
    }
    const StepEntries step = m_undo.takeLast();
    replay(step, false);
    m_redo.append(step);
    // Otherwise the next burst could join the step now on top, and joining does not clear the redo
    // stack as push() does.
    m_joinable = false;
    emit changed();
    return true;
}

bool UndoHistory::redo()
{
    closeBurst();
    if (m_depth > 0 || m_replaying || m_redo.isEmpty())
        return false;
    if (deviceChanged()) {
        clear();
        return false;
    }
    const StepEntries step = m_redo.takeLast();
    replay(step, true);
    m_undo.append(step);
    m_joinable = false;
    emit changed();
    return true;
}

void UndoHistory::replay(const StepEntries& step, bool forward)
{
    if (!m_model)
        return;
    QVector<ParamValue> values;
    values.reserve(step.size());
    for (const Entry& e : step)
        values.append({e.key, forward ? e.after : e.before});
    // The write's own announcements must not be recorded: a new step would clear the redo stack.
    m_replaying = true;
    ParamWriter::write(m_model, values, ParamWriter::Restore);
    m_replaying = false;
}

void UndoHistory::clear()
{
    // The nesting depth is left alone, so a gesture still open ends normally and records only what
    // changes from here on.
    m_burstEnd.stop();
    m_burst.clear();
    m_open.clear();
    m_joinable = false;
    m_lastBurstKeys.clear();
    const bool had = !m_undo.isEmpty() || !m_redo.isEmpty();
    m_undo.clear();
    m_redo.clear();
    m_device = nullptr;
    if (had)
        emit changed();
}

UndoHistory::State UndoHistory::takeState()
{
    closeBurst();
    State s;
    s.undo = std::move(m_undo);
    s.redo = std::move(m_redo);
    s.device = m_device;
    m_undo.clear();
    m_redo.clear();
    // Resets the burst and joining state too. The stacks are already empty, so it emits nothing
    // and changed() goes out once, below.
    clear();
    emit changed();
    return s;
}

void UndoHistory::restoreState(State state)
{
    clear();
    m_undo = std::move(state.undo);
    m_redo = std::move(state.redo);
    // The owner comes back with the steps, so undo still refuses them if another device is current
    // by then.
    m_device = state.device;
    emit changed();
}

// --- Queries ------------------------------------------------------------------------------

QSet<ParamKey> UndoHistory::keySet(const StepEntries& step)
{
    QSet<ParamKey> keys;
    // Implied entries are left out, so only keys that really changed decide whether two bursts
    // match.
    for (const Entry& e : step)
        if (!e.implied)
            keys.insert(e.key);
    return keys;
}

ParamKey UndoHistory::mainKey(const StepEntries& step)
{
    for (const Entry& e : step)
        if (!e.implied)
            return e.key;
    return step.isEmpty() ? ParamKey() : step.first().key;
}

int UndoHistory::moreCount(const StepEntries& step)
{
    const int named =
        int(std::count_if(step.cbegin(), step.cend(), [](const Entry& e) { return !e.implied; }));
    // A speaker type change with six implied crossover entries has one named value and gives 0.
    return std::max(0, named - 1);
}

bool UndoHistory::canUndo() const
{
    closeBurst();
    return !m_undo.isEmpty();
}

bool UndoHistory::canRedo() const
{
    closeBurst();
    return !m_redo.isEmpty();
}

int UndoHistory::undoCount() const
{
    closeBurst();
    return m_undo.size();
}

int UndoHistory::redoCount() const
{
    closeBurst();
    return m_redo.size();
}

UndoHistory::StepEntries UndoHistory::undoStep() const
{
    closeBurst();
    // Returns a copy, which stays valid when the stack changes later.
    return m_undo.isEmpty() ? StepEntries() : m_undo.last();
}

UndoHistory::StepEntries UndoHistory::redoStep() const
{
    closeBurst();
    return m_redo.isEmpty() ? StepEntries() : m_redo.last();
}

ParamKey UndoHistory::undoKey() const
{
    return mainKey(undoStep());
}

int UndoHistory::undoMoreCount() const
{
    return moreCount(undoStep());
}

ParamKey UndoHistory::redoKey() const
{
    return mainKey(redoStep());
}

int UndoHistory::redoMoreCount() const
{
    return moreCount(redoStep());
}
