/*
 * Exercises DataManager as the layer that turns panel edits into changes of a device's image and
 * sub block, and into signals. Before each test init builds an offline rig, while tests that need
 * traffic call loadSim to swap in a rig with a simulated DSP and wait until it is loaded. Edits
 * enter either through named setters or through setValue with a ParamKey, and the table from
 * keyRows ties the two together. Results are read back through channel getters, value(), signal
 * spies, or a byte comparison of the images. EQ setters without a channel argument act on the
 * current group, so those tests select a channel first.
 */
#include "cmdcodes.h"
#include "datamanager.h"
#include "devicerig.h"
#include "imagelayout.h"
#include "outputchannel.h"
#include "paramdevice.h"
#include "shortdeadlines.h"
#include "timescale.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using Edit = std::function<void(DataManager*)>;

// Takes a copy, so a snapshot made before an edit stays as it was while the device's image
// changes. The cast is unchecked: d has to be a ParamDevice.
Bytes imageOf(DSPDevice* d)
{
    const ParamImage& image = static_cast<ParamDevice*>(d)->image();
    return Bytes(image.data(), image.data() + image.size());
}

// The sub and noise-gate settings live in a block apart from the image, so a comparison of the
// device state needs this copy as well as imageOf.
Bytes subOf(DSPDevice* d)
{
    return Bytes(d->subMixBlock().begin(), d->subMixBlock().end());
}

// Works for spies on paramChanged, whose first argument is the key. Order and duplicates are kept,
// so a test can check both the sequence and that a key came once.
QList<ParamKey> keysOf(const QSignalSpy& spy)
{
    QList<ParamKey> keys;
    for (const QList<QVariant>& args : spy)
        keys << args.at(0).value<ParamKey>();
    return keys;
}

// The edit a key write stands for, through the named operation.
struct KeyRow
{
    const char* name;
    ParamKey key;
    double value;
    // What value() has to return after the write. It is a column of its own so that a row can
    // expect something other than the number written.
    double readBack;
    Edit named;
};

// One row for each kind of key. A row has to change something on a fresh device, or
// keyWriteIsTheNamedOperation rejects it. Its indices also have to exist on the 8/12 device, since
// keyWriteReachesTheDevice runs the same rows there. EQ setters take no channel, so a band row
// matches its key only while the key's channel is selected: setEqGain(5, 4.5) equals bandGain(1,
// 5) with channel 1 selected.
QList<KeyRow> keyRows()
{
    using K = ParamKey;
    // A crossover's characteristic travels in its Q, in steps of 0.013 above 0.70710677:
    // characteristic 1 is 0.72010677 and characteristic 2 is 0.73310677.
    const double linkwitzQ = 0.70710677 + 0.013 * 2;
    return {
        {"output level", K::outputLevel(2), -6.5, -6.5,
         [](DataManager* m) {
             m->setChnVolume(2, -6.5, true);
         }},
        {"output off", K::outputOn(2), 0, 0,
         [](DataManager* m) {
             // Level and on state go in one call. The level passed is the one a fresh device has,
             // so that just the on state changes, as with the key.
             m->setChnVolume(2, 0, false);
         }},
        {"polarity", K::polarity(3), 180, 180,
         [](DataManager* m) {
             m->setPhase(3, 180);
         }},
        {"speaker type", K::speakerType(4), 3, 3,
         [](DataManager* m) {
             m->applySpeakerType(4, 3);
         }},
        {"delay", K::delay(5), 2.75, 2.75,
         [](DataManager* m) {
             m->setChnDelay(5, 2.75);
         }},
        {"eq bypass", K::eqBypass(6), 1, 1,
         [](DataManager* m) {
             m->setEqBypass(6, true);
         }},
        {"band gain", K::bandGain(1, 5), 4.5, 4.5,
         [](DataManager* m) {
             m->setEqGain(5, 4.5);
         }},
        {"band freq", K::bandFreq(1, 7), 333, 333,
         [](DataManager* m) {
             m->setEqFreq(7, 333);
         }},
        {"hpf freq", K::bandFreq(1, 31), 80, 80,
         [](DataManager* m) {
             // Bands 0 to 30 are the equalizer; 31 is the high-pass and 32 the low-pass, and they
             // share the frequency setter with the rest.
             m->setEqFreq(31, 80);
         }},
        {"lpf freq", K::bandFreq(1, 32), 3500, 3500,
         [](DataManager* m) {
             m->setEqFreq(32, 3500);
         }},
        {"band q", K::bandQ(1, 9), 2.5, 2.5,
         [](DataManager* m) {
             m->setEqQ(9, 2.5);
         }},
        {"band type", K::bandType(1, 4), 8, 8,
         [](DataManager* m) {
             m->setFilterType(4, 8);
         }},
        {"hpf order", K::filterOrder(1, 31), 4, 4,
         [](DataManager* m) {
             m->setFilterOrder(31, 4);
         }},
        {"lpf order", K::filterOrder(1, 32), 8, 8,
         [](DataManager* m) {
             m->setFilterOrder(32, 8);
         }},
        {"lpf characteristic", K::filterCharacteristic(1, 32), 2, 2,
         [=](DataManager* m) {
             m->setEqQ(32, linkwitzQ);
         }},
        {"hpf characteristic", K::filterCharacteristic(1, 31), 1, 1,
         [=](DataManager* m) {
             m->setEqQ(31, 0.70710677 + 0.013);
         }},
        {"mix gain source 0", K::mixGain(2, 3, 0), -9, -9,
         [](DataManager* m) {
             m->setMixGain(2, 3, 0, -9);
         }},
        {"mix gain source 1", K::mixGain(2, 3, 1), -1.5, -1.5,
         [](DataManager* m) {
             m->setMixGain(2, 3, 1, -1.5);
         }},
        {"mix gain pair B", K::mixGain(1, 3, 3), -4, -4,
         [](DataManager* m) {
             m->setMixGain(1, 3, 3, -4);
         }},
        {"mix on pair", K::mixOn(0, 1, 2), 1, 1,
         [](DataManager* m) {
             m->setMixEnable(0, 1, 2, true);
         }},
        {"mix off", K::mixOn(0, 0, 0), 0, 0,
         [](DataManager* m) {
             m->setMixEnable(0, 0, 0, false);
         }},
        {"source", K::global(K::Source), 3, 3,
         [](DataManager* m) {
             m->setSource(3);
         }},
        {"sub source", K::global(K::SubSource), 3, 3,
         [](DataManager* m) {
             m->setSubChn(3);
         }},
        {"sub gain", K::global(K::SubGain), 0.5, 0.5,
         [](DataManager* m) {
             m->setSubGain(0.5f);
         }},
        {"sub gain on", K::global(K::SubGainOn), 1, 1,
         [](DataManager* m) {
             // The setter takes gain and switch together. Handing back the current gain leaves the
             // switch as the one difference, which the single key write can then match. The two
             // master volumes below do the same.
             m->setSubGainEnable(m->subGain(), true);
         }},
        {"sub attack", K::global(K::SubAttack), 120, 120,
         [](DataManager* m) {
             m->setSubAttack(120);
         }},
        {"sub delay", K::global(K::SubDelay), 500, 500,
         [](DataManager* m) {
             m->setSubDelay(500);
         }},
        {"sub threshold", K::global(K::SubThreshold), 0.25, 0.25,
         [](DataManager* m) {
             m->setSubThreshold(0.25f);
         }},
        {"noise gate on", K::global(K::NoiseGateOn), 1, 1,
         [](DataManager* m) {
             m->setNoiseGateEnable(true);
         }},
        {"noise threshold", K::global(K::NoiseThreshold), -60, -60,
         [](DataManager* m) {
             m->setNoiseThreshold(-60);
         }},
        {"noise attack", K::global(K::NoiseAttack), 100, 100,
         [](DataManager* m) {
             m->setNoiseAttack(100);
         }},
        {"noise delay", K::global(K::NoiseDelay), 200, 200,
         [](DataManager* m) {
             m->setNoiseDelay(200);
         }},
        {"input master", K::global(K::InputMasterLevel), -12, -12,
         [](DataManager* m) {
             m->setInputMasterVol(-12, m->isInputMasterOn());
         }},
        {"input master off", K::global(K::InputMasterOn), 0, 0,
         [](DataManager* m) {
             m->setInputMasterVol(m->inputMasterVol(), false);
         }},
        {"output master", K::global(K::OutputMasterLevel), -7, -7,
         [](DataManager* m) {
             m->setOutputMasterVol(-7, m->isOutputMasterOn());
         }},
        {"output master off", K::global(K::OutputMasterOn), 0, 0,
         [](DataManager* m) {
             m->setOutputMasterVol(m->outputMasterVol(), false);
         }},
    };
}

} // namespace

