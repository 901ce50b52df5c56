// The preset transfer service against a simulated DSP: what a backup writes and in which
// steps, that a failed backup leaves no file, that a restore writes each name after its image
// and only then, that a preset the unit does not take keeps its name while the others go on,
// that a restore stops when the unit goes away, that a declined or invalid restore sends
// nothing, and that an import reloads only after a recall that succeeded.

#include "../device/deviceflows.h"
#include "cmdcodes.h"
#include "datamanager.h"
#include "devicerig.h"
#include "presettransfer.h"
#include "scenefile.h"
#include "shortdeadlines.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using Stage = PresetTransfer::Stage;
using Status = PresetTransfer::Status;

// Gives an empty array for a file that cannot be opened as well as for an empty one, so a
// comparison with non-empty bytes also proves that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing truncates, so an existing file is replaced. QFile closes when it goes out of
// scope, which puts the bytes on disk before the service opens the same path.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Makes a deep copy: an image taken here keeps its bytes when the simulated slot is written again
// later, which the restore tests depend on.
QByteArray qbytes(const std::vector<uint8_t>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// A step as "<stage> <slot> <done>/<total>".
QString describe(const PresetTransfer::Step& s)
{
    // Indexed by the numeric value of Stage, so the order must follow the enumerators; a new stage
    // needs its text at the same position.
    static const char* const names[] = {
        "reading",        "read-failed", "writing-file",  "file-ok",      "file-failed",
        "writing-preset", "preset-ok",   "preset-failed", "presets-done", "reloading"};
    // Slots count from 0 in the service and from 1 in this text: slot 2 reads as "reading 3", and
    // a step that belongs to no slot (-1) shows 0, as in "presets-done 0 2/2".
    return QStringLiteral("%1 %2 %3/%4")
        .arg(QLatin1String(names[int(s.stage)]))
        .arg(s.slot + 1)
        .arg(s.done)
        .arg(s.total);
}

} // namespace

// Each test calls start() itself, because the product differs between tests, and then runs one
// service object from transfer(). The steps and reloads that object reports collect in m_steps and
// m_reloads, which init() empties.
class tst_PresetTransfer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backupWritesEveryStoredPresetInSteps();
    void failedBackupLeavesNoFile();
    void restoreWritesEachNameAfterItsImage();
    void refusedImageKeepsItsNameAndTheOthersGoOn();
    void restoreStopsWhenTheUnitGoesAway();
    void declinedOrInvalidRestoreSendsNothing();
    void importReloadsOnlyAfterARecall_data();
    void importReloadsOnlyAfterARecall();

private:
    void start(uint16_t productId);
    // Stores a distinct configuration into each slot (level of output 0); the last one stays
    // current.
    void storeSlots(const QList<int>& slotList, double offset = 0);
    // Needs start() first, since the service is built on m_data and m_dev. Used as a temporary it
    // lives until the end of the statement, long enough because backup and restore return their
    // Result by value.
    std::unique_ptr<PresetTransfer> transfer()
    {
        auto t = std::make_unique<PresetTransfer>(m_data.get(), m_dev);
        t->setReload([this] { ++m_reloads; });
        connect(t.get(), &PresetTransfer::progress, this,
                [this](const PresetTransfer::Step& s) { m_steps << describe(s); });
        return t;
    }
    // A position in the packet log. Taken just before the action under test, it lets
    // requestsSince() leave out the traffic of loading and of storeSlots().
    size_t mark() const { return m_peer->sim().packetLog().size(); }
    QStringList requestsSince(size_t from) const { return hostRequests(m_peer->sim(), from); }
    QByteArray slotImage(int slot) const { return qbytes(m_peer->sim().sceneImage(slot)); }
    // Decodes the stored name as UTF-8, so it fits ASCII names; a name in another encoding has to
    // be compared as raw bytes.
    QString simName(int slot) const
    {
        return QString::fromStdString(m_peer->sim().sceneNames().at(size_t(slot)));
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    // Comes from m_rig and is valid only as long as the rig is, hence cleared in cleanup().
    DSPDevice* m_dev = nullptr;
    QStringList m_steps;
    int m_reloads = 0;
};

