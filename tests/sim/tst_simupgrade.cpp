// Firmware upgrade state machine of the simulated DSP, local and remote target: start ->
// loader (state polls unanswered until it is ready) -> image data with totalWords -> check
// answering the checksum of what arrived -> finish.

#include "hostlink.h"

#include <QtTest>

using namespace hostlink;
using dspsim::Device;
using dspsim::DeviceConfig;
using dspsim::UpgradeStage;
using dspsim::UpgradeTarget;

namespace {

// The command words of one upgrade target, so that one test body can run against both. The six
// numbers share a type and are filled by position, so a swapped pair would compile and send the
// wrong command.
struct Target
{
    uint32_t start, state, data, verify, finish, guard;
    UpgradeTarget which;
};

// Listed in the order of the struct, not of the numbers: start is 0x60000004, while data is
// 0x60000001.
const Target Local = {0x60000004, 0x60000005, 0x60000001,          0x60000003,
                      0x60000002, 0x55AA0A55, UpgradeTarget::Local};
const Target Remote = {0x60000103, 0x60000104, 0x60000100,           0x60000102,
                       0x60000101, 0x55AA0B55, UpgradeTarget::Remote};

// guard word, 0, image length in bytes, checksum, 12 reserved bytes
Bytes record(uint32_t guard, uint32_t length, uint32_t checksum)
{
    // Four words and 12 zeros make 28 bytes. The length lies at payload offset 8 and the checksum
    // at 12, where the tests read them back from the check's answer.
    return Payload().u(guard).u(0).u(length).u(checksum).zeros(12).bytes();
}

Bytes image(size_t n)
{
    // The seed is fixed, so a failing run can be repeated with the same bytes. The top byte of x
    // is taken because the low bits of such a generator repeat after a few steps.
    Bytes b(n);
    uint32_t x = 0x12345678;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = uint8_t(x >> 24);
    }
    return b;
}

// Sum of the whole little-endian words; trailing bytes of a partial word do not count.
uint32_t wordSum(const Bytes& b)
{
    // Wraps modulo 2^32. With 101 bytes, i runs from 0 to 96, which gives 25 words and leaves byte
    // 100 out; fewer than 4 bytes give 0. Adding 4 to i avoids the unsigned underflow that size()
    // - 4 would have on short input.
    uint32_t s = 0;
    for (size_t i = 0; i + 4 <= b.size(); i += 4)
        s += u32(&b[i]);
    return s;
}

// No loader delay, so tests can poll the state or send data straight after the start without
// waiting.
DeviceConfig readyAtOnce()
{
    DeviceConfig cfg;
    cfg.loaderReadyMs = 0;
    return cfg;
}

} // namespace

// Needed before Target can be a test data column. It specializes a template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Target)

class tst_SimUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void wholeUpgrade_data();
    void wholeUpgrade();
    void loaderNotReadyYet_data();
    void loaderNotReadyYet();
    void localLoaderAnswersOnlyUpgradeCommands();
    void remoteUpgradeKeepsTheUnitRunning();
    void guardWordChecked_data();
    void guardWordChecked();
    void finishRefusesWrongOrIncompleteImage();
    void dataRules();
    void loaderNeverReadyFault();
    void wrongVerifyChecksumFault();
    void unplugAbortsTheUpgrade();

private:
    void addTargets();
};

// The column name must match the variable in QFETCH(Target, t), which looks the value up by that
// name at run time.
void tst_SimUpgrade::addTargets()
{
    QTest::addColumn<Target>("t");
    QTest::newRow("local") << Local;
    QTest::newRow("remote") << Remote;
}

void tst_SimUpgrade::wholeUpgrade_data()
{
    addTargets();
}

