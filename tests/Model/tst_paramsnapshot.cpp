/*
 * Tests ParamSnapshot, a set of parameter values by key that can be read from a scene, an image or
 * a device, compared, and applied. The scene and diff tests work on images in memory alone. The
 * others call startSim() first, which plugs a simulated 16/16 unit into the rig and waits for it
 * to load; they then edit through DataManager, let the writes drain and compare the unit's bytes
 * and its logged requests with what was expected. A mark taken in the packet log before an action
 * separates its requests from earlier ones.
 */
#include "../device/deviceflows.h"
#include "datamanager.h"
#include "devicerig.h"
#include "imagelayout.h"
#include "paramdevice.h"
#include "paramimage.h"
#include "paramsnapshot.h"
#include "speakertype.h"

#include <QtTest>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using K = ParamKey;
// The layout supplies the byte offsets used below, such as L.level. Channels, bands and inputs
// count from 0 throughout this file.
const ImageLayout& L = I16O16Layout;

// A 16/16 scene image in factory state with the changes below, written at the protocol's
// offsets.
QByteArray editedScene()
{
    // The values set here are the ones sceneValuesByKey_data() expects, and the tests of counts
    // and sizes reuse the same scene, so change both together.
    ParamImage image(L);
    image.setChnFloat(1, L.level, -7.5f);
    image.setChnFloat(1, L.enable, 0.0f);
    image.setChnFloat(1, L.phase, 180.0f);
    image.setChnInt(1, L.speakerType, 5);
    image.setChnFloat(1, L.delay, 1.25f);
    // Channel 2's EQ is bypassed; its band keeps what it holds.
    image.setChnFloat(2, L.eqBypass, 1.0f);
    image.setBand(2, 4, BandField::Gain, 6.0f);
    // Band index 30 is the last equaliser band; the next two indexes, 31 and 32, are the high-pass
    // and the low-pass.
    image.setBand(0, 30, BandField::Freq, 19000.0f);
    image.setBand(0, 30, BandField::Q, 4.5f);
    image.setBand(0, 30, BandField::Type, 8.0f);
    image.setBand(0, ImageLayout::HpfBand, BandField::Order, 3.0f);
    image.setBand(0, ImageLayout::HpfBand, BandField::Q, 0.7331f); // Linkwitz, four decimals
    image.setBand(0, ImageLayout::LpfBand, BandField::Freq, 8000.0f);
    // Mixer values are 4-byte floats, one per input, so 4 * 5 selects input 5. The snapshot must
    // return it as mixGain(3, 5, 1).
    image.setChnFloat(3, L.mixGain1 + 4 * 5, -12.0f);
    image.setChnFloat(3, L.mixOn1 + 4 * 5, 1.0f);
    // pairMix entry 1 is source 3 (SPDIF): its second input is input 3.
    image.setChnFloat(3, L.pairMix + 16 + 4, -6.0f);
    // An entry takes 16 bytes, so entry 1 starts at 16. Within it, 4 is the gain of the second
    // input and 12 its switch, which makes these two mixGain(3, 3, 3) and mixOn(3, 3, 3).
    image.setChnFloat(3, L.pairMix + 16 + 12, 1.0f);
    return image.sceneCopy();
}

} // namespace

class tst_ParamSnapshot : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row. It creates only the rig, so tests that need no
    // unit do not pay for loading one.
    void init();
    void cleanup();

    void sceneValuesByKey_data();
    void sceneValuesByKey();
    void sceneKeysFollowTheCounts();
    void sceneOfAnotherSizeIsEmpty();
    void diffListsChangesInListingOrder();
    void deviceSnapshotHasTheDeviceWideValues();

    void applyBringsBackTheOtherImageByteForByte();
    void changedBandTravelsAsOneRecord_data();
    void changedBandTravelsAsOneRecord();
    void speakerTypeIsWrittenWithoutItsDefaultCrossover();
    void equalSnapshotsSendNothing();