// Prepares only what does not depend on the product; the rig, the simulated unit and the model
// come from start().
void tst_PresetTransfer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_steps.clear();
    m_reloads = 0;
}

void tst_PresetTransfer::start(uint16_t productId)
{
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = productId;
    // mark() and requestsSince() read this log, so the order of requests can be checked only with
    // it switched on.
    c.packetLog = true;
    c.packetLogLines = 200000;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = productId == dspsim::kProduct1616 ? m_rig->i16o16() : m_rig->i8o12();
    // The tests start from a completely loaded device, so that loading does not mix with the
    // transfer they look at.
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
}

// Taken down in the reverse order of use: the model goes first, while the rig's devices still
// exist. Resetting the directory object deletes the files of the test.
void tst_PresetTransfer::cleanup()
{
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    m_dir.reset();
    m_dev = nullptr;
}

void tst_PresetTransfer::storeSlots(const QList<int>& slotList, double offset)
{
    for (int slot : slotList) {
        // The level makes each image differ: slot 2 gets -3 and slot 5 gets -6, or -13 and -16
        // with an offset of 10.
        m_data->setChnVolume(0, -1.0 - slot - offset, true);
        QVERIFY(m_data->saveScene(slot));
    }
    // The images are read straight from the simulated unit afterwards, so pending writes have to
    // reach it first.
    QVERIFY(m_rig->drainWrites(m_dev));
}

void tst_PresetTransfer::backupWritesEveryStoredPresetInSteps()
{
    start(dspsim::kProduct1616);
    // Stored as 5 then 2 on purpose: the file and the steps must still come in ascending slot
    // order.
    storeSlots({5, 2});
    m_data->setSceneName(2, QStringLiteral("Bass"));
    QVERIFY(m_rig->drainWrites(m_dev));
    const QString file = path(QStringLiteral("all.wdspcfg3"));

    const PresetTransfer::Result r = transfer()->backup(file);

    QCOMPARE(r.status, Status::Done);
    QCOMPARE(r.presetCount, 2);
    QList<QByteArray> names;
    for (int i = 0; i < SceneFile::SlotCount; ++i)
        names << simName(i).toUtf8();
    // 0x24 has bits 2 and 5 set, one for each stored slot. 16452 is the image size, 2 the number
    // of images, and -1 goes into the cabriolet field. The images follow in the order of the mask
    // bits. The names of unused slots are written too.
    QCOMPARE(readAll(file), SceneFile::buildWholeSetHeaderRaw(0x24, 16452, 2, -1, names) +
                                slotImage(2) + slotImage(5));
    QCOMPARE(names.at(2), QByteArray("Bass"));
    // The last image counts only once the file is in place.
    QCOMPARE(m_steps, (QStringList{"reading 3 0/2", "writing-file 3 0/2", "file-ok 3 1/2",
                                   "reading 6 1/2", "writing-file 6 1/2", "file-ok 6 2/2"}));
}

void tst_PresetTransfer::failedBackupLeavesNoFile()
{
    start(dspsim::kProduct1616);
    storeSlots({2, 5});
    const QString file = path(QStringLiteral("all.wdspcfg3"));
    // An older file under the same name shows that a failed backup does not touch it, which an
    // empty directory could not show.
    QVERIFY(writeAll(file, "an earlier backup"));
    dspsim::Faults faults;
    faults.neverAck = {CmdSelectSceneData};
    m_peer->sim().setFaults(faults);
    // A named object, so that the shortened deadline lasts until backup() has returned; the read
    // that gets no acknowledgement then fails quickly.
    const ShortDeadlines shortened{CmdSelectSceneData};

    const PresetTransfer::Result r = transfer()->backup(file);

    QCOMPARE(r.status, Status::ReadFailed);
    QCOMPARE(r.failedSlot, 2);
    QCOMPARE(readAll(file), QByteArray("an earlier backup"));
    // The listing also proves that no partial or temporary file stays next to the old one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"all.wdspcfg3"});
    // The first failure ends it: slot 5 is not even asked for.
    QCOMPARE(m_steps, (QStringList{"reading 3 0/2", "read-failed 3 0/2"}));
}

