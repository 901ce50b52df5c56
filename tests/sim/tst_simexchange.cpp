// Report framing and the kinds of exchange of the simulated DSP: which reports it ignores,
// single-packet reads, acknowledgements, identity, unplug and plug-in, two host threads.

#include "hostlink.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace hostlink;
using dspsim::Device;
using dspsim::DeviceConfig;

namespace {
// Ends a host reader thread also when a check fails half-way: wakes it, then joins it.
struct ReaderGuard
{
    // Held by reference, so the guard has to be declared after the thread. It is then destroyed
    // first, while the thread can still be joined; a std::thread destroyed while joinable calls
    // std::terminate.
    std::thread& thread;
    std::function<void()> wake;
    // Does nothing after a normal run, because the test has joined the thread itself by then. On
    // an early return from a failed check the thread is still joinable and is ended here.
    ~ReaderGuard()
    {
        if (thread.joinable()) {
            // Must come before the join: the reader waits with no time limit, so joining first
            // would hang.
            wake();
            thread.join();
        }
    }
};

constexpr uint32_t CmdReadDevInfo = 0x60000300;
constexpr uint32_t CmdReadProductModel = 0x60000301;
constexpr uint32_t CmdReadCabriolet = 0x1712006e;
constexpr uint32_t CmdSetSource = 0x2000001a;
constexpr uint32_t CmdSetChnOutput = 0x20000009;
} // namespace

// Qt Test runs the private slots as tests; a slot named like a test plus _data fills the rows for
// that test, which then runs once per row.
class tst_SimExchange : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so state such as queued replies and the
    // counters in stats() starts afresh each time.
    void init() { dev = std::make_unique<Device>(DeviceConfig{}); }
    // Also fine after destructionWakesBlockedReader, which has already emptied the pointer:
    // resetting an empty unique_ptr does nothing.
    void cleanup() { dev.reset(); }

    void identity_data();
    void identity();
    void badReportsIgnored_data();
    void badReportsIgnored();
    void seqAndMagicOutsideTheCheck();
    void deviceInfoBlock_data();
    void deviceInfoBlock();
    void productModelName();
    void cabrioletAnswer();
    void acknowledgementCarriesTheCode();
    void unknownCommandUnanswered();
    void readTimesOut();
    void unplugWakesBlockedReader();
    void plugInAgain();
    void destructionWakesBlockedReader();
    void twoHostThreads();
    void fullSpeedTimingAnswers();

private:
    // The unit with default settings. Tests that need other settings build a local Device and
    // leave this one idle.
    std::unique_ptr<Device> dev;
};

void tst_SimExchange::identity_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("product");
    QTest::newRow("16/16 defaults") << 0x0103 << ""
                                    << "";
    QTest::newRow("8/12 named") << 0x0101 << "Acme"
                                << "DSP-8";
    QTest::newRow("8/12 chunked") << 0x0102 << ""
                                  << "";
}

void tst_SimExchange::identity()
{
    QFETCH(int, pid);
    QFETCH(QString, manufacturer);
    QFETCH(QString, product);
    DeviceConfig cfg;
    // The column is an int, a type QTest::addColumn knows without registration, and is narrowed
    // here to the 16-bit USB product id.
    cfg.productId = uint16_t(pid);
    cfg.manufacturer = manufacturer.toStdString();
    cfg.product = product.toStdString();
    cfg.serial = "AB-12";
    Device d(cfg);
    // The vendor id is not set in this configuration, so the value checked is the one the unit
    // reports by itself.
    QCOMPARE(d.vendorId(), uint16_t(0x2018));
    QCOMPARE(d.productId(), uint16_t(pid));
    QCOMPARE(d.serial(), std::string("AB-12"));
    QVERIFY(!d.manufacturer().empty());
    QVERIFY(!d.product().empty());
    // Exact names are compared when the row gives a manufacturer; otherwise it is enough that both
    // names are non-empty.
    if (!manufacturer.isEmpty()) {
        QCOMPARE(QString::fromStdString(d.manufacturer()), manufacturer);
        QCOMPARE(QString::fromStdString(d.product()), product);
    }
}

