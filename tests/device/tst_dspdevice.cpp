/*
 * Runs the program's DSP device objects against a simulated unit and checks that loading, editing,
 * unplugging and failed writes end in the expected state on both sides. A test plugs a peer into
 * the rig or stays offline, creates the device objects, waits for the load and then calls setters.
 * A setter changes the program's image at once, while the bytes for the unit go through a queue,
 * so drainWrites() has to run before the simulator's image is compared. Signal spies show what the
 * device reported, and the simulator's report counter and packet log show what really crossed the
 * wire.
 */
#include "cmdcodes.h"
#include "datatransfer.h"
#include "devicerig.h"
#include "frames.h"
#include "hiddevice.h"
#include "paramdevice.h"
#include "recordingfeedback.h"
#include "shortdeadlines.h"
#include "timescale.h"

#include <QtTest>
#include <cstring>
#include <functional>

using Frames::Bytes;

namespace {

// Compared as a whole string, so a change of wording in the device layer has to be made here too.
const QString LoadStopped = QStringLiteral("Device removed, loading stopped.");

dspsim::DeviceConfig simConfig(quint16 pid)
{
    dspsim::DeviceConfig c;
    c.productId = pid;
    return c;
}

// Makes a copy, so a snapshot taken before a setter call stays as it was while the live image
// changes.
Bytes bytesOf(const ParamImage& image)
{
    return Bytes(image.data(), image.data() + image.size());
}

// The cast is unchecked: pass it nothing but objects that really are a ParamDevice, as those from
// the rig are used here.
ParamDevice* param(DSPDevice* d)
{
    return static_cast<ParamDevice*>(d);
}

// The offset counts bytes from the start of the block, not floats: the second float of a block is
// at 4.
float floatAt(const Bytes& b, int offset)
{
    return Frames::getFloat(b, offset);
}

} // namespace

// Qt Test calls init() and cleanup() around every data row as well as every plain test, so no row
// sees a device, queue or image left by the one before. A slot whose name ends in _data fills the
// table for the slot of the same name and runs before it.
class tst_DSPDevice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadSequence_data();
    void loadSequence();
    void eightTwelveBecomesCurrentOnItsInformation();
    void cabrioletTrigger_data();
    void cabrioletTrigger();
    void settersReachTheDevice_data();
    void settersReachTheDevice();
    void crossoverGainSendsSlope();
    void unchangedValuesAreNotSent();
    void bypassedChannelKeepsItsEq();
    void pairSourceMixerMask();
    void inputEnablesStopAtTheArrayEnd();
    void outOfRangeDoesNothing();
    void subAndNoiseGateClamps();
    void sceneNameCutTo32Bytes();
    void anyNameTableLoads();
    void queuedWritesSurviveUnplug();
    void offlineEditingChangesImageOnly();
    void versionText();
    void wrongLengthRepliesIgnored();
    void debugModeReloadsAsTwelveOutputs();
    void loadCutShortByRemoval_data();
    void loadCutShortByRemoval();
    void idleRemovalShowsNothing();
    void writeFailed_data();
    void writeFailed();

private:
    void loadOne(quint16 pid);
    std::unique_ptr<DeviceRig> m_rig;
    // Held here as well as by the rig's bus, so a test can read the simulator after an unplug and
    // plug the same unit in again with its state kept.
    std::shared_ptr<SimPeer> m_peer;
};

void tst_DSPDevice::init()
{
    m_rig = std::make_unique<DeviceRig>();
}

// The rig goes first, while the test still holds the peer, so the simulator outlives the device
// objects that talk to it.
void tst_DSPDevice::cleanup()
{
    m_rig.reset();
    m_peer.reset();
}

// Plugs in one unit, creates the devices and returns once the matching one has loaded. A failing
// QVERIFY leaves just this helper, not the test that called it; a caller that must not go on after
// a failed load asks QTest::currentTestFailed().
void tst_DSPDevice::loadOne(quint16 pid)
{
    m_peer = m_rig->plug(simConfig(pid));
    m_rig->createDevices();
    // Product 0x0103 is served by the 16/16 object, the other ids used here by the 8/12 object.
    DSPDevice* dev = pid == 0x0103 ? m_rig->i16o16() : m_rig->i8o12();
    QVERIFY(dev->isOpen());
    QVERIFY(m_rig->waitLoaded(dev));
}

void tst_DSPDevice::loadSequence_data()
{
    QTest::addColumn<int>("pid");
    QTest::newRow("16/16 0x0103") << 0x0103;
    QTest::newRow("8/12 0x0101") << 0x0101;
    QTest::newRow("8/12 0x0102 global part and six chunks") << 0x0102;
}

