// Scenes on the device against the simulated DSP: store, recall and delete with the choice of
// the next current scene, the cabriolet slot, whole and six-chunk scene transfers byte for byte,
// a chunk reply for the wrong chunk, and the failure notices of every transfer step.

#include "cmdcodes.h"
#include "datatransfer.h"
#include "deviceflows.h"
#include "devicerig.h"
#include "eventwait.h"
#include "frames.h"
#include "paramdevice.h"
#include "recordingfeedback.h"
#include "shortdeadlines.h"

#include <QRegularExpression>
#include <QtTest>
#include <atomic>
#include <cstring>

using Frames::Bytes;

namespace {

// These texts are matched exactly by failureCount() and by the notice column of failureNotices(),
// so a changed wording in the program has to be changed here as well.
const QString SendFailed = QStringLiteral("Send request failed !");
const QString ReadFailed = QStringLiteral("Read data failed !");
const QString WriteFailed = QStringLiteral("Write data failed !");

// The names tell how a product moves a scene: Whole16 and Whole12 select a slot once and transfer
// the complete scene, Chunked12 selects and transfers each of six chunks separately.
constexpr int Whole16 = ParamDevice::ProductI16O16;
constexpr int Whole12 = ParamDevice::ProductI8O12;
constexpr int Chunked12 = ParamDevice::ProductI8O12Chunked;

// Simulator set-up shared by all tests that plug a device. The packet log must be on, because
// hostRequests() finds requests nowhere else and would return an empty list.
dspsim::DeviceConfig simConfig(int pid)
{
    dspsim::DeviceConfig c;
    c.productId = quint16(pid);
    c.packetLog = true;
    c.packetLogLines = 200000; // a six-chunk scene transfer alone is some 7000 lines
    return c;
}

// Both 8/12 products share one layout; they differ in how a scene travels, not in its size.
int sceneSizeOf(int pid)
{
    return pid == Whole16 ? I16O16Layout.sceneSize() : I8O12Layout.sceneSize();
}

// Recognisable scene content: word i holds i * 7 + salt. The 4 reserved bytes at the end stay
// 0, as in every stored scene (the six-chunk path does not carry them).
QByteArray pattern(int size, quint32 salt)
{
    QByteArray b(size, '\0');
    // The bound stops one word early. For 11908 bytes there are 2977 words, w ends at 2975 and
    // bytes 11904 to 11907 stay 0.
    for (int w = 0; w + 1 < size / 4; ++w) {
        const quint32 v = quint32(w) * 7 + salt;
        // Lowest byte first, whatever the byte order of the host: word 1 with salt 0x77 is 7 +
        // 0x77 = 0x7E and becomes 7E 00 00 00.
        for (int i = 0; i < 4; ++i)
            b[4 * w + i] = char(v >> (8 * i));
    }
    return b;
}

// A copy of the whole image, global part included, so it stays as a snapshot while the device
// object changes. Tests that care about the scene alone compare just the first sceneSize bytes.
Bytes imageBytes(const ParamDevice* dev)
{
    return Bytes(dev->image().data(), dev->image().data() + dev->image().size());
}

// Adding up all three texts lets a test require one failure notice in total, so a step that
// reports two different failures is noticed too.
int failureCount(const RecordingFeedback& feedback)
{
    return feedback.count(SendFailed) + feedback.count(ReadFailed) + feedback.count(WriteFailed);
}

// Requests with immediate repeats (re-sends after a late reply) folded into one.
QStringList withoutRepeats(QStringList requests)
{
    // std::unique drops neighbours only: A A B A becomes A B A. A request that really comes back
    // later in the sequence therefore stays visible in the comparison.
    requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
    return requests;
}

// The percentages of the "Reading ... N%" notices, in order.
QList<int> readingPercents(const RecordingFeedback& feedback)
{
    // Anchored at both ends, so the "Writing ... N%" notices and longer texts do not match. Group
    // 1 is the number.
    static const QRegularExpression re(QStringLiteral("^Reading \\.\\.\\. (\\d+)%$"));
    QList<int> out;
    for (const QString& text : feedback.texts()) {
        const QRegularExpressionMatch m = re.match(text);
        if (m.hasMatch())
            out << m.captured(1).toInt();
    }
    return out;
}

// The simulated DSP with one kind of reply rewritten on its way to the host: once armed, the
// first report of every CmdReadSceneChunk reply whose record is chunk `from` names chunk `to`.
class ChunkNumberPeer : public InProcessHidPeer
{
public:
    // Everything except read() goes straight to the wrapped simulator, so the host sees the same
    // identity and behaviour as with a plain SimPeer.
    explicit ChunkNumberPeer(const dspsim::DeviceConfig& config)
        : m_inner(config)
    {
    }

