#include "datamanager.h"
#include "devicerig.h"
#include "outputchannel.h"
#include "paramdevice.h"

#include <QtTest>
#include <memory>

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
    void volumeLimits();
    void shiftVolumesClamps();
    void speakerTypeSetsItsCrossover();
    void loadAndFollowUpReads();

private:
    DSPDevice* dev() const { return m_rig->i16o16(); }
    std::unique_ptr<DeviceRig> m_rig;
    std::unique_ptr<DataManager> m_data;
};

void tst_DataManager::init()
{
    m_rig = std::make_unique<DeviceRig>();
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
}

void tst_DataManager::cleanup()
{
    m_data.reset();
    m_rig.reset();
}

void tst_DataManager::selectingTheSelectedChannelEmitsNothing()
{
    m_data->setSelectedChannel(m_data->channel(2));
    QSignalSpy group(m_data.get(), &DataManager::eqChannelChanged);
    QSignalSpy selected(m_data.get(), &DataManager::selectedChannelChanged);
    m_data->setSelectedChannel(m_data->channel(2));
    QCOMPARE(group.size(), 0);
    QCOMPARE(selected.size(), 0);
    QCOMPARE(m_data->channel(16), nullptr);
    QCOMPARE(m_data->channel(-1), nullptr);
}

void tst_DataManager::selectingOutsideTheGroupCollapsesIt()
{
    m_data->setSelectedChannel(m_data->channel(0));
    m_data->setEqChannels({m_data->channel(0), m_data->channel(1)});
    QStringList order;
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
    QCOMPARE(m_data->eqChannels(),
             (QList<OutputChannel*>{m_data->channel(2), m_data->channel(0), m_data->channel(1)}));
}

void tst_DataManager::relativeGainAcrossTheGroup()
{
    OutputChannel* a = m_data->channel(0);
    OutputChannel* b = m_data->channel(1);
    dev()->setBand(0, 5, 63, 4.0, 2.0, false);
    dev()->setBand(1, 5, 70, 7.0, 3.0, false);
    m_data->setSelectedChannel(a);
    m_data->setEqChannels({b, a});
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    m_data->setEqGain(5, 6.0); // +2 dB for everyone
    QCOMPARE(changed.size(), 1);
    QCOMPARE(a->gain(5), 6.0);
    QCOMPARE(b->gain(5), 9.0);
    QCOMPARE(b->freq(5), 63);   // the selected channel's frequency
    QCOMPARE(b->q(5), 3.0);     // each keeps its own Q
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
    m_data->setEqQ(7, 3.0); // +1
    QCOMPARE(a->q(7), 3.0);
    QCOMPARE(b->q(7), 9.0);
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
    m_data->setEqFreq(3, hz, true);
    QCOMPARE(m_data->channel(3)->freq(3), written);
}

void tst_DataManager::moveOutsideTheGroupWritesNothing()
{
    m_data->setSelectedChannel(m_data->channel(0));
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    const int before = m_data->channel(4)->freq(10);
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
    dev()->setBand(2, 0, 33, 5, 1, false);
    dev()->setBand(2, 31, 90, -3, 0.70710677, false);
    dev()->setBandOrder(2, 31, 3);
    m_data->setSelectedChannel(a);
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
    m_data->resetEq();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(a->freq(0), 20);
    QCOMPARE(a->gain(0), 0.0);
    QCOMPARE(a->q(0), double(5.8f));
    QCOMPARE(a->freq(30), 20000);
    QCOMPARE(a->freq(31), 90);
    QCOMPARE(a->filterOrder(31), 3.0);
}

void tst_DataManager::emptyGroupDoesNothing()
{
    QSignalSpy changed(m_data.get(), &DataManager::eqParamChanged);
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
    m_data->setChnVolume(0, 6.01, true);
    m_data->setChnVolume(0, -20.01, true);
    QCOMPARE(m_data->chnVolume(0), 6.0);
    QCOMPARE(changed.size(), 1);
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
    m_data->shiftChnVolumes({0, 1}, 3.0f);
    QCOMPARE(m_data->chnVolume(0), 6.0);
    QCOMPARE(m_data->chnVolume(1), 2.0);
    QVERIFY(!m_data->isChnEnabled(1)); // keeps its mute
    QCOMPARE(shifted.size(), 2);
    QCOMPARE(shifted[0][0].toInt(), 0);
    QCOMPARE(shifted[1][0].toInt(), 1);
}

void tst_DataManager::speakerTypeSetsItsCrossover()
{
    QSignalSpy type(m_data.get(), &DataManager::speakerTypeChanged);
    m_data->applySpeakerType(4, 3); // a front tweeter: high-pass only
    QCOMPARE(type.size(), 1);
    QCOMPARE(m_data->speakerType(4), 3);
    OutputChannel* c = m_data->channel(4);
    QCOMPARE(c->freq(31), 5000);
    QCOMPARE(c->filterOrder(31), 2.0);
    QCOMPARE(c->filterOrder(32), 0.0);
    QCOMPARE(c->q(31), double(0.70710677f));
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
    QStringList order;
    connect(m_data.get(), &DataManager::dspParamLoaded, this, [&] { order << "loaded"; });
    connect(m_data.get(), &DataManager::eqParamChanged, this, [&] { order << "eq"; });
    connect(m_data.get(), &DataManager::sourceChanged, this, [&] { order << "source"; });
    QSignalSpy names(m_data.get(), &DataManager::sceneNameLoaded);
    QSignalSpy model(dev(), &DSPDevice::modeInfoLoaded);
    QVERIFY(names.wait(10000));
    QVERIFY(model.wait(10000));
    QCOMPARE(order, (QStringList{"loaded", "eq", "source"}));
    QCOMPARE(m_data->sceneNames().size(), 10);
    QCOMPARE(m_data->outputCount(), 16);
}

QTEST_MAIN(tst_DataManager)
#include "tst_datamanager.moc"