// Follows one load from plugging in to the finished image. The unit must open the object of its
// own model and leave the other closed; then the device information arrives, then the parameters,
// and last come the two reads that are requested separately.
void tst_DSPDevice::loadSequence()
{
    QFETCH(int, pid);
    m_peer = m_rig->plug(simConfig(quint16(pid)));
    m_rig->createDevices();
    DSPDevice* dev = pid == 0x0103 ? m_rig->i16o16() : m_rig->i8o12();
    DSPDevice* other = pid == 0x0103 ? m_rig->i8o12() : m_rig->i16o16();
    QVERIFY(dev->isOpen());
    QVERIFY(!other->isOpen());
    // Being open is not enough to become current: before any information has arrived, the 16/16
    // object is current even when an 8/12 unit is plugged in.
    QCOMPARE(DSPDevice::current(), m_rig->i16o16());

    // Both spies have to exist before the first wait, because a spy does not record signals
    // emitted before it was attached.
    QSignalSpy info(dev, &DSPDevice::devInfoLoaded);
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    QVERIFY(info.wait(5000));
    QCOMPARE(DSPDevice::current(), dev);
    QVERIFY(dev->isDevInfoValid());
    const Bytes simInfo = m_peer->sim().deviceInfo();
    QCOMPARE(Bytes(dev->devInfo().begin(), dev->devInfo().end()), simInfo);
    QVERIFY(m_rig->waitLoaded(dev));
    // Every model ends its load with one dspParamLoaded; on 0x0102 it follows the scene read
    // that completes the device-wide part.
    QCOMPARE(loaded.size(), 1);

    // The whole image, byte for byte as the device holds it.
    QCOMPARE(bytesOf(param(dev)->image()), m_peer->sim().image());
    QCOMPARE(param(dev)->activeScene(), m_peer->sim().currentScene());

    // The follow-up reads the model starts.
    dev->loadSubChnMix();
    // The spy is attached after the request. That works as long as the reply is delivered by the
    // event loop that wait() runs, and not inside loadSubChnMix() itself. The model name read
    // below depends on the same thing.
    QSignalSpy mix(dev, &DSPDevice::mixChnLoad);
    QVERIFY(mix.wait(2000));
    const Bytes sub = m_peer->sim().subBlock();
    QCOMPARE(Bytes(dev->subMixBlock().begin(), dev->subMixBlock().end()), sub);
    dev->loadProuctModel();
    QSignalSpy model(dev, &DSPDevice::modeInfoLoaded);
    QVERIFY(model.wait(2000));
    QCOMPARE(dev->productModelName(),
             QString::fromStdString(*m_peer->sim().config().productModelName));
}

// The switch of the current device happens with the information reply, not on plugging in or after
// the full load. The channel count is announced once, and by then the object already reports 12
// outputs.
void tst_DSPDevice::eightTwelveBecomesCurrentOnItsInformation()
{
    m_peer = m_rig->plug(simConfig(0x0101));
    m_rig->createDevices();
    QCOMPARE(DSPDevice::current(), m_rig->i16o16()); // until the 8/12 information arrives
    QSignalSpy info(m_rig->i8o12(), &DSPDevice::devInfoLoaded);
    QSignalSpy counts(m_rig->i8o12(), &DSPDevice::chnCntChanged);
    QVERIFY(info.wait(5000));
    QCOMPARE(counts.size(), 1);
    QCOMPARE(DSPDevice::current(), m_rig->i8o12());
    QCOMPARE(m_rig->i8o12()->outputCount(), 12);
}

// Both rows use a unit that supports the cabriolet query; they differ in the answer's trigger byte
// alone, 0x0D against its neighbour 0x0C.
void tst_DSPDevice::cabrioletTrigger_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<bool>("configRead");
    QTest::newRow("0x0D goes on") << 0x0D << true;
    QTest::newRow("other byte stops") << 0x0C << false;
}

// The load asks the cabriolet question first and reads the configuration only if the answer
// carries 0x0D. With another byte the load stops there, yet the unit still counts as having a
// cabriolet. The test waits for the answer itself, so that the silence measured afterwards starts
// at a known point.
void tst_DSPDevice::cabrioletTrigger()
{
    QFETCH(int, trigger);
    QFETCH(bool, configRead);
    dspsim::DeviceConfig c = simConfig(0x0103);
    c.cabrioletSupported = true;
    c.cabrioletTrigger = uint8_t(trigger);
    c.packetLog = true;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    QSignalSpy loaded(m_rig->i16o16(), &DSPDevice::dspParamLoaded);
    QSignalSpy replies(m_rig->i16o16()->transfer(), &DataTransfer::dataRecieved);
    // The transfer object reports other replies through the same signal, so the recorded calls are
    // searched for the cabriolet command instead of waiting for one emission.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::any_of(replies.begin(), replies.end(), [](const QList<QVariant>& r) {
                return r.at(0).value<CmdCode>() == CmdReadCabriolet;
            });
        },
        30000));
    if (configRead) {
        // wait() succeeds on a new emission only. If the load finished while the loop above was
        // still running, waiting again would time out, so the recorded signals are looked at
        // first.
        QVERIFY(!loaded.isEmpty() || loaded.wait(30000));
    } else {
        // The configuration read would leave one (scaled) second after the answer: ten times
        // that passes without it.
        QTest::qWait(10 * TimeScale::scaled(1000));
        QCOMPARE(loaded.size(), 0);
    }
    QVERIFY(m_rig->i16o16()->hasCabriolet());
    const auto log = m_peer->sim().packetLog();
    // Counts log lines that name the command and run from host to device. Without the direction
    // test, the unit's replies of the same name would be counted as requests.
    const auto count = [&](const char* name) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(name) != std::string::npos && line.find("H>D") != std::string::npos;
        });
    };
    QVERIFY(count("ReadCabriolet") >= 1);
    // Checks the wire as well as the signal: with the wrong trigger byte the configuration request
    // must not have been sent at all, not merely have gone unanswered.
    QCOMPARE(count("ReadDspParam") > 0, configRead);
}