private:
    bool startSim();
    // The requests the simulated device received since the packet log held mark lines, as
    // "<command> <fields>" without time and sequence number.
    QStringList requestsSince(size_t mark) const { return hostRequests(m_peer->sim(), mark); }
    // The log only has to be measured, not cleared: its present size serves as the index where
    // later requests begin.
    size_t logMark() const { return m_peer->sim().packetLog().size(); }
    Bytes simImage() const { return m_peer->sim().image(); }
    Bytes programImage() const
    {
        // The cast is unchecked, so this may be called only after startSim() has set m_dev to the
        // 16/16 device.
        const ParamImage& image = static_cast<ParamDevice*>(m_dev)->image();
        return Bytes(image.data(), image.data() + image.size());
    }
    // The order matters: pending writes must reach the unit before the bytes are compared. If
    // draining fails, the comparison is skipped and the result is false.
    bool inStep() { return m_rig->drainWrites(m_dev) && simImage() == programImage(); }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    DSPDevice* m_dev = nullptr;
};

void tst_ParamSnapshot::init()
{
    m_rig = std::make_unique<DeviceRig>();
}

void tst_ParamSnapshot::cleanup()
{
    // The DataManager goes first because it works on the rig's devices, then the rig, then the
    // simulated peer. The raw m_dev pointer came from the rig and must not outlive it.
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    m_dev = nullptr;
}

bool tst_ParamSnapshot::startSim()
{
    // The packet log has to be switched on here, since requestsSince() and logMark() read it. The
    // peer is plugged in before the devices are created, and the result must be checked by the
    // caller, as loading can fail.
    dspsim::DeviceConfig c;
    c.productId = dspsim::kProduct1616;
    c.packetLog = true;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = m_rig->i16o16();
    // Edits start once the load and its follow-up reads are over.
    return m_rig->waitFullyLoaded(m_dev);
}

void tst_ParamSnapshot::sceneValuesByKey_data()
{
    QTest::addColumn<ParamKey>("key");
    QTest::addColumn<double>("value");
    QTest::newRow("level") << K::outputLevel(1) << -7.5;
    QTest::newRow("muted") << K::outputOn(1) << 0.0;
    QTest::newRow("untouched channel plays") << K::outputOn(0) << 1.0;
    QTest::newRow("polarity") << K::polarity(1) << 180.0;
    QTest::newRow("speaker type") << K::speakerType(1) << 5.0;
    QTest::newRow("delay") << K::delay(1) << 1.25;
    QTest::newRow("bypass") << K::eqBypass(2) << 1.0;
    QTest::newRow("gain kept under bypass") << K::bandGain(2, 4) << 6.0;
    QTest::newRow("band frequency") << K::bandFreq(0, 30) << 19000.0;
    QTest::newRow("band Q") << K::bandQ(0, 30) << 4.5;
    QTest::newRow("all-pass") << K::bandType(0, 30) << 8.0;
    // Not touched by editedScene(), so this is the factory value. Band 9 is at 160 Hz in a later
    // test and band 11 at 250 Hz, which are third-octave steps.
    QTest::newRow("factory band frequency") << K::bandFreq(0, 11) << 250.0;
    QTest::newRow("slope order") << K::filterOrder(0, 31) << 3.0;
    // The image holds no such number: the snapshot derives the characteristic from the crossover's
    // Q. The stored 0.7331 is rounded, so recognising it as 2 needs some tolerance.
    QTest::newRow("Linkwitz in four decimals") << K::filterCharacteristic(0, 31) << 2.0;
    QTest::newRow("low-pass frequency") << K::bandFreq(0, 32) << 8000.0;
    QTest::newRow("factory high-pass") << K::bandFreq(1, 31) << 20.0;
    QTest::newRow("mixer gain") << K::mixGain(3, 5, 1) << -12.0;
    QTest::newRow("mixer switch") << K::mixOn(3, 5, 1) << 1.0;
    QTest::newRow("pair second input gain") << K::mixGain(3, 3, 3) << -6.0;
    QTest::newRow("pair second input switch") << K::mixOn(3, 3, 3) << 1.0;
    // Odd channels take the second input of a pair by default.
    QTest::newRow("pair first input, odd channel") << K::mixGain(3, 2, 3) << -40.0;
    // In factory state an output takes the input with its own number from source 0, here output 4
    // from input 4.
    QTest::newRow("diagonal routing") << K::mixOn(4, 4, 0) << 1.0;
}