    dspsim::Device& sim() { return m_inner.sim(); }
    // The flag is set last: a read() that sees m_armed already finds both chunk numbers in place.
    void arm(int from, int to)
    {
        m_from = from;
        m_to = to;
        m_armed = true;
    }
    void disarm() { m_armed = false; }

    quint16 vendorId() const override { return m_inner.vendorId(); }
    quint16 productId() const override { return m_inner.productId(); }
    QString manufacturer() const override { return m_inner.manufacturer(); }
    QString product() const override { return m_inner.product(); }
    QString serialNumber() const override { return m_inner.serialNumber(); }
    int write(const unsigned char* buf, int len) override { return m_inner.write(buf, len); }
    int read(unsigned char* buf, int len, int timeoutMs) override
    {
        const int n = m_inner.read(buf, len, timeoutMs);
        // Time-outs and short reads have no complete report to look into and are passed on as they
        // are, like everything while disarmed.
        if (n < 64 || !m_armed)
            return n;
        // Work on a copy, since the Frames helpers take a byte vector; the caller's buffer is
        // overwritten only when the report was really changed.
        Bytes r(buf, buf + 64);
        // A chunk reply: word offset at 16, word count at 20, record bytes from 24. The
        // record's second word is its chunk number.
        if (Frames::cmdOf(r) == CmdReadSceneChunk && Frames::u32(r, 16) == 0 &&
            int(Frames::u32(r, 28)) == m_from) {
            // Byte 28 is the record's second word (24 + 4), but only in the report with word
            // offset 0. In the following report, at offset 10, the same position holds word 11 of
            // the record, which is why the condition asks for offset 0.
            Frames::put32(r, 28, std::uint32_t(int(m_to)));
            // The report has to be sealed again after the change. With a checksum that no longer
            // fits, the transfer would discard it and repeat the request, and the wrong chunk
            // number would never reach the scene code.
            Frames::seal(r);
            std::memcpy(buf, r.data(), 64);
        }
        return n;
    }

private:
    SimPeer m_inner;
    // Atomic because the test sets these while the transfer's reader thread may be inside read().
    std::atomic<bool> m_armed{false};
    std::atomic<int> m_from{-1};
    std::atomic<int> m_to{-1};
};

} // namespace

// Each test row runs against its own DeviceRig: init() makes it, load() plugs a simulated DSP and
// waits until its configuration is read, and the test then compares three views: the device
// object, the simulator's state and the requests in its log. sceneOperation() takes 0 to store, 1
// to recall and 2 to delete, followed by the slot.
class tst_DeviceScenes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storeAndRecall_data();
    void storeAndRecall();
    void deleteCurrentPicksReplacement_data();
    void deleteCurrentPicksReplacement();
    void deleteOtherSlotKeepsCurrent();
    void storeIntoCabrioletSlot_data();
    void storeIntoCabrioletSlot();
    void slotOutOfRangeSendsNothing();
    void roundTrip_data();
    void roundTrip();
    void chunkedWriteNeedsWholeScene_data();
    void chunkedWriteNeedsWholeScene();
    void chunkedReadWrongChunkNumber();
    void cabrioletSceneReadOncePerConnection();
    void failureNotices_data();
    void failureNotices();
    void withoutDevice();

private:
    // Has to be followed by a QTest::currentTestFailed() check in the caller, since a failed
    // QVERIFY returns from load() only.
    void load(const dspsim::DeviceConfig& config);

    std::unique_ptr<DeviceRig> m_rig;
    // Stays null in tests that plug another peer or none.
    std::shared_ptr<SimPeer> m_peer;
    // Borrowed from m_rig and valid only as long as the rig lives.
    ParamDevice* m_dev = nullptr;
};

// Qt Test calls this before every data row, so stored slots, the current scene and the log never
// carry over from one row to the next.
void tst_DeviceScenes::init()
{
    m_rig = std::make_unique<DeviceRig>();
}

// The borrowed pointer goes first, then the rig with its devices, and the simulator reference
// last, so that the peer outlives the objects that talk to it.
void tst_DeviceScenes::cleanup()
{
    m_dev = nullptr;
    m_rig.reset();
    m_peer.reset();
}

// The peer must be on the bus before the device objects are created, as the isOpen() check
// directly afterwards expects them to have found it. On return the image has been loaded, which
// the tests take as their starting point.
void tst_DeviceScenes::load(const dspsim::DeviceConfig& config)
{
    m_peer = m_rig->plug(config);
    m_rig->createDevices();
    // Both 8/12 product ids are served by the same device object.
    DSPDevice* dev = config.productId == Whole16 ? m_rig->i16o16() : m_rig->i8o12();
    m_dev = static_cast<ParamDevice*>(dev);
    QVERIFY(m_dev->isOpen());
    QVERIFY(m_rig->waitLoaded(m_dev));
}

void tst_DeviceScenes::storeAndRecall_data()
{
    QTest::addColumn<int>("pid");
    QTest::newRow("16/16") << Whole16;
    QTest::newRow("8/12 0x0101") << Whole12;
    QTest::newRow("8/12 0x0102") << Chunked12;
}