void tst_SimExchange::badReportsIgnored_data()
{
    QTest::addColumn<QByteArray>("buffer");
    // A valid request that gets an answer. The rows below, apart from the all-zero one, each spoil
    // one property of it, so a rejection can be put down to that property.
    const Report good = make(CmdReadDevInfo);
    const auto hb = hostBuffer(good);
    const QByteArray ok(reinterpret_cast<const char*>(hb.data()), 65);

    QTest::newRow("64 bytes") << ok.left(64);
    QTest::newRow("66 bytes") << (ok + '\0');
    QByteArray id = ok;
    id[0] = 1;
    QTest::newRow("report id 1") << id;
    QByteArray sum = ok;
    // Index 1 + 8 because the report id shifts the report by one byte and the checksum starts at
    // report byte 8. The lowest byte alone changes, wrapping without a carry, so the checksum
    // differs in every case.
    sum[1 + 8] = char(sum[1 + 8] + 1);
    QTest::newRow("checksum off by one") << sum;
    QByteArray payload = ok;
    // Report byte 40 is the low byte of a covered word that make() left at 0. The sum rises by 7
    // while the stored checksum stays.
    payload[1 + 40] = 7;
    QTest::newRow("payload changed after checksum") << payload;
    // Comparing sum and checksum alone would accept this report, since both are 0. A zero sum has
    // to be refused as such, as isGood() does too.
    QTest::newRow("all zero, checksum 0 = sum 0") << QByteArray(65, '\0');
}

void tst_SimExchange::badReportsIgnored()
{
    QFETCH(QByteArray, buffer);
    const int written =
        dev->hostWrite(reinterpret_cast<const uint8_t*>(buffer.constData()), size_t(buffer.size()));
    // A write succeeds or fails on length and report id alone. A 65-byte buffer with id 0 gives 65
    // even when its checksum is bad: the transfer worked, and the unit then drops the report
    // silently.
    QCOMPARE(written, buffer.size() == 65 && buffer[0] == 0 ? 65 : -1);
    Report r{};
    // 0 means that no reply is waiting, whereas -1 would mean an unplugged unit.
    QCOMPARE(dev->hostRead(r.data(), r.size(), 0), 0);
    // The unit is still alive and answers the next good report.
    QVERIFY(send(*dev, CmdReadDevInfo));
}

void tst_SimExchange::seqAndMagicOutsideTheCheck()
{
    // Bytes 0 to 3 are not in the sum, so this extreme sequence number gives the same checksum as
    // the default of 1.
    Report r = make(CmdReadDevInfo, {}, 0xFFFFFFFF);
    auto reply = transact(*dev, r);
    QVERIFY(reply);
    // A different magic with a checksum that covers it is still a good report.
    put32(&r[4], 0x12345678);
    // The magic is one of the summed words, so the checksum has to be computed again after
    // changing it. What the unit does not do is compare the magic with a fixed value.
    put32(&r[8], coveredSum(r));
    reply = transact(*dev, r);
    QVERIFY(reply);
    QVERIFY(isGood(*reply));
    // The reply carries the usual magic rather than an echo of the one in the request.
    QCOMPARE(u32(&(*reply)[4]), 0xBEEFFEE3u);
}

// The counts are set separately from the product id: the third row pairs 0x0102 with 10 inputs.
// Outputs and inputs are equal in the first row but differ in the other two, where a swap of the
// two bytes would show.
void tst_SimExchange::deviceInfoBlock_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("lowInputs");
    QTest::addColumn<int>("caps");
    QTest::addColumn<bool>("cabriolet");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<uint>("version");
    QTest::addColumn<uint>("model");
    QTest::newRow("16/16") << 0x0103 << 16 << 16 << 8 << 0x1C << false << 0x0D << 10 << 0x00020246u
                           << 0x6800BB31u;
    QTest::newRow("8/12 aux cabriolet")
        << 0x0101 << 12 << 8 << 2 << 0x02 << true << 0x0D << 10 << 0x00030701u << 0x11223344u;
    QTest::newRow("8/12 other trigger, 6 slots")
        << 0x0102 << 12 << 10 << 6 << 0x3C << true << 0x01 << 6 << 0x00010000u << 0x5u;
}