// QFETCH and addColumn carry Edit through Qt's meta-type system. The macro has to stand at global
// scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

// The model between panels and device, on the 16/16 object: offline (edits change the image
// only) and with a simulated DSP for the load and its follow-up reads.
class tst_DataManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void selectingTheSelectedChannelEmitsNothing();
    void selectingOutsideTheGroupCollapsesIt();
    void selectingInsideTheGroupKeepsIt();
    void relativeGainAcrossTheGroup();
    void relativeQClampsEachMember();
    void frequencyIsClamped_data();
    void frequencyIsClamped();
    void moveOutsideTheGroupWritesNothing();
    void moveAppliesOffsets();
    void resetEqLeavesCrossovers();
    void emptyGroupDoesNothing();
    void eqBandsAreOneBatchForTheGroup();
    void volumeLimits();
    void shiftVolumesClamps();
    void speakerTypeSetsItsCrossover();
    void loadAndFollowUpReads();
    void followUpReadsWaitForEachOther_data();
    void followUpReadsWaitForEachOther();
    void nextLoadRestartsTheFollowUpReads();

    void keyWriteReachesTheDevice_data();
    void keyWriteReachesTheDevice();
    void keyWriteIsTheNamedOperation_data();
    void keyWriteIsTheNamedOperation();
    void keyWritesKeepTheChecks_data();
    void keyWritesKeepTheChecks();
    void rangesByKey();
    void unknownKeysAreIgnored();
    void everySetterAnnouncesItsKeys_data();
    void everySetterAnnouncesItsKeys();
    void announcementCarriesTheOldValue();
    void groupEqByKey();
    void loadsAnnounceTheWildcard();
    void sceneRecallAnnouncesTheWildcard();
    void writeFailuresReportedOncePerBurst();

private:
    DSPDevice* dev() const { return m_rig->i16o16(); }
    // A fresh rig with a simulated DSP of product pid, loaded; returns the current device.
    DSPDevice* loadSim(quint16 pid, const dspsim::Faults& faults = {});
    // Members are destroyed last to first, so even without cleanup the model goes before the rig
    // and the rig before the simulated peer.
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DeviceRig> m_rig;
    std::unique_ptr<DataManager> m_data;
};

// Runs before each test and each data row. Nothing is plugged in, so the devices exist but stay
// offline. They have to be created before DataManager, as the model is built on top of them.
void tst_DataManager::init()
{
    m_rig = std::make_unique<DeviceRig>();
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
}

// Tears down in the reverse order of construction, so that the model doesn't outlive the devices
// it works on, nor the rig the peer it was plugged to.
void tst_DataManager::cleanup()
{
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
}

// Replaces the offline rig that init made. The peer is plugged in before the devices are created,
// so that they find it from the start. On a timeout the result is null, which is why callers check
// it with QVERIFY before going on.
DSPDevice* tst_DataManager::loadSim(quint16 pid, const dspsim::Faults& faults)
{
    m_data.reset();
    m_rig.reset();
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = pid;
    c.faults = faults;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    // Any product other than the 16/16 one is taken for the 8/12 device.
    DSPDevice* d = pid == ParamDevice::ProductI16O16 ? m_rig->i16o16() : m_rig->i8o12();
    // The load and its follow-up reads (sub block, names, model name last), so that none of
    // them lands in the middle of a test.
    return m_rig->waitFullyLoaded(d) ? d : nullptr;
}

void tst_DataManager::selectingTheSelectedChannelEmitsNothing()
{
    // Selected before the spies exist, so the signals of this first, real change aren't counted.
    m_data->setSelectedChannel(m_data->channel(2));
    QSignalSpy group(m_data.get(), &DataManager::eqChannelChanged);
    QSignalSpy selected(m_data.get(), &DataManager::selectedChannelChanged);
    m_data->setSelectedChannel(m_data->channel(2));
    QCOMPARE(group.size(), 0);
    QCOMPARE(selected.size(), 0);
    // Valid indices on this object run from 0 to 15; one step past either end gives null.
    QCOMPARE(m_data->channel(16), nullptr);
    QCOMPARE(m_data->channel(-1), nullptr);
}

void tst_DataManager::selectingOutsideTheGroupCollapsesIt()
{
    m_data->setSelectedChannel(m_data->channel(0));
    m_data->setEqChannels({m_data->channel(0), m_data->channel(1)});
    QStringList order;
    // Both handlers write into one list, which shows the order across two signals; separate spies
    // would give counts but no sequence. A listener to the selection may rely on the group having
    // been announced already.
    connect(m_data.get(), &DataManager::eqChannelChanged, this, [&] { order << "group"; });
    connect(m_data.get(), &DataManager::selectedChannelChanged, this, [&] { order << "selected"; });
    m_data->setSelectedChannel(m_data->channel(5));
    QCOMPARE(order, (QStringList{"group", "selected"}));
    QCOMPARE(m_data->eqChannels(), QList<OutputChannel*>{m_data->channel(5)});
}