void tst_SimUpgrade::wholeUpgrade()
{
    QFETCH(Target, t);
    Device d(readyAtOnce());
    QCOMPARE(d.upgradeStage(t.which), UpgradeStage::Idle);
    auto r = send(d, t.start);
    QVERIFY(r);
    QCOMPARE(cmdOf(*r), t.start);
    // With a delay of 0 the Loader stage is already over when the start has been answered.
    QCOMPARE(d.upgradeStage(t.which), UpgradeStage::Ready);

    r = send(d, t.state, Bytes(6, 0));
    QVERIFY(r);
    QVERIFY(isGood(*r));
    QCOMPARE(cmdOf(*r), t.state);

    // 101 bytes: 26 words in chunks of 8, each carrying totalWords 26; the checksum covers
    // the 25 whole words.
    const Bytes img = image(101);
    QVERIFY(chunkedWrite(d, t.data, img, true));
    const Bytes received = d.receivedFirmware(t.which);
    // 101 bytes are padded to 26 whole words, 104 bytes, so the comparison with the image stops
    // before the 3 padding bytes.
    QCOMPARE(received.size(), size_t(104));
    QCOMPARE(Bytes(received.begin(), received.begin() + 101), img);

    const uint32_t sum = wordSum(img);
    // The remote check request carries checksum 0; the local one the host's own sum.
    r = send(d, t.verify, record(t.guard, 101, t.which == UpgradeTarget::Local ? sum : 0));
    QVERIFY(r);
    QCOMPARE(cmdOf(*r), t.verify);
    QCOMPARE(u32(payload(*r)), t.guard);
    QCOMPARE(u32(payload(*r) + 8), 101u);
    // In the remote row the request carried 0, so a device that merely echoed the record would
    // fail here.
    QCOMPARE(u32(payload(*r) + 12), sum);

    r = send(d, t.finish, record(t.guard, 101, sum));
    QVERIFY(r);
    QCOMPARE(cmdOf(*r), t.finish);
    // The length in the finish record cuts the padding off again: 104 bytes arrived, 101 are
    // installed.
    QCOMPARE(d.installedFirmware(t.which), img);
    QCOMPARE(d.firmwareInstalls(t.which), 1);
    QCOMPARE(d.upgradeStage(t.which), UpgradeStage::Idle);
    // Back in its application: state polls are not answered any more.
    QVERIFY(!send(d, t.state));
    // Shows that the silence on the state poll is a refusal and not a dead device.
    QVERIFY(send(d, 0x60000300));
}

void tst_SimUpgrade::loaderNotReadyYet_data()
{
    addTargets();
}

void tst_SimUpgrade::loaderNotReadyYet()
{
    QFETCH(Target, t);
    DeviceConfig cfg;
    // Ten minutes, far longer than the test runs, so the loader cannot become ready halfway
    // through.
    cfg.loaderReadyMs = 600000;
    Device d(cfg);
    QVERIFY(!send(d, t.state)); // no upgrade started
    QVERIFY(send(d, t.start));
    // The start is acknowledged before the loader is ready; readiness shows in the stage and in
    // the state polls.
    QCOMPARE(d.upgradeStage(t.which), UpgradeStage::Loader);
    QVERIFY(!send(d, t.state));
    QVERIFY(!send(d, t.state));
    // 32 bytes are a single chunk of 8 words, so the refusal concerns the very first data report.
    QVERIFY(!chunkedWrite(d, t.data, image(32), true));
}

void tst_SimUpgrade::localLoaderAnswersOnlyUpgradeCommands()
{
    Device d(readyAtOnce());
    QVERIFY(send(d, Local.start));
    QVERIFY(!send(d, 0x2000001a, Payload().i(2).bytes()));       // CmdSetSource
    QVERIFY(!send(d, 0x17120053, Payload().u(0).u(10).bytes())); // CmdReadDspParam
    QVERIFY(!send(d, 0x17120059, Payload().i(0).bytes()));       // CmdSaveScene
    QVERIFY(send(d, 0x60000300));                                // device information
    QVERIFY(send(d, Local.state));
}

