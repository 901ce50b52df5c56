// Fault injection of the simulated DSP (deterministic with a seed) and its packet log.

#include "hostlink.h"

#include <QtTest>

#include <memory>

using namespace hostlink;
using dspsim::Device;
using dspsim::DeviceConfig;
using dspsim::Faults;

namespace {

constexpr uint32_t CmdReadSubChnMix = 0x17120064;
constexpr uint32_t CmdSetSource = 0x2000001a;
constexpr uint32_t CmdSetChnOutput = 0x20000009;
constexpr uint32_t CmdReadDevInfo = 0x60000300;

Bytes source(int s)
{
    return Payload().i(s).bytes();
}

// Writes n requests and tells which got an answer.
QVector<bool> answered(Device& d, int n)
{
    QVector<bool> out;
    // Notes just whether a reply arrived, without isGood(), so a corrupted reply counts as
    // answered. The sources cycle through 0 to 4.
    for (int i = 0; i < n; ++i)
        out << bool(send(d, CmdSetSource, source(i % 5)));
    return out;
}

} // namespace

// Each test builds its own units, so reply numbers start at 1 in each of them.
class tst_SimFaults : public QObject
{
    Q_OBJECT

private slots:
    void dropNthReply();
    void dropRateIsSeeded();
    void corruptChecksum();
    void wrongWordOffset();
    void delayedReply();
    void neverAcknowledge();
    void unplugAfterReports();
    void setFaultsRestartsNumbering();
    void packetLog();
    void packetLogFile();
};

void tst_SimFaults::dropNthReply()
{
    DeviceConfig cfg;
    // Reply numbers count from 1, so these are the second and the fourth reply.
    cfg.faults.dropReplies = {2, 4};
    Device d(cfg);
    QCOMPARE(answered(d, 5), (QVector<bool>{true, false, true, false, true}));
    QCOMPARE(d.stats().repliesDropped, uint64_t(2));
    // The request itself was carried out; only its answer was lost.
    QCOMPARE(i32(&d.image()[16452 + 84]), 4);
}

void tst_SimFaults::dropRateIsSeeded()
{
    DeviceConfig cfg;
    cfg.faults.dropReplyRate = 0.5;
    cfg.seed = 42;
    // Two separate units with equal settings: the losses have to follow from the seed and the
    // sequence of requests, not from state shared between units or from the clock.
    Device a(cfg);
    Device b(cfg);
    const QVector<bool> ra = answered(a, 200);
    QCOMPARE(answered(b, 200), ra);
    const int lost = int(ra.count(false));
    // Deliberately wide: it rules out a rate that acts as 0 or 1 without asking for a particular
    // share near 100.
    QVERIFY(lost > 0 && lost < 200);

    cfg.seed = 43;
    Device c(cfg);
    QVERIFY(answered(c, 200) != ra);

    // The rate's upper end must lose every reply, whatever the seed.
    cfg.faults.dropReplyRate = 1.0;
    Device all(cfg);
    QCOMPARE(answered(all, 10).count(true), 0);
}

void tst_SimFaults::corruptChecksum()
{
    DeviceConfig cfg;
    cfg.faults.corruptReplies = {1};
    Device d(cfg);
    auto r = send(d, CmdReadDevInfo);
    // The corrupted reply still arrives and names its command. transact() does not look at the
    // checksum, so callers have to use isGood() themselves.
    QVERIFY(r);
    QCOMPARE(cmdOf(*r), CmdReadDevInfo);
    QVERIFY(!isGood(*r));
    r = send(d, CmdReadDevInfo);
    QVERIFY(r);
    QVERIFY(isGood(*r));

    // Clears the list of numbered replies, so that the rate alone causes the corruption on the
    // next unit.
    cfg.faults = Faults();
    cfg.faults.corruptChecksumRate = 1.0;
    Device every(cfg);
    for (int i = 0; i < 5; ++i) {
        r = send(every, CmdSetSource, source(1));
        QVERIFY(r);
        QVERIFY(!isGood(*r));
    }
}