void tst_DataManager::selectingInsideTheGroupKeepsIt()
{
    m_data->setSelectedChannel(m_data->channel(0));
    m_data->setEqChannels({m_data->channel(0), m_data->channel(1), m_data->channel(2)});
    QCOMPARE(m_data->eqChannels().last(), m_data->channel(0)); // the selected one sits last
    m_data->setSelectedChannel(m_data->channel(1));
    // The newly selected channel moves to the end and the rest keep their order. Setting {0, 1, 2}
    // with 0 selected gives {1, 2, 0}; selecting 1 then gives {2, 0, 1}.
    QCOMPARE(m_data->eqChannels(),
             (QList<OutputChannel*>{m_data->channel(2), m_data->channel(0), m_data->channel(1)}));
}

void tst_DataManager::relativeGainAcrossTheGroup()
{
    OutputChannel* a = m_data->channel(0);
    OutputChannel* b = m_data->channel(1);
    // Written straight to the device, past the model, so the starting values differ per channel
    // and no group logic has touched them.
    dev()->setBand(0, 5, 63, 4.0, 2.0, false);
    dev()->setBand(1, 5, 70, 7.0, 3.0, false);
    m_data->setSelectedChannel(a);
    m_data->setEqChannels({b, a});
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    // The value is absolute for the selected channel, and its difference from the old one is
    // applied to the others: A goes 4 to 6, so B goes 7 to 9.
    m_data->setEqGain(5, 6.0); // +2 dB for everyone
    QCOMPARE(changed.size(), 1);
    QCOMPARE(a->gain(5), 6.0);
    QCOMPARE(b->gain(5), 9.0);
    // Frequency isn't relative: B had 70 Hz, and a gain edit also brings it to A's 63 Hz.
    QCOMPARE(b->freq(5), 63);   // the selected channel's frequency
    QCOMPARE(b->q(5), 3.0);     // each keeps its own Q
    // A goes 6 to 10, so B would reach 13 and stops at the limit. A member at its limit doesn't
    // hold back the others.
    m_data->setEqGain(5, 10.0); // +4: B clamps at +12
    QCOMPARE(a->gain(5), 10.0);
    QCOMPARE(b->gain(5), 12.0);
    // Crossover gains move within [-48, 0].
    m_data->setEqGain(31, -60.0);
    QCOMPARE(a->gain(31), -3.0); // a crossover always stores -3 dB
}

void tst_DataManager::relativeQClampsEachMember()
{
    OutputChannel* a = m_data->channel(0);
    OutputChannel* b = m_data->channel(1);
    dev()->setBand(0, 7, 100, 0, 2.0, false);
    dev()->setBand(1, 7, 100, 0, 8.5, false);
    m_data->setSelectedChannel(a);
    m_data->setEqChannels({a, b});
    // A goes 2 to 3; B would go from 8.5 to 9.5 and stops at the upper limit of 9.
    m_data->setEqQ(7, 3.0); // +1
    QCOMPARE(a->q(7), 3.0);
    QCOMPARE(b->q(7), 9.0);
    // The offset comes from the Q asked for, before clamping. A goes from 3 towards 0.5 and stops
    // at 0.7, while B still moves by the full 2.5, from 9 to 6.5; an offset taken from the clamped
    // value would give 6.7.
    m_data->setEqQ(7, 0.5);          // -2.5
    QCOMPARE(a->q(7), double(0.7f)); // the image holds single precision
    QCOMPARE(b->q(7), 6.5);
}

void tst_DataManager::frequencyIsClamped_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("written");
    QTest::newRow("5 Hz") << 5 << 20;
    QTest::newRow("30000 Hz") << 30000 << 20000;
    QTest::newRow("1234 Hz") << 1234 << 1234;
}

void tst_DataManager::frequencyIsClamped()
{
    QFETCH(int, hz);
    QFETCH(int, written);
    m_data->setSelectedChannel(m_data->channel(3));
    // An out-of-range frequency is brought to the nearest limit and written, unlike a channel
    // volume, which is refused.
    m_data->setEqFreq(3, hz, true);
    QCOMPARE(m_data->channel(3)->freq(3), written);
}

void tst_DataManager::moveOutsideTheGroupWritesNothing()
{
    m_data->setSelectedChannel(m_data->channel(0));
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    const int before = m_data->channel(4)->freq(10);
    // The group holds channel 0, so a move on channel 4 is dropped as a whole: no band is written
    // and no signal is sent, not even for the group.
    m_data->moveEqBand(4, 10, 555, 3, 2, true);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(m_data->channel(4)->freq(10), before);
}

void tst_DataManager::moveAppliesOffsets()
{
    OutputChannel* a = m_data->channel(0);
    OutputChannel* b = m_data->channel(1);
    dev()->setBand(0, 10, 500, 1.0, 2.0, false);
    dev()->setBand(1, 10, 600, -2.0, 8.0, false);
    m_data->setSelectedChannel(a);
    m_data->setEqChannels({a, b});
    // The offsets are measured on the dragged channel, not the selected one. A gets 1 + 2 = 3 dB
    // and Q 2 + 2 = 4. B asks for Q 10 and stops at 9, yet A still receives the full +2. Frequency
    // is absolute and goes to both.
    m_data->moveEqBand(1, 10, 800, 0.0, 10.0, true); // dragged on B: +2 dB, +2 Q
    QCOMPARE(a->freq(10), 800);
    QCOMPARE(b->freq(10), 800);
    QCOMPARE(a->gain(10), 3.0);
    QCOMPARE(b->gain(10), 0.0);
    QCOMPARE(a->q(10), 4.0);
    QCOMPARE(b->q(10), 9.0);
}

void tst_DataManager::resetEqLeavesCrossovers()
{
    OutputChannel* a = m_data->channel(2);
    // Band 0 and the high-pass both leave their defaults, so the test can tell a reset band from
    // one that was spared.
    dev()->setBand(2, 0, 33, 5, 1, false);
    dev()->setBand(2, 31, 90, -3, 0.70710677, false);
    dev()->setBandOrder(2, 31, 3);
    m_data->setSelectedChannel(a);
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    // The reset covers bands 0 to 30 but sends a single signal, so listeners redraw once and not
    // 31 times.
    m_data->resetEq();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(a->freq(0), 20);
    QCOMPARE(a->gain(0), 0.0);
    // The image stores single precision, so the expected value is rounded the same way before the
    // comparison; a plain 5.8 would differ in the last digits.
    QCOMPARE(a->q(0), double(5.8f));
    QCOMPARE(a->freq(30), 20000);
    QCOMPARE(a->freq(31), 90);
    QCOMPARE(a->filterOrder(31), 3.0);
}

