#include "cmdcodes.h"
#include "datatransfer.h"
#include "frames.h"
#include "hidbus.h"
#include "hiddevice.h"
#include "inprocessbus.h"
#include "scriptedpeer.h"
#include "timescale.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>

using Frames::Bytes;

namespace {
// Reply deadlines in these tests. A request that gets an answer runs with the program's own
// 1000 ms, so a busy machine makes it slower, never wrong. Only where nothing can answer in
// time (the peer has no responder, or the test holds the reply back) is the deadline short,
// so that the time-outs the test waits for come quickly.
constexpr int ReplyDeadlineMs = 1000;
constexpr int UnansweredDeadlineMs = 20;

// Answers every chunked read with the requested words of a counting pattern (byte i = i & 0xFF),
// every chunked write with an acknowledgement of the words it carried, and every single packet
// with an echo of its payload.
std::vector<Bytes> patternDevice(const Bytes& report)
{
    const std::uint32_t cmd = Frames::cmdOf(report);
    const Bytes p = Frames::payloadOf(report);
    return {Frames::reply(cmd, p)};
}

Bytes pattern(int from, int n)
{
    Bytes b(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        b[size_t(i)] = static_cast<unsigned char>((from + i) & 0xFF);
    return b;
}

// A chunked read of totalBytes: answers min(count, remaining) words at the asked offset.
ScriptedPeer::Responder chunkedReadDevice(int totalBytes)
{
    return [totalBytes](const Bytes& report) -> std::vector<Bytes> {
        const std::uint32_t cmd = Frames::cmdOf(report);
        const Bytes p = Frames::payloadOf(report);
        const int offset = int(Frames::u32(p, 0));
        const int count = int(Frames::u32(p, 4));
        const int totalWords = (totalBytes + 3) / 4;
        const int n = qMin(count, totalWords - offset);
        return {Frames::chunk(cmd, std::uint32_t(offset), std::uint32_t(n),
                              pattern(offset * 4, n * 4))};
    };
}

ScriptedPeer::Responder chunkAckDevice()
{
    return [](const Bytes& report) -> std::vector<Bytes> {
        const Bytes p = Frames::payloadOf(report);
        return {Frames::chunk(Frames::cmdOf(report), Frames::u32(p, 0), Frames::u32(p, 4))};
    };
}
} // namespace

class tst_DataTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void singlePacketRead();
    void readChunking_data();
    void readChunking();
    void zeroByteWriteWaitsForAck();
    void firmwareChunkedWrite();
    void ordinaryChunkedWriteUsesTenWords();
    void wrongWordOffsetIsIgnored();
    void threeTimeoutsFail();
    void replyDeadlineIsNotScaled();
    void lateReplyCompletesTimedOutRequest();
    void secondCallWhilePending();
    void clearRequestsEndsWait();
    void badReportResendsAtOnce();
    void payloadTooLong();
    void unsolicitedReplyDropped();
    void nonWaitingReadSignals();
    void sequenceNumbers();
    void noDeviceDropsPackets();
    void shutdownDuringRead();

private:
    Bytes lastPayload() const { return Frames::payloadOf(m_peer->written().back()); }
    QList<std::uint32_t> packetsBeforeAnsweredRequest();

    InProcessHidBus m_bus;
    std::shared_ptr<ScriptedPeer> m_peer;
    HidDevicePtr m_device;
    std::unique_ptr<DataTransfer> m_transfer;
};

// The writer thread sends packets in the order they were posted, so once a request that is
// answered has gone through, every packet posted before it has reached the device. Returns
// the codes of those earlier packets (the responder is replaced by an echo).
QList<std::uint32_t> tst_DataTransfer::packetsBeforeAnsweredRequest()
{
    m_peer->setResponder(patternDevice);
    unsigned char out[28] = {};
    if (!m_transfer->readData(CmdReadDevInfo, 28, out, false, ReplyDeadlineMs))
        return {};
    QList<std::uint32_t> codes;
    for (const Bytes& r : m_peer->written())
        codes << Frames::cmdOf(r);
    if (codes.isEmpty() || codes.takeLast() != CmdReadDevInfo)
        return {};
    return codes;
}

void tst_DataTransfer::initTestCase()
{
    registerUCharBuffer();
    HidBuses::install({&m_bus});
}