// Every setter against the device: afterwards the device's own image equals the program's.
void tst_DSPDevice::settersReachTheDevice_data()
{
    using Op = std::function<void(DSPDevice*)>;
    // The column types must match those named in QFETCH in the test function, which is why both
    // functions declare the same Op alias.
    QTest::addColumn<int>("pid");
    QTest::addColumn<Op>("op");

    const QList<int> pids{0x0103, 0x0101};
    // Each row runs on both models, so its channel numbers have to exist on the smaller one. The
    // highest output used is 11 and the highest input is 5.
    for (int pid : pids) {
        const QByteArray tag = pid == 0x0103 ? "16/16 " : "8/12 ";
        auto row = [&](const char* name, Op op) {
            QTest::newRow(tag + name) << pid << op;
        };
        row("output master", [](DSPDevice* d) { d->setOutputMaster(-3, -7.5, true, false); });
        row("input master", [](DSPDevice* d) { d->setInputMaster(-12, 0, false, true); });
        row("level and mute", [](DSPDevice* d) { d->setOutputLevel(3, -6.5, false); });
        row("delay", [](DSPDevice* d) { d->setOutputDelay(11, 2.75); });
        row("phase", [](DSPDevice* d) { d->setOutputPhase(0, 180); });
        row("eq bypass", [](DSPDevice* d) { d->setOutputEqBypass(5, true); });
        row("mix gain source 0", [](DSPDevice* d) { d->setMixerGain(2, 5, 0, -9); });
        row("mix gain source 1", [](DSPDevice* d) { d->setMixerGain(7, 0, 1, -1.5); });
        // In the rows for two-channel sources the input's lowest bit picks the side: input 3 is
        // odd and takes B, input 4 is even and takes A.
        row("mix gain pair B", [](DSPDevice* d) { d->setMixerGain(1, 3, 3, -4); });
        row("mix gain pair A", [](DSPDevice* d) { d->setMixerGain(4, 4, 4, -2); });
        row("mix on mask 0", [](DSPDevice* d) { d->setMixerOnMask(6, 0, 0x55); });
        row("mix on mask 1", [](DSPDevice* d) { d->setMixerOnMask(0, 1, 0x3); });
        row("mix on pair", [](DSPDevice* d) { d->setMixerOn(0, 1, 2, true); });
        // 0x2D has bits 0, 2, 3 and 5 set, which stays within the eight inputs of the 8/12 model.
        row("input enables", [](DSPDevice* d) { d->setInputEnableMask(0x2D); });
        row("band gain", [](DSPDevice* d) { d->setBandGain(2, 17, 4.5); });
        row("band q", [](DSPDevice* d) { d->setBandQ(2, 30, 7.25); });
        row("band freq", [](DSPDevice* d) { d->setBandFreq(9, 0, 22, true); });
        row("hpf freq", [](DSPDevice* d) { d->setBandFreq(9, 31, 80, true); });
        row("band type", [](DSPDevice* d) { d->setBandType(1, 4, 8); });
        row("hpf order", [](DSPDevice* d) { d->setBandOrder(1, 31, 4); });
        row("lpf band", [](DSPDevice* d) { d->setBand(1, 32, 3500, 0, 0.72010678, true); });
        row("eq band", [](DSPDevice* d) { d->setBand(8, 12, 333, -6, 1.4, true); });
        row("speaker type", [](DSPDevice* d) { d->setOutputSpeakerType(10, 7, 0); });
        row("source", [](DSPDevice* d) { d->selectSource(3); });
        row("current scene", [](DSPDevice* d) { d->setCurrentScene(4); });
        row("cabriolet scene", [](DSPDevice* d) { d->setCabrioletScene(-1); });
    }
}

// Applies one setter and compares whole images, so a byte written to a wrong place on either side
// fails too, not just a wrong value.
void tst_DSPDevice::settersReachTheDevice()
{
    QFETCH(int, pid);
    using Op = std::function<void(DSPDevice*)>;
    QFETCH(Op, op);
    loadOne(quint16(pid));
    // After loadOne() the loaded device is the current one, since its information has arrived; no
    // choice by product id is needed.
    DSPDevice* dev = DSPDevice::current();
    const Bytes before = bytesOf(param(dev)->image());
    op(dev);
    // A new row must pick a value that differs from the loaded configuration. An equal value would
    // leave the image unchanged and fail here before anything is compared with the unit.
    QVERIFY(bytesOf(param(dev)->image()) != before); // the program's image changed at once
    QVERIFY(m_rig->drainWrites(dev));
    QCOMPARE(m_peer->sim().image(), bytesOf(param(dev)->image()));
}