void tst_PresetTransfer::restoreWritesEachNameAfterItsImage()
{
    start(dspsim::kProduct1616);
    storeSlots({2, 5});
    // Taken before the second storeSlots() overwrites both slots; these bytes are what the restore
    // has to bring back.
    const QByteArray image2 = slotImage(2);
    const QByteArray image5 = slotImage(5);
    QList<QByteArray> names;
    for (int i = 0; i < SceneFile::SlotCount; ++i)
        names << QByteArray("N") + QByteArray::number(i + 1);
    names[5] = QByteArray("\xd6\xd0\xce\xc4"); // GBK: travels as it is
    const QString file = path(QStringLiteral("all.wdspcfg3"));
    // The images stand in ascending slot order because the file has no slot number beside them:
    // the first belongs to mask bit 2, the second to bit 5.
    QVERIFY(writeAll(file, SceneFile::buildWholeSetHeaderRaw(0x24, 16452, 2, -1, names) + image2 +
                               image5));
    storeSlots({2, 5}, 10); // the unit holds something else now; slot 5 plays
    // Without this difference the comparison after the restore would pass even if nothing had been
    // written.
    QVERIFY(slotImage(2) != image2);
    const size_t from = mark();

    QList<int> asked;
    // The callback is asked with the presets found in the file, and its result decides whether
    // anything is sent.
    const PresetTransfer::Result r = transfer()->restore(file, [&asked](const QList<int>& presets) {
        asked = presets;
        return true;
    });

    QCOMPARE(asked, (QList<int>{2, 5}));
    QCOMPARE(r.status, Status::Done);
    QCOMPARE(r.written, (QList<int>{2, 5}));
    QVERIFY(r.writtenWithoutName.isEmpty() && r.notWritten.isEmpty());
    QCOMPARE(slotImage(2), image2);
    QCOMPARE(slotImage(5), image5);
    QCOMPARE(simName(2), QStringLiteral("N3"));
    // Compared as bytes: simName() would decode these as UTF-8, which they are not, and lose them.
    QCOMPARE(QByteArray::fromStdString(m_peer->sim().sceneNames().at(5)), names.at(5));
    const QStringList requests = requestsSince(from);
    const int cabriolet = requestIndex(requests, QStringLiteral("CmdSetCabrioletScene"));
    const int write2 = requestIndex(requests, QStringLiteral("CmdWriteSceneData"));
    const int name2 = requestIndex(requests, QStringLiteral("CmdSetSceneName slot=2"));
    // Searched from the name of slot 2 onwards, since the write request is looked up without a
    // slot number; from the start it would find the first image again.
    const int write5 = requestIndex(requests, QStringLiteral("CmdWriteSceneData"), name2);
    const int name5 = requestIndex(requests, QStringLiteral("CmdSetSceneName slot=5"));
    const int recall = requestIndex(requests, QStringLiteral("CmdLoadScene slot=5"));
    // A missing request has index -1, and since the chain starts at 0 or above and must rise, it
    // also fails when any one of the six is absent.
    QVERIFY2(cabriolet >= 0 && cabriolet < write2 && write2 < name2 && name2 < write5 &&
                 write5 < name5 && name5 < recall,
             qPrintable(requests.join(QLatin1Char('\n'))));
    // Slot 5 plays and was written: recalled and read again.
    QCOMPARE(r.reload, PresetTransfer::Reload::Done);
    QCOMPARE(m_reloads, 1);
    QCOMPARE(m_steps,
             (QStringList{"writing-preset 3 0/2", "preset-ok 3 1/2", "writing-preset 6 1/2",
                          "preset-ok 6 2/2", "presets-done 0 2/2", "reloading 6 0/0"}));
}

