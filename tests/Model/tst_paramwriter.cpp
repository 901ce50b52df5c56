#include "../device/deviceflows.h"
#include "channellinks.h"
#include "datamanager.h"
#include "devicerig.h"
#include "outputchannel.h"
#include "paramdevice.h"
#include "paramimage.h"
#include "paramsnapshot.h"
#include "paramwriter.h"

#include <QtTest>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using K = ParamKey;
using Values = QVector<ParamValue>;

} // namespace

Q_DECLARE_METATYPE(Values)

class tst_ParamWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesInTheCatalogueOrder_data();
    void writesInTheCatalogueOrder();
    void restoreSkipsWhatTheUnitHolds();
    void restoreKeepsTheStoredBandsOfABypassedChannel();
    void loadWritesEveryBandNamed();
    void unknownKeysAreDropped();
    void editFollowsTheLinks();
    void restoreAppliesNoLink();

private:
    // The requests the simulated device received since mark, as "<command> <first fields>".
    QStringList requestsSince(size_t mark, int fields = 3) const
    {
        QStringList sent;
        for (const QString& r : hostRequests(m_peer->sim(), mark))
            sent << r.section(QLatin1Char(' '), 0, fields - 1);
        return sent;
    }
    size_t logMark() const { return m_peer->sim().packetLog().size(); }
    Bytes programImage() const
    {
        const ParamImage& image = static_cast<ParamDevice*>(m_dev)->image();
        return Bytes(image.data(), image.data() + image.size());
    }
    bool inStep() { return m_rig->drainWrites(m_dev) && m_peer->sim().image() == programImage(); }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    DSPDevice* m_dev = nullptr;
};

void tst_ParamWriter::init()
{
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = dspsim::kProduct1616;
    c.packetLog = true;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = m_rig->i16o16();
    // Writes must not start before the product-model read, which clears pending requests.
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
}

void tst_ParamWriter::cleanup()
{
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    m_dev = nullptr;
}

void tst_ParamWriter::writesInTheCatalogueOrder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("expected");
    // Given out of order: a mixer switch, a level, two values of one band, a speaker type.
    // (Input 0 of the low-level source is on in the factory image: mask 0x0009.)
    const Values mixed = {{K::mixOn(0, 3, 1), 1.0},
                          {K::outputLevel(2), -4.0},
                          {K::bandGain(1, 4), 5.5},
                          {K::speakerType(3), 3.0},
                          {K::bandQ(1, 4), 2.5}};
    QTest::newRow("restore") << int(ParamWriter::Restore) << mixed
                             << QStringList{"CmdSetSpeakerType chn=3 type=3",
                                            "CmdSetEqBand chn=1 band=4",
                                            "CmdSetMixOn chn=0 mask=0x0009",
                                            "CmdSetChnOutput chn=2 level=-4.00dB"};
    // Each value as its control writes it: the role brings its default crossover, and the
    // two band values are two edits.
    QTest::newRow("edit") << int(ParamWriter::Edit) << mixed
                          << QStringList{"CmdSetSpeakerType chn=3 type=3",
                                         "CmdSetHpf chn=3 band=31",
                                         "CmdSetLpf chn=3 band=32",
                                         "CmdSetHpf chn=3 band=31",
                                         "CmdSetLpf chn=3 band=32",
                                         "CmdSetEqBand chn=1 band=4",
                                         "CmdSetEqBand chn=1 band=4",
                                         "CmdSetMixOn chn=0 mask=0x0009",
                                         "CmdSetChnOutput chn=2 level=-4.00dB"};
    // A level and its switch share one packet; so do a master side and the sub share.
    QTest::newRow("pairs") << int(ParamWriter::Restore)
                           << Values{{K::outputOn(5), 0.0},
                                     {K::global(K::SubGainOn), 1.0},
                                     {K::outputLevel(5), -2.0},
                                     {K::global(K::InputMasterOn), 0.0},
                                     {K::global(K::SubGain), 0.5},
                                     {K::global(K::InputMasterLevel), -9.0}}
                           << QStringList{"CmdSetSubMix enable=1 chn=2",
                                          "CmdSetInputVolume input=-9.00dB output=0.00dB",
                                          "CmdSetChnOutput chn=5 level=-2.00dB"};
}