// Stores two different scenes and recalls the first, checking after each step that the program and
// the simulator agree on the current slot and the stored mask.
void tst_DeviceScenes::storeAndRecall()
{
    QFETCH(int, pid);
    load(simConfig(pid));
    // Without this the test would go on with a device that did not open or load.
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const int size = sceneSizeOf(pid);

    m_dev->setOutputLevel(1, -12.5, true);
    // The setter's write is queued. It has to arrive before the store, because the device saves
    // what it is playing and slot 3 is compared with the program's image below.
    QVERIFY(m_rig->drainWrites(m_dev));
    QVERIFY(m_dev->sceneOperation(0, 3));
    QCOMPARE(sim.currentScene(), 3);
    QVERIFY(sim.sceneValidMask() & (1u << 3));
    QCOMPARE(m_dev->currentScene(), 3);
    QCOMPARE(m_dev->activeScene(), 3);
    QCOMPARE(m_dev->activeSceneIfStored(), 3);
    QVERIFY(m_dev->sceneValidFlags().at(3));
    // The device stored what it plays, which is what the program shows.
    const Bytes stored = sim.sceneImage(3);
    QCOMPARE(stored, bytesOf(m_dev->sceneParamCopy()));

    // Another level makes the working scene differ from slot 3, so the recall further down has
    // something to bring back.
    m_dev->setOutputLevel(1, -3, true);
    QVERIFY(m_dev->sceneOperation(0, 5));
    QCOMPARE(m_dev->currentScene(), 5);
    // Bits 3 and 5 give 8 + 32 = 40. The next check expects the same mask in the program's own
    // image, without a reload.
    QCOMPARE(int(sim.sceneValidMask()), (1 << 3) | (1 << 5));
    QCOMPARE(m_dev->image().globalInt(m_dev->layout().sceneValidMask), (1 << 3) | (1 << 5));

    QVERIFY(m_dev->sceneOperation(1, 3));
    QCOMPARE(m_dev->currentScene(), 3);
    QCOMPARE(m_dev->activeScene(), 3);
    QCOMPARE(sim.currentScene(), 3);
    const Bytes playing = sim.image();
    // The scene lies at the start of the image; the global part after it is not part of a recall
    // comparison.
    QCOMPARE(Bytes(playing.begin(), playing.begin() + size), stored);
}

// Slot 4 is the one deleted. Its replacement is the highest stored slot below it, else the lowest
// stored slot above it, else none, written as -1. With 1, 2 and 7 stored, slot 2 wins although 7
// exists.
void tst_DeviceScenes::deleteCurrentPicksReplacement_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("replacement");
    QTest::newRow("1, 2, 7 stored: highest below") << QList<int>{1, 2, 7} << 2;
    QTest::newRow("only 7 stored: lowest above") << QList<int>{7} << 7;
    // Stored in the order 9, 7 to show that the slot number decides and not the order of storing.
    QTest::newRow("7, 9 stored: lowest above") << QList<int>{9, 7} << 7;
    QTest::newRow("0, 3 stored: highest below") << QList<int>{0, 3} << 3;
    QTest::newRow("nothing else stored") << QList<int>{} << -1;
}