void tst_DataManager::eqBandsAreOneBatchForTheGroup()
{
    OutputChannel* a = m_data->channel(2);
    OutputChannel* b = m_data->channel(5);
    dev()->setBandType(5, 4, 8);    // all-pass: must become peaking again
    dev()->setBandOrder(5, 7, 0.0); // switched off: must be switched on
    dev()->setBandOrder(2, 31, 3);
    m_data->setSelectedChannel(a);
    m_data->setEqChannels({a, b});
    QVector<EqBandSetting> bands;
    // One Hz above the standard frequencies, with gains from -7 to 8 and Q from 1 to 4, so
    // neighbouring bands differ and a shifted index would show.
    for (int i = 0; i < 31; ++i)
        bands << EqBandSetting{IsoThirdOctave[i] + 1, 0.5 * i - 7.0, 1.0 + 0.1 * i};
    bands[3] = EqBandSetting{5, 30.0, 20.0}; // beyond every limit: clamped
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    // Absolute values go to each member alike, unlike setEqGain and setEqQ, which move the others
    // by an offset.
    m_data->setEqBands(bands);
    QCOMPARE(changed.size(), 1);
    for (OutputChannel* m : {a, b}) {
        QCOMPARE(m->freq(0), 21);
        QCOMPARE(m->gain(0), -7.0);
        // 1.0 + 0.1 * 30 needn't be exactly 4 in double precision, so both sides are compared as
        // float.
        QCOMPARE(float(m->q(30)), 4.0f);
        QCOMPARE(m->freq(3), 20);
        QCOMPARE(m->gain(3), 12.0);
        QCOMPARE(m->q(3), 9.0);
        QCOMPARE(int(dev()->bandType(m->id(), 4)), 0);
        // An order of zero means the band is off, so anything clearly above zero counts as on; the
        // exact value isn't pinned down here.
        QVERIFY(m->filterOrder(7) > 0.001);
    }
    QCOMPARE(a->filterOrder(31), 3.0); // crossovers stay

    // A list of the wrong length is refused as a whole and not applied to the first 30 bands, so
    // the signal count stays at 1.
    m_data->setEqBands(bands.mid(0, 30)); // not 31 bands: nothing
    QCOMPARE(changed.size(), 1);
}

void tst_DataManager::emptyGroupDoesNothing()
{
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    // Nothing has been selected since init, so the group is empty. The EQ setters have to cope
    // with that without touching a channel or sending a signal.
    m_data->setEqGain(3, 5);
    m_data->setEqQ(3, 5);
    m_data->setEqFreq(3, 500);
    m_data->resetEq();
    QCOMPARE(changed.size(), 0);
}

void tst_DataManager::volumeLimits()
{
    QSignalSpy changed(m_data.get(), &DataManager::outputEnableChanged);
    m_data->setChnVolume(0, 6.0, true);
    QCOMPARE(m_data->chnVolume(0), 6.0);
    QCOMPARE(changed.size(), 1);
    // The limits themselves are allowed, but a value past them is refused, not clamped: the level
    // stays at 6 and no signal follows.
    m_data->setChnVolume(0, 6.01, true);
    m_data->setChnVolume(0, -20.01, true);
    QCOMPARE(m_data->chnVolume(0), 6.0);
    QCOMPARE(changed.size(), 1);
    // Mix gain ends at 0 dB, so 0.5 is refused and the old 0 remains. The second write, on another
    // cell, shows that a value in range gets through.
    m_data->setMixGain(0, 0, 0, 0.5);
    QCOMPARE(m_data->mixGain(0, 0, 0), 0.0);
    m_data->setMixGain(0, 1, 0, -12);
    QCOMPARE(m_data->mixGain(0, 1, 0), -12.0);
}

void tst_DataManager::shiftVolumesClamps()
{
    m_data->setChnVolume(0, 5.0, true);
    m_data->setChnVolume(1, -1.0, false);
    QSignalSpy shifted(m_data.get(), &DataManager::chnVolumeChanged);
    // A shift clamps each channel on its own where setChnVolume would refuse: 5 + 3 stops at 6,
    // while -1 + 3 gives 2. The distance between the channels isn't kept at the limit.
    m_data->shiftChnVolumes({0, 1}, 3.0f);
    QCOMPARE(m_data->chnVolume(0), 6.0);
    QCOMPARE(m_data->chnVolume(1), 2.0);
    QVERIFY(!m_data->isChnEnabled(1)); // keeps its mute
    // One signal per channel, in the order of the list given.
    QCOMPARE(shifted.size(), 2);
    QCOMPARE(shifted[0][0].toInt(), 0);
    QCOMPARE(shifted[1][0].toInt(), 1);
}

void tst_DataManager::speakerTypeSetsItsCrossover()
{
    QSignalSpy type(m_data.get(), &DataManager::speakerTypeChanged);
    // Unlike setSpeakerType, this also writes the crossover that goes with the type: high-pass at
    // 5000 Hz with order 2, and order 0, meaning off, for the low-pass.
    m_data->applySpeakerType(4, 3); // a front tweeter: high-pass only
    QCOMPARE(type.size(), 1);
    QCOMPARE(m_data->speakerType(4), 3);
    OutputChannel* c = m_data->channel(4);
    QCOMPARE(c->freq(31), 5000);
    QCOMPARE(c->filterOrder(31), 2.0);
    QCOMPARE(c->filterOrder(32), 0.0);
    QCOMPARE(c->q(31), double(0.70710677f));
    // Indices past either end are ignored without a signal, so the count stays at the one valid
    // change.
    m_data->applySpeakerType(16, 3); // no such channel
    m_data->setSpeakerType(-1, 3);
    QCOMPARE(type.size(), 1);
}

void tst_DataManager::loadAndFollowUpReads()
{
    // A fresh rig with a simulated DSP plugged in before the objects exist.
    m_data.reset();
    m_rig.reset();
    m_rig = std::make_unique<DeviceRig>();
    auto peer = m_rig->plug(dspsim::DeviceConfig{});
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    // The handlers are attached before the event loop runs again, so they see the load from its
    // first signal. One list for seven signals of two objects records their order.
    QStringList order;
    connect(m_data.get(), &DataManager::dspParamLoaded, this, [&] { order << "loaded"; });
    connect(m_data.get(), &DataManager::eqParamChanged, this, [&] { order << "eq"; });
    connect(m_data.get(), &DataManager::sourceChanged, this, [&] { order << "source"; });
    connect(dev(), &DSPDevice::mixChnLoad, this, [&] { order << "sub"; });
    connect(m_data.get(), &DataManager::sceneNameLoaded, this, [&] { order << "names"; });
    connect(dev(), &DSPDevice::modeInfoLoaded, this, [&] { order << "model"; });
    connect(m_data.get(), &DataManager::followUpReadsDone, this, [&] { order << "done"; });
    QSignalSpy done(m_data.get(), &DataManager::followUpReadsDone);
    // Waits for the signal that closes the chain; the others have to be in the list by then. The
    // load starts without being asked for, as the test makes no call to begin it.
    QVERIFY(done.wait(30000));
    // Each read after the one ahead of it was answered: none was dropped by the next.
    QCOMPARE(order, (QStringList{"loaded", "eq", "source", "sub", "names", "model", "done"}));
    QCOMPARE(m_data->sceneNames().size(), 10);
    QCOMPARE(m_data->outputCount(), 16);
}