void tst_ParamSnapshot::sceneValuesByKey()
{
    QFETCH(ParamKey, key);
    QFETCH(double, value);
    const ParamSnapshot s = ParamSnapshot::ofScene(L, editedScene(), 16, 16);
    // Checked on its own so that a missing key fails here and is not mistaken for a wrong value.
    QVERIFY(s.contains(key));
    QCOMPARE(s.value(key), value);
}

void tst_ParamSnapshot::sceneKeysFollowTheCounts()
{
    // The scene still holds 16 channels; the counts alone, 4 outputs and 6 inputs, limit which
    // keys are made. The last ones are therefore output 3 and input 5.
    const ParamSnapshot s = ParamSnapshot::ofScene(L, editedScene(), 4, 6);
    QVERIFY(s.contains(K::outputLevel(3)));
    QVERIFY(!s.contains(K::outputLevel(4)));
    QVERIFY(s.contains(K::mixGain(0, 5, 0)));
    QVERIFY(!s.contains(K::mixGain(0, 6, 0)));
    // A two-channel source has its pair only: DSD is inputs 4 and 5.
    QVERIFY(s.contains(K::mixOn(0, 4, 4)));
    QVERIFY(s.contains(K::mixOn(0, 5, 4)));
    QVERIFY(!s.contains(K::mixOn(0, 0, 4)));
    // Source 2 owns inputs 0 and 1, so input 2 has no key for it although the unit has that input.
    QVERIFY(!s.contains(K::mixGain(0, 2, 2)));
    // A scene holds no device-wide values.
    QVERIFY(!s.contains(K::global(K::Source)));
    QVERIFY(!s.contains(K::global(K::InputMasterLevel)));
    QVERIFY(!s.contains(K::global(K::SubGain)));
    // Crossovers have no gain, Q or band type of their own.
    QVERIFY(!s.contains(K::bandGain(0, 31)));
    QVERIFY(s.contains(K::filterOrder(0, 32)));
}

void tst_ParamSnapshot::sceneOfAnotherSizeIsEmpty()
{
    // One missing byte is enough to refuse the whole scene; no partial snapshot is made.
    QVERIFY(ParamSnapshot::ofScene(L, editedScene().left(L.sceneSize() - 1), 16, 16).isEmpty());
    QVERIFY(ParamSnapshot::ofScene(I8O12Layout, editedScene(), 12, 8).isEmpty());
    // Counter-check: the smaller layout does yield values from a scene of its own size, so the
    // empty result above comes from the mismatch and not from the layout.
    QVERIFY(
        !ParamSnapshot::ofScene(I8O12Layout, ParamImage(I8O12Layout).sceneCopy(), 12, 8).isEmpty());
}