void tst_SimExchange::deviceInfoBlock()
{
    QFETCH(int, pid);
    QFETCH(int, outputs);
    QFETCH(int, inputs);
    QFETCH(int, lowInputs);
    QFETCH(int, caps);
    QFETCH(bool, cabriolet);
    QFETCH(int, trigger);
    QFETCH(int, slotCount);
    QFETCH(uint, version);
    QFETCH(uint, model);
    DeviceConfig cfg;
    cfg.productId = uint16_t(pid);
    cfg.outputCount = outputs;
    cfg.inputCount = inputs;
    cfg.lowInputCount = lowInputs;
    cfg.capabilities = uint8_t(caps);
    cfg.cabrioletSupported = cabriolet;
    cfg.cabrioletTrigger = uint8_t(trigger);
    cfg.sceneSlotCount = slotCount;
    cfg.firmwareVersion = version;
    cfg.productModelCode = model;
    Device d(cfg);

    // Single-packet read: the host sends 28 zero bytes (all zero payload), the 28-byte block
    // comes back from payload byte 0.
    const auto reply = transact(d, make(CmdReadDevInfo, Bytes(28, 0)));
    QVERIFY(reply);
    QVERIFY(isGood(*reply));
    QCOMPARE(cmdOf(*reply), CmdReadDevInfo);
    // Starts as zeros over the whole payload, so the comparison also requires zeros in the block
    // bytes not set below (8 to 13, 15 and 20 to 22) and in the 20 bytes behind the block.
    Bytes expect(48, 0);
    // Little-endian like all words of the protocol: 0x6800BB31 is expected as the bytes 31 BB 00
    // 68.
    put32(&expect[0], model);
    put32(&expect[4], version);
    expect[14] = uint8_t(trigger);
    expect[16] = uint8_t(outputs);
    expect[17] = uint8_t(inputs);
    expect[18] = uint8_t(lowInputs);
    expect[19] = uint8_t(caps);
    expect[23] = uint8_t(slotCount);
    // Cabriolet support is one bit, 0x10, in a 32-bit word, not a byte of its own like the counts.
    put32(&expect[24], cabriolet ? 0x10 : 0);
    QCOMPARE(Bytes(payload(*reply), payload(*reply) + 48), expect);
    // The accessor returns the bare block of 28 bytes, without the padding the reply needs to fill
    // 48.
    QCOMPARE(d.deviceInfo(), Bytes(expect.begin(), expect.begin() + 28));
}

void tst_SimExchange::productModelName()
{
    DeviceConfig cfg;
    cfg.productModelName = std::string("A/B");
    Device d(cfg);
    auto reply = transact(d, make(CmdReadProductModel));
    QVERIFY(reply);
    // The name has to be followed by zeros up to the end of the payload, not just by one
    // terminator.
    Bytes expect(48, 0);
    expect[0] = 'A';
    expect[1] = '/';
    expect[2] = 'B';
    QCOMPARE(Bytes(payload(*reply), payload(*reply) + 48), expect);

    // A 31-byte name still ends with a NUL inside the 32 bytes.
    cfg.productModelName = std::string(31, 'x');
    // A second unit is built from the edited settings; d keeps answering with the name it was
    // built with.
    Device longName(cfg);
    reply = transact(longName, make(CmdReadProductModel));
    QVERIFY(reply);
    QCOMPARE(payload(*reply)[30], uint8_t('x'));
    QCOMPARE(payload(*reply)[31], uint8_t(0));
}