void tst_DataTransfer::init()
{
    TimeScale::setFactor(0.05);
    m_peer = std::make_shared<ScriptedPeer>(0x0103);
    m_bus.plug(m_peer);
    m_device = HidDevicePtr(new HidDevice(0x2018, {0x0103}));
    QVERIFY(m_device->isOpen());
    m_transfer = std::make_unique<DataTransfer>();
    m_transfer->setDevice(m_device);
}

void tst_DataTransfer::cleanup()
{
    m_transfer.reset();
    m_device.reset();
    m_bus.unplug(m_peer);
    m_peer.reset();
    QVERIFY(!HidDevice::anyDeviceOpen());
}

void tst_DataTransfer::singlePacketRead()
{
    const Bytes info = pattern(7, 28);
    m_peer->setResponder([&](const Bytes& r) -> std::vector<Bytes> {
        return {Frames::reply(Frames::cmdOf(r), info)};
    });
    unsigned char out[28] = {};
    QVERIFY(m_transfer->readData(CmdReadDevInfo, 28, out, false, ReplyDeadlineMs));
    QCOMPARE(Bytes(out, out + 28), info);

    const auto written = m_peer->written();
    QCOMPARE(written.size(), size_t(1));
    const Bytes& r = written[0];
    QCOMPARE(Frames::u32(r, 4), 0xBEEFFEE3u);
    QCOMPARE(Frames::cmdOf(r), std::uint32_t(CmdReadDevInfo));
    QVERIFY(Frames::checksumOk(r));
    QCOMPARE(Frames::payloadOf(r), Bytes(48, 0));
    QCOMPARE(m_transfer->pendingCount(), 0);
}

void tst_DataTransfer::readChunking_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<QList<int>>("offsets");

    QTest::newRow("48 bytes, one packet") << 48 << false << QList<int>{-1};
    QTest::newRow("48 bytes chunked") << 48 << true << QList<int>{0, 10};
    QTest::newRow("49 bytes: 13 words") << 49 << false << QList<int>{0, 10};
    QTest::newRow("320 bytes: scene names")
        << 320 << true << QList<int>{0, 10, 20, 30, 40, 50, 60, 70};
}

void tst_DataTransfer::readChunking()
{
    QFETCH(int, size);
    QFETCH(bool, chunked);
    QFETCH(QList<int>, offsets);

    const bool single = offsets == QList<int>{-1};
    if (single)
        m_peer->setResponder([&](const Bytes& r) -> std::vector<Bytes> {
            return {Frames::reply(Frames::cmdOf(r), pattern(0, 48))};
        });
    else
        m_peer->setResponder(chunkedReadDevice(size));

    std::vector<unsigned char> out(size_t(size), 0xEE);
    QVERIFY(m_transfer->readData(CmdReadSceneNames, size, out.data(), chunked, ReplyDeadlineMs));
    QCOMPARE(Bytes(out.begin(), out.end()), pattern(0, size));

    const auto written = m_peer->written();
    QCOMPARE(int(written.size()), offsets.size());
    const int totalWords = (size + 3) / 4;
    for (int i = 0; i < offsets.size(); ++i) {
        const Bytes p = Frames::payloadOf(written[size_t(i)]);
        if (single) {
            QCOMPARE(p, Bytes(48, 0));
            continue;
        }
        QCOMPARE(int(Frames::u32(p, 0)), offsets[i]);
        // A read asks for the whole transfer capped at one chunk, every time.
        QCOMPARE(int(Frames::u32(p, 4)), qMin(totalWords, 10));
        QCOMPARE(Bytes(p.begin() + 8, p.end()), Bytes(40, 0));
    }
}

void tst_DataTransfer::zeroByteWriteWaitsForAck()
{
    bool acked = false;
    m_peer->setResponder([&](const Bytes& r) -> std::vector<Bytes> {
        acked = true;
        return {Frames::reply(Frames::cmdOf(r))};
    });
    QVERIFY(m_transfer->sendData(CmdFactoryReset, nullptr, 0, false, ReplyDeadlineMs));
    QVERIFY(acked);
    QCOMPARE(m_peer->writtenCount(), 1);
    QCOMPARE(lastPayload(), Bytes(48, 0));
}