// Setting the gain of band 32, the low-pass, sends a slope as the order: 24 dB at 6 dB per order
// gives 4. The program keeps order 0 in its own image, so the two sides differ on purpose and this
// case cannot be a row of settersReachTheDevice().
void tst_DSPDevice::crossoverGainSendsSlope()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    const ImageLayout& L = I16O16Layout;
    dev->setBandGain(3, 32, -24); // a slope of 24 dB per octave: order 4 on the wire
    QVERIFY(m_rig->drainWrites(dev));
    const Bytes simImage = m_peer->sim().image();
    // Channel blocks lie one after another, so the low-pass of channel 3 starts three block sizes
    // in, plus its offset inside the block.
    const int lpf = 3 * L.chnSize + L.lpf;
    QCOMPARE(floatAt(simImage, lpf + BandField::Order), 4.0f);
    QCOMPARE(floatAt(simImage, lpf + BandField::Gain), -3.0f);
    QCOMPARE(dev->bandOrder(3, 32), 0.0); // the stored order stays
    QCOMPARE(dev->bandGain(3, 32), -3.0);
}

// A setter given the value already held must queue nothing. Levels are compared with a tolerance:
// a step of 0.0005 counts as unchanged, while 0.002 is sent.
void tst_DSPDevice::unchangedValuesAreNotSent()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    const auto reports = m_peer->sim().stats().reportsIn;
    dev->setOutputLevel(0, dev->outputLevel(0) + 0.0005, dev->isOutputOn(0));
    dev->setOutputDelay(0, dev->outputDelay(0));
    dev->setOutputPhase(0, dev->outputPhase(0));
    dev->setOutputEqBypass(0, dev->isOutputEqBypassed(0));
    dev->setMixerGain(0, 0, 0, dev->mixerGain(0, 0, 0));
    dev->setOutputMaster(dev->inputVolume(), dev->outputVolume(), dev->isInputVolumeOn(),
                         dev->isOutputVolumeOn());
    // Two checks belong together: the empty queue shows that no job was made, and the simulator's
    // report count, taken again after a drain, shows that nothing went out by another way.
    QCOMPARE(dev->queuedWrites(), 0);
    QVERIFY(m_rig->drainWrites(dev));
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
    dev->setOutputLevel(0, dev->outputLevel(0) + 0.002, dev->isOutputOn(0));
    // Read before the event loop runs again, so the job is still waiting in the queue.
    QCOMPARE(dev->queuedWrites(), 1);
}

// Traces one band through a bypass: the gain is set to 6, the bypass makes it read 0, a gain of -3
// is dropped, and setBand() writes 2 regardless. When the bypass ends the band reads 2, so what
// was written during the bypass is kept and the dropped -3 has left no trace.
void tst_DSPDevice::bypassedChannelKeepsItsEq()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    dev->setBandGain(4, 10, 6);
    dev->setBandFreq(4, 31, 100, true);
    dev->setOutputEqBypass(4, true);
    QVERIFY(m_rig->drainWrites(dev));
    const auto reports = m_peer->sim().stats().reportsIn;
    dev->setBandGain(4, 10, -3); // ignored while bypassed
    dev->setBandQ(4, 10, 9);
    QCOMPARE(dev->queuedWrites(), 0);
    QCOMPARE(dev->bandGain(4, 10), 0.0);   // the default image's flat value
    QCOMPARE(dev->bandFreq(4, 31), 100);   // crossovers read the working image
    dev->setBand(4, 10, 1000, 2, 3, true); // acts regardless
    QVERIFY(m_rig->drainWrites(dev));
    // The one additional report comes from setBand(); the ignored gain and Q calls added none.
    QCOMPARE(m_peer->sim().stats().reportsIn, reports + 1);
    dev->setOutputEqBypass(4, false);
    QCOMPARE(dev->bandGain(4, 10), 2.0);
}

void tst_DSPDevice::pairSourceMixerMask()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    // Channel 0 defaults: pair input A on, B off.
    dev->setMixerOn(0, 1, 2, true);
    QVERIFY(m_rig->drainWrites(dev));
    const auto log = m_peer->sim().packetLog();
    // Switching B on must leave A on: the pair shares one mask, and changing one side has to keep
    // the other's bit.
    QVERIFY(dev->isMixerOn(0, 0, 2));
    QVERIFY(dev->isMixerOn(0, 1, 2));
    // Inputs other than the pair's are refused for a two-channel source.
    dev->setMixerGain(0, 0, 3, -5);
    QCOMPARE(dev->queuedWrites(), 0);
    // The pair's switches are told apart by the input's lowest bit alone: input 6 must not
    // switch off input 0.
    dev->setMixerOn(0, 6, 2, false);
    QCOMPARE(dev->queuedWrites(), 0);
    QVERIFY(dev->isMixerOn(0, 0, 2));
    dev->setMixerGain(0, 3, 3, -5);
    QCOMPARE(dev->mixerGain(0, 3, 3), -5.0);
    // Source 3 uses the second pair entry, hence the factor 1, and the 4 bytes after its start
    // lead to the gain of side B.
    const int gainB = I16O16Layout.pairMix + ImageLayout::PairMixSize * 1 + 4;
    QCOMPARE(param(dev)->image().chnFloat(0, gainB), -5.0f);
    QVERIFY(m_rig->drainWrites(dev));
    QCOMPARE(m_peer->sim().image(), bytesOf(param(dev)->image()));
}