void tst_SimExchange::cabrioletAnswer()
{
    DeviceConfig cfg;
    cfg.cabrioletSupported = true;
    Device d(cfg);
    auto reply = transact(d, make(CmdReadCabriolet));
    QVERIFY(reply);
    QCOMPARE(u32(payload(*reply)), 0u);     // cabriolet input off
    // Read as signed because -1 travels as 0xFFFFFFFF.
    QCOMPARE(i32(payload(*reply) + 4), -1); // no cabriolet scene loaded
    QCOMPARE(u32(payload(*reply) + 8), 0u);
}

void tst_SimExchange::acknowledgementCarriesTheCode()
{
    // Six words in the order channel, level, delay, phase, on, EQ bypass. The sequence number 77
    // below differs from the default of 1, and the test makes no demand on the number in the
    // reply.
    const Bytes p = Payload().i(3).f(-2.5f).f(1.0f).f(180.0f).f(1.0f).f(0.0f).bytes();
    const auto reply = transact(*dev, make(CmdSetChnOutput, p, 77));
    QVERIFY(reply);
    QVERIFY(isGood(*reply));
    QCOMPARE(cmdOf(*reply), CmdSetChnOutput);
    QCOMPARE(u32(&(*reply)[4]), 0xBEEFFEE3u);
    // Nothing else is waiting.
    Report extra{};
    QCOMPARE(dev->hostRead(extra.data(), extra.size(), 0), 0);
}

void tst_SimExchange::unknownCommandUnanswered()
{
    QVERIFY(!send(*dev, 0x17120054));
    QVERIFY(!send(*dev, 0x60000006));
    QVERIFY(!send(*dev, 0x60000305));
    QVERIFY(!send(*dev, 0x00000001));
    // send() returns nothing both for a refused write and for a missing reply. The counter tells
    // the two apart: all four reports got in and were left unanswered. The exact count relies on
    // the fresh unit from init().
    QCOMPARE(dev->stats().unanswered, uint64_t(4));
}

void tst_SimExchange::readTimesOut()
{
    Report r{};
    // With a time-out of 0 the read polls once; the next one really waits, for up to 20 ms. Both
    // end in 0, so running out of time is not reported as an error.
    QCOMPARE(dev->hostRead(r.data(), r.size(), 0), 0);
    QCOMPARE(dev->hostRead(r.data(), r.size(), 20), 0);
}

void tst_SimExchange::unplugWakesBlockedReader()
{
    // 1 stands for "not returned yet": it is neither a report length nor one of the results 0 and
    // -1. Atomic, because the reader writes it while the test reads it.
    std::atomic<int> result{1};
    std::thread reader([&] {
        Report r{};
        result = dev->hostRead(r.data(), r.size(), -1); // no time limit
    });
    const ReaderGuard guard{reader, [&] {
                                dev->unplug();
                            }};
    // Unplug only once the reader is parked in the read, so that the wake-up is what ends it.
    QTRY_COMPARE_WITH_TIMEOUT(dev->blockedHostReads(), 1, 60000);
    // Still the starting value, so the read has not returned by itself before the unplug.
    QCOMPARE(result.load(), 1);
    dev->unplug();
    // Joining before the next check makes sure the reader has stored its result.
    reader.join();
    QCOMPARE(result.load(), -1);
    QVERIFY(!dev->isPlugged());
    const auto hb = hostBuffer(make(CmdReadDevInfo));
    // An unplugged unit refuses the write itself, unlike a bad report, which is accepted and
    // dropped.
    QCOMPARE(dev->hostWrite(hb.data(), hb.size()), -1);
}

void tst_SimExchange::plugInAgain()
{
    // A reply left unread is lost with the unplug.
    const auto hb = hostBuffer(make(CmdReadDevInfo));
    // With immediate timing the reply is already queued when the write returns, so there is
    // something for the unplug to discard.
    QCOMPARE(dev->hostWrite(hb.data(), hb.size()), 65);
    dev->unplug();
    dev->plugIn();
    QVERIFY(dev->isPlugged());
    Report r{};
    QCOMPARE(dev->hostRead(r.data(), r.size(), 0), 0);
    QVERIFY(send(*dev, CmdReadDevInfo));
}