void tst_SimFaults::wrongWordOffset()
{
    DeviceConfig cfg;
    // Numbers count all replies, not just chunked ones. The single-packet reply uses up number 1,
    // which leaves number 2 for the first chunk.
    cfg.faults.wrongOffsetReplies = {1, 2};
    Device d(cfg);
    // Reply 1 is single-packet: the fault does not apply to it.
    auto r = send(d, CmdSetSource, source(1));
    QVERIFY(r);
    QVERIFY(isGood(*r));
    // Reply 2 is a chunk: a good report naming another offset than the one asked for.
    r = send(d, CmdReadSubChnMix, Payload().u(0).u(10).bytes());
    QVERIFY(r);
    QVERIFY(isGood(*r));
    // The checksum covers the wrong offset too, so isGood() cannot notice it. A host has to
    // compare the offset with the one it asked for, as chunkedRead() does.
    QVERIFY(u32(payload(*r)) != 0u);
    // The re-sent request is answered correctly.
    r = send(d, CmdReadSubChnMix, Payload().u(0).u(10).bytes());
    QVERIFY(r);
    QCOMPARE(u32(payload(*r)), 0u);
    QCOMPARE(u32(payload(*r) + 4), 10u);
}

void tst_SimFaults::delayedReply()
{
    DeviceConfig cfg;
    // Ten minutes, far beyond the polling read in send(), so the reply cannot have arrived.
    cfg.faults.replyDelayMs = 600000;
    Device slow(cfg);
    QVERIFY(!send(slow, CmdReadDevInfo)); // not there yet

    cfg.faults.replyDelayMs = 30;
    Device d(cfg);
    const auto hb = hostBuffer(make(CmdReadDevInfo));
    QCOMPARE(d.hostWrite(hb.data(), hb.size()), 65);
    Report r{};
    // The read returns as soon as the reply is due, after about 30 ms; the 30 seconds are an upper
    // bound for slow machines.
    QCOMPARE(d.hostRead(r.data(), r.size(), 30000), 64); // arrives, later
    QCOMPARE(cmdOf(r), CmdReadDevInfo);

    // With a rate, only some replies are delayed, reproducibly. (Replies leave in order, so a
    // delayed reply also holds back the ones behind it; count the delays in the log.)
    cfg.faults.replyDelayMs = 600000;
    cfg.faults.replyDelayRate = 0.5;
    cfg.packetLog = true;
    // Builds a new unit on each call, so the random sequence starts again from the same seed and
    // two calls can be compared.
    auto delays = [&cfg] {
        Device dev(cfg);
        // The result is ignored: one long delay early on leaves the later requests without a
        // readable answer as well, so it would not tell how many replies were delayed.
        answered(dev, 40);
        int n = 0;
        for (const auto& line : dev.packetLog())
            n += line.find("delayed by 600000 ms") != std::string::npos ? 1 : 0;
        return n;
    };
    const int n = delays();
    QVERIFY(n > 0 && n < 40);
    QCOMPARE(delays(), n);
}

void tst_SimFaults::neverAcknowledge()
{
    DeviceConfig cfg;
    // Selected by command code instead of reply number, so repeating the request does not help,
    // while other commands are answered as usual.
    cfg.faults.neverAck = {CmdSetSource};
    Device d(cfg);
    QVERIFY(!send(d, CmdSetSource, source(2)));
    QVERIFY(!send(d, CmdSetSource, source(3)));
    QVERIFY(send(d, CmdSetChnOutput, Payload().i(0).f(-1).f(0).f(0).f(1).f(0).bytes()));
    QVERIFY(send(d, CmdReadDevInfo));
}

void tst_SimFaults::unplugAfterReports()
{
    DeviceConfig cfg;
    // Counts reports from the host, not replies.
    cfg.faults.unplugAfterReports = 3;
    Device d(cfg);
    QVERIFY(send(d, CmdReadDevInfo));
    QVERIFY(send(d, CmdReadDevInfo));
    const auto hb = hostBuffer(make(CmdReadDevInfo));
    QCOMPARE(d.hostWrite(hb.data(), hb.size()), 65); // the third report still gets in
    QVERIFY(!d.isPlugged());
    Report r{};
    // -1 instead of 0: the unit is gone, and the reply to the third report cannot be fetched any
    // more.
    QCOMPARE(d.hostRead(r.data(), r.size(), 0), -1);
    QCOMPARE(d.hostWrite(hb.data(), hb.size()), -1);
    // Plugged in again, the fault does not fire a second time.
    d.plugIn();
    for (int i = 0; i < 5; ++i)
        QVERIFY(send(d, CmdReadDevInfo));
}