void tst_DataTransfer::firmwareChunkedWrite()
{
    m_peer->setResponder(chunkAckDevice());
    const Bytes image = pattern(3, 400); // 100 words
    QSignalSpy progress(m_transfer.get(), &DataTransfer::progressChanged);
    QVERIFY(m_transfer->sendData(CmdUpgradeData, image.data(), int(image.size()), true, 3000));

    const auto written = m_peer->written();
    QCOMPARE(written.size(), size_t(13));
    Bytes received;
    for (size_t i = 0; i < written.size(); ++i) {
        const Bytes p = Frames::payloadOf(written[i]);
        const int count = int(Frames::u32(p, 4));
        QCOMPARE(int(Frames::u32(p, 0)), int(i) * 8);
        QCOMPARE(count, i < 12 ? 8 : 4);
        QCOMPARE(Frames::u32(p, 40), 100u); // totalWords
        received.insert(received.end(), p.begin() + 8, p.begin() + 8 + count * 4);
        if (count < 8) // unused data words are zero
            QCOMPARE(Bytes(p.begin() + 8 + count * 4, p.begin() + 40),
                     Bytes(size_t(32 - count * 4), 0));
        QCOMPARE(Bytes(p.begin() + 44, p.end()), Bytes(4, 0));
    }
    QCOMPARE(received, image);
    QCOMPARE(progress.size(), 13);
    QCOMPARE(progress.last().at(1).toInt(), 100);
    QCOMPARE(progress.last().at(2).toInt(), 100);
}

void tst_DataTransfer::ordinaryChunkedWriteUsesTenWords()
{
    m_peer->setResponder(chunkAckDevice());
    const Bytes data = pattern(0, 50); // 13 words, the last one padded
    QVERIFY(m_transfer->sendData(CmdWriteSceneData, data.data(), int(data.size()), false,
                                 ReplyDeadlineMs));
    const auto written = m_peer->written();
    QCOMPARE(written.size(), size_t(2));
    const Bytes second = Frames::payloadOf(written[1]);
    QCOMPARE(Frames::u32(second, 0), 10u);
    QCOMPARE(Frames::u32(second, 4), 3u);
    QCOMPARE(Bytes(second.begin() + 8, second.begin() + 18), pattern(40, 10));
    QCOMPARE(Bytes(second.begin() + 18, second.end()), Bytes(30, 0)); // padding and no totalWords
}

void tst_DataTransfer::wrongWordOffsetIsIgnored()
{
    int calls = 0;
    auto good = chunkedReadDevice(80);
    m_peer->setResponder([&](const Bytes& r) -> std::vector<Bytes> {
        if (++calls == 2) // the second chunk comes back with the wrong offset once
            return {Frames::chunk(Frames::cmdOf(r), 3, 10, pattern(999, 40))};
        return good(r);
    });
    QSignalSpy progress(m_transfer.get(), &DataTransfer::progressChanged);
    std::vector<unsigned char> out(80, 0);
    // The good chunks are answered, so the deadline is the real one: the re-send of chunk 1
    // comes one full second after the ignored answer.
    QVERIFY(m_transfer->readData(CmdReadSceneChunk, 80, out.data(), true, ReplyDeadlineMs));
    QCOMPARE(Bytes(out.begin(), out.end()), pattern(0, 80));
    // chunk 0, chunk 1 (ignored answer), chunk 1 again after the time-out
    QCOMPARE(m_peer->writtenCount(), 3);
    const auto written = m_peer->written();
    QCOMPARE(Frames::u32(Frames::payloadOf(written[1]), 0), 10u);
    QCOMPARE(Frames::u32(Frames::payloadOf(written[2]), 0), 10u);
    // The wrong answer had no effect at all, not even on the progress.
    QCOMPARE(progress.size(), 2);
    QCOMPARE(progress[0][1].toInt(), 10);
    QCOMPARE(progress[1][1].toInt(), 20);
}