void tst_ParamWriter::writesInTheCatalogueOrder()
{
    QFETCH(int, mode);
    QFETCH(Values, values);
    QFETCH(QStringList, expected);
    const size_t mark = logMark();
    QCOMPARE(ParamWriter::write(m_data.get(), values, ParamWriter::Mode(mode)), values.size());
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), expected);
    for (const ParamValue& v : std::as_const(values))
        QCOMPARE(m_data->value(v.key), v.value);
}

void tst_ParamWriter::restoreSkipsWhatTheUnitHolds()
{
    const Values held = {{K::outputLevel(1), m_data->value(K::outputLevel(1))},
                         {K::bandGain(2, 7), m_data->value(K::bandGain(2, 7))},
                         {K::speakerType(4), m_data->value(K::speakerType(4))}};
    Values values = held;
    values << ParamValue{K::delay(6), 2.5};
    // Named twice, the last time with what the unit holds: nothing to write.
    values << ParamValue{K::outputLevel(3), -5.0}
           << ParamValue{K::outputLevel(3), m_data->value(K::outputLevel(3))};
    const size_t mark = logMark();
    QCOMPARE(ParamWriter::write(m_data.get(), values, ParamWriter::Restore), 1);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), QStringList{"CmdSetChnOutput chn=6 level=0.00dB"});
    QCOMPARE(m_data->value(K::delay(6)), 2.5);
}

// A bypassed channel reads its bands flat; a band put back keeps what the unit stores for the
// values not named.
void tst_ParamWriter::restoreKeepsTheStoredBandsOfABypassedChannel()
{
    using Scope = DataManager::EqScope;
    m_data->setValue(K::bandFreq(2, 4), 777, Scope::Channel);
    m_data->setValue(K::bandGain(2, 4), 3.0, Scope::Channel);
    m_data->setEqBypass(2, true);
    QVERIFY(inStep());
    QVERIFY(m_data->value(K::bandFreq(2, 4)) != 777); // read flat
    const size_t mark = logMark();
    QCOMPARE(ParamWriter::write(m_data.get(), {{K::bandGain(2, 4), -1.5}}, ParamWriter::Restore),
             1);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark, 6),
             QStringList{"CmdSetEqBand chn=2 band=4 order=1 freq=777Hz gain=-1.5dB"});
    m_data->setEqBypass(2, false);
    QCOMPARE(m_data->value(K::bandFreq(2, 4)), 777.0);
    QCOMPARE(m_data->value(K::bandGain(2, 4)), -1.5);
}

// An imported band is written whole, even where it equals what the unit holds: a band that was
// switched off becomes active again.
void tst_ParamWriter::loadWritesEveryBandNamed()
{
    m_dev->setBandOrder(3, 9, 0.0);
    QVERIFY(inStep());
    Values values;
    for (int b : {8, 9})
        for (ParamKey::Kind kind : {K::BandFreq, K::BandGain, K::BandQ, K::BandType})
            values << ParamValue{K::band(kind, 3, b), m_data->value(K::band(kind, 3, b))};
    const size_t mark = logMark();
    QCOMPARE(ParamWriter::write(m_data.get(), values, ParamWriter::Load), values.size());
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark, 4), (QStringList{"CmdSetEqBand chn=3 band=8 order=1",
                                                  "CmdSetEqBand chn=3 band=9 order=1"}));
    QVERIFY(m_data->channel(3)->isBandActive(9));

    QCOMPARE(ParamWriter::write(m_data.get(), values, ParamWriter::Restore), 0);
}

void tst_ParamWriter::unknownKeysAreDropped()
{
    const size_t mark = logMark();
    const Values values = {{K::bandGain(0, 31), -6.0},  // a crossover has no gain key
                           {K::mixGain(0, 3, 2), -3.0}, // Bluetooth reaches inputs 0 and 1 only
                           {K::all(), 1.0},
                           {K::outputLevel(16), -3.0},
                           {K::mixGain(0, 1, 2), -3.0}};
    QCOMPARE(ParamWriter::write(m_data.get(), values, ParamWriter::Restore), 1);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), QStringList{"CmdSetMixGain chn=0 input=1"});
}