// The three reads after a load go one after the other even when the unit answers more slowly
// than their spacing (the product-model read clears what is still pending), and a read the
// unit never answers holds the others up for its reply deadline only.
void tst_DataManager::followUpReadsWaitForEachOther_data()
{
    QTest::addColumn<int>("replyDelayMs");
    QTest::addColumn<uint>("neverAnswered");
    QTest::addColumn<QStringList>("expected");
    // 40 ms per reply against a spacing of 2 ms at the tests' time scale.
    QTest::newRow("slow replies") << 40 << 0u << QStringList{"sub", "names", "model", "done"};
    // A row without an answer expects the matching entry to be missing and the later ones still to
    // come, ending with "done".
    QTest::newRow("sub block unanswered")
        << 0 << uint(CmdReadSubChnMix) << QStringList{"names", "model", "done"};
    QTest::newRow("names unanswered")
        << 0 << uint(CmdReadSceneNames) << QStringList{"sub", "model", "done"};
}

void tst_DataManager::followUpReadsWaitForEachOther()
{
    QFETCH(int, replyDelayMs);
    QFETCH(uint, neverAnswered);
    QFETCH(QStringList, expected);
    // The first load runs without faults and is fully finished, so the signals recorded below
    // belong to the reads started here.
    DSPDevice* d = loadSim(ParamDevice::ProductI16O16);
    QVERIFY(d);
    dspsim::Faults faults;
    faults.replyDelayMs = replyDelayMs;
    if (neverAnswered)
        faults.neverAck = {neverAnswered};
    m_peer->sim().setFaults(faults);
    // Held in a local variable so that the shorter deadline lasts through the wait below. A row in
    // which each command is answered leaves the deadlines alone, as slow replies must not turn
    // into timeouts.
    ShortDeadlines shortened =
        neverAnswered ? ShortDeadlines({neverAnswered}) : ShortDeadlines::none();
    QStringList order;
    connect(d, &DSPDevice::mixChnLoad, this, [&] { order << "sub"; });
    connect(m_data.get(), &DataManager::sceneNameLoaded, this, [&] { order << "names"; });
    connect(d, &DSPDevice::modeInfoLoaded, this, [&] { order << "model"; });
    connect(m_data.get(), &DataManager::followUpReadsDone, this, [&] { order << "done"; });
    QSignalSpy done(m_data.get(), &DataManager::followUpReadsDone);
    // Called directly to start the follow-up reads again without loading the image once more; so
    // "loaded" and "eq" play no part in the expected order.
    m_data->doDspParaLoaded();
    QVERIFY(done.wait(30000));
    QCOMPARE(order, expected);
}

// A load that arrives while the reads of the one before are under way starts them again: the
// unit is read once more from the sub block on, not twice over.
void tst_DataManager::nextLoadRestartsTheFollowUpReads()
{
    DSPDevice* d = loadSim(ParamDevice::ProductI16O16);
    QVERIFY(d);
    QStringList order;
    connect(d, &DSPDevice::mixChnLoad, this, [&] { order << "sub"; });
    connect(m_data.get(), &DataManager::sceneNameLoaded, this, [&] { order << "names"; });
    connect(d, &DSPDevice::modeInfoLoaded, this, [&] { order << "model"; });
    connect(m_data.get(), &DataManager::followUpReadsDone, this, [&] { order << "done"; });
    QSignalSpy done(m_data.get(), &DataManager::followUpReadsDone);
    m_data->doDspParaLoaded();
    // Returns as soon as the first answer is in, while the names and the model are still to come.
    // This is the moment at which a second load has to cut in.
    QVERIFY(QTest::qWaitFor([&] { return !order.isEmpty(); }, 30000)); // the sub block is in
    m_data->doDspParaLoaded();
    QVERIFY(done.wait(30000));
    // (The first row's name read may have left before the second load: its answer comes too.)
    QCOMPARE(order.count("sub"), 2);
    QCOMPARE(order.count("model"), 1);
    QCOMPARE(order.mid(order.size() - 3), (QStringList{"names", "model", "done"}));
    // Nothing of the first row is left to come.
    QTest::qWait(10 * TimeScale::scaled(2500));
    QCOMPARE(done.size(), 1);
}

// Every kind of key, written by key on a loaded device of either family: the program reads
// the value back by key, and the device's own image (and sub block) equals the program's.
void tst_DataManager::keyWriteReachesTheDevice_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<ParamKey>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("readBack");
    for (int pid : {0x0103, 0x0101}) {
        const QByteArray tag = pid == 0x0103 ? "16/16 " : "8/12 ";
        for (const KeyRow& r : keyRows())
            QTest::newRow(tag + r.name) << pid << r.key << r.value << r.readBack;
    }
}

void tst_DataManager::keyWriteReachesTheDevice()
{
    QFETCH(int, pid);
    QFETCH(ParamKey, key);
    QFETCH(double, value);
    QFETCH(double, readBack);
    DSPDevice* d = loadSim(quint16(pid));
    QVERIFY(d);
    // A band key edits the group if its channel belongs to it, so that channel is selected first.
    // Keys with a negative channel fall back to channel 0.
    m_data->setSelectedChannel(m_data->channel(std::max(0, int(key.channel))));
    m_data->setValue(key, value);
    QCOMPARE(m_data->value(key), readBack);
    // Writes leave through a queue, so the simulated unit lags behind the program's image until
    // the queue is empty; comparing earlier could fail for correct code.
    QVERIFY(m_rig->drainWrites(d));
    // The whole image is compared, not just the value written, so a write to the wrong address
    // shows up too.
    QCOMPARE(m_peer->sim().image(), imageOf(d));
    QCOMPARE(m_peer->sim().subBlock(), subOf(d));
}

// Offline, byte for byte: a key write changes the image exactly as the named operation does.
void tst_DataManager::keyWriteIsTheNamedOperation_data()
{
    QTest::addColumn<ParamKey>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<Edit>("named");
    for (const KeyRow& r : keyRows())
        QTest::newRow(r.name) << r.key << r.value << r.named;
}

void tst_DataManager::keyWriteIsTheNamedOperation()
{
    QFETCH(ParamKey, key);
    QFETCH(double, value);
    QFETCH(Edit, named);
    // Each run rebuilds the fixture by hand, so both edits start from the same fresh state;
    // otherwise the second would find the first one's result and change nothing.
    const auto run = [&](const Edit& edit) {
        cleanup();
        init();
        m_data->setSelectedChannel(m_data->channel(std::max(0, int(key.channel))));
        const Bytes before = imageOf(dev());
        const Bytes subBefore = subOf(dev());
        edit(m_data.get());
        if (imageOf(dev()) == before && subOf(dev()) == subBefore)
            return std::make_pair(Bytes(), Bytes()); // nothing changed: a useless row
        return std::make_pair(imageOf(dev()), subOf(dev()));
    };
    const auto byName = run(named);
    const auto byKey = run([&](DataManager* m) { m->setValue(key, value); });
    // An unchanged device comes back as an empty image. Without this check two edits that both do
    // nothing would count as equal. Checking one side is enough, since the next lines require the
    // other to match.
    QVERIFY(!byName.first.empty());
    QVERIFY(byKey.first == byName.first);
    QVERIFY(byKey.second == byName.second);
}

