/*
 * Runs edits on the data model against a simulated DSP and checks that the undo history gives back
 * exactly what the device held before. A typical test takes a snapshot with device(), edits
 * through DataManager, waits with settled() until the writes have arrived, then undoes or redoes
 * and compares. Edits made without the event loop running between them form one step, so
 * processEvents() marks the border between two user actions. The time scale sets how long edits of
 * one key may still join, and some tests change it after init().
 */
#include "datamanager.h"
#include "devicerig.h"
#include "eventwait.h"
#include "outputchannel.h"
#include "paramdevice.h"
#include "speakertype.h"
#include "timescale.h"
#include "undohistory.h"

#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using Edit = std::function<void(DataManager*)>;

// What the simulated device holds: its parameter image and its sub block.
struct DeviceState
{
    Bytes image;
    Bytes sub;
    // Compares both blocks, because the sub settings are held outside the parameter image and an
    // undo has to bring back both.
    bool operator==(const DeviceState& o) const { return image == o.image && sub == o.sub; }
    bool operator!=(const DeviceState& o) const { return !(*this == o); }
};

constexpr int Chn = 2; // "Output 3"

// 31 bands as a filter import or the automatic EQ writes them.
QVector<EqBandSetting> someBands(int seed)
{
    QVector<EqBandSetting> bands;
    for (int i = 0; i < DataManager::EqBands; ++i) {
        EqBandSetting b;
        // Spread over the audible range: band 0 lies at 25 and band 30 at 18025, plus the seed. No
        // two bands of a set share a frequency.
        b.freq = 25 + 600 * i + seed;
        // Gives whole gains from -9 to 9; with seed 0, band 1 gets 7 - 9 = -2. The Q below runs
        // from 0.8 to 3.55 in steps of 0.25.
        b.gain = ((i * 7 + seed) % 19) - 9.0;
        b.q = 0.8 + 0.25 * ((i + seed) % 12);
        bands.append(b);
    }
    return bands;
}

// Selects Chn and makes the group the channels that EQ edits go to. The order of the group
// matters: its first channel gives a step its name.
void select(DataManager* d, std::initializer_list<int> group)
{
    d->setSelectedChannel(d->channel(Chn));
    QList<OutputChannel*> members;
    for (int c : group)
        members.append(d->channel(c));
    d->setEqChannels(members);
}

} // namespace

// Lets the test tables carry an Edit as a column. It has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Edit)

// The undo history on the model against a simulated 16/16 DSP: what undo and redo give back
// is checked byte for byte in the device's image.
class tst_UndoHistory : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void undoAndRedoRestoreTheDevice_data();
    void undoAndRedoRestoreTheDevice();
    void explicitStepIsOneUndo();
    void stepThatPutsEverythingBackIsNone();
    void burstsOfOneKeyJoinWithinTheIdleWindow();
    void pauseLongerThanTheIdleWindowSplits();
    void otherKeysSplit();
    void loadsAndRecallsStartANewHistory_data();
    void loadsAndRecallsStartANewHistory();
    void removalStartsANewHistory();
    void newEditDropsTheRedo();
    void keepsTheLastThousandSteps();
    void stateSwapsAndPause();
    void stepIsNamedByItsFirstValue();

private:
    // Returns copies, so a snapshot stays as it was while later edits change the simulated device.
    DeviceState device() const { return {m_peer->sim().image(), m_peer->sim().subBlock()}; }
    // Has to come before a snapshot is compared, because edits reach the device only after they
    // were made in the model.
    bool settled() { return m_rig->drainWrites(m_dev); }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    // Works on the raw pointer of m_data and so must go before it; declared after it for the same
    // reason.
    std::unique_ptr<UndoHistory> m_history;
    DSPDevice* m_dev = nullptr;
};

void tst_UndoHistory::init()
{
    TimeScale::setFactor(0.002);
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    // Created before the device has loaded, so the check at the end of init() also shows that the
    // first load records nothing.
    m_history = std::make_unique<UndoHistory>(m_data.get());
    m_dev = m_rig->i16o16();
    // The sub block and the model name follow the image; both must be in first.
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
    QVERIFY(settled());
    QVERIFY(!m_history->canUndo());
}