// As on the output strips: a level change moves the linked outputs by as much, each within
// its limits; a band edit reaches them as an EQ group edit relative to the key's channel.
void tst_ParamWriter::editFollowsTheLinks()
{
    using Scope = DataManager::EqScope;
    ChannelLinks* links = m_data->links();
    for (int chn : {2, 3, 5}) // outputs 3 and 4 in group 2; output 6 alone in group 3
        links->setLinkOn(chn, true);
    m_data->setChnVolume(2, -3.0, true);
    m_data->setChnVolume(3, 5.0, true);
    m_data->setChnVolume(4, 1.0, true);
    QVERIFY(inStep());

    size_t mark = logMark();
    QCOMPARE(ParamWriter::write(m_data.get(), {{K::outputLevel(2), -1.0}}, ParamWriter::Edit), 1);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), (QStringList{"CmdSetChnOutput chn=2 level=-1.00dB",
                                               "CmdSetChnOutput chn=3 level=6.00dB"}));
    // A partner named as well takes its own value.
    ParamWriter::write(m_data.get(), {{K::outputLevel(3), -4.0}, {K::outputLevel(2), 0.5}},
                       ParamWriter::Edit);
    QVERIFY(inStep());
    QCOMPARE(m_data->chnVolume(2), 0.5);
    QCOMPARE(m_data->chnVolume(3), -4.0);
    // Unlinked (output 5) and alone in its group (output 6): no one follows.
    mark = logMark();
    ParamWriter::write(m_data.get(), {{K::outputLevel(4), -2.0}, {K::outputLevel(5), -2.0}},
                       ParamWriter::Edit);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), (QStringList{"CmdSetChnOutput chn=4 level=-2.00dB",
                                               "CmdSetChnOutput chn=5 level=-2.00dB"}));

    // The partner keeps its gain offset and takes the key channel's frequency.
    m_data->setValue(K::bandFreq(3, 4), 500, Scope::Channel);
    m_data->setValue(K::bandGain(3, 4), 2.0, Scope::Channel);
    const double freq = m_data->value(K::bandFreq(2, 4));
    const double gain = m_data->value(K::bandGain(2, 4));
    ParamWriter::write(m_data.get(), {{K::bandGain(2, 4), gain + 3.0}}, ParamWriter::Edit);
    QVERIFY(inStep());
    QCOMPARE(m_data->value(K::bandGain(3, 4)), 5.0);
    QCOMPARE(m_data->value(K::bandFreq(3, 4)), freq);
    // The window's EQ group plays no part.
    m_data->setSelectedChannel(m_data->channel(9));
    m_data->setEqChannels({m_data->channel(8), m_data->channel(9)});
    ParamWriter::write(m_data.get(), {{K::bandGain(9, 0), 4.0}}, ParamWriter::Edit);
    QCOMPARE(m_data->value(K::bandGain(9, 0)), 4.0);
    QCOMPARE(m_data->value(K::bandGain(8, 0)), 0.0);
}

// Undo, redo and the A/B switch put back exact values: the partners' values are among them,
// and a link applied again would move a partner twice.
void tst_ParamWriter::restoreAppliesNoLink()
{
    ChannelLinks* links = m_data->links();
    links->setLinkOn(2, true);
    links->setLinkOn(3, true);
    m_data->setChnVolume(2, -3.0, true);
    m_data->setChnVolume(3, 1.0, true);
    QVERIFY(inStep());
    const ParamSnapshot before = ParamSnapshot::ofDevice(m_dev);
    ParamWriter::write(m_data.get(), {{K::outputLevel(2), -1.0}}, ParamWriter::Edit);
    QVERIFY(inStep());
    QCOMPARE(m_data->chnVolume(3), 3.0);

    size_t mark = logMark();
    QCOMPARE(ParamWriter::restore(m_data.get(), ParamSnapshot::ofDevice(m_dev), before), 2);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), (QStringList{"CmdSetChnOutput chn=2 level=-3.00dB",
                                               "CmdSetChnOutput chn=3 level=1.00dB"}));
    // One linked output's value alone stays alone.
    mark = logMark();
    QCOMPARE(ParamWriter::write(m_data.get(), {{K::outputLevel(2), -6.0}}, ParamWriter::Restore),
             1);
    QVERIFY(inStep());
    QCOMPARE(requestsSince(mark), QStringList{"CmdSetChnOutput chn=2 level=-6.00dB"});
    QCOMPARE(m_data->chnVolume(3), 1.0);
}

QTEST_MAIN(tst_ParamWriter)
#include "tst_paramwriter.moc"