void tst_DataManager::keyWritesKeepTheChecks_data()
{
    using K = ParamKey;
    QTest::addColumn<ParamKey>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("readBack");
    // Refused: the value stays (NaN: the value before).
    const double kept = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("level above +6 refused") << K::outputLevel(0) << 6.01 << kept;
    QTest::newRow("level below -20 refused") << K::outputLevel(0) << -20.01 << kept;
    QTest::newRow("level +6 accepted") << K::outputLevel(0) << 6.0 << 6.0;
    QTest::newRow("mix gain above 0 refused") << K::mixGain(0, 1, 0) << 0.5 << kept;
    QTest::newRow("master below -40 refused") << K::global(K::InputMasterLevel) << -41.0 << kept;
    QTest::newRow("source 5 ignored") << K::global(K::Source) << 5.0 << kept;
    QTest::newRow("sub source 5 ignored") << K::global(K::SubSource) << 5.0 << kept;
    // Clamped.
    QTest::newRow("freq above 20 kHz") << K::bandFreq(0, 3) << 30000.0 << 20000.0;
    QTest::newRow("freq below 20 Hz") << K::bandFreq(0, 31) << 5.0 << 20.0;
    QTest::newRow("gain above +12") << K::bandGain(0, 3) << 20.0 << 12.0;
    QTest::newRow("q below 0.7") << K::bandQ(0, 3) << 0.1 << double(0.7f);
    QTest::newRow("slope order above 8") << K::filterOrder(0, 32) << 9.0 << 8.0;
    QTest::newRow("characteristic above 2") << K::filterCharacteristic(0, 31) << 5.0 << 2.0;
    QTest::newRow("sub attack") << K::global(K::SubAttack) << 5000.0 << 1000.0;
    QTest::newRow("noise threshold") << K::global(K::NoiseThreshold) << -120.0 << -100.0;
    QTest::newRow("noise delay") << K::global(K::NoiseDelay) << 10.0 << 50.0;
}

void tst_DataManager::keyWritesKeepTheChecks()
{
    QFETCH(ParamKey, key);
    QFETCH(double, value);
    QFETCH(double, readBack);
    m_data->setSelectedChannel(m_data->channel(0));
    // Read first, because a refused write has to leave whatever the fresh device holds, and that
    // differs from key to key. NaN doesn't equal itself, so it is recognised with isnan.
    const double before = m_data->value(key);
    m_data->setValue(key, value);
    QCOMPARE(m_data->value(key), std::isnan(readBack) ? before : readBack);
}

void tst_DataManager::rangesByKey()
{
    using K = ParamKey;
    // The fields are lowest value, highest value, step and number of decimals: levels run from -20
    // to 6 in steps of 0.5, shown with one decimal. These limits have to agree with those the
    // setters apply, or a control would offer values that are refused or clamped.
    QCOMPARE(m_data->range(K::outputLevel(3)), (ParamRange{-20, 6, 0.5, 1}));
    QCOMPARE(m_data->range(K::bandGain(3, 0)), (ParamRange{-12, 12, 0.5, 1}));
    QCOMPARE(m_data->range(K::bandFreq(3, 31)), (ParamRange{20, 20000, 1, 0}));
    QCOMPARE(m_data->range(K::bandQ(3, 30)), (ParamRange{0.7, 9.0, 0.1, 1}));
    QCOMPARE(m_data->range(K::filterOrder(3, 31)), (ParamRange{0, 8, 1, 0}));
    QCOMPARE(m_data->range(K::filterCharacteristic(3, 32)), (ParamRange{0, 2, 1, 0}));
    QCOMPARE(m_data->range(K::mixGain(0, 0, 0)), (ParamRange{-40, 0, 0.5, 1}));
    QCOMPARE(m_data->range(K::global(K::OutputMasterLevel)), (ParamRange{-40, 6, 1, 0}));
    QCOMPARE(m_data->range(K::delay(0)), (ParamRange{0, 15, 0.01, 2}));
    QCOMPARE(m_data->range(K::outputOn(0)), (ParamRange{0, 1, 1, 0}));
    QCOMPARE(m_data->range(K::speakerType(0)), (ParamRange{0, 28, 1, 0}));
}

void tst_DataManager::unknownKeysAreIgnored()
{
    using K = ParamKey;
    QSignalSpy changed(m_data.get(), &DataManager::paramChanged);
    const Bytes before = imageOf(dev());
    // Besides the empty key and the wildcard, these sit just outside what exists: channel 16 of 0
    // to 15, a gain or Q key on a crossover band, a slope order on equalizer band 30, and band 33
    // after the last one.
    for (const ParamKey& key : {K(), K::all(), K::outputLevel(16), K::bandGain(0, 31),
                                K::bandQ(0, 32), K::filterOrder(0, 30), K::bandFreq(0, 33),
                                K::mixGain(0, 16, 0), K::mixOn(0, 0, 5), K::delay(-1)}) {
        // A value other than zero is written, so the 0.0 read back can't be an accepted write.
        m_data->setValue(key, 3.0);
        QCOMPARE(m_data->value(key), 0.0);
        QVERIFY(!DataManager::isKnown(key));
    }
    QCOMPARE(changed.size(), 0);
    QVERIFY(imageOf(dev()) == before);
}