void tst_DeviceScenes::deleteCurrentPicksReplacement()
{
    QFETCH(QList<int>, stored);
    QFETCH(int, replacement);
    load(simConfig(Whole16));
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    int mask = 0;
    // Builds the mask expected after the deletion: slots 1, 2 and 7 give 2 + 4 + 128 = 134.
    for (int s : stored) {
        QVERIFY(m_dev->sceneOperation(0, s));
        mask |= 1 << s;
    }
    // Stored last, so slot 4 is the current scene when it is deleted.
    QVERIFY(m_dev->sceneOperation(0, 4));
    QCOMPARE(m_dev->currentScene(), 4);
    // A position in the list of requests, not a log line, so it belongs with mid() and not with
    // the fromLine argument of hostRequests().
    const int mark = int(hostRequests(sim).size());
    // Created before the deletion so that a reload started by it cannot be missed.
    QSignalSpy loaded(m_dev, &DSPDevice::dspParamLoaded);

    QVERIFY(m_dev->sceneOperation(2, 4));
    QCOMPARE(int(sim.sceneValidMask()), mask);
    QCOMPARE(m_dev->image().globalInt(m_dev->layout().sceneValidMask), mask);
    QVERIFY(!m_dev->sceneValidFlags().at(4));

    // With nothing to switch to, the device keeps playing and currentScene() stays 4, but
    // activeScene() turns to -1 because that slot is no longer stored.
    if (replacement < 0) {
        QCOMPARE(m_dev->currentScene(), 4);
        QCOMPARE(m_dev->activeScene(), -1);
        QCOMPARE(m_dev->activeSceneIfStored(), -1);
        QTest::qWait(200); // room for a reload that must not come
        QCOMPARE(loaded.size(), 0);
        QCOMPARE(withoutRepeats(hostRequests(sim).mid(mark)),
                 QStringList{QStringLiteral("CmdDeleteScene slot=4")});
        QCOMPARE(sim.currentScene(), 4);
        return;
    }
    QCOMPARE(m_dev->currentScene(), replacement);
    QCOMPARE(m_dev->activeScene(), replacement);
    // wait() counts only a signal emitted while it runs, so the reload is expected after
    // sceneOperation() has returned.
    QVERIFY(loaded.wait(5000)); // the configuration of the new scene is read
    QCOMPARE(sim.currentScene(), replacement);
    QCOMPARE(m_dev->activeScene(), replacement);
    QCOMPARE(imageBytes(m_dev), sim.image());
    const QStringList requests = withoutRepeats(hostRequests(sim).mid(mark));
    // The order matters: the slot is deleted first, then the replacement is made current, then it
    // is loaded. Reading the parameters before the load would fetch the old scene.
    const QStringList expected{
        QStringLiteral("CmdDeleteScene slot=4"),
        QStringLiteral("CmdSetCurrentScene slot=%1").arg(replacement),
        QStringLiteral("CmdLoadScene slot=%1").arg(replacement),
    };
    QCOMPARE(requests.mid(0, 3), expected);
    // The search starts behind the three expected requests; a result of -1 fails the comparison as
    // well.
    QVERIFY(requestIndex(requests, QStringLiteral("CmdReadDspParam"), 3) >= 3);
}

// Deleting a slot that is not current must send the delete request and nothing else: no new
// current scene, no load, no reload.
void tst_DeviceScenes::deleteOtherSlotKeepsCurrent()
{
    load(simConfig(Whole16));
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    QVERIFY(m_dev->sceneOperation(0, 3));
    QVERIFY(m_dev->sceneOperation(0, 5));
    const int mark = int(hostRequests(sim).size());
    QVERIFY(m_dev->sceneOperation(2, 3));
    QCOMPARE(m_dev->currentScene(), 5);
    QCOMPARE(m_dev->activeScene(), 5);
    QCOMPARE(int(sim.sceneValidMask()), 1 << 5);
    QCOMPARE(m_dev->sceneValidFlags(),
             (QVector<bool>{false, false, false, false, false, true, false, false, false, false}));
    // Lets anything the deletion may have queued reach the log before the log is compared.
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(withoutRepeats(hostRequests(sim).mid(mark)),
             QStringList{QStringLiteral("CmdDeleteScene slot=3")});
}

// A store normally makes its slot current. The cabriolet slot is the exception, but only on a
// device with cabriolet support; without it slot 6 behaves like any other slot.
void tst_DeviceScenes::storeIntoCabrioletSlot_data()
{
    QTest::addColumn<bool>("cabrioletMode");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("current");
    QTest::newRow("cabriolet device, cabriolet slot") << true << 6 << 1;
    QTest::newRow("cabriolet device, other slot") << true << 4 << 4;
    QTest::newRow("no cabriolet mode, slot named cabriolet") << false << 6 << 6;
}

void tst_DeviceScenes::storeIntoCabrioletSlot()
{
    QFETCH(bool, cabrioletMode);
    QFETCH(int, slot);
    QFETCH(int, current);
    dspsim::DeviceConfig c = simConfig(Whole16);
    c.cabrioletSupported = cabrioletMode;
    load(c);
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    QCOMPARE(m_dev->hasCabriolet(), cabrioletMode);
    // The slot number is sent and kept by the device in both modes. Only
    // cabrioletSceneIfSupported() hides it, as -1, when the mode is missing.
    m_dev->setCabrioletScene(6);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(sim.cabrioletScene(), 6);
    QCOMPARE(m_dev->cabrioletSceneIfSupported(), cabrioletMode ? 6 : -1);
    // Makes slot 1 current, so that a store into slot 6 that leaves the current scene alone can be
    // told from one that moves it.
    QVERIFY(m_dev->sceneOperation(0, 1));
    QCOMPARE(m_dev->currentScene(), 1);

    QVERIFY(m_dev->sceneOperation(0, slot));
    QVERIFY(m_dev->sceneValidFlags().at(slot));
    QVERIFY(sim.sceneValidMask() & (1u << slot));
    QCOMPARE(m_dev->currentScene(), current);
    QCOMPARE(m_dev->activeScene(), current);
    QCOMPARE(sim.currentScene(), current);
}