void tst_DataTransfer::threeTimeoutsFail()
{
    QSignalSpy timedOut(m_transfer.get(), &DataTransfer::reloadTimeOut);
    unsigned char out[8];
    // The peer has no responder: nothing can ever answer.
    QVERIFY(!m_transfer->readData(CmdReadCabriolet, 8, out, false, UnansweredDeadlineMs));
    QCOMPARE(timedOut.size(), 1);
    QCOMPARE(m_transfer->pendingCount(), 0); // the waiting caller took it
    QCOMPARE(packetsBeforeAnsweredRequest(), QList<std::uint32_t>(3, CmdReadCabriolet));
}

void tst_DataTransfer::replyDeadlineIsNotScaled()
{
    // The time scale shortens pauses only: a reply later than the scaled deadline would be
    // (1000 ms at 1/100: 10 ms, three of them 30 ms) but well within the real one completes
    // the request with its first packet.
    TimeScale::setFactor(0.01);
    QSignalSpy timedOut(m_transfer.get(), &DataTransfer::reloadTimeOut);
    QTimer::singleShot(50, m_transfer.get(), [this] {
        m_peer->pushReply(Frames::reply(CmdReadCabriolet, pattern(9, 8)));
    });
    unsigned char out[8] = {};
    QVERIFY(m_transfer->readData(CmdReadCabriolet, 8, out, false, ReplyDeadlineMs));
    QCOMPARE(Bytes(out, out + 8), pattern(9, 8));
    QCOMPARE(m_peer->writtenCount(), 1); // no re-send
    QCOMPARE(timedOut.size(), 0);
}

void tst_DataTransfer::lateReplyCompletesTimedOutRequest()
{
    QSignalSpy timedOut(m_transfer.get(), &DataTransfer::reloadTimeOut);
    QSignalSpy received(m_transfer.get(), &DataTransfer::dataRecieved);
    // The reply is held back until the request has timed out three times.
    QVERIFY(m_transfer->readData(CmdReadProductModel, 32, nullptr, false, UnansweredDeadlineMs));
    QTRY_COMPARE_WITH_TIMEOUT(timedOut.size(), 1, 60000);
    QCOMPARE(m_transfer->pendingCount(), 1); // nobody waits: it stays for a late reply
    m_peer->pushReply(Frames::reply(CmdReadProductModel, pattern(0, 32)));
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 60000);
    QCOMPARE(received[0][0].value<CmdCode>(), CmdCode(CmdReadProductModel));
    const UCharBuffer data = received[0][1].value<UCharBuffer>();
    QCOMPARE(Bytes(data.begin(), data.end()), pattern(0, 32));
    QCOMPARE(m_transfer->pendingCount(), 0);
    // The packet and two re-sends; the late reply caused no further packet.
    QCOMPARE(packetsBeforeAnsweredRequest(), QList<std::uint32_t>(3, CmdReadProductModel));
}

void tst_DataTransfer::secondCallWhilePending()
{
    QVERIFY(m_transfer->readData(CmdReadSubChnMix, 48, nullptr, true, 0));
    unsigned char out[48];
    std::fill(std::begin(out), std::end(out), 0xAA);
    QVERIFY(m_transfer->readData(CmdReadSubChnMix, 48, out, true, 0)); // returns at once
    QCOMPARE(Bytes(std::begin(out), std::end(out)), Bytes(48, 0xAA));
    QTRY_COMPARE(m_peer->writtenCount(), 2); // the pending packet was sent again
    QCOMPARE(Frames::u32(lastPayload(), 0), 0u);
}

void tst_DataTransfer::clearRequestsEndsWait()
{
    QTimer::singleShot(20, m_transfer.get(), &DataTransfer::clearRequests);
    unsigned char out[28];
    QVERIFY(!m_transfer->readData(CmdReadDevInfo, 28, out, false, 0));
    QCOMPARE(m_transfer->pendingCount(), 0);
}

void tst_DataTransfer::badReportResendsAtOnce()
{
    int calls = 0;
    m_peer->setResponder([&](const Bytes& r) -> std::vector<Bytes> {
        Bytes reply = Frames::reply(Frames::cmdOf(r), pattern(1, 8));
        if (++calls == 1)
            reply[20] ^= 0xFF; // checksum no longer matches
        return {reply};
    });
    unsigned char out[8] = {};
    // No time-out: only the bad report can cause the re-send.
    QVERIFY(m_transfer->readData(CmdReadCabriolet, 8, out, false, 0));
    QCOMPARE(Bytes(out, out + 8), pattern(1, 8));
    QCOMPARE(m_peer->writtenCount(), 2);
}