// The history goes first because it refers to the model. The unit is unplugged while the model
// still exists, unless the test has already done so and reset m_peer. The time scale is put back
// for tests that changed it.
void tst_UndoHistory::cleanup()
{
    m_history.reset();
    if (m_peer && m_rig)
        m_rig->unplug(m_peer);
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    TimeScale::setFactor(0.002);
}

// Each row has a setup, which brings the device to a state worth returning to, and an edit, which
// must become exactly one step however many values it writes.
void tst_UndoHistory::undoAndRedoRestoreTheDevice_data()
{
    QTest::addColumn<Edit>("setup");
    QTest::addColumn<Edit>("edit");
    const Edit none = [](DataManager*) {
    };
    const Edit selectChn = [](DataManager* d) {
        select(d, {Chn});
    };

    QTest::newRow("level") << none
                           << Edit([](DataManager* d) { d->setChnVolume(Chn, -7.5, true); });
    QTest::newRow("mute") << none
                          << Edit([](DataManager* d) { d->setValue(ParamKey::outputOn(Chn), 0); });
    QTest::newRow("polarity") << none << Edit([](DataManager* d) { d->setPhase(Chn, 180); });
    // The crossover set by hand before must come back, not the old type's default.
    QTest::newRow("speaker type") << Edit([](DataManager* d) {
        select(d, {Chn});
        d->applySpeakerType(Chn, 5);
        // Already the new type's default high-pass: the edit leaves it as it is.
        d->setEqFreq(ParamKey::HpfBand, defaultCrossover(12).first);
        d->setFilterOrder(ParamKey::LpfBand, 5);
    }) << Edit([](DataManager* d) { d->applySpeakerType(Chn, 12); });
    // Two channels change in one edit, with types set beforehand, so the undo has to return 7 and
    // 9 to the right channels.
    QTest::newRow("speaker types moved") << Edit([](DataManager* d) {
        d->applySpeakerType(Chn, 7);
        d->applySpeakerType(5, 9);
    }) << Edit([](DataManager* d) {
        d->setSpeakerType(5, 17);
        d->setSpeakerType(Chn, 0);
    });
    QTest::newRow("EQ gain") << selectChn << Edit([](DataManager* d) { d->setEqGain(5, 4.5); });
    QTest::newRow("EQ Q") << selectChn << Edit([](DataManager* d) { d->setEqQ(5, 6.1); });
    QTest::newRow("EQ frequency") << selectChn
                                  << Edit([](DataManager* d) { d->setEqFreq(5, 1234); });
    QTest::newRow("EQ band type") << selectChn
                                  << Edit([](DataManager* d) { d->setFilterType(5, 8); });
    QTest::newRow("EQ group") << Edit([](DataManager* d) {
        select(d, {Chn});
        // Gives channel 3 a gain of its own in band 5. The group edit then sets both members to
        // 7.0, and the undo must bring back two different values, not one for the group.
        d->setValue(ParamKey::bandGain(3, 5), 2.0, DataManager::EqScope::Channel);
        select(d, {3, Chn});
    }) << Edit([](DataManager* d) { d->setEqGain(5, 7.0); });
    // Moves two bands away from flat first; a reset of untouched bands would change nothing and
    // leave no step.
    QTest::newRow("EQ reset") << Edit([](DataManager* d) {
        select(d, {Chn});
        d->setEqGain(3, 5.0);
        d->setEqQ(9, 2.0);
    }) << Edit([](DataManager* d) { d->resetEq(); });
    // A bypassed channel reads its bands flat: the bypass must go off before the gain.
    QTest::newRow("EQ edit then bypass") << Edit([](DataManager* d) {
        select(d, {Chn});
        d->setEqFreq(7, 777); // not the default image's frequency
    }) << Edit([](DataManager* d) {
        d->setEqGain(7, 3.0);
        d->setEqBypass(Chn, true);
    });
    QTest::newRow("crossover slope")
        << selectChn << Edit([](DataManager* d) { d->setFilterOrder(ParamKey::HpfBand, 4); });
    QTest::newRow("crossover characteristic") << selectChn << Edit([](DataManager* d) {
        d->setValue(ParamKey::filterCharacteristic(Chn, ParamKey::LpfBand), 2);
    });
    QTest::newRow("crossover frequency")
        << selectChn << Edit([](DataManager* d) { d->setEqFreq(ParamKey::LpfBand, 5000); });
    QTest::newRow("delay") << none << Edit([](DataManager* d) { d->setChnDelay(Chn, 3.25); });
    QTest::newRow("distances") << none << Edit([](DataManager* d) {
        for (int c = 0; c < 4; ++c)
            d->setChnDelay(c, 0.5 + c * 1.25);
    });
    QTest::newRow("mixer level") << none
                                 << Edit([](DataManager* d) { d->setMixGain(Chn, 1, 0, -12.0); });
    QTest::newRow("mixer switch") << none
                                  << Edit([](DataManager* d) { d->setMixEnable(Chn, 1, 0, true); });
    // Writes different keys with no event loop in between, so they belong to one user action and
    // one step. The rows for the sub, the noise gate and the master levels rest on the same rule.
    QTest::newRow("mixer switch and level") << none << Edit([](DataManager* d) {
        d->setMixEnable(Chn, 4, 1, true);
        d->setMixGain(Chn, 4, 1, -6.5);
        d->setMixGain(Chn, 0, 2, -3.0);
    });
    QTest::newRow("source") << none << Edit([](DataManager* d) { d->setSource(3); });
    QTest::newRow("sub source") << none << Edit([](DataManager* d) { d->setSubChn(4); });
    QTest::newRow("sub") << none << Edit([](DataManager* d) {
        d->setSubGainEnable(0.5f, true);
        d->setSubAttack(200);
        d->setSubDelay(300);
        d->setSubThreshold(0.25f);
    });
    QTest::newRow("noise gate") << none << Edit([](DataManager* d) {
        d->setNoiseGateEnable(true);
        d->setNoiseThreshold(-40);
        d->setNoiseAttack(100);
        d->setNoiseDelay(500);
    });
    QTest::newRow("master levels") << none << Edit([](DataManager* d) {
        d->setInputMasterVol(-10, true);
        d->setOutputMasterVol(-5, false);
    });
    QTest::newRow("filter import")
        << selectChn << Edit([](DataManager* d) { d->setEqBands(someBands(0)); });
    QTest::newRow("automatic EQ on a group") << Edit([](DataManager* d) {
        select(d, {Chn});
        // Band 4 gets type 8 on Chn alone, so the two group members differ before the bands are
        // written and each needs its own old values back.
        d->setFilterType(4, 8);
        select(d, {1, Chn});
    }) << Edit([](DataManager* d) { d->setEqBands(someBands(7)); });
}