void tst_SimFaults::setFaultsRestartsNumbering()
{
    Device d(DeviceConfig{});
    QCOMPARE(answered(d, 3), (QVector<bool>{true, true, true}));
    Faults f;
    // Three replies have already been sent, so number 1 can match again only because setFaults()
    // starts counting anew.
    f.dropReplies = {1};
    d.setFaults(f);
    QCOMPARE(answered(d, 2), (QVector<bool>{false, true}));
    d.setFaults(Faults());
    QCOMPARE(answered(d, 2), (QVector<bool>{true, true}));
}

void tst_SimFaults::packetLog()
{
    DeviceConfig cfg;
    cfg.packetLog = true;
    // The third request below is the source command, so its reply is the one lost.
    cfg.faults.dropReplies = {3};
    Device d(cfg);
    QVERIFY(send(d, CmdSetChnOutput, Payload().i(3).f(-2.5f).f(1.2f).f(180).f(1).f(0).bytes()));
    // Asks for 10 words from word 10 of a 12-word block. The log therefore shows 10+10 for the
    // request and 10+2 for the data.
    QVERIFY(send(d, CmdReadSubChnMix, Payload().u(10).u(10).bytes()));
    QVERIFY(!send(d, CmdSetSource, source(3)));
    QVERIFY(!send(d, 0x17120058, Payload().i(12).bytes())); // CmdLoadScene, slot 12

    const QStringList log = [&] {
        QStringList l;
        for (const auto& line : d.packetLog())
            l << QString::fromStdString(line);
        return l;
    }();
    auto has = [&log](const QString& what) {
        return std::any_of(log.begin(), log.end(),
                           [&](const QString& l) { return l.contains(what); });
    };
    QVERIFY2(has("H>D") && has("D>H"), qPrintable(log.join('\n')));
    // Floats are logged with fixed decimals, two for the level and three for the delay, so -2.5
    // has to read -2.50 and 1.2 has to read 1.200.
    QVERIFY(has("CmdSetChnOutput chn=3 level=-2.50dB delay=1.200ms phase=180 on=1 eqBypass=0"));
    QVERIFY(has("CmdSetChnOutput ack"));
    QVERIFY(has("CmdReadSubChnMix read words 10+10"));
    QVERIFY(has("CmdReadSubChnMix data words 10+2"));
    QVERIFY(has("CmdSetSource source=3(SPDIF)"));
    QVERIFY(has("reply 3 (CmdSetSource) dropped"));
    QVERIFY(has("CmdLoadScene slot=12"));
    QVERIFY(has("slot 12 out of range"));
    // Every line starts with a wall-clock time.
    for (const QString& l : log)
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "))
                     .match(l)
                     .hasMatch(),
                 qPrintable(l));
}

void tst_SimFaults::packetLogFile()
{
    // Declared first and so destroyed last: the directory is removed after the file object below
    // has closed its handle.
    QTemporaryDir dir;
    DeviceConfig cfg;
    cfg.packetLog = true;
    cfg.packetLogFile = dir.filePath(QStringLiteral("packets.log")).toStdString();
    {
        // Lives in an inner scope so that the unit is destroyed before the file is opened for
        // reading.
        Device d(cfg);
        QVERIFY(send(d, CmdReadDevInfo));
    }
    QFile f(dir.filePath(QStringLiteral("packets.log")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // One line for the request and one for the decoded reply. The model value itself is left open.
    QVERIFY(text.contains(QStringLiteral("CmdReadDevInfo read")));
    QVERIFY(text.contains(QStringLiteral("CmdReadDevInfo model=0x")));
}

QTEST_GUILESS_MAIN(tst_SimFaults)
#include "tst_simfaults.moc"