void tst_ParamSnapshot::diffListsChangesInListingOrder()
{
    ParamImage a(L);
    ParamImage b(L);
    // The edits are made out of order on purpose, channel 2 first, so that the expected order can
    // come only from diff itself.
    b.setBand(2, 11, BandField::Gain, 3.5f);
    b.setChnFloat(0, L.mixGain0 + 4 * 1, -20.0f);
    b.setBand(0, ImageLayout::HpfBand, BandField::Freq, 80.0f);
    b.setChnFloat(0, L.level, -2.0f);
    b.setBand(0, 3, BandField::Q, 1.5f);
    b.setChnFloat(0, L.pairMix + 8, 0.0f); // channel 0, Bluetooth first input off
    const QVector<ParamChange> changes =
        ParamSnapshot::diff(ParamSnapshot::ofImage(a, 16, 16), ParamSnapshot::ofImage(b, 16, 16));
    // Each entry holds the key, the old value and the new one. Channel 0 is listed completely
    // before channel 2, and within it the level comes first, then bands, crossover and mixer. The
    // switch at pairMix + 8 belongs to entry 0, source 2, hence mixOn(0, 0, 2).
    const QVector<ParamChange> expected = {
        {K::outputLevel(0), 0.0, -2.0},   {K::bandQ(0, 3), 3.0, 1.5},
        {K::bandFreq(0, 31), 20.0, 80.0}, {K::mixGain(0, 1, 0), -40.0, -20.0},
        {K::mixOn(0, 0, 2), 1.0, 0.0},    {K::bandGain(2, 11), 0.0, 3.5},
    };
    QCOMPARE(changes, expected);
    QVERIFY(
        ParamSnapshot::diff(ParamSnapshot::ofImage(a, 16, 16), ParamSnapshot::ofImage(a, 16, 16))
            .isEmpty());
}

void tst_ParamSnapshot::deviceSnapshotHasTheDeviceWideValues()
{
    QVERIFY(startSim());
    // No drain follows these edits: the snapshot reads the program's own state, so it shows a new
    // value before the unit has confirmed it.
    m_data->setSource(3);
    m_data->setNoiseThreshold(-55.0f);
    m_data->setChnVolume(15, -4.0, true);
    const ParamSnapshot s = ParamSnapshot::ofDevice(m_dev);
    QCOMPARE(s.value(K::global(K::Source)), 3.0);
    QCOMPARE(s.value(K::global(K::NoiseThreshold)), -55.0);
    QCOMPARE(s.value(K::outputLevel(15)), -4.0);
    QVERIFY(s.contains(K::mixOn(15, 15, 1)));
    // Every value the model names for this device, with the model's reading of it.
    for (const ParamKey& key : s.keys())
        QCOMPARE(s.value(key), m_data->value(key));
    // A null device is a permitted argument and gives an empty snapshot.
    QVERIFY(ParamSnapshot::ofDevice(nullptr).isEmpty());
}