void tst_UndoHistory::undoAndRedoRestoreTheDevice()
{
    QFETCH(Edit, setup);
    QFETCH(Edit, edit);
    // The speaker type row relies on the two types having different default high-pass frequencies;
    // with equal ones it would prove nothing.
    QVERIFY(defaultCrossover(12).first != defaultCrossover(5).first);
    setup(m_data.get());
    QVERIFY(settled());
    // Counted after the setup, which may have left steps of its own; the checks below are relative
    // to this number.
    const int steps = m_history->undoCount();
    const DeviceState before = device();

    edit(m_data.get());
    QVERIFY(settled());
    const DeviceState after = device();
    // An edit that changed nothing would let the undo check pass without an undo.
    QVERIFY(after != before);
    QCOMPARE(m_history->undoCount(), steps + 1);

    QVERIFY(m_history->undo());
    QVERIFY(settled());
    // Image and sub block are compared one by one, so a failure tells which of them was not
    // restored.
    QVERIFY(device().image == before.image);
    QVERIFY(device().sub == before.sub);
    QCOMPARE(m_history->undoCount(), steps);
    QVERIFY(m_history->canRedo());

    QVERIFY(m_history->redo());
    QVERIFY(settled());
    QVERIFY(device().image == after.image);
    QVERIFY(device().sub == after.sub);
    QVERIFY(!m_history->canRedo());

    // The undo went out as edits do: the program's copy agrees with the device.
    QVERIFY(m_history->undo());
    QVERIFY(settled());
    // This is the program's own copy of the parameters, not the simulated one; a difference would
    // show up in later edits.
    const ParamImage& image = static_cast<ParamDevice*>(m_dev)->image();
    QVERIFY(Bytes(image.data(), image.data() + image.size()) == before.image);
}