// Every setter, offline, channel 0 selected: the keys announced, in order, once each.
void tst_DataManager::everySetterAnnouncesItsKeys_data()
{
    using K = ParamKey;
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QList<ParamKey>>("keys");
    // Takes the key list by its real type, so that the braces in the calls below convert to it;
    // passing them straight to the row wouldn't compile.
    auto row = [](const char* name, Edit e, QList<ParamKey> keys) {
        QTest::newRow(name) << e << keys;
    };
    row("level", [](DataManager* m) { m->setChnVolume(2, -3, true); }, {K::outputLevel(2)});
    // Level 0 is what a fresh device has, so just the switch changes. Setters compare with the old
    // state and announce what differs, which is also why the unchanged delay below expects an
    // empty list.
    row("mute", [](DataManager* m) { m->setChnVolume(2, 0, false); }, {K::outputOn(2)});
    row("level and mute", [](DataManager* m) { m->setChnVolume(2, -3, false); },
        {K::outputLevel(2), K::outputOn(2)});
    row("level refused", [](DataManager* m) { m->setChnVolume(2, 7, true); }, {});
    row("shift levels",
        [](DataManager* m) {
            m->shiftChnVolumes({0, 1}, 2.0f);
        },
        {K::outputLevel(0), K::outputLevel(1)});
    row("input master", [](DataManager* m) { m->setInputMasterVol(-5, true); },
        {K::global(K::InputMasterLevel)});
    row("output master off", [](DataManager* m) { m->setOutputMasterVol(0, false); },
        {K::global(K::OutputMasterOn)});
    row("delay", [](DataManager* m) { m->setChnDelay(3, 1.5); }, {K::delay(3)});
    row("delay unchanged", [](DataManager* m) { m->setChnDelay(3, 0); }, {});
    row("phase", [](DataManager* m) { m->setPhase(3, 180); }, {K::polarity(3)});
    row("eq bypass", [](DataManager* m) { m->setEqBypass(3, true); }, {K::eqBypass(3)});
    row("speaker type only", [](DataManager* m) { m->setSpeakerType(3, 5); }, {K::speakerType(3)});
    // The low-pass isn't listed because the type leaves it off, as it already was. The high-pass Q
    // keeps its value too, so frequency and order remain.
    row("speaker type with crossover", [](DataManager* m) { m->applySpeakerType(4, 3); },
        {K::speakerType(4), K::bandFreq(4, 31), K::filterOrder(4, 31)});
    row("mix on", [](DataManager* m) { m->setMixEnable(0, 1, 2, true); }, {K::mixOn(0, 1, 2)});
    row("mix gain", [](DataManager* m) { m->setMixGain(0, 1, 0, -12); }, {K::mixGain(0, 1, 0)});
    row("source", [](DataManager* m) { m->setSource(2); }, {K::global(K::Source)});
    row("sub source", [](DataManager* m) { m->setSubChn(1); }, {K::global(K::SubSource)});
    row("sub gain", [](DataManager* m) { m->setSubGain(0.5f); }, {K::global(K::SubGain)});
    row("sub gain and on", [](DataManager* m) { m->setSubGainEnable(0.3f, true); },
        {K::global(K::SubGain), K::global(K::SubGainOn)});
    row("sub attack", [](DataManager* m) { m->setSubAttack(10); }, {K::global(K::SubAttack)});
    row("sub delay", [](DataManager* m) { m->setSubDelay(10); }, {K::global(K::SubDelay)});
    row("sub threshold", [](DataManager* m) { m->setSubThreshold(0.5f); },
        {K::global(K::SubThreshold)});
    row("noise gate", [](DataManager* m) { m->setNoiseGateEnable(true); },
        {K::global(K::NoiseGateOn)});
    row("noise threshold", [](DataManager* m) { m->setNoiseThreshold(-50); },
        {K::global(K::NoiseThreshold)});
    row("noise attack", [](DataManager* m) { m->setNoiseAttack(100); },
        {K::global(K::NoiseAttack)});
    row("noise delay", [](DataManager* m) { m->setNoiseDelay(100); }, {K::global(K::NoiseDelay)});
    row("eq gain", [](DataManager* m) { m->setEqGain(5, 3); }, {K::bandGain(0, 5)});
    row("eq q", [](DataManager* m) { m->setEqQ(5, 4); }, {K::bandQ(0, 5)});
    row("eq freq", [](DataManager* m) { m->setEqFreq(5, 100); }, {K::bandFreq(0, 5)});
    row("band type", [](DataManager* m) { m->setFilterType(5, 8); }, {K::bandType(0, 5)});
    row("slope", [](DataManager* m) { m->setFilterOrder(31, 3); }, {K::filterOrder(0, 31)});
    // The same setter as for "eq q", but on a crossover band the Q encodes the characteristic, so
    // that key is announced in place of bandQ.
    row("characteristic", [](DataManager* m) { m->setEqQ(32, 0.70710677 + 0.013); },
        {K::filterCharacteristic(0, 32)});
    row("drag", [](DataManager* m) { m->moveEqBand(0, 5, 70, 2, 4, true); },
        {K::bandFreq(0, 5), K::bandGain(0, 5), K::bandQ(0, 5)});
    // Channel 0 alone forms the group, so a drag on channel 1 is dropped and there is nothing to
    // announce.
    row("drag outside the group", [](DataManager* m) { m->moveEqBand(1, 5, 70, 2, 3, true); }, {});
}

void tst_DataManager::everySetterAnnouncesItsKeys()
{
    QFETCH(Edit, edit);
    QFETCH(QList<ParamKey>, keys);
    m_data->setSelectedChannel(m_data->channel(0));
    QSignalSpy changed(m_data.get(), &DataManager::paramChanged);
    edit(m_data.get());
    // Lists are compared in full, so a missing key, an extra one, a duplicate or a different order
    // fails the row.
    QCOMPARE(keysOf(changed), keys);
}

void tst_DataManager::announcementCarriesTheOldValue()
{
    // Set before the spy exists, to have a known old value that isn't the default; a signal
    // carrying a plain 0 would otherwise pass.
    m_data->setChnDelay(1, 1.25);
    QList<double> seen; // what value() says while the signal is delivered
    // Calls back into the model from within the signal, as a panel would. The value has to be
    // stored before the signal goes out, or the panel would read the old one.
    connect(m_data.get(), &DataManager::paramChanged, this,
            [&](const ParamKey& key, double) { seen << m_data->value(key); });
    QSignalSpy changed(m_data.get(), &DataManager::paramChanged);
    m_data->setChnDelay(1, 4.5);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][1].toDouble(), 1.25);
    QCOMPARE(seen, QList<double>{4.5}); // the new value is in place
    m_data->resetEq();                  // nothing selected: no group, nothing announced
    QCOMPARE(changed.size(), 1);
}