// A mask with all 16 bits set must stop at entry 13. The fields behind the array, from
// cabrioletScene up to prioritySource, are compared before and after because entries 14 and 15
// would be written over them. The mask read back is 0x3FFF, which is 14 set bits.
void tst_DSPDevice::inputEnablesStopAtTheArrayEnd()
{
    // Offline, the 16/16 object counts 16 inputs but its image has 14 enable entries.
    m_rig->createDevices();
    DSPDevice* dev = m_rig->i16o16();
    const ImageLayout& L = I16O16Layout;
    const Bytes before = bytesOf(param(dev)->image());
    dev->setInputEnableMask(0xFFFF);
    const Bytes after = bytesOf(param(dev)->image());
    const int g = L.globalOffset();
    QCOMPARE(Bytes(after.begin() + g + L.cabrioletScene, after.begin() + g + L.prioritySource),
             Bytes(before.begin() + g + L.cabrioletScene, before.begin() + g + L.prioritySource));
    QCOMPARE(dev->inputEnableMask(), 0x3FFF);
    QVERIFY(dev->isInputEnabled(13));
    QVERIFY(!dev->isInputEnabled(14));
}

// Indexes just past either end must change nothing, queue nothing and read as 0 or false. Valid
// here are outputs 0 to 15, inputs 0 to 15, sources 0 to 4, bands 0 to 32 and scenes 0 to 9.
void tst_DSPDevice::outOfRangeDoesNothing()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    const Bytes before = bytesOf(param(dev)->image());
    dev->setOutputLevel(16, -3, true);
    dev->setOutputLevel(-1, -3, true);
    dev->setMixerGain(0, 16, 0, -3);
    dev->setMixerGain(0, 0, 5, -3);
    dev->setBandGain(0, 33, 3);
    // Band 31 does exist, but as a crossover it takes no Q, so this call is refused as well.
    dev->setBandQ(0, 31, 3);
    dev->selectSource(5);
    dev->selectSource(-1);
    dev->setSubChn(5);
    QVERIFY(!dev->setCurrentScene(10));
    QCOMPARE(dev->queuedWrites(), 0);
    QCOMPARE(bytesOf(param(dev)->image()), before);
    QCOMPARE(dev->outputLevel(16), 0.0);
    QCOMPARE(dev->mixerGain(0, -1, 0), 0.0);
    QVERIFY(!dev->isMixerOn(0, 0, 7));
}

// Values beyond a limit are pulled to the limit, not refused: attack 5000 becomes 1000, threshold
// -120 becomes -100, delay 10 rises to 50 and gain 1.5 becomes 1. The program's copy must hold the
// limited values too, so that it shows what the unit uses.
void tst_DSPDevice::subAndNoiseGateClamps()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    dev->setSubAttack(5000);
    dev->setNoiseThreshold(-120);
    dev->setNoiseDelay(10);
    dev->setSubGainEnable(1.5f, true);
    QVERIFY(m_rig->drainWrites(dev));
    const Bytes sub = m_peer->sim().subBlock();
    QCOMPARE(floatAt(sub, 16), 1000.0f);
    QCOMPARE(floatAt(sub, 36), -100.0f);
    QCOMPARE(floatAt(sub, 44), 50.0f);
    QCOMPARE(floatAt(sub, 4), 1.0f);
    QCOMPARE(floatAt(sub, 12), 1.0f);
    QCOMPARE(Bytes(dev->subMixBlock().begin(), dev->subMixBlock().end()), sub);
    QCOMPARE(dev->subAttack(), 1000.0f);
}

void tst_DSPDevice::sceneNameCutTo32Bytes()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    // The limit counts UTF-8 bytes, not characters: the u-umlaut takes two bytes, so the
    // six-character prefix is 7 bytes long and 25 of the 34 letters x remain after the cut. The
    // cut falls among single-byte letters and splits no character.
    const QString name = QString::fromUtf8("Bühne-") + QString(34, QLatin1Char('x')); // 41 bytes
    dev->setSceneName(2, name);
    dev->setSceneName(10, QStringLiteral("ignored"));
    QVERIFY(m_rig->drainWrites(dev));
    const std::string expected = name.toUtf8().left(32).toStdString();
    QCOMPARE(m_peer->sim().sceneNames().at(2), expected);
    // The name shown is the one the unit holds.
    QCOMPARE(dev->sceneName(2), QString::fromStdString(expected));
}