// Valid slots are 0 to 9. Numbers just outside must be refused before anything is queued, sent or
// changed in the image.
void tst_DeviceScenes::slotOutOfRangeSendsNothing()
{
    load(simConfig(Whole16));
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const Bytes before = imageBytes(m_dev);
    // Counts every report the device receives, so traffic that is not a scene request would show
    // up too.
    const auto reports = sim.stats().reportsIn;
    for (int op = 0; op <= 3; ++op) {
        QVERIFY(!m_dev->sceneOperation(op, -1));
        QVERIFY(!m_dev->sceneOperation(op, 10));
    }
    QVERIFY(!m_dev->sceneOperation(4, 1)); // no such operation
    QVERIFY(!m_dev->sceneOperation(-1, 1));
    QVERIFY(!m_dev->setCurrentScene(10));
    QVERIFY(!m_dev->setCurrentScene(-1));
    QCOMPARE(m_dev->queuedWrites(), 0);
    // Draining first makes the count below final; otherwise a late write could slip past it.
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(sim.stats().reportsIn, reports);
    QCOMPARE(imageBytes(m_dev), before);
}

void tst_DeviceScenes::roundTrip_data()
{
    QTest::addColumn<int>("pid");
    QTest::newRow("16/16 whole") << Whole16;
    QTest::newRow("8/12 0x0101 whole") << Whole12;
    QTest::newRow("8/12 0x0102 six chunks") << Chunked12;
}

// Writes a known scene to slot 6, reads it back and checks along the way that neither direction
// disturbs the working image, then uses the working image itself as source and as target.
void tst_DeviceScenes::roundTrip()
{
    QFETCH(int, pid);
    load(simConfig(pid));
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const int size = sceneSizeOf(pid);
    QCOMPARE(m_dev->sceneParamSize(), size);
    const Bytes imageBefore = imageBytes(m_dev);
    const int currentBefore = sim.currentScene();
    // The product id in the salt gives every row its own content: 0x0102 starts at 0x3102, and
    // word 1 is 0x3109.
    const QByteArray scene = pattern(size, 0x3000u + quint32(pid));
    RecordingFeedback feedback;

    // Slot 6 is read directly from the simulator next, so a mistake made equally in writing and
    // reading cannot cancel itself out.
    QVERIFY(m_dev->writeScene(scene.constData(), size, 6));
    const Bytes slot6 = sim.sceneImage(6);
    QVERIFY2(slot6 == bytesOf(scene), qPrintable(firstDifference(slot6, bytesOf(scene))));
    QVERIFY(sim.sceneValidMask() & (1u << 6));
    QVERIFY(m_dev->sceneValidFlags().at(6));
    QCOMPARE(feedback.count(QStringLiteral("Writing ... 100%")), 1);
    // Writing a slot only marks it stored: the working scene and the played scene stay.
    const Bytes afterWrite = imageBytes(m_dev);
    QCOMPARE(Bytes(afterWrite.begin(), afterWrite.begin() + size),
             Bytes(imageBefore.begin(), imageBefore.begin() + size));
    QCOMPARE(sim.currentScene(), currentBefore);

    // A filler that differs from the 0 in the scene's reserved bytes, so bytes the read leaves
    // alone can be recognised.
    QByteArray back(size, '\x5a');
    QVERIFY(m_dev->readScene(back.data(), size, 6));
    // The six chunks carry the channel records only; the 4 reserved bytes at the end of the
    // scene are left as they were.
    const int carried = pid == Chunked12 ? size - 4 : size;
    const Bytes got = bytesOf(back.left(carried));
    const Bytes want(slot6.begin(), slot6.begin() + carried);
    QVERIFY2(got == want, qPrintable(firstDifference(got, want)));
    if (pid == Chunked12)
        QCOMPARE(back.mid(carried), QByteArray(4, '\x5a'));
    // One notice exactly: the final percentage must neither be missing nor be repeated by the last
    // chunk.
    QCOMPARE(feedback.count(QStringLiteral("Reading ... 100%")), 1);
    // Reading changes nothing of the program's image.
    QVERIFY2(imageBytes(m_dev) == afterWrite,
             qPrintable(firstDifference(imageBytes(m_dev), afterWrite)));
    QCOMPARE(failureCount(feedback), 0);

    // The working image into a slot, and the working image itself for slot -1.
    QVERIFY(m_dev->saveImageToScene(8));
    QCOMPARE(sim.sceneImage(8), bytesOf(m_dev->sceneParamCopy()));
    QByteArray working(size, '\0');
    // Slot -1 stands for the working image, so the result must match sceneParamCopy() in full,
    // reserved bytes included, for the chunked product too.
    QVERIFY(m_dev->readScene(working.data(), size, -1));
    QCOMPARE(working, m_dev->sceneParamCopy());
}

// An 8/12 scene has 11908 bytes. One size is just below that, the other is larger, so the check
// has to be for the exact size and not for a minimum.
void tst_DeviceScenes::chunkedWriteNeedsWholeScene_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one byte short") << 11907;
    QTest::newRow("a 16/16 scene") << 16452;
}

