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
#include "simpeer.h"
#include "timescale.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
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

// Every log line of the process while installed, in order (any thread).
QMutex s_logMutex;
QStringList s_logLines;

void recordLogLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&s_logMutex);
    s_logLines << text;
}

QStringList logLines()
{
    QMutexLocker lock(&s_logMutex);
    return s_logLines;
}

} // namespace

class tst_LoadFaults : public QObject
{
    Q_OBJECT
private slots:
    void unansweredInformationOffersRetry();
    void badChecksumStormIsBounded();
    void lostRepliesCountPerPacket();
    void badReplyLogIsRateLimited();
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

void tst_LoadFaults::badReplyLogIsRateLimited()
{
    // Four chunked reads against a unit whose every reply names more words than were asked
    // for: each read takes six bad replies (the packet and five re-sends) and is then given
    // up, each of them a warning about the device: 4 x 7 = 28 lines' worth, of which ten per
    // second reach the log.
    constexpr int LinesPerRead = 7;
    constexpr int LinesPerWindow = 10;
    constexpr int WindowMs = 1000;
    const QList<CmdCode> reads = {CmdReadDspParam, CmdReadGlobalParam, CmdReadSubChnMix,
                                  CmdReadSceneNames};
    const int stormLines = int(reads.size()) * LinesPerRead;

    registerUCharBuffer();
    TimeScale::setFactor(1.0); // the window is one real second, longer than the whole storm
    InProcessHidBus bus;
    HidBuses::install({&bus});
    dspsim::DeviceConfig cfg;
    for (std::uint64_t reply = 1; reply <= 64; ++reply)
        cfg.faults.overCountReplies.push_back(reply);
    auto peer = std::make_shared<SimPeer>(cfg);
    bus.plug(peer);
    {
        HidDevicePtr device(new HidDevice(0x2018, {0x0103}));
        QElapsedTimer sinceWindowStart; // the first window opens with the transfer
        sinceWindowStart.start();
        DataTransfer transfer;
        transfer.setDevice(device);
        QSignalSpy failed(&transfer, &DataTransfer::requestFailed);
        {
            QMutexLocker lock(&s_logMutex);
            s_logLines.clear();
        }
        const QtMessageHandler previous = qInstallMessageHandler(recordLogLine);
        // No reply deadline: the storm is made of bad replies alone, never of time-outs.
        for (CmdCode cmd : reads)
            QVERIFY(transfer.readData(cmd, 48, nullptr, true, 0));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), int(reads.size()), MustHappenMs);
        const qint64 stormMs = sinceWindowStart.elapsed();
        const int stormLogged = int(logLines().size());

        // The next line comes in a new window (shrunk to a millisecond): it is preceded by
        // the count of the lines left out. One more read brings seven more lines.
        TimeScale::setFactor(0.001);
        transfer.clearRequests();
        QVERIFY(transfer.readData(CmdReadSubChnMix, 48, nullptr, true, 0));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), int(reads.size()) + 1, MustHappenMs);
        qInstallMessageHandler(previous);
        TimeScale::setFactor(1.0);

        const QStringList lines = logLines();
        const QString all = lines.join(QLatin1Char('\n'));
        const QRegularExpression leftOut(
            QStringLiteral("^\\((\\d+) more lines about this device left out\\)$"));
        int leftOutTotal = 0;
        int summaries = 0;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = leftOut.match(line);
            if (m.hasMatch()) {
                leftOutTotal += m.captured(1).toInt();
                ++summaries;
            }
        }
        QVERIFY2(summaries >= 1, qPrintable(all));
        // Nothing is lost without being counted: the lines logged in the storm and those left
        // out add up to the storm (the summaries of its later windows among them).
        int stormEvents = 0;
        for (int i = 0; i < stormLogged; ++i)
            stormEvents += leftOut.match(lines.at(i)).hasMatch() ? 0 : 1;
        QVERIFY2(stormEvents + leftOutTotal == stormLines, qPrintable(all));
        // At most ten lines per window: exactly ten when the storm fitted one window, as it
        // does unless the machine stalled for a second.
        const int windows = int(stormMs / WindowMs) + 1;
        QVERIFY2(stormEvents <= LinesPerWindow * windows, qPrintable(all));
        if (windows == 1) {
            QCOMPARE(stormEvents, LinesPerWindow);
            QCOMPARE(summaries, 1);
            QCOMPARE(lines.at(stormLogged),
                     QStringLiteral("(%1 more lines about this device left out)")
                         .arg(stormLines - LinesPerWindow));
        }
        // The read after the storm is logged in full, after the count.
        int afterStorm = 0;
        for (int i = stormLogged; i < lines.size(); ++i)
            afterStorm += leftOut.match(lines.at(i)).hasMatch() ? 0 : 1;
        QCOMPARE(afterStorm, LinesPerRead);
    }
    HidBuses::install({});
}

QTEST_GUILESS_MAIN(tst_LoadFaults)
#include "tst_loadfaults.moc"