void tst_DSPDevice::anyNameTableLoads()
{
    // Slot 0 empty, slot 1 full to the last byte, slot 2 in GBK: the names read ends, and
    // every slot holds the unit's bytes.
    dspsim::DeviceConfig c = simConfig(0x0103);
    // The table is 10 slots of 32 bytes. Slot 1 covers bytes 32 to 63, all of them filled, so
    // nothing but the slot size ends that name; slot 2 starts at byte 64.
    c.sceneNames.assign(320, 0);
    std::fill(c.sceneNames.begin() + 32, c.sceneNames.begin() + 64, uint8_t('Z'));
    const QByteArray gbk("\xd6\xd0\xce\xc4");
    std::copy(gbk.begin(), gbk.end(), c.sceneNames.begin() + 64);
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    DSPDevice* dev = m_rig->i16o16();
    QVERIFY(m_rig->waitLoaded(dev));
    // Attached after the load, so it records just the read requested on the next line.
    QSignalSpy names(dev, &DSPDevice::sceneNameLoaded);
    dev->loadSceneNames();
    QVERIFY(names.wait(10000));
    QCOMPARE(dev->sceneNameBytes(0), QByteArray());
    QCOMPARE(dev->sceneName(0), QString());
    QCOMPARE(dev->sceneNameBytes(1), QByteArray(32, 'Z'));
    QCOMPARE(dev->sceneNameBytes(2), gbk);
    QCOMPARE(dev->sceneNameBytes(3), QByteArray());
    // Shown decoded where it can be, never re-encoded: writing it back sends the same bytes.
    QVERIFY(dev->writeSceneNameBytes(2, dev->sceneNameBytes(2)));
    // There is no drain before this check: it relies on writeSceneNameBytes() having finished the
    // exchange with the unit when it returns.
    QCOMPARE(QByteArray::fromStdString(m_peer->sim().sceneNames().at(2)), gbk);
}

// Jobs queued at the moment of removal are kept through the closed state and go out, oldest first,
// after the same unit is back. Reopening alone does not start them in this test; a further write
// sets the queue going.
void tst_DSPDevice::queuedWritesSurviveUnplug()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    QSignalSpy state(dev, &DSPDevice::connectStateChanged);
    m_rig->unplug(m_peer); // the removal is handled before the queue runs: both jobs stay
    // No event loop runs between the unplug and these calls, so the object still counts as open
    // and queues them. Once it is closed, setters change the image alone, as
    // offlineEditingChangesImageOnly() shows.
    dev->setOutputDelay(0, 1.5);
    dev->setOutputDelay(1, 2.5);
    QVERIFY(state.wait(2000));
    QVERIFY(!dev->isOpen());
    QCOMPARE(dev->queuedWrites(), 2);

    m_peer->sim().plugIn();
    QTRY_VERIFY(!HidDevice::anyDeviceOpen()); // reader and writer let go of the old handle
    m_rig->bus().plug(m_peer);
    QVERIFY(state.wait(2000));
    QVERIFY(dev->isOpen());
    dev->setOutputDelay(2, 3.5); // its CustomEvent sends the older jobs first
    QVERIFY(m_rig->drainWrites(dev));
    const Bytes simImage = m_peer->sim().image();
    const ImageLayout& L = I16O16Layout;
    QCOMPARE(floatAt(simImage, 0 * L.chnSize + L.delay), 1.5f);
    QCOMPARE(floatAt(simImage, 1 * L.chnSize + L.delay), 2.5f);
    QCOMPARE(floatAt(simImage, 2 * L.chnSize + L.delay), 3.5f);
}

// Without a unit the setters still update the image that the getters read, but they queue nothing,
// and a direct queueWrite() returns false. Edits made offline therefore do not go out later as
// jobs.
void tst_DSPDevice::offlineEditingChangesImageOnly()
{
    m_rig->createDevices();
    DSPDevice* dev = m_rig->i16o16();
    QVERIFY(!dev->isOpen());
    dev->setOutputLevel(0, -10, true);
    dev->setBand(0, 3, 50, 3, 2, true);
    QCOMPARE(dev->outputLevel(0), -10.0);
    QCOMPARE(dev->bandFreq(0, 3), 50);
    QCOMPARE(dev->queuedWrites(), 0);
    QVERIFY(!dev->queueWrite(CmdSetSource, "\0\0\0\0", 4));
}

// Walks through the states in order: disconnected, open with the default image, configuration
// read, model name read. The text for the unit's name gets better at each step: first empty, then
// derived from the model code, then the name the unit itself reports.
void tst_DSPDevice::versionText()
{
    m_rig->createDevices();
    QCOMPARE(m_rig->i16o16()->versionText(), QStringLiteral("DSP Version: disconnected"));
    dspsim::DeviceConfig c = simConfig(0x0103);
    c.productModelCode = ParamDevice::V3ArcModelCode;
    // The lower three bytes are shown as decimal numbers: 0x00030107 gives 3.1.7, and the default
    // image's 0x20180104 gives 24.1.4 because 0x18 is 24. The top byte is not shown.
    c.firmwareVersion = 0x00030107;
    m_peer = m_rig->plug(c);
    QSignalSpy state(m_rig->i16o16(), &DSPDevice::connectStateChanged);
    QVERIFY(state.wait(2000));
    // Open, configuration not read yet: the default image's 0x20180104.
    QCOMPARE(m_rig->i16o16()->versionText(), QStringLiteral("DSP Version:  DSP V24.1.4"));
    QVERIFY(m_rig->waitLoaded(m_rig->i16o16()));
    QCOMPARE(m_rig->i16o16()->versionText(), QStringLiteral("DSP Version: V3-ARC DSP V3.1.7"));
    m_rig->i16o16()->loadProuctModel();
    QSignalSpy model(m_rig->i16o16(), &DSPDevice::modeInfoLoaded);
    QVERIFY(model.wait(2000));
    QCOMPARE(m_rig->i16o16()->versionText(), QStringLiteral("DSP Version: SIM-1616 DSP V3.1.7"));
}