// The size is checked before the first select request: no report leaves the host, no progress or
// failure notice appears and the slot stays unmarked.
void tst_DeviceScenes::chunkedWriteNeedsWholeScene()
{
    QFETCH(int, size);
    load(simConfig(Chunked12));
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const auto reports = sim.stats().reportsIn;
    const QByteArray scene = pattern(size, 0x77);
    RecordingFeedback feedback;
    QVERIFY(!m_dev->writeScene(scene.constData(), size, 2));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(sim.stats().reportsIn, reports);
    QVERIFY(feedback.notices.isEmpty());
    QVERIFY(!m_dev->sceneValidFlags().at(2));
    QCOMPARE(sim.sceneValidMask() & (1u << 2), 0u);
}

void tst_DeviceScenes::chunkedReadWrongChunkNumber()
{
    // load() would plug a plain SimPeer, so its steps are repeated here with the rewriting peer.
    // It starts disarmed, and loading and writing run undisturbed.
    auto peer = std::make_shared<ChunkNumberPeer>(simConfig(Chunked12));
    m_rig->bus().plug(peer);
    m_rig->createDevices();
    m_dev = static_cast<ParamDevice*>(m_rig->i8o12());
    QVERIFY(m_dev->isOpen());
    QVERIFY(m_rig->waitLoaded(m_dev));
    const int size = I8O12Layout.sceneSize();
    const int chn = I8O12Layout.chnSize;
    const QByteArray scene = pattern(size, 0x4400);
    QVERIFY(m_dev->writeScene(scene.constData(), size, 5));
    const Bytes slot5 = peer->sim().sceneImage(5);
    QCOMPARE(slot5, bytesOf(scene));

    // The third reply names chunk 1: two chunks were taken, the third is refused.
    QByteArray buffer = pattern(size, 0x9900);
    // Kept to show which part of the caller's buffer the broken read has touched.
    const QByteArray before = buffer;
    // Chunks count from 0, so the reply for chunk 2 is the third one; it will claim to be chunk 1.
    peer->arm(2, 1);
    RecordingFeedback feedback;
    QVERIFY(!m_dev->readScene(buffer.data(), size, 5));
    // Every request was answered, so this is no transfer failure: the read returns false without
    // one of the failure notices.
    QCOMPARE(failureCount(feedback), 0);
    // A chunk carries two channel records, so the two accepted chunks fill 4 * chn bytes. The
    // refused one must not be copied, and everything from there on keeps its old content.
    QCOMPARE(bytesOf(buffer.left(4 * chn)), Bytes(slot5.begin(), slot5.begin() + 4 * chn));
    QCOMPARE(buffer.mid(4 * chn), before.mid(4 * chn));
    const QStringList requests = hostRequests(peer->sim());
    QVERIFY(requestIndex(requests, QStringLiteral("CmdSelectSceneChunkRead slot=5 chunk=2")) >= 0);
    // Chunk 2 was asked for and chunk 3 was not: the read stops at the first chunk it refuses.
    QCOMPARE(requestCount(requests, QStringLiteral("CmdSelectSceneChunkRead slot=5 chunk=3")), 0);

    // The next chunked read counts its progress from zero again.
    peer->disarm();
    feedback.clear();
    QVERIFY(m_dev->readScene(buffer.data(), size, 5));
    // The whole scene can be compared although its last 4 bytes do not travel: pattern() left them
    // 0 in the buffer as well as in the slot.
    QCOMPARE(bytesOf(buffer), slot5);
    const QList<int> percents = readingPercents(feedback);
    QVERIFY(!percents.isEmpty());
    QCOMPARE(percents.last(), 100);
    // The chunks taken by the refused read must not be added to this one, which would take the
    // percentage beyond 100.
    QVERIFY(*std::max_element(percents.begin(), percents.end()) <= 100);
    QCOMPARE(failureCount(feedback), 0);
}