void tst_DataTransfer::payloadTooLong()
{
    QSignalSpy sendError(m_transfer.get(), &DataTransfer::cmdSendError);
    const Bytes data(49, 1);
    unsigned char out[28];
    QVERIFY(!m_transfer->queryData(CmdUpgradeVerify, data.data(), 49, 28, out, false, 1000));
    QCOMPARE(sendError.size(), 1);
    QCOMPARE(m_transfer->pendingCount(), 0);
    QCOMPARE(m_peer->writtenCount(), 0);
}

void tst_DataTransfer::unsolicitedReplyDropped()
{
    QSignalSpy received(m_transfer.get(), &DataTransfer::dataRecieved);
    m_peer->pushReply(Frames::reply(0x12345678, pattern(0, 48)));
    m_peer->pushReply(Frames::reply(CmdReadDevInfo, pattern(0, 28)));
    // Replies reach the transfer in the order the device sent them: once the answer to a later
    // request is in, the two unsolicited ones have been handled.
    m_peer->setResponder([](const Bytes& r) -> std::vector<Bytes> {
        return {Frames::reply(Frames::cmdOf(r), pattern(5, 8))};
    });
    unsigned char out[8] = {};
    QVERIFY(m_transfer->readData(CmdReadCabriolet, 8, out, false, ReplyDeadlineMs));
    QCOMPARE(Bytes(out, out + 8), pattern(5, 8));
    QCOMPARE(m_peer->writtenCount(), 1);
    QCOMPARE(received.size(), 0);
    QCOMPARE(m_transfer->pendingCount(), 0);
}

void tst_DataTransfer::nonWaitingReadSignals()
{
    m_peer->setResponder(chunkedReadDevice(48));
    QSignalSpy received(m_transfer.get(), &DataTransfer::dataRecieved);
    QSignalSpy progress(m_transfer.get(), &DataTransfer::progressChanged);
    QVERIFY(m_transfer->readData(CmdReadSubChnMix, 48, nullptr, true, 0));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0][0].value<CmdCode>(), CmdCode(CmdReadSubChnMix));
    const UCharBuffer data = received[0][1].value<UCharBuffer>();
    QCOMPARE(Bytes(data.begin(), data.end()), pattern(0, 48));
    QCOMPARE(progress.size(), 2);
    QCOMPARE(progress[0][1].toInt(), 10);
    QCOMPARE(progress[1][1].toInt(), 12);
}

void tst_DataTransfer::sequenceNumbers()
{
    m_peer->setResponder(patternDevice);
    unsigned char out[4];
    QVERIFY(m_transfer->readData(CmdReadCabriolet, 4, out, false, ReplyDeadlineMs));
    QVERIFY(m_transfer->readData(CmdReadCabriolet, 4, out, false, ReplyDeadlineMs));
    const auto written = m_peer->written();
    QCOMPARE(Frames::seqOf(written[1]), Frames::seqOf(written[0]) + 1);
}

void tst_DataTransfer::noDeviceDropsPackets()
{
    m_transfer->setDevice(HidDevicePtr());
    unsigned char out[4];
    // Nothing is written, so nothing can answer.
    QVERIFY(!m_transfer->readData(CmdReadCabriolet, 4, out, false, UnansweredDeadlineMs));
    QCOMPARE(m_peer->writtenCount(), 0);
}

void tst_DataTransfer::shutdownDuringRead()
{
    // The HID read time-out is the reader's poll period, a pause: it follows the factor.
    QTRY_COMPARE_WITH_TIMEOUT(m_peer->lastReadTimeoutMs(), 50, 60000);
    TimeScale::setFactor(1.0); // from the next read on the reader sits in a full 1000 ms poll
    QTRY_VERIFY_WITH_TIMEOUT(m_peer->readsInProgress() == 1 && m_peer->lastReadTimeoutMs() == 1000,
                             60000);
    m_transfer.reset(); // must stop both threads without hanging or crashing
    QCOMPARE(m_peer->readsInProgress(), 0);
}

QTEST_GUILESS_MAIN(tst_DataTransfer)
#include "tst_datatransfer.moc"