void tst_PresetTransfer::refusedImageKeepsItsNameAndTheOthersGoOn()
{
    // The product that moves presets in chunks refuses an image of the wrong size before
    // anything is sent.
    start(dspsim::kProduct812Chunked);
    storeSlots({2, 7});
    // Saved before slot 2 is overwritten, so that restoring it is a visible change.
    const QByteArray image2 = slotImage(2);
    storeSlots({2}, 10);
    const QString old7 = simName(7);
    QList<QByteArray> names;
    for (int i = 0; i < SceneFile::SlotCount; ++i)
        names << QByteArray("new");
    const size_t from = mark();

    const PresetTransfer::Result r =
        transfer()->restorePresets({{7, QByteArray(11907, '\0')}, {2, image2}}, names);

    QCOMPARE(r.status, Status::PresetsFailed);
    QCOMPARE(r.notWritten, QList<int>{7});
    QCOMPARE(r.written, QList<int>{2});
    QCOMPARE(simName(7), old7);
    QCOMPARE(simName(2), QStringLiteral("new"));
    QCOMPARE(slotImage(2), image2);
    const QStringList requests = requestsSince(from);
    // Neither the name nor the opening request of a chunked write may go out for slot 7; otherwise
    // the unit would carry a new name over the old preset.
    QCOMPARE(requestIndex(requests, QStringLiteral("CmdSetSceneName slot=7")), -1);
    QCOMPARE(requestIndex(requests, QStringLiteral("CmdSelectSceneChunkWrite slot=7")), -1);
    // A failed preset counts as done as well: the counter goes to 1/2 with the failure and to 2/2
    // with the success.
    QCOMPARE(m_steps.mid(0, 4), (QStringList{"writing-preset 8 0/2", "preset-failed 8 1/2",
                                             "writing-preset 3 1/2", "preset-ok 3 2/2"}));
    // Slot 2 plays (stored last) and was written.
    QCOMPARE(r.reload, PresetTransfer::Reload::Done);
}

void tst_PresetTransfer::restoreStopsWhenTheUnitGoesAway()
{
    start(dspsim::kProduct1616);
    storeSlots({5, 2});
    const QByteArray image2 = slotImage(2);
    const QByteArray image5 = slotImage(5);
    const QString old5 = simName(5);
    QList<QByteArray> names(SceneFile::SlotCount, QByteArray("new"));
    auto t = transfer();
    // The unit is pulled out once the first preset was written.
    connect(t.get(), &PresetTransfer::progress, this, [this](const PresetTransfer::Step& s) {
        if (s.stage == Stage::PresetWritten)
            m_rig->unplug(m_peer);
    });

    // The images are swapped between the slots, so a write to either slot would change what it
    // holds.
    const PresetTransfer::Result r = t->restorePresets({{2, image5}, {5, image2}}, names);

    QCOMPARE(r.status, Status::PresetsFailed);
    QCOMPARE(r.written, QList<int>{2});
    QCOMPARE(r.notWritten, QList<int>{5});
    QCOMPARE(simName(5), old5);
    // m_peer keeps the simulated unit alive after the unplugging, so its slots can still be read.
    QCOMPARE(slotImage(5), image5);
    // Slot 2 plays and was written, which otherwise leads to a reload, but there is no unit left
    // to recall it on.
    QCOMPARE(r.reload, PresetTransfer::Reload::NotNeeded);
    QCOMPARE(m_reloads, 0);
    // Every preset ends told, the one never tried as well.
    QCOMPARE(m_steps, (QStringList{"writing-preset 3 0/2", "preset-ok 3 1/2", "preset-failed 6 2/2",
                                   "presets-done 0 2/2"}));
}