// Product 0x0102 reads the played scene after the global part. While the cabriolet input is
// active that is the cabriolet scene, recalled first when the device plays another one, once
// per connection; after that the current scene is read again.
void tst_DeviceScenes::cabrioletSceneReadOncePerConnection()
{
    dspsim::DeviceConfig c = simConfig(Chunked12);
    c.cabrioletSupported = true;
    load(c);
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    const int size = I8O12Layout.sceneSize();
    const int carried = size - 4; // the reserved end of the scene does not travel in chunks
    const QByteArray cabriolet = pattern(size, 0xCAB0);
    const QByteArray normal = pattern(size, 0x1110);
    QVERIFY(m_dev->writeScene(cabriolet.constData(), size, 3));
    QVERIFY(m_dev->writeScene(normal.constData(), size, 1));
    m_dev->setCabrioletScene(3);
    sim.setCabrioletInput(true);
    QVERIFY(m_dev->sceneOperation(1, 1)); // the device now plays slot 1 despite the input
    QVERIFY(m_rig->drainWrites(m_dev));
    const int mark = int(hostRequests(sim).size());

    m_dev->loadCabriolet(); // its answer starts the configuration read
    QVERIFY(waitUntil(
        [&] { return m_dev->sceneParamCopy().left(carried) == cabriolet.left(carried); }, 10000));
    QVERIFY(m_rig->drainWrites(m_dev));
    QStringList requests = withoutRepeats(hostRequests(sim).mid(mark));
    const int global = requestIndex(requests, QStringLiteral("CmdReadGlobalParam"));
    const int recall = requestIndex(requests, QStringLiteral("CmdLoadCabrioletScene slot=3"));
    const int chunk0 =
        requestIndex(requests, QStringLiteral("CmdSelectSceneChunkRead slot=3 chunk=0"));
    QVERIFY(requestIndex(requests, QStringLiteral("CmdReadCabriolet")) >= 0);
    QVERIFY(global >= 0);
    QVERIFY(recall > global);
    QVERIFY(chunk0 > recall);
    QCOMPARE(m_dev->activeScene(), 1); // the current scene, as the device reports it

    // The recall left a scene read pending: the next read takes the cabriolet scene once more,
    // without another recall; the cabriolet check itself is done for this connection.
    const int mark2 = int(hostRequests(sim).size());
    m_dev->loadDspConfigs();
    QTRY_VERIFY_WITH_TIMEOUT(
        requestIndex(hostRequests(sim).mid(mark2),
                     QStringLiteral("CmdSelectSceneChunkRead slot=3 chunk=5")) >= 0,
        10000);
    QVERIFY(m_rig->drainWrites(m_dev));
    QVERIFY(m_dev->sceneParamCopy().left(carried) == cabriolet.left(carried));
    QCOMPARE(requestCount(hostRequests(sim).mid(mark2), QStringLiteral("CmdLoadCabrioletScene")),
             0);

    // From then on the current scene is read.
    const int mark3 = int(hostRequests(sim).size());
    m_dev->loadDspConfigs();
    QVERIFY(waitUntil([&] { return m_dev->sceneParamCopy().left(carried) == normal.left(carried); },
                      10000));
    QVERIFY(m_rig->drainWrites(m_dev));
    requests = hostRequests(sim).mid(mark3);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdLoadCabrioletScene")), 0);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdSelectSceneChunkRead slot=3")), 0);
}

// A notice names the step that failed: an unanswered select gives SendFailed, an unanswered data
// transfer ReadFailed or WriteFailed. When every reply is lost the select fails first, so
// SendFailed is expected. Store, recall and delete report failure through their return value
// alone.
void tst_DeviceScenes::failureNotices_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("op");
    QTest::addColumn<uint>("neverAck"); // 0: none
    QTest::addColumn<bool>("dropAll");
    QTest::addColumn<QString>("notice"); // empty: none

    const QString read = QStringLiteral("read");
    const QString write = QStringLiteral("write");
    QTest::newRow("whole read, select unanswered")
        << Whole16 << read << uint(CmdSelectSceneData) << false << SendFailed;
    QTest::newRow("whole read, data unanswered")
        << Whole16 << read << uint(CmdReadSceneData) << false << ReadFailed;
    QTest::newRow("whole read, every reply lost") << Whole16 << read << 0u << true << SendFailed;
    QTest::newRow("whole write, select unanswered")
        << Whole12 << write << uint(CmdSelectSceneData) << false << SendFailed;
    QTest::newRow("whole write, data unanswered")
        << Whole12 << write << uint(CmdWriteSceneData) << false << WriteFailed;
    QTest::newRow("chunked read, select unanswered")
        << Chunked12 << read << uint(CmdSelectSceneChunkRead) << false << SendFailed;
    QTest::newRow("chunked read, data unanswered")
        << Chunked12 << read << uint(CmdReadSceneChunk) << false << ReadFailed;
    QTest::newRow("chunked write, select unanswered")
        << Chunked12 << write << uint(CmdSelectSceneChunkWrite) << false << SendFailed;
    QTest::newRow("chunked write, data unanswered")
        << Chunked12 << write << uint(CmdWriteSceneChunk) << false << WriteFailed;
    QTest::newRow("chunked write, every reply lost")
        << Chunked12 << write << 0u << true << SendFailed;
    QTest::newRow("store unanswered")
        << Whole16 << QStringLiteral("store") << uint(CmdSaveScene) << false << QString();
    QTest::newRow("recall unanswered")
        << Whole16 << QStringLiteral("recall") << uint(CmdLoadScene) << false << QString();
    QTest::newRow("delete unanswered")
        << Whole16 << QStringLiteral("delete") << uint(CmdDeleteScene) << false << QString();
    QTest::newRow("store, every reply lost")
        << Whole16 << QStringLiteral("store") << 0u << true << QString();
}