void tst_UndoHistory::explicitStepIsOneUndo()
{
    const DeviceState before = device();
    {
        const UndoHistory::Step outer(m_history.get());
        for (int i = 0; i < 60; ++i) {
            // Nested steps add to the outer one: closing an inner step ends nothing, and the 60
            // levels from -20 to -5.25 come out as a single undo.
            const UndoHistory::Step inner(m_history.get());
            m_data->setChnVolume(Chn, -20.0 + i * 0.25, true);
        }
        QVERIFY(!m_history->canUndo()); // still open
    }
    QCOMPARE(m_history->undoCount(), 1);
    QVERIFY(m_history->undo());
    QVERIFY(settled());
    QVERIFY(device() == before);
    QVERIFY(!m_history->canUndo());
}

// A measurement mutes outputs and opens one at a time, then restores them: nothing to undo,
// and a value that stayed changed is the whole step.
void tst_UndoHistory::stepThatPutsEverythingBackIsNone()
{
    // Read before the first step so that the exact old value can be written back; any other value
    // would count as a change.
    const double level = m_data->value(ParamKey::outputLevel(Chn));
    {
        const UndoHistory::Step step(m_history.get());
        m_data->setValue(ParamKey::outputOn(Chn), 0.0);
        m_data->setChnVolume(Chn, level - 6.0, true);
        m_data->setValue(ParamKey::outputOn(Chn), 1.0);
        m_data->setChnVolume(Chn, level, true);
    }
    QVERIFY(settled());
    QVERIFY(!m_history->canUndo());
    {
        const UndoHistory::Step step(m_history.get());
        m_data->setValue(ParamKey::outputOn(Chn), 0.0);
        m_data->setChnVolume(Chn, level - 6.0, true);
        // The switch is back at its old value but the level is not, so of the two keys touched
        // only the level remains in the step.
        m_data->setValue(ParamKey::outputOn(Chn), 1.0);
    }
    QCOMPARE(m_history->undoCount(), 1);
    QCOMPARE(m_history->undoStep().size(), 1);
    QCOMPARE(m_history->undoKey(), ParamKey::outputLevel(Chn));
}

void tst_UndoHistory::burstsOfOneKeyJoinWithinTheIdleWindow()
{
    TimeScale::setFactor(100.0); // a minute's window: no machine is that slow
    const DeviceState before = device();
    // One burst per event, as typing "1", "2", "." and "5" into a box.
    for (double v : {-1.0, -12.0, -12.5}) {
        m_data->setChnVolume(Chn, v, true);
        // Ends the burst. The next value comes as a new event, and only the same key and the idle
        // window join it to the step before.
        QCoreApplication::processEvents();
    }
    QCOMPARE(m_history->undoCount(), 1);
    QVERIFY(m_history->undo());
    QVERIFY(settled());
    // One undo goes back to the level before the first value, not to the -12.0 before the last
    // one.
    QVERIFY(device() == before);
}

void tst_UndoHistory::pauseLongerThanTheIdleWindowSplits()
{
    TimeScale::setFactor(0.001); // a window of 1 ms
    m_data->setChnVolume(Chn, -1.0, true);
    QCoreApplication::processEvents();
    // Waits well beyond the window of 1 ms, so the same key must start a second step.
    QTest::qWait(30);
    m_data->setChnVolume(Chn, -2.0, true);
    QCOMPARE(m_history->undoCount(), 2);
    QVERIFY(m_history->undo());
    // The undo returns to the first edit's value, which shows that the two steps were kept apart.
    QCOMPARE(m_data->chnVolume(Chn), -1.0);
}