// Replies are accepted by exact length alone: a scene name reply of 319 bytes is dropped, while
// 320 bytes are taken. A dropped reply must emit no signal and leave the image and the validity of
// the device information untouched.
void tst_DSPDevice::wrongLengthRepliesIgnored()
{
    m_rig->createDevices();
    DSPDevice* dev = m_rig->i16o16();
    QSignalSpy info(dev, &DSPDevice::devInfoLoaded);
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    QSignalSpy names(dev, &DSPDevice::sceneNameLoaded);
    const Bytes before = bytesOf(param(dev)->image());
    // Calls the receiving slot by its name, which is looked up at run time, so a renamed slot has
    // to be renamed here too. The object lives in the calling thread, which makes the call direct:
    // its effects can be checked on the next line.
    auto deliver = [&](CmdCode cmd, int size) {
        QMetaObject::invokeMethod(dev, "doDataRecieved", Q_ARG(CmdCode, cmd),
                                  Q_ARG(UCharBuffer, UCharBuffer(size_t(size), 0x11)));
    };
    deliver(CmdReadDevInfo, 27);
    deliver(CmdReadDspParam, 16555);
    deliver(CmdReadSceneNames, 319);
    deliver(CmdReadSubChnMix, 47);
    QCOMPARE(info.size(), 0);
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(names.size(), 0);
    QCOMPARE(bytesOf(param(dev)->image()), before);
    QVERIFY(!dev->isDevInfoValid());

    // A reply of the right length is taken whatever its slots hold: an empty slot (first byte
    // zero) is an empty name, a full one has 32 bytes and no terminator.
    UCharBuffer nameReply(320, 'A');
    // Slot 5 starts at byte 160. A zero there ends the name at once, even though 31 letters follow
    // it.
    nameReply[5 * 32] = 0;
    QMetaObject::invokeMethod(dev, "doDataRecieved", Q_ARG(CmdCode, CmdReadSceneNames),
                              Q_ARG(UCharBuffer, nameReply));
    QCOMPARE(names.size(), 1);
    QCOMPARE(dev->sceneName(0), QString(32, QLatin1Char('A')));
    QCOMPARE(dev->sceneName(5), QString());
    QCOMPARE(dev->sceneNameBytes(5), QByteArray());
}

// The change to 12 outputs and 8 inputs is announced inside the call, so the signal counts are
// checked without waiting. The parameters are then loaded again, and that does need the event
// loop.
void tst_DSPDevice::debugModeReloadsAsTwelveOutputs()
{
    loadOne(0x0103);
    DSPDevice* dev = m_rig->i16o16();
    QSignalSpy info(dev, &DSPDevice::devInfoLoaded);
    QSignalSpy counts(dev, &DSPDevice::chnCntChanged);
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    dev->debugModeChanged();
    QCOMPARE(info.size(), 1);
    QCOMPARE(counts.size(), 1);
    QCOMPARE(dev->outputCount(), 12);
    QCOMPARE(dev->inputCount(), 8);
    QCOMPARE(dev->lowInputCount(), 8);
    QVERIFY(loaded.wait(3000));
}

// The first two rows interrupt a read of the whole image; the third interrupts the later stage of
// the 0x0102 load, which shows a different progress text.
void tst_DSPDevice::loadCutShortByRemoval_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("progress"); // the progress text that is showing at the removal
    QTest::newRow("whole image, 0x0103") << 0x0103 << QStringLiteral("Loading ... ");
    QTest::newRow("whole image, 0x0101") << 0x0101 << QStringLiteral("Loading ... ");
    QTest::newRow("scene chunks after the global part, 0x0102")
        << 0x0102 << QStringLiteral("Reading ... ");
}

void tst_DSPDevice::loadCutShortByRemoval()
{
    QFETCH(int, pid);
    QFETCH(QString, progress);
    RecordingFeedback feedback;
    m_peer = m_rig->plug(simConfig(quint16(pid)));
    // The removal happens while the load's progress stands between 0 and 100 %.
    bool removed = false;
    // Must be set before the devices are created, so that no early progress notice is missed. The
    // flag allows one unplug per test, and the 100% text is skipped because the read would no
    // longer be cut short by then.
    feedback.onNotice = [&](const RecordingFeedback::Notice& n) {
        if (removed || !n.progress || !n.text.startsWith(progress) ||
            n.text == progress + QStringLiteral("100%"))
            return;
        removed = true;
        m_rig->unplug(m_peer);
    };
    m_rig->createDevices();
    DSPDevice* dev = pid == 0x0103 ? m_rig->i16o16() : m_rig->i8o12();
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    QTRY_VERIFY_WITH_TIMEOUT(removed, 10000);
    QTRY_VERIFY(!dev->isOpen());
    QTest::qWait(200); // room for a notice of a cut-off step that must not come

    // The index must be greater than 0, not just found, because the notice before it is read on
    // the next lines and has to be the interrupted progress.
    const int at = int(feedback.texts().indexOf(LoadStopped));
    QVERIFY2(at > 0, qPrintable(feedback.texts().join(QLatin1String(" | "))));
    QVERIFY(feedback.notices.at(at - 1).text.startsWith(progress));
    // It replaces the progress notice and stays until the user closes it.
    QCOMPARE(feedback.last(), LoadStopped);
    QCOMPARE(feedback.count(LoadStopped), 1);
    QVERIFY(feedback.lastHasButton());
    QVERIFY(feedback.notices.last().title.isEmpty());
    QCOMPARE(loaded.size(), 0);

    // Plugged in again, the device loads as usual and nothing repeats the removal.
    feedback.clear();
    // The removed flag is still set, so the progress notices of this second load do not unplug the
    // unit again.
    m_peer->sim().plugIn();
    QTRY_VERIFY(!HidDevice::anyDeviceOpen()); // reader and writer let go of the old handle
    m_rig->bus().plug(m_peer);
    QVERIFY(m_rig->waitLoaded(dev));
    QCOMPARE(feedback.count(LoadStopped), 0);
}