void tst_SimUpgrade::remoteUpgradeKeepsTheUnitRunning()
{
    Device d(readyAtOnce());
    QVERIFY(send(d, Remote.start));
    // The same command that goes unanswered after a local start in the test above.
    QVERIFY(send(d, 0x2000001a, Payload().i(2).bytes()));
    QVERIFY(send(d, Remote.state));
    QVERIFY(!send(d, Local.state)); // the local loader was not started
}

void tst_SimUpgrade::guardWordChecked_data()
{
    addTargets();
}

void tst_SimUpgrade::guardWordChecked()
{
    QFETCH(Target, t);
    Device d(readyAtOnce());
    QVERIFY(send(d, t.start));
    const Bytes img = image(64);
    QVERIFY(chunkedWrite(d, t.data, img, true));
    // The other target's guard is a valid word in itself, so this checks that the device compares
    // it with the target addressed.
    const uint32_t other = t.guard == Local.guard ? Remote.guard : Local.guard;
    QVERIFY(!send(d, t.verify, record(other, 64, wordSum(img))));
    QVERIFY(!send(d, t.finish, record(other, 64, wordSum(img))));
    QVERIFY(!send(d, t.finish, record(0, 64, wordSum(img))));
    QCOMPARE(d.firmwareInstalls(t.which), 0);
    // Refused records leave the stage alone, so the host may still send a correct one.
    QCOMPARE(d.upgradeStage(t.which), UpgradeStage::Ready);

    // Guard words are configuration values.
    DeviceConfig cfg = readyAtOnce();
    cfg.localGuardWord = 0x01020304;
    cfg.remoteGuardWord = 0x0A0B0C0D;
    Device custom(cfg);
    const uint32_t guard = t.which == UpgradeTarget::Local ? 0x01020304u : 0x0A0B0C0Du;
    QVERIFY(send(custom, t.start));
    QVERIFY(chunkedWrite(custom, t.data, img, true));
    // The built-in guard must stop working once another is configured. The next check has the
    // right guard but checksum 0 and is answered for both targets; it is the finish that needs the
    // correct sum.
    QVERIFY(!send(custom, t.verify, record(t.guard, 64, 0)));
    QVERIFY(send(custom, t.verify, record(guard, 64, 0)));
    QVERIFY(send(custom, t.finish, record(guard, 64, wordSum(img))));
}

void tst_SimUpgrade::finishRefusesWrongOrIncompleteImage()
{
    Device d(readyAtOnce());
    QVERIFY(send(d, Local.start));
    const Bytes img = image(200); // 50 words
    // Only the first chunk arrives.
    Report r = make(Local.data);
    // Built by hand because chunkedWrite() would send the whole image. Offset and count are in
    // words: 8 words are 32 bytes, filling 24 to 55, and totalWords follows at 56. The checksum is
    // put in last, since it is computed from the finished report.
    put32(&r[16], 0);
    put32(&r[20], 8);
    std::copy_n(img.begin(), 32, r.begin() + 24);
    put32(&r[56], 50);
    put32(&r[8], coveredSum(r));
    QVERIFY(transact(d, r));
    QVERIFY(!send(d, Local.finish, record(Local.guard, 200, wordSum(img))));
    // The check answers the sum of what did arrive.
    auto v = send(d, Local.verify, record(Local.guard, 200, 0));
    QVERIFY(v);
    // 8 of the 50 words arrived, so the sum covers the first 32 bytes, although the record names
    // 200.
    QCOMPARE(u32(payload(*v) + 12), wordSum(Bytes(img.begin(), img.begin() + 32)));

    QVERIFY(chunkedWrite(d, Local.data, img, true));
    // A sum wrong by one is refused without dropping the image: the same finish with the right sum
    // succeeds below without sending the data again.
    QVERIFY(!send(d, Local.finish, record(Local.guard, 200, wordSum(img) + 1)));
    QCOMPARE(d.firmwareInstalls(UpgradeTarget::Local), 0);
    QVERIFY(send(d, Local.finish, record(Local.guard, 200, wordSum(img))));
    QCOMPARE(d.firmwareInstalls(UpgradeTarget::Local), 1);
}