void tst_UndoHistory::otherKeysSplit()
{
    // With so long a window time cannot split the steps; the change of key alone has to do it.
    TimeScale::setFactor(100.0);
    m_data->setChnVolume(Chn, -1.0, true);
    QCoreApplication::processEvents();
    m_data->setChnDelay(Chn, 2.0);
    QCoreApplication::processEvents();
    m_data->setChnVolume(Chn, -3.0, true);
    QCOMPARE(m_history->undoCount(), 3);
    // After an undo nothing joins the step that came back.
    QVERIFY(m_history->undo());
    m_data->setChnVolume(Chn, -4.0, true);
    // The undo took the count from 3 to 2 and the new edit is a step of its own, so it is 3 again.
    // Undoing that edit returns to -1.0, the level before it.
    QCOMPARE(m_history->undoCount(), 3);
    QVERIFY(m_history->undo());
    QCOMPARE(m_data->chnVolume(Chn), -1.0);
}

void tst_UndoHistory::loadsAndRecallsStartANewHistory_data()
{
    QTest::addColumn<Edit>("reload");
    QTest::newRow("configuration read") << Edit([](DataManager* d) { d->loadDspConfigs(); });
    // Saves the present state first and recalls the same slot, so the level of -9 is expected to
    // survive the recall.
    QTest::newRow("scene recall") << Edit([](DataManager* d) {
        QVERIFY(d->saveScene(4));
        QVERIFY(d->recallScene(4));
    });
}

void tst_UndoHistory::loadsAndRecallsStartANewHistory()
{
    QFETCH(Edit, reload);
    m_data->setChnVolume(Chn, -9.0, true);
    QVERIFY(settled());
    QVERIFY(m_history->canUndo());
    // The spies are set up before the reload, because signals sent before a spy exists are lost to
    // it.
    QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
    QSignalSpy changed(m_history.get(), &UndoHistory::changed);
    QSignalSpy followUps(m_data.get(), &DataManager::followUpReadsDone);
    reload(m_data.get());
    // The reload finishes through the event loop, so the test waits for the history to empty
    // instead of checking at once.
    QVERIFY(waitUntil([&] { return !m_history->canUndo(); }, 20000));
    QVERIFY(!changed.isEmpty());
    // The follow-up reads after a load (the sub block) record nothing either.
    if (!loaded.isEmpty())
        QVERIFY(!followUps.isEmpty() || followUps.wait(10000));
    QVERIFY(settled());
    const DeviceState now = device();
    // With an empty history undo() returns false and must send nothing, which the unchanged device
    // then confirms.
    QVERIFY(!m_history->undo());
    QVERIFY(settled());
    QVERIFY(device() == now);
    // Loading drops the steps, not the edit: the level set before stays as the device has it.
    QCOMPARE(m_data->chnVolume(Chn), -9.0);
}

void tst_UndoHistory::removalStartsANewHistory()
{
    m_data->setChnVolume(Chn, -9.0, true);
    QVERIFY(settled());
    QVERIFY(m_history->canUndo());
    m_rig->unplug(m_peer);
    // Tells cleanup() that the unit is already unplugged.
    m_peer.reset();
    QTRY_VERIFY(!m_history->canUndo());
}

void tst_UndoHistory::newEditDropsTheRedo()
{
    m_data->setChnVolume(Chn, -9.0, true);
    // No settled() is needed here, since undo and redo change the model at once and the test looks
    // only at the model.
    QVERIFY(m_history->undo());
    QVERIFY(m_history->canRedo());
    m_data->setPhase(Chn, 180);
    QVERIFY(!m_history->canRedo());
    // The refused redo must also leave the values alone, so the level stays at 0.0, where the undo
    // put it.
    QVERIFY(!m_history->redo());
    QCOMPARE(m_data->chnVolume(Chn), 0.0);
}

