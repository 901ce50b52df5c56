// The load sequence against a device that does not answer or answers garbage: every read has
// a deadline and a bounded number of re-sends, a load that fails in the end says so with a
// "Retry", and a bad-reply storm stays a handful of packets.
#include "cmdcodes.h"
#include "datatransfer.h"
#include "devicerig.h"
#include "frames.h"
#include "hiddevice.h"
#include "paramdevice.h"
#include "recordingfeedback.h"
#include "scriptedpeer.h"
#include "timescale.h"

#include <QtTest>

using Frames::Bytes;

namespace {

constexpr int MustHappenMs = 60000;

const QString LoadFailed = QStringLiteral(
    "The device did not answer while its settings were being read, so they were not loaded. "
    "Replug the device or press Retry to read them again.");

dspsim::DeviceConfig simConfig()
{
    dspsim::DeviceConfig c;
    c.productId = 0x0103;
    return c;
}

QByteArray bytesOf(const ParamImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), image.size());
}

QByteArray bytesOf(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

} // namespace

class tst_LoadFaults : public QObject
{
    Q_OBJECT
private slots:
    void unansweredInformationOffersRetry();
    void badChecksumStormIsBounded();
    void lostRepliesCountPerPacket();
};

void tst_LoadFaults::unansweredInformationOffersRetry()
{
    DeviceRig rig;
    RecordingFeedback feedback;
    dspsim::DeviceConfig cfg = simConfig();
    cfg.faults.neverAck = {CmdReadDevInfo};
    auto peer = rig.plug(cfg);
    rig.createDevices();
    DSPDevice* dev = rig.i16o16();

    // The packet and two re-sends, one real second apart, then the notice.
    QTRY_COMPARE_WITH_TIMEOUT(feedback.last(), LoadFailed, MustHappenMs);
    QCOMPARE(feedback.lastActionText(), QStringLiteral("Retry"));
    QCOMPARE(peer->sim().stats().reportsIn, 3u);
    QVERIFY(dev->isOpen());
    QVERIFY(!dev->isDevInfoValid());

    // The device answers again: Retry runs the whole load.
    peer->sim().setFaults({});
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    feedback.lastAction();
    QVERIFY(loaded.wait(MustHappenMs));
    QCOMPARE(bytesOf(static_cast<ParamDevice*>(dev)->image()), bytesOf(peer->sim().image()));
}

void tst_LoadFaults::badChecksumStormIsBounded()
{
    DeviceRig rig;
    RecordingFeedback feedback;
    dspsim::DeviceConfig cfg = simConfig();
    cfg.faults.corruptChecksumRate = 1.0; // every reply
    auto peer = rig.plug(cfg);
    rig.createDevices();

    QTRY_COMPARE_WITH_TIMEOUT(feedback.last(), LoadFailed, MustHappenMs);
    // The request and five re-sends after bad replies, not one packet more: the request was
    // given up, and its deadline no longer runs.
    QCOMPARE(peer->sim().stats().reportsIn, 6u);
    QCOMPARE(rig.i16o16()->transfer()->pendingCount(), 1); // kept for a good late reply
    QTest::qWait(1200);                                    // past the reply deadline
    QCOMPARE(peer->sim().stats().reportsIn, 6u);
}

void tst_LoadFaults::lostRepliesCountPerPacket()
{
    // Three lost replies in one transfer used to end it; they are re-sent per packet now.
    registerUCharBuffer();
    TimeScale::setFactor(0.05);
    InProcessHidBus bus;
    HidBuses::install({&bus});
    auto peer = std::make_shared<ScriptedPeer>(0x0103);
    bus.plug(peer);
    int packets = 0;
    peer->setResponder([&packets](const Bytes& r) -> std::vector<Bytes> {
        ++packets;
        if (packets == 2 || packets == 4 || packets == 6)
            return {}; // chunks 1, 2 and 3 lose their first reply
        const Bytes p = Frames::payloadOf(r);
        const std::uint32_t offset = Frames::u32(p, 0);
        Bytes data(40, 0);
        for (int i = 0; i < 40; ++i)
            data[size_t(i)] = static_cast<unsigned char>(offset * 4 + std::uint32_t(i));
        return {Frames::chunk(Frames::cmdOf(r), offset, 10, data)};
    });
    {
        HidDevicePtr device(new HidDevice(0x2018, {0x0103}));
        DataTransfer transfer;
        transfer.setDevice(device);
        QSignalSpy failed(&transfer, &DataTransfer::requestFailed);
        std::vector<unsigned char> out(160, 0);
        QVERIFY(transfer.readData(CmdReadSceneChunk, 160, out.data(), true, 1000));
        for (int i = 0; i < 160; ++i)
            QCOMPARE(int(out[size_t(i)]), i);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(packets, 7);
    }
    HidBuses::install({});
}

QTEST_GUILESS_MAIN(tst_LoadFaults)
#include "tst_loadfaults.moc"