// The counterpart of loadCutShortByRemoval(): with the load finished and the queue drained, a
// removal changes the connection state but raises no notice.
void tst_DSPDevice::idleRemovalShowsNothing()
{
    loadOne(0x0102);
    if (QTest::currentTestFailed())
        return;
    DSPDevice* dev = m_rig->i8o12();
    QVERIFY(m_rig->drainWrites(dev));
    RecordingFeedback feedback;
    QSignalSpy state(dev, &DSPDevice::connectStateChanged);
    m_rig->unplug(m_peer);
    QVERIFY(state.wait(2000));
    QVERIFY(!dev->isOpen());
    QTest::qWait(100); // room for a notice that must not come
    QVERIFY2(feedback.notices.isEmpty(), qPrintable(feedback.texts().join(QLatin1String(" | "))));
}

// The failures column is the number of writeFailed signals expected. One is due when a queued
// write runs out of attempts; none when the unit is gone, which the connection state already
// tells, or when a caller gets the result as a return value.
void tst_DSPDevice::writeFailed_data()
{
    QTest::addColumn<bool>("awaited");
    QTest::addColumn<bool>("removedWhileWaiting");
    QTest::addColumn<int>("failures");
    QTest::newRow("never acknowledged") << false << false << 1;
    QTest::newRow("device removed while waiting") << false << true << 0;
    // The waiting caller gets false and words the failure itself (a scene step, the upgrade).
    QTest::newRow("caller waits for it") << true << false << 0;
}

void tst_DSPDevice::writeFailed()
{
    QFETCH(bool, awaited);
    QFETCH(bool, removedWhileWaiting);
    QFETCH(int, failures);
    dspsim::DeviceConfig c = simConfig(0x0103);
    // The unit still takes this command and counts its reports, but does not answer it. The load
    // has to get by without it, since the setting is in force from the moment of plugging in.
    c.faults.neverAck = {quint32(CmdSetChnOutput)};
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    DSPDevice* dev = m_rig->i16o16();
    QVERIFY(m_rig->waitLoaded(dev));
    QVERIFY(m_rig->drainWrites(dev));
    // The first row waits the write deadline out in real time; the awaited write, never
    // answered either, shortens it.
    const ShortDeadlines shortened =
        awaited ? ShortDeadlines({quint32(CmdSetChnOutput)}) : ShortDeadlines::none();
    RecordingFeedback feedback;
    QSignalSpy failed(dev, &DSPDevice::writeFailed);

    // Unplugs once the unit has taken the request it will never answer.
    const auto reportsBefore = m_peer->sim().stats().reportsIn;
    QTimer watch;
    if (removedWhileWaiting) {
        QObject::connect(&watch, &QTimer::timeout, this, [&] {
            if (m_peer->sim().stats().reportsIn > reportsBefore) {
                watch.stop();
                m_rig->unplug(m_peer);
            }
        });
        // Polls every 5 ms from the event loop that drainWrites() runs. Unplugging directly after
        // queueWrite() would remove the unit before the request went out, which is a different
        // case.
        watch.start(5);
    }
    // The payload fits into one report, so each attempt raises the simulator's counter by exactly
    // one.
    unsigned char payload[24] = {};
    if (awaited) {
        QVERIFY(!dev->writeAndWait(CmdSetChnOutput, payload, sizeof payload));
    } else {
        QVERIFY(dev->queueWrite(CmdSetChnOutput, payload, sizeof payload));
        // Runs until the job has run: three real 1000 ms deadlines, or the removal.
        QVERIFY(m_rig->drainWrites(dev, 10000));
        // An empty queue does not yet mean that the outcome has been reported, so the test also
        // waits for the closed state or for the signal.
        if (removedWhileWaiting)
            QTRY_VERIFY_WITH_TIMEOUT(!dev->isOpen(), 10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    }
    QCOMPARE(failed.size(), failures);
    if (failures)
        QCOMPARE(failed.at(0).at(0).value<CmdCode>(), CmdCode(CmdSetChnOutput));
    // A write that fails for lack of an answer must not close the device; just the removal does.
    QCOMPARE(dev->isOpen(), !removedWhileWaiting);
    if (!removedWhileWaiting) // three deadlines: the first packet and two re-sends
        QCOMPARE(m_peer->sim().stats().reportsIn - reportsBefore, 3u);
    // The signal is all; the device layer adds no notice of its own.
    QVERIFY(feedback.notices.isEmpty());
}

QTEST_MAIN(tst_DSPDevice)
#include "tst_dspdevice.moc"