void tst_UndoHistory::keepsTheLastThousandSteps()
{
    // Offline: the writes only change the program's copy, which keeps this fast.
    m_rig->unplug(m_peer);
    m_peer.reset();
    // The removal clears the history by itself; waiting for that here keeps it from falling among
    // the steps counted below.
    QTRY_VERIFY(!m_history->canUndo());
    const int total = UndoHistory::MaxSteps + 5;
    // Neighbouring steps always differ: the level climbs by 0.5 from -20 to 5.5 and then falls
    // back to -20. An equal value would leave no step and spoil the count.
    auto levelOf = [](int step) {
        return -20.0 + (step % 52) * 0.5;
    };
    for (int i = 0; i < total; ++i) {
        // An explicit step for each level, because edits of one key with no event between them
        // would otherwise join into one.
        const UndoHistory::Step step(m_history.get());
        m_data->setChnVolume(Chn, levelOf(i), true);
    }
    QCOMPARE(m_history->undoCount(), UndoHistory::MaxSteps);
    QVERIFY(UndoHistory::MaxSteps >= 500);
    int undone = 0;
    while (m_history->undo())
        ++undone;
    QCOMPARE(undone, UndoHistory::MaxSteps);
    // The five oldest steps are gone: the level stays where the fifth one left it.
    QCOMPARE(m_data->chnVolume(Chn), levelOf(4));
}

void tst_UndoHistory::stateSwapsAndPause()
{
    m_data->setChnVolume(Chn, -9.0, true);
    QVERIFY(m_history->canUndo());
    // Moves the steps out to the caller and leaves the history empty, so that another set can be
    // recorded or put in.
    UndoHistory::State a = m_history->takeState();
    QVERIFY(!m_history->canUndo());
    QCOMPARE(a.undo.size(), 1);
    {
        // Recording stops for the life of this object. The edits inside still change the model but
        // can never be undone.
        const UndoHistory::Pause pause(m_history.get());
        QVERIFY(!m_history->isRecording());
        m_data->setChnVolume(Chn, -3.0, true);
        m_data->setPhase(Chn, 180);
    }
    QVERIFY(m_history->isRecording());
    QVERIFY(!m_history->canUndo());
    m_data->setChnDelay(Chn, 1.0);
    UndoHistory::State b = m_history->takeState();
    // Only the delay is in here; the level and the polarity changed during the pause left no
    // trace.
    QCOMPARE(b.undo.size(), 1);

    m_history->restoreState(std::move(a));
    QCOMPARE(m_history->undoCount(), 1);
    QCOMPARE(m_history->undoKey(), ParamKey::outputLevel(Chn));
    // The step stores the old value itself, so the level goes to 0.0 although it stood at -3.0 and
    // not at the -9.0 the step had set.
    QVERIFY(m_history->undo());
    QCOMPARE(m_data->chnVolume(Chn), 0.0);
    // Replaces the whole state: the redo left by the undo above belongs to the first set and must
    // not remain beside the second.
    m_history->restoreState(std::move(b));
    QCOMPARE(m_history->undoKey(), ParamKey::delay(Chn));
    QVERIFY(!m_history->canRedo());
}

void tst_UndoHistory::stepIsNamedByItsFirstValue()
{
    select(m_data.get(), {Chn});
    m_data->applySpeakerType(Chn, 12);
    QCOMPARE(m_history->undoKey(), ParamKey::speakerType(Chn));
    QVERIFY(m_history->undoMoreCount() >= 1); // the crossover moved with it
    // Ends the speaker type's step; without it the EQ gain would join that step and its name would
    // stay the speaker type.
    QCoreApplication::processEvents();
    select(m_data.get(), {4, Chn});
    m_data->setEqGain(3, 2.0);
    // Channel 4 comes first in the group, so its band gives the step its name, and the same band
    // on Chn is the one further value counted.
    QCOMPARE(m_history->undoKey(), ParamKey::bandGain(4, 3));
    QCOMPARE(m_history->undoMoreCount(), 1);
    QVERIFY(m_history->undo());
    // The name stays the same on the way back, so undo and redo show the same text for one step.
    QCOMPARE(m_history->redoKey(), ParamKey::bandGain(4, 3));
}

QTEST_MAIN(tst_UndoHistory)
#include "tst_undohistory.moc"