void tst_ParamSnapshot::applyBringsBackTheOtherImageByteForByte()
{
    QVERIFY(startSim());
    // The sub mix block is kept apart from the main image, so both need saving and comparing. A
    // check of the image alone would miss a sub gain that was not restored.
    const Bytes original = simImage();
    const Bytes originalSub = m_peer->sim().subBlock();
    const ParamSnapshot before = ParamSnapshot::ofDevice(m_dev);

    using Scope = DataManager::EqScope;
    m_data->applySpeakerType(3, 3); // tweeter: high-pass at 5 kHz, 12 dB/oct
    m_data->setValue(K::bandGain(1, 4), 5.5, Scope::Channel);
    m_data->setValue(K::bandFreq(1, 4), 900, Scope::Channel);
    m_data->setValue(K::bandQ(1, 4), 2.5, Scope::Channel);
    m_data->setValue(K::bandType(1, 7), 8, Scope::Channel);
    m_data->setValue(K::filterOrder(0, 31), 4, Scope::Channel);
    m_data->setValue(K::filterCharacteristic(0, 31), 1, Scope::Channel);
    m_data->setValue(K::bandFreq(0, 31), 80, Scope::Channel);
    m_data->setChnVolume(2, -3.5, false);
    m_data->setChnDelay(2, 1.5);
    m_data->setPhase(2, 180);
    // A band changed, then hidden by the bypass.
    m_data->setValue(K::bandGain(5, 10), -4, Scope::Channel);
    m_data->setEqBypass(5, true);
    m_data->setMixGain(0, 3, 1, -10);
    m_data->setMixEnable(0, 3, 1, true);
    m_data->setMixEnable(1, 2, 3, true);
    m_data->setSource(3);
    m_data->setInputMasterVol(-5, false);
    m_data->setSubGainEnable(0.4f, true);
    m_data->setNoiseThreshold(-60.0f);
    // The edits have to arrive before the unit is read; otherwise the saved bytes would show a
    // half-edited state.
    QVERIFY(inStep());
    const Bytes edited = simImage();
    const Bytes editedSub = m_peer->sim().subBlock();
    // Without this guard the byte comparison further down would also pass if none of the edits had
    // any effect.
    QVERIFY(edited != original);
    const ParamSnapshot after = ParamSnapshot::ofDevice(m_dev);

    size_t mark = logMark();
    // The arguments are the present state and then the wanted one, and only keys that differ
    // between them are written.
    ParamSnapshot::apply(m_data.get(), after, before);
    QVERIFY(inStep());
    QVERIFY(simImage() == original);
    QVERIFY(m_peer->sim().subBlock() == originalSub);
    QStringList sent;
    // Keeps the command and its first two fields, so the list below fixes the order and the target
    // of each packet, while the byte comparison above covers the values.
    for (const QString& r : requestsSince(mark))
        sent << r.section(QLatin1Char(' '), 0, 2);
    // One packet per write the device needs: a band with three changed values is one record,
    // level and switch of a channel, a master side or the sub mix go together.
    const QStringList expected = {
        QStringLiteral("CmdSetSpeakerType chn=3 type=0"),
        QStringLiteral("CmdSetHpf chn=0 band=31"),
        QStringLiteral("CmdSetEqBand chn=1 band=4"),
        QStringLiteral("CmdSetEqBand chn=1 band=7"),
        QStringLiteral("CmdSetHpf chn=3 band=31"),
        QStringLiteral("CmdSetEqBand chn=5 band=10"),
        QStringLiteral("CmdSetSource source=0(HIGH-IN)"),
        QStringLiteral("CmdSetSubMix enable=0 chn=2"),
        QStringLiteral("CmdSetNoiseGate enable=0 threshold=-100dB"),
        QStringLiteral("CmdSetInputVolume input=0.00dB output=0.00dB"),
        QStringLiteral("CmdSetMixGain chn=0 input=3"),
        QStringLiteral("CmdSetMixOn chn=0 mask=0x0001"),
        QStringLiteral("CmdSetMixOn chn=1 mask=0x0080"),
        QStringLiteral("CmdSetChnOutput chn=2 level=0.00dB"),
        QStringLiteral("CmdSetChnOutput chn=2 level=0.00dB"),
        QStringLiteral("CmdSetChnOutput chn=2 level=0.00dB"),
        QStringLiteral("CmdSetChnOutput chn=5 level=0.00dB"),
    };
    // The order is not that of diff: speaker types come first, then bands, device-wide values,
    // mixer and outputs. Channel 2 has three output packets because its level with switch, its
    // delay and its polarity are written separately; the one for channel 5 lifts the bypass. Mask
    // 0x0001 means that input 0 stays on once input 3, bit value 8, is cleared.
    QCOMPARE(sent, expected);

    // And forth again.
    mark = logMark();
    // The present state is read afresh as the starting point, which also shows that a snapshot
    // taken after a restore can serve for the next one.
    ParamSnapshot::apply(m_data.get(), ParamSnapshot::ofDevice(m_dev), after);
    QVERIFY(inStep());
    QVERIFY(simImage() == edited);
    QVERIFY(m_peer->sim().subBlock() == editedSub);
    // The same keys differ in both directions, so the packet count must match. Extra packets would
    // mean that setting the speaker type again had brought its default crossover along.
    QCOMPARE(requestsSince(mark).size(), expected.size());
}