void tst_SimUpgrade::dataRules()
{
    Device d(readyAtOnce());
    // Image data before the start is refused.
    QVERIFY(!chunkedWrite(d, Local.data, image(32), true));
    QVERIFY(send(d, Local.start));
    // Sends one data report with freely chosen bookkeeping. The image bytes are not filled in, as
    // only offset, count and total matter here.
    auto chunk = [&](uint32_t offset, uint32_t count, uint32_t total) {
        Report r = make(Local.data);
        put32(&r[16], offset);
        put32(&r[20], count);
        put32(&r[56], total);
        put32(&r[8], coveredSum(r));
        return transact(d, r);
    };
    QVERIFY(!chunk(0, 8, 0)); // totalWords 0
    // Accepted although a total of 0 was just refused, so a refused chunk does not fix the total.
    // The answer repeats the offset and gives the number of words taken.
    auto r = chunk(0, 8, 20);
    QVERIFY(r);
    QCOMPARE(u32(payload(*r)), 0u);
    QCOMPARE(u32(payload(*r) + 4), 8u);
    QVERIFY(!chunk(8, 8, 21));  // totalWords changed mid-transfer
    QVERIFY(!chunk(16, 8, 20)); // a gap
    // Word 8 is still the next one expected, as the two refused chunks did not move the position.
    QVERIFY(chunk(8, 8, 20));
    r = chunk(16, 8, 20); // only 4 words are left
    QVERIFY(r);
    // 20 - 16 = 4: the count is cut to what is left instead of the chunk being refused.
    QCOMPARE(u32(payload(*r) + 4), 4u);
    QVERIFY(!chunk(20, 8, 20)); // past the end
    // Lets a host whose answer got lost repeat the chunk, even after later ones have arrived.
    r = chunk(8, 8, 20);        // a re-sent chunk is acknowledged again
    QVERIFY(r);
    QCOMPARE(u32(payload(*r)), 8u);
}

void tst_SimUpgrade::loaderNeverReadyFault()
{
    DeviceConfig cfg = readyAtOnce();
    // Wins over the delay of 0 set by readyAtOnce() and holds back both loaders, while both starts
    // are still acknowledged.
    cfg.faults.loaderNeverReady = true;
    Device d(cfg);
    QVERIFY(send(d, Local.start));
    QCOMPARE(d.upgradeStage(UpgradeTarget::Local), UpgradeStage::Loader);
    QVERIFY(!send(d, Local.state));
    QVERIFY(send(d, Remote.start));
    QVERIFY(!send(d, Remote.state));
}

void tst_SimUpgrade::wrongVerifyChecksumFault()
{
    DeviceConfig cfg = readyAtOnce();
    cfg.faults.wrongVerifyChecksum = true;
    Device d(cfg);
    QVERIFY(send(d, Local.start));
    // 40 bytes are 10 words, sent as chunks of 8 and 2.
    const Bytes img = image(40);
    QVERIFY(chunkedWrite(d, Local.data, img, true));
    const auto r = send(d, Local.verify, record(Local.guard, 40, wordSum(img)));
    QVERIFY(r);
    QVERIFY(u32(payload(*r) + 12) != wordSum(img));
    // The image itself arrived intact, so the finish installs it.
    QVERIFY(send(d, Local.finish, record(Local.guard, 40, wordSum(img))));
}

void tst_SimUpgrade::unplugAbortsTheUpgrade()
{
    Device d(readyAtOnce());
    QVERIFY(send(d, Local.start));
    d.unplug();
    d.plugIn();
    QCOMPARE(d.upgradeStage(UpgradeTarget::Local), UpgradeStage::Idle);
    // A started local loader leaves this command unanswered, so the answer proves that the unit is
    // back in its application.
    QVERIFY(send(d, 0x2000001a, Payload().i(1).bytes()));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_SimUpgrade)
#include "tst_simupgrade.moc"