void tst_DeviceScenes::failureNotices()
{
    QFETCH(int, pid);
    QFETCH(QString, op);
    QFETCH(uint, neverAck);
    QFETCH(bool, dropAll);
    QFETCH(QString, notice);
    load(simConfig(pid));
    if (QTest::currentTestFailed())
        return;
    dspsim::Device& sim = m_peer->sim();
    QVERIFY(m_dev->sceneOperation(0, 2));
    QVERIFY(m_dev->sceneOperation(0, 5)); // slot 2 stored, 5 current
    const Bytes image = imageBytes(m_dev);
    const QVector<bool> flags = m_dev->sceneValidFlags();
    const int current = m_dev->currentScene();
    const int active = m_dev->activeScene();

    const int size = m_dev->sceneParamSize();
    const QByteArray scene = pattern(size, 0x6100);
    QByteArray buffer = pattern(size, 0x5000);
    const QByteArray before = buffer;
    const auto run = [&] {
        if (op == QLatin1String("read"))
            return m_dev->readScene(buffer.data(), size, 2);
        if (op == QLatin1String("write"))
            return m_dev->writeScene(scene.constData(), size, 2);
        if (op == QLatin1String("store"))
            return m_dev->sceneOperation(0, 2);
        if (op == QLatin1String("recall"))
            return m_dev->sceneOperation(1, 2);
        return m_dev->sceneOperation(2, 2);
    };

    dspsim::Faults faults;
    if (neverAck)
        faults.neverAck = {neverAck};
    if (dropAll)
        faults.dropReplyRate = 1.0;
    sim.setFaults(faults);
    // The whole-scene data read waits the scene data's deadline out in real time; the other
    // rows shorten what the unit never answers (the selects, store, recall and delete are
    // writes, whose deadline tst_dspdevice waits out in real time).
    const bool realTime = pid == Whole16 && neverAck == CmdReadSceneData;
    ShortDeadlines shortened = realTime  ? ShortDeadlines::none()
                               : dropAll ? ShortDeadlines::everyReply()
                                         : ShortDeadlines({neverAck});
    RecordingFeedback feedback;
    QVERIFY(!run());
    if (notice.isEmpty()) {
        QCOMPARE(failureCount(feedback), 0);
    } else {
        QCOMPARE(failureCount(feedback), 1);
        QCOMPARE(feedback.last(), notice);
        QVERIFY(feedback.lastHasButton());
    }
    // Mask, current scene, working image and the caller's buffer keep their values.
    QCOMPARE(imageBytes(m_dev), image);
    QCOMPARE(m_dev->sceneValidFlags(), flags);
    QCOMPARE(m_dev->currentScene(), current);
    QCOMPARE(m_dev->activeScene(), active);
    QCOMPARE(buffer, before);

    // Once the device answers again the same step goes through and a setter reaches it.
    sim.setFaults({});
    shortened.end();
    QVERIFY(run());
    m_dev->setOutputDelay(0, 1.25);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(Frames::getFloat(sim.image(), m_dev->layout().delay), 1.25f);
}

// The device objects are created with nothing plugged in, so load() is not used and m_peer stays
// null.
void tst_DeviceScenes::withoutDevice()
{
    m_rig->createDevices();
    auto* dev = static_cast<ParamDevice*>(m_rig->i16o16());
    QVERIFY(!dev->isOpen());
    const int size = dev->sceneParamSize();
    const QByteArray working = dev->sceneParamCopy();
    RecordingFeedback feedback;

    // No device: the working scene is handed out, and the read counts as failed.
    QByteArray buffer = pattern(size, 0x1234);
    // The return value and the buffer say different things here: the result is false, yet the
    // caller's buffer has been overwritten with the working scene.
    QVERIFY(!dev->readScene(buffer.data(), size, 3));
    QCOMPARE(buffer, working);
    // Nothing can be written to a slot or stored without a device.
    const QByteArray scene = pattern(size, 0x2468);
    QVERIFY(!dev->writeScene(scene.constData(), size, 3));
    QVERIFY(!dev->saveImageToScene(3));
    QVERIFY(!dev->sceneOperation(0, 3));
    QVERIFY(!dev->sceneValidFlags().at(3));
    // The refusals above are silent; a caller learns of them from the return value only.
    QVERIFY(feedback.notices.isEmpty());

    // Slot -1 is the working image itself and needs no device.
    QSignalSpy loaded(dev, &DSPDevice::dspParamLoaded);
    // Four bytes short is refused as a whole: no part of it is copied and no loaded signal is
    // sent.
    QVERIFY(!dev->writeScene(scene.constData(), size - 4, -1)); // must be a whole scene
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(dev->sceneParamCopy(), working);
    QVERIFY(dev->writeScene(scene.constData(), size, -1));
    // Checked without running the event loop, so the signal has to be emitted inside writeScene()
    // itself.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(dev->sceneParamCopy(), scene);
}

QTEST_MAIN(tst_DeviceScenes)
#include "tst_devicescenes.moc"