void tst_ParamSnapshot::changedBandTravelsAsOneRecord_data()
{
    QTest::addColumn<ParamKey>("first");
    QTest::addColumn<double>("firstValue");
    QTest::addColumn<ParamKey>("second");
    QTest::addColumn<double>("secondValue");
    QTest::addColumn<QString>("packet");
    // A packet carries the whole band record, so the values that were not changed have to be
    // filled in from what is stored: here 160 Hz and type 0.
    QTest::newRow("gain and Q") << K::bandGain(4, 9) << -6.0 << K::bandQ(4, 9) << 7.0
                                << QStringLiteral(
                                       "CmdSetEqBand chn=4 band=9 order=1 freq=160Hz gain=-6dB "
                                       "q=7 type=0");
    QTest::newRow("frequency and type")
        << K::bandFreq(4, 9) << 170.0 << K::bandType(4, 9) << 8.0
        << QStringLiteral("CmdSetEqBand chn=4 band=9 order=1 freq=170Hz gain=0dB q=3 type=8");
    // The record also has gain and Q fields, although a crossover has no keys for them. They must
    // go out as stored, -3 dB and 0.707107, when only order and frequency change.
    QTest::newRow("crossover order and frequency")
        << K::filterOrder(4, 32) << 3.0 << K::bandFreq(4, 32) << 2500.0
        << QStringLiteral(
               "CmdSetLpf chn=4 band=32 order=3 freq=2500Hz gain=-3dB q=0.707107 type=4");
}

void tst_ParamSnapshot::changedBandTravelsAsOneRecord()
{
    QFETCH(ParamKey, first);
    QFETCH(double, firstValue);
    QFETCH(ParamKey, second);
    QFETCH(double, secondValue);
    QFETCH(QString, packet);
    QVERIFY(startSim());
    const ParamSnapshot from = ParamSnapshot::ofDevice(m_dev);
    // The target is an independent copy, so setting values in it leaves the starting snapshot as
    // it was. Only the two named keys differ.
    ParamSnapshot target = from;
    target.set(first, firstValue);
    target.set(second, secondValue);
    const size_t mark = logMark();
    // The result counts changed values, not packets: two values here, yet the log must show a
    // single request.
    QCOMPARE(ParamSnapshot::apply(m_data.get(), from, target), 2);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), QStringList{packet});
    // Reads both values back through the model, since a correct packet alone does not prove that
    // the program's own state was updated.
    QCOMPARE(m_data->value(first), firstValue);
    QCOMPARE(m_data->value(second), secondValue);
}

void tst_ParamSnapshot::speakerTypeIsWrittenWithoutItsDefaultCrossover()
{
    QVERIFY(startSim());
    const ParamSnapshot from = ParamSnapshot::ofDevice(m_dev);
    ParamSnapshot target = from;
    target.set(K::speakerType(6), 17); // a subwoofer, whose default would set a low-pass
    const size_t mark = logMark();
    ParamSnapshot::apply(m_data.get(), from, target);
    QVERIFY(inStep());
    // The comparison takes in the complete list, so any crossover packet following the speaker
    // type would fail it.
    QCOMPARE(requestsSince(mark),
             QStringList{QStringLiteral("CmdSetSpeakerType chn=6 type=17 aux=0")});
    // The low-pass order is still 0, which shows that the program did not change the crossover in
    // its own image either.
    QCOMPARE(m_data->value(K::filterOrder(6, 32)), 0.0);
    QCOMPARE(m_data->speakerType(6), 17);
}

void tst_ParamSnapshot::equalSnapshotsSendNothing()
{
    QVERIFY(startSim());
    const ParamSnapshot now = ParamSnapshot::ofDevice(m_dev);
    const size_t mark = logMark();
    QCOMPARE(ParamSnapshot::apply(m_data.get(), now, now), 0);
    // Draining comes before the log is read; a request still waiting in the queue would otherwise
    // go unnoticed.
    QVERIFY(inStep());
    QVERIFY(requestsSince(mark).isEmpty());
}

QTEST_MAIN(tst_ParamSnapshot)
#include "tst_paramsnapshot.moc"