// A band write by key edits the group when the key's channel is a member, relative to that
// channel; a channel outside the group, or EqScope::Channel, is written alone.
void tst_DataManager::groupEqByKey()
{
    OutputChannel* a = m_data->channel(0);
    OutputChannel* b = m_data->channel(1);
    dev()->setBand(0, 5, 63, 4.0, 2.0, false);
    dev()->setBand(1, 5, 63, 7.0, 3.0, false);
    dev()->setBand(5, 5, 63, 1.0, 3.0, false);
    m_data->setSelectedChannel(a);
    m_data->setEqChannels({b, a});
    QSignalSpy changed(m_data.get(), &DataManager::paramChanged);
    QSignalSpy eq(m_data.get(), &DataManager::eqParamChanged);

    m_data->setValue(ParamKey::bandGain(0, 5), 6.0); // the selected channel: +2 for everyone
    QCOMPARE(a->gain(5), 6.0);
    QCOMPARE(b->gain(5), 9.0);
    // Members are written in group order with the selected channel last, so B's key comes before
    // A's.
    QCOMPARE(keysOf(changed),
             (QList<ParamKey>{ParamKey::bandGain(1, 5), ParamKey::bandGain(0, 5)}));
    QCOMPARE(eq.size(), 1);

    changed.clear();
    // The reference is the channel named by the key, not the selected one. B goes 9 to 8, so A
    // follows from 6 to 5.
    m_data->setValue(ParamKey::bandGain(1, 5), 8.0); // the other member: -1 relative to B
    QCOMPARE(a->gain(5), 5.0);
    QCOMPARE(b->gain(5), 8.0);
    QCOMPARE(changed.size(), 2);

    changed.clear();
    // Group membership is set aside for this write, so A keeps its Q of 2 although both channels
    // are still in the group.
    m_data->setValue(ParamKey::bandQ(1, 5), 3.5, DataManager::EqScope::Channel); // B alone
    QCOMPARE(b->q(5), 3.5);
    QCOMPARE(a->q(5), 2.0);
    QCOMPARE(keysOf(changed), QList<ParamKey>{ParamKey::bandQ(1, 5)});

    changed.clear();
    // A channel outside the group is still written when addressed by key, whereas moveEqBand drops
    // such an edit.
    m_data->setValue(ParamKey::bandGain(5, 5), -2.0); // outside the group: alone
    QCOMPARE(m_data->channel(5)->gain(5), -2.0);
    QCOMPARE(a->gain(5), 5.0);
    QCOMPARE(b->gain(5), 8.0);
    QCOMPARE(keysOf(changed), QList<ParamKey>{ParamKey::bandGain(5, 5)});

    // Absolute values go to every member: frequency, slope, characteristic.
    changed.clear();
    m_data->setValue(ParamKey::filterOrder(0, 31), 3);
    m_data->setValue(ParamKey::bandFreq(0, 31), 120);
    m_data->setValue(ParamKey::filterCharacteristic(0, 31), 2);
    for (OutputChannel* m : {a, b}) {
        QCOMPARE(m->filterOrder(31), 3.0);
        QCOMPARE(m->freq(31), 120);
        QCOMPARE(m_data->value(ParamKey::filterCharacteristic(m->id(), 31)), 2.0);
    }
    // Three writes to two members give six keys. Channel 5, outside the group, keeps its order of
    // 0.
    QCOMPARE(changed.size(), 6);
    QCOMPARE(m_data->channel(5)->filterOrder(31), 0.0);
}

void tst_DataManager::loadsAnnounceTheWildcard()
{
    DSPDevice* d = loadSim(ParamDevice::ProductI16O16);
    QVERIFY(d);
    QSignalSpy changed(m_data.get(), &DataManager::paramChanged);
    QStringList order;
    connect(m_data.get(), &DataManager::dspParamLoaded, this, [&] { order << "loaded"; });
    connect(m_data.get(), &DataManager::sourceChanged, this, [&] { order << "source"; });
    // Keys of single parameters are let through without an entry, so the list shows where the
    // wildcard falls among the other load signals.
    connect(m_data.get(), &DataManager::paramChanged, this, [&](const ParamKey& k) {
        if (k.isWildcard())
            order << "all";
    });
    m_data->loadDspConfigs();
    QSignalSpy sub(d, &DSPDevice::mixChnLoad);
    // The sub block is the first of the follow-up reads, so once it is in, the load itself has
    // been announced. "all" comes last: a listener that refreshes on it finds the load already
    // reported.
    QVERIFY(sub.wait(30000));
    QCOMPARE(order, (QStringList{"loaded", "source", "all"}));
    QList<ParamKey> keys = keysOf(changed);
    QCOMPARE(keys.count(ParamKey::all()), 1);
    // The wildcard stands for many parameters, so there is no single old value and NaN is sent; a
    // handler has to check for it before calculating.
    QVERIFY(std::isnan(changed[0][1].toDouble()));
    // The sub and noise-gate block: each of its keys once.
    QCOMPARE(keys.count(ParamKey::global(ParamKey::SubGain)), 1);
    QCOMPARE(keys.count(ParamKey::global(ParamKey::NoiseDelay)), 1);
    // The wildcard plus ten keys for the block that arrives after it. Those settings aren't in the
    // image, so a listener needs their own announcements.
    QCOMPARE(keys.size(), 1 + 10);

    // A scene written into the working image.
    changed.clear();
    const QByteArray scene = static_cast<ParamDevice*>(d)->sceneParamCopy();
    // Replacing the whole image is announced by one wildcard and not by a key for each parameter.
    QVERIFY(m_data->writeSceneImage(scene.constData(), scene.size(), -1));
    QCOMPARE(keysOf(changed), QList<ParamKey>{ParamKey::all()});
}

void tst_DataManager::sceneRecallAnnouncesTheWildcard()
{
    DSPDevice* d = loadSim(ParamDevice::ProductI16O16);
    QVERIFY(d);
    // Saved first, so the recall finds a scene in that slot. The spies come after it and so count
    // the recall alone.
    QVERIFY(m_data->saveScene(2));
    QSignalSpy changed(m_data.get(), &DataManager::paramChanged);
    QSignalSpy state(m_data.get(), &DataManager::paramStateChanged);
    QVERIFY(m_data->recallScene(2));
    // Checked without waiting: both announcements have to be made before recallScene returns.
    QCOMPARE(state.size(), 1);
    QCOMPARE(keysOf(changed), QList<ParamKey>{ParamKey::all()});
}

// The device takes no EQ packet: a group edit over four channels fails four times and is
// reported once; the next edit re-arms the report. The EQ packet's deadline is shortened, as
// it is never answered (tst_dspdevice waits a write deadline out in real time).
void tst_DataManager::writeFailuresReportedOncePerBurst()
{
    // The fault is there from the start, yet the load has to complete: reading the unit doesn't
    // depend on the EQ write command.
    dspsim::Faults faults;
    faults.neverAck = {CmdSetEqBand};
    DSPDevice* d = loadSim(ParamDevice::ProductI16O16, faults);
    QVERIFY(d);
    // Created after the load and kept until the end of the test, so both edits below fail by the
    // short deadline.
    const ShortDeadlines shortened({CmdSetEqBand});
    m_data->setSelectedChannel(m_data->channel(0));
    m_data->setEqChannels(
        {m_data->channel(1), m_data->channel(2), m_data->channel(3), m_data->channel(0)});
    QSignalSpy failed(m_data.get(), &DataManager::writeFailed);
    QSignalSpy deviceFailed(d, &DSPDevice::writeFailed);
    // One packet leaves for each of the four members, and each runs into its own deadline. The
    // device reports four failures, from which the model makes a single report.
    m_data->setEqGain(4, 3.0);
    // The failures arrive later, through the event loop, so the count is polled. Waiting for the
    // fourth makes sure that the single report isn't just an early reading.
    QTRY_COMPARE_WITH_TIMEOUT(deviceFailed.size(), 4, 30000);
    QCOMPARE(failed.size(), 1);

    // The next edit re-arms: its own failure is reported again.
    m_data->setEqChannels({m_data->channel(0)});
    m_data->setEqGain(4, 4.0);
    QTRY_COMPARE_WITH_TIMEOUT(deviceFailed.size(), 5, 30000);
    QCOMPARE(failed.size(), 2);
}

// Supplies main() and the application object whose event loop the waits above depend on. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_DataManager)
#include "tst_datamanager.moc"