void tst_SimExchange::destructionWakesBlockedReader()
{
    // The host's reader thread may still wait in hostRead when the unit is destroyed: it gets
    // -1 and the destructor waits for it to leave.
    std::atomic<int> result{1};
    // The reader uses this plain pointer, not dev: dev.reset() changes the unique_ptr from the
    // test's thread, and reading it at the same time from the reader would be a data race.
    Device* unit = dev.get();
    std::thread reader([&] {
        Report r{};
        result = unit->hostRead(r.data(), r.size(), -1);
    });
    const ReaderGuard guard{reader, [&] {
                                dev.reset();
                            }};
    // Waiting here is essential. If the unit were destroyed before the reader had entered
    // hostRead, the reader would call into an object that no longer exists.
    QTRY_COMPARE_WITH_TIMEOUT(unit->blockedHostReads(), 1, 60000);
    dev.reset();
    reader.join();
    QCOMPARE(result.load(), -1);
}

void tst_SimExchange::twoHostThreads()
{
    // The host writes from one thread and reads from another, as the program's writer and
    // reader threads do; every request gets its answer, in order.
    const int n = 2000;
    std::atomic<int> received{0};
    std::atomic<bool> inOrder{true};
    std::thread reader([&] {
        Report r{};
        // Channels are sent as i % 16, so the expected one runs from 0 to 15 and starts over, 125
        // times for the 2000 requests. A lost or swapped answer breaks the sequence.
        int expectChn = 0;
        while (received < n) {
            // Every request is answered at once; the bound only keeps a broken unit from
            // hanging the test.
            const int got = dev->hostRead(r.data(), r.size(), 60000);
            if (got <= 0)
                break;
            // The acknowledgement repeats the channel in its first payload word, which is what
            // makes the order checkable. A mismatch is just noted, so the loop goes on counting.
            if (!isGood(r) || cmdOf(r) != CmdSetChnOutput || i32(payload(r)) != expectChn)
                inOrder = false;
            expectChn = (expectChn + 1) % 16;
            ++received;
        }
    });
    for (int i = 0; i < n; ++i) {
        const auto hb = hostBuffer(
            make(CmdSetChnOutput, Payload().i(i % 16).f(float(i % 7)).f(0).f(0).f(1).f(0).bytes(),
                 uint32_t(i)));
        QCOMPARE(dev->hostWrite(hb.data(), hb.size()), 65);
    }
    reader.join();
    // Checked along with inOrder because that flag judges just the answers that came; missing ones
    // at the end show up here.
    QCOMPARE(received.load(), n);
    QVERIFY(inOrder);
}

void tst_SimExchange::fullSpeedTimingAnswers()
{
    DeviceConfig cfg;
    cfg.timing = dspsim::TimingModel::UsbFullSpeed;
    Device d(cfg);
    for (int i = 0; i < 5; ++i) {
        // Replies take time under this model, so the read needs a real time-out; the default of 0
        // in transact() counts on immediate timing. i % 5 stays within the sources 0 to 4.
        const auto reply = transact(d, make(CmdSetSource, Payload().i(i % 5).bytes()), 1000);
        QVERIFY(reply);
        QCOMPARE(cmdOf(*reply), CmdSetSource);
    }
    const auto sub = chunkedRead(d, 0x17120064, 48, nullptr, 1000); // CmdReadSubChnMix
    QVERIFY(sub);
    // Byte 8 is word 2 of the sub block, the sub channel, which is 2 from the factory. The 12
    // words take two exchanges, so timing is exercised on a chunked read as well.
    QCOMPARE(i32(&(*sub)[8]), 2);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file included below
// belongs to the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(tst_SimExchange)
#include "tst_simexchange.moc"