void tst_PresetTransfer::declinedOrInvalidRestoreSendsNothing()
{
    start(dspsim::kProduct1616);
    storeSlots({2});
    const QString file = path(QStringLiteral("one.wdspcfg3"));
    const QByteArray whole =
        SceneFile::buildWholeSetHeader(0x4, 16452, 1, 3, QStringList(10, QStringLiteral("n"))) +
        slotImage(2);
    QVERIFY(writeAll(file, whole));
    const QString longer = path(QStringLiteral("longer.wdspcfg3"));
    // A whole set must have exactly the length its header gives, so one extra byte makes it
    // invalid.
    QVERIFY(writeAll(longer, whole + QByteArray(1, '\0')));
    const QString single = path(QStringLiteral("short.dspcfg3"));
    // The single-scene reader accepts a tail, so this file is made invalid by cutting off its last
    // byte instead.
    QVERIFY(writeAll(single, SceneFile::buildSingle(16, 16, 2, slotImage(2)).chopped(1)));
    const size_t from = mark();

    auto t = transfer();
    QCOMPARE(t->restore(file, [](const QList<int>&) { return false; }).status, Status::Declined);
    bool asked = false;
    QCOMPARE(t->restore(longer,
                        [&asked](const QList<int>&) {
                            asked = true;
                            return true;
                        })
                 .status,
             Status::InvalidFile);
    // The file is checked before the question: nobody is asked to confirm a restore that cannot
    // happen.
    QVERIFY(!asked);
    QCOMPARE(t->importPresetFile(single, 4).status, Status::InvalidFile);

    // Lets anything still queued go out first, so that an empty request list really means nothing
    // was sent.
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(requestsSince(from), QStringList());
    QVERIFY(m_steps.isEmpty());
}

void tst_PresetTransfer::importReloadsOnlyAfterARecall_data()
{
    QTest::addColumn<bool>("recallRefused");
    QTest::newRow("recalled") << false;
    QTest::newRow("recall refused") << true;
}

// Slot 2 plays and the image goes to slot 3, so the current scene tells whether the recall took
// effect.
void tst_PresetTransfer::importReloadsOnlyAfterARecall()
{
    QFETCH(bool, recallRefused);
    start(dspsim::kProduct1616);
    storeSlots({2});
    const QByteArray image = slotImage(2);
    // Held by pointer because only one row needs it, yet it must outlive the if block and last
    // through the import.
    std::unique_ptr<ShortDeadlines> shortened;
    if (recallRefused) {
        dspsim::Faults faults;
        faults.loseCommands = {CmdLoadScene};
        m_peer->sim().setFaults(faults);
        shortened = std::make_unique<ShortDeadlines>(std::initializer_list<uint32_t>{CmdLoadScene});
    }

    const PresetTransfer::Result r = transfer()->importPreset(image, 3);

    // The preset counts as written in both rows: a failed recall does not take back an image the
    // unit has accepted.
    QCOMPARE(r.written, QList<int>{3});
    QCOMPARE(slotImage(3), image);
    QCOMPARE(r.reload,
             recallRefused ? PresetTransfer::Reload::RecallFailed : PresetTransfer::Reload::Done);
    // Reloading after a failed recall would read slot 2, which still plays, as if it were the
    // imported preset.
    QCOMPARE(m_reloads, recallRefused ? 0 : 1);
    QCOMPARE(m_peer->sim().currentScene(), recallRefused ? 2 : 3);
    QStringList expected{"writing-preset 4 0/1", "preset-ok 4 1/1"};
    if (!recallRefused)
        expected << "reloading 4 0/0";
    QCOMPARE(m_steps, expected);
}

QTEST_GUILESS_MAIN(tst_PresetTransfer)
#include "tst_presettransfer.moc"
