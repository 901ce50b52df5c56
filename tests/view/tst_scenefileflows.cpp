// The four scene file commands against a simulated 16/16 DSP, answered through the prompts
// and the two selectors as a user would: what lands in the files byte for byte, what reaches
// the device's slots, which files are refused before anything is sent, the crossover repair of
// single imports only, the refresh after a recall that succeeded only, a round trip through
// the files, a save that breaks off half-way, and one flow at a time.

#include "../device/deviceflows.h"
#include "../widgets/modaldriving.h"
#include "cmdcodes.h"
#include "combobox.h"
#include "panelrig.h"
#include "recordingfeedback.h"
#include "scenefile.h"
#include "scenefileflows.h"
#include "scenefileselctor.h"
#include "sceneselector.h"
#include "scriptedprompts.h"
#include "shortdeadlines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// The tests run the static SceneFileFlows commands against a simulated device and compare files,
// device slots, request log and notices afterwards. A test first fills slots through storeSlots(),
// queues its answers in m_prompts in the order the command will ask, and arms handlers for dialogs
// before the call, because the command returns only when its dialogs and transfers are over. A
// refresh can still be running at that point, so signal spies are set up beforehand and waited on
// afterwards. Slots count from 0 in the code, in masks and in file headers, but from 1 in notices
// and in exported file names: slot 2 is "scene 3" and scene-3.dspcfg3.
constexpr int Size = 16452; // 16/16 scene image
// SingleChoice and FilesChoice are the answers queued for the first question of the whole-set
// commands. They select one .wdspcfg3 file or separate .dspcfg3 files, and the path answer queued
// next has to match that choice.
constexpr int SingleChoice = 2;
constexpr int FilesChoice = 3;

// A file that cannot be opened gives an empty array, the same as an empty file. Comparing the
// result with known content therefore fails for a missing file too.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure, so a test never goes on with a truncated input file it did not
// intend. The destructor of f closes the file before the caller uses it.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The bytes are copied, so an image taken before an import stays as it was while the simulated
// slot changes.
QByteArray qbytes(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Reads a little-endian header field at byte offset at. There is no range check: at + 4 must not
// exceed the size of b.
quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// The type of channel chn's high-pass band in a 16/16 scene image.
float hpfType(const QByteArray& image, int chn)
{
    return qFromLittleEndian<float>(image.constData() + chn * I16O16Layout.chnSize +
                                    I16O16Layout.hpf + BandField::Type);
}

// image.data() detaches the implicitly shared array, so changing a copy such as "repaired" leaves
// the image it was copied from untouched.
void setHpfType(QByteArray& image, int chn, float type)
{
    qToLittleEndian<float>(type, image.data() + chn * I16O16Layout.chnSize + I16O16Layout.hpf +
                                     BandField::Type);
}

} // namespace

// Qt Test runs each private slot as a test between init() and cleanup(), and a slot ending in
// _data supplies the rows for the slot of the same name. The helpers below are plain private
// members so that they are not taken for tests. Every test starts with a new rig session, empty
// recordings and its own directory.
class tst_SceneFileFlows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wholeSetOfTwoSlotsAndBack();
    void wholeSetRefreshesTheDefaultScene();
    void wholeSetNamesFollowTheirImages_data();
    void wholeSetNamesFollowTheirImages();
    void malformedWholeSetTouchesNothing_data();
    void malformedWholeSetTouchesNothing();
    void emptyWholeSetImportsNothing();
    void onlySingleImportRepairsCrossoverTypes();
    void singleImportRefreshesOnlyAfterRecall_data();
    void singleImportRefreshesOnlyAfterRecall();
    void separateFilesGoToTheSlotsTheyName();
    void roundTripIsByteIdentical();
    void currentSceneToFile();
    void withoutDevice();
    void failedSaveKeepsTheEarlierFile();
    void unreadablePresetEndsTheBackup();
    void secondFlowIsRefused();
    void savedNameGetsItsExtension_data();
    void savedNameGetsItsExtension();
    void separateFilesAskBeforeReplacing();

private:
    // Stores a distinct configuration into each slot (level of output 0 = -slot - 1 - offset dB);
    // the last slot becomes the current one.
    void storeSlots(const QList<int>& slotList, double offset = 0);
    // Answers the single-scene import's two dialogs: slot, then the file through "Look up ...".
    void answerSingleImport(int slot, const QString& path);
    // Runs the single-scene import into slot with file, answered as above.
    void importSingle(int slot, const QString& file);
    // The notices, without the transfers' progress percentages.
    QStringList notices() const
    {
        QStringList out;
        for (const RecordingFeedback::Notice& n : m_feedback->notices)
            if (!n.progress)
                out << n.text;
        return out;
    }
    // Searches backwards past the progress entries, which would otherwise hide the closing
    // message. With no other notice recorded it returns a default-constructed one, whose text is
    // empty.
    RecordingFeedback::Notice lastNotice() const
    {
        for (int i = int(m_feedback->notices.size()) - 1; i >= 0; --i)
            if (!m_feedback->notices.at(i).progress)
                return m_feedback->notices.at(i);
        return {};
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // The folder the next file dialog opens in: the one of the file used last.
    QString folder() const { return QDir::cleanPath(m_dir->path()); }
    // Gives the length of the request log so far. A test takes this mark right before a command
    // and passes it to requestsSince(), so that the requests made by its own preparation do not
    // count.
    int requestMark() { return int(hostRequests(m_rig.sim()).size()); }
    QStringList requestsSince(int from) { return hostRequests(m_rig.sim()).mid(from); }
    // Takes the image from the simulator, not from the host's model, so a comparison shows what
    // really arrived in the slot.
    QByteArray slotImage(int slot) { return qbytes(m_rig.sim().sceneImage(slot)); }
    // Builds a fresh Faults value holding this one command. Waiting for the missing reply would
    // take the full deadline, so the callers pair it with ShortDeadlines.
    void neverAck(CmdCode cmd)
    {
        dspsim::Faults faults;
        faults.neverAck = {cmd};
        m_rig.sim().setFaults(faults);
    }

    PanelRig m_rig;
    std::unique_ptr<RecordingFeedback> m_feedback;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<QTemporaryDir> m_dir;
    // -2 is no slot number. If a selector never appears, the value stays and the comparison in
    // importSingle() fails instead of passing on a result from an earlier import.
    int m_seenSlot = -2;
    int m_seenTarget = -2;
};

void tst_SceneFileFlows::init()
{
    m_feedback = std::make_unique<RecordingFeedback>();
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure in init() makes Qt Test skip the test function, so no flow runs without a
    // directory or a started device.
    QVERIFY(m_dir->isValid());
    dspsim::DeviceConfig config;
    // hostRequests() relies on the packet log. Its line limit is set high so that the early
    // requests of a test, which requestMark() counts, are still there at the end.
    config.packetLog = true;
    config.packetLogLines = 200000;
    QVERIFY(m_rig.start(config));
}

void tst_SceneFileFlows::cleanup()
{
    // The rig stops first, while the prompts and the feedback recorder still exist, and the
    // directory with the files goes last.
    m_rig.stop();
    m_prompts.reset();
    m_feedback.reset();
    m_dir.reset();
}

void tst_SceneFileFlows::storeSlots(const QList<int>& slotList, double offset)
{
    // Gives each slot its own level so that images can be told apart: slot 5 gets -6 dB, and with
    // offset 10 it gets -16 dB. The order of the list matters, as the slot stored last is the
    // current one, and an import that writes the current slot is followed by a refresh.
    for (int slot : slotList) {
        m_rig.data->setChnVolume(0, -1.0 - slot - offset, true);
        QVERIFY(m_rig.data->saveScene(slot));
    }
    // Waits until device and host agree, then drops the notices of the preparation, so that tests
    // can compare the complete notice list of their command. A failed QVERIFY here marks the test
    // as failed but leaves only this helper.
    QVERIFY(m_rig.inStep());
    m_feedback->clear();
}

void tst_SceneFileFlows::answerSingleImport(int slot, const QString& file)
{
    // Queued before anything is shown, because the click on the look-up button further down asks
    // for the file at once.
    m_prompts->answers << file;
    // The slot by the arrow keys, then the file through its row's "Look up ...". Checked after
    // the dialogs are answered, so that a wrong dialog never stays open.
    m_seenSlot = -2;
    m_seenTarget = -2;
    whenShown<SceneSelector>(
        [this, slot](Dialog* frame) {
            auto* selector = qobject_cast<SceneSelector*>(frame->content());
            ComboBox* list = selector->sceneList();
            // Steps down from the preselected entry until the row carrying this slot is reached.
            // If the slot is not in the list, findData() gives -1, the loop does not run, and the
            // wrong m_seenSlot is reported by importSingle().
            while (list->currentIndex() < list->findData(slot))
                QTest::keyClick(list, Qt::Key_Down);
            m_seenSlot = selector->selectedScene();
            // Armed before OK is clicked, since that click lets the flow go on to the file
            // selector, which then has to be answered while the command is still waiting.
            whenShown<SceneFileSelctor>(
                [this, slot](Dialog* files) {
                    auto* selector = qobject_cast<SceneFileSelctor*>(files->content());
                    m_seenTarget = selector->targetSlot();
                    QTest::mouseClick(selector->lookupButton(slot), Qt::LeftButton);
                    QTest::mouseClick(contentButton(files, QStringLiteral("OK")), Qt::LeftButton);
                },
                3000);
            QTest::mouseClick(contentButton(frame, QStringLiteral("OK")), Qt::LeftButton);
        },
        3000);
}

void tst_SceneFileFlows::importSingle(int slot, const QString& file)
{
    answerSingleImport(slot, file);
    SceneFileFlows::importScene();
    // Both dialogs must agree: the slot picked in the first is the one the file selector offers a
    // row for. With -2 left in either, that dialog was never answered.
    QCOMPARE(m_seenSlot, slot);
    QCOMPARE(m_seenTarget, slot);
    const QStringList args = m_prompts->calls.last().args;
    QCOMPARE(args.size(), 3);
    QCOMPARE(args.at(0), QStringLiteral("Select scene file ..."));
    // The folder used last (the first dialog has none yet).
    QVERIFY(args.at(1).isEmpty() || args.at(1).startsWith(folder()));
    QCOMPARE(args.at(2), QStringLiteral("*.dspcfg3"));
}

void tst_SceneFileFlows::wholeSetOfTwoSlotsAndBack()
{
    // Stored in descending order on purpose: the export below has to come out in ascending slot
    // order all the same, with slot 2 before slot 5.
    storeSlots({5, 2});
    m_rig.data->setSceneName(2, QStringLiteral("Bass"));
    QVERIFY(m_rig.inStep());
    const QByteArray slot2 = slotImage(2);
    const QByteArray slot5 = slotImage(5);
    // Without two different images the checks on their order in the file would prove nothing.
    QVERIFY(slot2 != slot5);

    const QString file = path(QStringLiteral("all.wdspcfg3"));
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::exportAllScene();

    QCOMPARE(m_prompts->calls.at(0).args, (QStringList{"Save to a single file or multiple files?",
                                                       "A single file", "multiple files"}));
    QCOMPARE(m_prompts->calls.at(1).args, (QStringList{"Save Scenes ...", "", "*.wdspcfg3"}));
    const QByteArray bytes = readAll(file);
    // The header takes 48 bytes of fields plus ten names of 32 bytes, 368 in all, followed by one
    // image for each stored slot: 368 + 2 * 16452 = 33272. The size comes first because u32() does
    // not check its offset.
    QCOMPARE(bytes.size(), 368 + 2 * Size);
    QCOMPARE(u32(bytes, 0), 0x20180104u);
    // One bit for each slot in the file: bit 2 (0x04) plus bit 5 (0x20) gives 0x24. The count at
    // offset 12 has to match the number of set bits.
    QCOMPARE(u32(bytes, 4), 0x24u);
    QCOMPARE(u32(bytes, 8), quint32(Size));
    QCOMPARE(u32(bytes, 12), 2u);
    QCOMPARE(u32(bytes, 16), 0xFFFFFFFFu); // no cabriolet mode on this unit
    // All ten names are written, even those of empty slots, each at 48 + slot * 32 and padded with
    // zero bytes. Slot 9 therefore ends at 48 + 320 = 368, where the first image begins.
    QCOMPARE(bytes.mid(48 + 2 * 32, 32), QByteArray("Bass") + QByteArray(28, '\0'));
    QCOMPARE(bytes.mid(48 + 9 * 32, 32), QByteArray("POS10") + QByteArray(27, '\0'));
    QCOMPARE(bytes.mid(368, Size), slot2);
    QCOMPARE(bytes.mid(368 + Size, Size), slot5);
    QCOMPARE(notices(),
             (QStringList{"Read scene 3 ...", "Write scene 3 to file ...",
                          "Write scene 3 to file successful !", "Read scene 6 ...",
                          "Write scene 6 to file ...", "Write scene 6 to file successful !",
                          "Export scene finished !"}));

    // Slots 2 and 5 change on the device, slot 7 joins; the file brings back 2 and 5 only.
    storeSlots({2, 5, 7}, 10);
    m_rig.data->setSceneName(2, QStringLiteral("Other"));
    const QByteArray slot7 = slotImage(7);
    QVERIFY(slotImage(2) != slot2);
    const int mark = requestMark();
    m_prompts->calls.clear();
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::importAllScene();
    QVERIFY(m_rig.inStep());

    QCOMPARE(m_prompts->calls.at(1).args, (QStringList{"Save Scenes ...", folder(), "*.wdspcfg3"}));
    QCOMPARE(slotImage(2), slot2);
    QCOMPARE(slotImage(5), slot5);
    // Importing a whole set leaves slots outside its mask alone. It does not clear them.
    QCOMPARE(slotImage(7), slot7);
    QCOMPARE(QString::fromStdString(m_rig.sim().sceneNames().at(2)), QStringLiteral("Bass"));
    const QStringList requests = requestsSince(mark);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdSelectSceneData")), 2);
    QVERIFY(requestIndex(requests, QStringLiteral("CmdSelectSceneData slot=2")) >= 0);
    QVERIFY(requestIndex(requests, QStringLiteral("CmdSelectSceneData slot=5")) >= 0);
    // Slot 7 plays and was not in the file: nothing to refresh.
    QCOMPARE(notices(), (QStringList{"Write data to scene 3 ...", "Write data to scene 3 success !",
                                     "Write data to scene 6 ...", "Write data to scene 6 success !",
                                     "Import scene finished !"}));
    QCOMPARE(requestCount(requests, QStringLiteral("CmdLoadScene")), 0);
    QCOMPARE(m_prompts->unexpected, 0);
}

void tst_SceneFileFlows::wholeSetNamesFollowTheirImages_data()
{
    QTest::addColumn<bool>("imagesLost");
    QTest::newRow("written") << false;
    QTest::newRow("images lost on the way") << true;
}

void tst_SceneFileFlows::wholeSetNamesFollowTheirImages()
{
    QFETCH(bool, imagesLost);
    storeSlots({2, 5});
    m_rig.data->setSceneName(2, QStringLiteral("Old"));
    QVERIFY(m_rig.inStep());
    // Names in GBK and in no encoding at all travel as they are, byte for byte.
    QList<QByteArray> names;
    for (int i = 0; i < 10; ++i)
        names << QByteArray("POS") + QByteArray::number(i + 1);
    // The bytes of slot 2 are not valid UTF-8, and those of slot 5 fill the whole 32-byte field
    // and leave no room for a terminator. Any conversion through QString or stop at a zero byte on
    // the way would show in the comparisons below.
    names[2] = QByteArray("\xd6\xd0\xce\xc4");
    names[5] = QByteArray(32, '\xff');
    const QString file = path(QStringLiteral("names.wdspcfg3"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The images follow the header in ascending slot order, so the mask 0x24 assigns the first to
    // slot 2 and the second to slot 5.
    f.write(SceneFile::buildWholeSetHeaderRaw(0x24, Size, 2, -1, names) + slotImage(2) +
            slotImage(5));
    f.close();
    // The unit never gets the selections of the lost images: no reply can end their waits.
    ShortDeadlines shortened =
        imagesLost ? ShortDeadlines({CmdSelectSceneData}) : ShortDeadlines::none();
    if (imagesLost) {
        dspsim::Faults faults;
        faults.loseCommands = {CmdSelectSceneData};
        m_rig.sim().setFaults(faults);
    }
    const int mark = requestMark();
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::importAllScene();
    QVERIFY(m_rig.inStep());
    const QStringList requests = requestsSince(mark);
    const int firstName = requestIndex(requests, QStringLiteral("CmdSetSceneName"));
    // A new name on an old image would mislabel the preset. The closing notice lists the failed
    // slots counted from 1, so 2 and 5 appear as 3 and 6.
    if (imagesLost) {
        // No image arrived: both slots keep their old names.
        QCOMPARE(firstName, -1);
        QCOMPARE(QString::fromStdString(m_rig.sim().sceneNames().at(2)), QStringLiteral("Old"));
        QCOMPARE(m_rig.data->sceneNames().at(2), QStringLiteral("Old"));
        QCOMPARE(lastNotice().text,
                 QStringLiteral("Import scene finished ! Scenes not written: 3, 6"));
        return;
    }
    // Each name goes after its slot's image was acknowledged.
    const int image2 = requestIndex(requests, QStringLiteral("CmdWriteSceneData"));
    const int name2 = requestIndex(requests, QStringLiteral("CmdSetSceneName slot=2"));
    const int image5 = requestIndex(requests, QStringLiteral("CmdWriteSceneData"), name2);
    const int name5 = requestIndex(requests, QStringLiteral("CmdSetSceneName slot=5"));
    QVERIFY(image2 >= 0 && image2 < name2 && name2 < image5 && image5 < name5);
    QCOMPARE(QByteArray::fromStdString(m_rig.sim().sceneNames().at(2)), names.at(2));
    QCOMPARE(QByteArray::fromStdString(m_rig.sim().sceneNames().at(5)), names.at(5));
    QCOMPARE(m_rig.data->sceneNameBytes().at(2), names.at(2));
    QCOMPARE(m_rig.data->sceneNameBytes().at(5), names.at(5));
}

void tst_SceneFileFlows::wholeSetRefreshesTheDefaultScene()
{
    // The refused recall is covered with the single import; both share the refresh.
    storeSlots({3, 6});
    const QByteArray slot6 = slotImage(6);
    const QString file = path(QStringLiteral("all.wdspcfg3"));
    QStringList names(10, QStringLiteral("n"));
    QVERIFY(writeAll(file, SceneFile::buildWholeSetHeader(0x40, Size, 1, -1, names) + slot6));
    // Slot 6 was stored at -7 dB. With the working image at -30 dB, the final comparison can hold
    // only if the recall really replaced it.
    m_rig.data->setChnVolume(0, -30.0, true); // the working image differs from slot 6
    QVERIFY(m_rig.inStep());

    // Created before the import, as the signal may already come while the command is running. The
    // later check accepts both cases: already emitted, or still to come.
    QSignalSpy loaded(m_rig.dev, &DSPDevice::dspParamLoaded);
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::importAllScene();

    // The refresh starts only after the whole set is reported as finished, so that its notice
    // comes last.
    QCOMPARE(notices().value(notices().size() - 2), QStringLiteral("Import scene finished !"));
    QCOMPARE(notices().last(), QStringLiteral("Refresh parameter ..."));
    QVERIFY(!lastNotice().withButton);
    QVERIFY(!loaded.isEmpty() || loaded.wait(10000));
    QCOMPARE(m_rig.sim().currentScene(), 6);
    QCOMPARE(qbytes(m_rig.programImage()).left(Size), slot6);
}

void tst_SceneFileFlows::malformedWholeSetTouchesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QStringList names(10, QStringLiteral("n"));
    // The valid set from which most rows are derived by a single change, so that each row is
    // refused for its own defect: mask 0x24, count 2, and two images filled with 0x11.
    const QByteArray good =
        SceneFile::buildWholeSetHeader(0x24, Size, 2, 1, names) + QByteArray(2 * Size, '\x11');
    QTest::newRow("one extra byte") << good + QByteArray(1, '\0');
    QTest::newRow("one byte short") << good.chopped(1);
    QByteArray count = good;
    qToLittleEndian<quint32>(3, count.data() + 12);
    // A third image is appended so that the file size fits the count of 3. The only contradiction
    // left is the mask 0x24, which names two slots.
    QTest::newRow("count 3 for two slots") << count + QByteArray(Size, '\0');
    QByteArray magic = good;
    magic[0] = 0;
    QTest::newRow("wrong magic") << magic;
    // Consistent in itself, with its own image size of 11908 bytes in header and data. It has to
    // be refused because the connected unit has 16452-byte images.
    QTest::newRow("8/12 set") << SceneFile::buildWholeSetHeader(0x24, 11908, 2, 1, names) +
                                     QByteArray(2 * 11908, '\x11');
    // 300 bytes end inside the name table, before the header's 368 are complete.
    QTest::newRow("header cut") << good.left(300);
}

void tst_SceneFileFlows::malformedWholeSetTouchesNothing()
{
    QFETCH(QByteArray, bytes);

    storeSlots({2, 5});
    const QString file = path(QStringLiteral("bad.wdspcfg3"));
    QVERIFY(writeAll(file, bytes));
    const int mark = requestMark();
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::importAllScene();
    // Gives requests that might still be queued the time to reach the log. Without it, the check
    // for an empty request list could pass too early.
    QVERIFY(m_rig.inStep());
    QCOMPARE(notices(), QStringList{"File is invail!"});
    QCOMPARE(requestsSince(mark), QStringList());
}

void tst_SceneFileFlows::emptyWholeSetImportsNothing()
{
    storeSlots({4});
    const QString file = path(QStringLiteral("empty.wdspcfg3"));
    // A bare header with mask 0 and count 0 is a valid file: its size of 368 + 0 images is
    // consistent. It is accepted and reported as finished, unlike the malformed ones.
    QVERIFY(writeAll(file, SceneFile::buildWholeSetHeader(0, Size, 0, -1, {})));
    const int mark = requestMark();
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::importAllScene();
    QVERIFY(m_rig.inStep());
    QCOMPARE(notices(), QStringList{"Import scene finished !"});
    const QStringList requests = requestsSince(mark);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdSelectSceneData")), 0);
    QCOMPARE(requestCount(requests, QStringLiteral("CmdSetSceneName")), 0);
    // Bit 4 alone: the slot stored above is still there and no other has become valid.
    QCOMPARE(m_rig.sim().sceneValidMask(), 0x10u);
}

void tst_SceneFileFlows::onlySingleImportRepairsCrossoverTypes()
{
    storeSlots({1});
    QByteArray image = slotImage(1);
    setHpfType(image, 3, 0.0f); // a peaking type where the high-pass belongs
    const QString single = path(QStringLiteral("broken.dspcfg3"));
    // The same damaged image goes into both file formats, so the different results below come from
    // the kind of import and not from the data.
    QVERIFY(writeAll(single, SceneFile::buildSingle(16, 16, 1, image)));
    const QString whole = path(QStringLiteral("broken.wdspcfg3"));
    QVERIFY(writeAll(whole, SceneFile::buildWholeSetHeader(0x100, Size, 1, -1, {}) + image));

    QSignalSpy model(m_rig.dev, &DSPDevice::modeInfoLoaded);
    importSingle(7, single);
    // The refresh reads the whole configuration again; the next command waits for its end.
    QVERIFY(!model.isEmpty() || model.wait(10000));
    QVERIFY(m_rig.inStep());
    // The import replaces type 0 by 3, the type the high-pass band must have. The comparison with
    // "repaired" then shows that no other byte of the image was changed on the way.
    QCOMPARE(hpfType(slotImage(7), 3), 3.0f);
    QByteArray repaired = image;
    setHpfType(repaired, 3, 3.0f);
    QCOMPARE(slotImage(7), repaired);

    m_prompts->answers << SingleChoice << whole;
    SceneFileFlows::importAllScene();
    QVERIFY(m_rig.inStep());
    // Mask 0x100 is bit 8, announced as scene 9. The single import has made slot 7 current, so
    // writing slot 8 needs no recall that could alter the picture.
    QVERIFY(notices().contains(QStringLiteral("Write data to scene 9 success !")));
    QCOMPARE(hpfType(slotImage(8), 3), 0.0f);
    QCOMPARE(slotImage(8), image);
    QCOMPARE(m_prompts->unexpected, 0);
}

void tst_SceneFileFlows::singleImportRefreshesOnlyAfterRecall_data()
{
    QTest::addColumn<bool>("recallTaken");
    QTest::newRow("recall taken") << true;
    QTest::newRow("recall refused") << false;
}

void tst_SceneFileFlows::singleImportRefreshesOnlyAfterRecall()
{
    QFETCH(bool, recallTaken);

    storeSlots({2});
    const QByteArray image = slotImage(2);
    const QString file = path(QStringLiteral("scene.dspcfg3"));
    QVERIFY(writeAll(file, SceneFile::buildSingle(16, 16, 2, image)));
    // Set after storeSlots(), so that only the recall made by the import goes unanswered.
    if (!recallTaken)
        neverAck(CmdLoadScene);
    // The recall is never answered: its deadline is shortened (tst_devicescenes waits the
    // write deadline out in real time).
    const ShortDeadlines shortened =
        recallTaken ? ShortDeadlines::none() : ShortDeadlines({quint32(CmdLoadScene)});
    QSignalSpy loaded(m_rig.dev, &DSPDevice::dspParamLoaded);
    importSingle(7, file);

    // Holds in both rows: writing the slot and recalling it are separate steps, and a refused
    // recall does not undo the write.
    QCOMPARE(slotImage(7), image);
    QVERIFY(m_feedback->inOrder({"Write data to scene 8 ...", "Write data to scene 8 success !"}));
    if (recallTaken) {
        QCOMPARE(notices().last(), QStringLiteral("Refresh parameter ..."));
        QVERIFY(!loaded.isEmpty() || loaded.wait(10000));
        QCOMPARE(m_rig.sim().currentScene(), 7);
    } else {
        QCOMPARE(notices().last(), QStringLiteral("Refresh parameter failed !"));
        // Nothing has to arrive here, so the test waits 300 ms for a signal and succeeds when none
        // comes.
        QVERIFY(!loaded.wait(300));
    }
}

void tst_SceneFileFlows::separateFilesGoToTheSlotsTheyName()
{
    storeSlots({1, 3, 4});
    const QString first = path(QStringLiteral("scene-3.dspcfg3"));
    const QString second = path(QStringLiteral("Bass boost.dspcfg3"));
    const QString third = path(QStringLiteral("x.dspcfg3"));
    // The slot comes from the header, not from the source slot or the file name. The first two
    // files both name slot 2 but carry the images of slots 1 and 3, which tests a conflict over
    // one slot. The third goes to slot 7.
    QVERIFY(writeAll(first, SceneFile::buildSingle(16, 16, 2, slotImage(1))));
    QVERIFY(writeAll(second, SceneFile::buildSingle(16, 16, 2, slotImage(3))));
    QVERIFY(writeAll(third, SceneFile::buildSingle(16, 16, 7, slotImage(4))));
    // Taken before the import, as the values to compare with must not come from the device after
    // it was written.
    const QByteArray expected2 = slotImage(3);
    const QByteArray expected7 = slotImage(4);

    // One answer for the choice and one for the whole multiple selection. The files dialog is
    // opened by the click on the selector's button, so its handler has to be armed before the
    // import starts.
    m_prompts->answers << FilesChoice << QStringList{first, second, third};
    whenShown<SceneFileSelctor>(
        [](Dialog* frame) {
            auto* selector = qobject_cast<SceneFileSelctor*>(frame->content());
            QTest::mouseClick(selector->selectButton(), Qt::LeftButton);
            QTest::mouseClick(contentButton(frame, QStringLiteral("OK")), Qt::LeftButton);
        },
        3000);
    SceneFileFlows::importAllScene();
    QVERIFY(m_rig.inStep());

    QCOMPARE(m_prompts->calls.at(1).args,
             (QStringList{"Select scene files ...", QString(), "*.dspcfg3"}));
    // Of two files for the same slot, the later one in the selection wins, with its image and its
    // name. The preset name is the file name without its extension.
    QCOMPARE(slotImage(2), expected2);
    QCOMPARE(slotImage(7), expected7);
    QCOMPARE(QString::fromStdString(m_rig.sim().sceneNames().at(2)), QStringLiteral("Bass boost"));
    QCOMPARE(QString::fromStdString(m_rig.sim().sceneNames().at(7)), QStringLiteral("x"));
    // Slots 1, 3 and 4 were stored and 2 and 7 were added: 0x02 + 0x08 + 0x10 + 0x04 + 0x80 =
    // 0x9E.
    QCOMPARE(m_rig.sim().sceneValidMask(), 0x9Eu);
    QVERIFY(m_feedback->inOrder({"Write data to scene 3 success !",
                                 "Write data to scene 8 success !", "Import scene finished !"}));
}

void tst_SceneFileFlows::roundTripIsByteIdentical()
{
    storeSlots({2});
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("a")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("b")));
    m_prompts->answers << FilesChoice << path(QStringLiteral("a"));
    SceneFileFlows::exportAllScene();
    const QByteArray first = readAll(path(QStringLiteral("a/scene-3.dspcfg3")));
    // A single file has a 24-byte header in front of the image. Only stored slots are exported, so
    // the folder holds one file.
    QCOMPARE(first.size(), 24 + Size);
    QCOMPARE(QDir(path(QStringLiteral("a"))).entryList(QDir::Files),
             QStringList{"scene-3.dspcfg3"});

    QSignalSpy model(m_rig.dev, &DSPDevice::modeInfoLoaded);
    importSingle(7, path(QStringLiteral("a/scene-3.dspcfg3")));
    // The refresh reads the whole configuration again; the next command waits for its end.
    QVERIFY(!model.isEmpty() || model.wait(10000));
    QVERIFY(m_rig.inStep());

    m_prompts->answers << FilesChoice << path(QStringLiteral("b"));
    SceneFileFlows::exportAllScene();
    // The second export contains slot 2 unchanged and slot 7 as an extra file, counted from 1 as
    // scene-8.
    QCOMPARE(readAll(path(QStringLiteral("b/scene-3.dspcfg3"))), first);
    QByteArray second = readAll(path(QStringLiteral("b/scene-8.dspcfg3")));
    QCOMPARE(u32(second, 20), 7u); // the slot it came from
    // The slot number at offset 20 is the one field that may differ between the two files. Once it
    // is set back from 7 to 2, header and image have to match the first export completely.
    qToLittleEndian<quint32>(2, second.data() + 20);
    QCOMPARE(second, first);
    QCOMPARE(m_prompts->unexpected, 0);
}

void tst_SceneFileFlows::currentSceneToFile()
{
    storeSlots({4});
    m_rig.data->setChnVolume(2, -11.0, true); // the working image, not the stored slot
    QVERIFY(m_rig.inStep());
    const QString file = path(QStringLiteral("now.dspcfg3"));
    m_prompts->answers << file;
    SceneFileFlows::exportScene();

    QCOMPARE(m_prompts->calls.at(0).args,
             (QStringList{"Select a file to save scene ...", "", "*.dspcfg3"}));
    const QByteArray bytes = readAll(file);
    // Six little-endian 32-bit fields: the magic 0x20180104, a zero, 16 inputs, 16 outputs, the
    // image size 0x4044 = 16452 and the current slot 4. Comparing them in hexadecimal shows the
    // differing field at once when it fails.
    QCOMPARE(
        bytes.left(24).toHex(' '),
        QByteArray::fromHex("04011820 00000000 10000000 10000000 44400000 04000000").toHex(' '));
    // The saved image carries the -11 dB of output 2, which the stored slot 4 does not have. Only
    // the first Size bytes of the program image belong to a scene.
    QCOMPARE(bytes.mid(24), qbytes(m_rig.programImage()).left(Size));
    QCOMPARE(notices(), (QStringList{"Reading scene 5 from device ...", "Write scene 5 to file ...",
                                     "Write scene 5 to file successful !"}));
}

void tst_SceneFileFlows::withoutDevice()
{
    // Taken while the unit is still connected. The offline export must write this same
    // configuration from the host's model, with slot 0 in the header.
    const QByteArray working = qbytes(m_rig.programImage()).left(Size);
    m_rig.rig->unplug(m_rig.peer);
    // The disconnect is noticed in the event loop, so the test polls for it. A command started
    // earlier would still take the way through the device.
    QTRY_VERIFY(!m_rig.dev->isOpen());
    m_feedback->clear();

    const QString file = path(QStringLiteral("offline.dspcfg3"));
    m_prompts->answers << file;
    SceneFileFlows::exportScene();
    QCOMPARE(readAll(file), SceneFile::buildSingle(16, 16, 0, working));
    QCOMPARE(notices(),
             (QStringList{"Writing current scene configuration to file...",
                          "Save the current scene configuration to the file successfully!"}));

    // A short file is refused; a good one becomes the running configuration.
    const QString shortFile = path(QStringLiteral("short.dspcfg3"));
    QVERIFY(writeAll(shortFile, readAll(file).chopped(1)));
    m_feedback->clear();
    m_prompts->answers << shortFile;
    SceneFileFlows::importScene();
    QCOMPARE(notices(), QStringList{"The selected file is invalid!"});

    QByteArray other = working;
    // One flipped bit makes the file differ from the running configuration, so an import that did
    // nothing would be noticed. The type 0 set next shows that the offline import repairs the
    // crossover too.
    other[100] = char(other.at(100) ^ 0x40);
    setHpfType(other, 5, 0.0f);
    QVERIFY(writeAll(file, SceneFile::buildSingle(16, 16, 3, other)));
    m_feedback->clear();
    m_prompts->answers << file;
    QSignalSpy loaded(m_rig.dev, &DSPDevice::dspParamLoaded);
    SceneFileFlows::importScene();
    QCOMPARE(m_prompts->calls.last().args,
             (QStringList{"Select a scene file to import ...", folder(), "*.dspcfg3"}));
    // Checked without waiting: offline there is no transfer, and the signal has been emitted
    // exactly once by the time the command returns.
    QCOMPARE(loaded.size(), 1);
    setHpfType(other, 5, 3.0f);
    QCOMPARE(qbytes(m_rig.programImage()).left(Size), other);
    QCOMPARE(notices(),
             (QStringList{"Importing scene file ...", "Scene file imported successfully!"}));

    // The whole-set commands need a device, and say so before asking anything.
    m_feedback->clear();
    const auto asked = m_prompts->calls.size();
    SceneFileFlows::exportAllScene();
    SceneFileFlows::importAllScene();
    QCOMPARE(notices(), (QStringList{"Device not connected", "Device not connected"}));
    // Neither command may ask for a choice or a file that it could not use afterwards. The number
    // of prompts therefore stays the same.
    QCOMPARE(m_prompts->calls.size(), asked);
}

void tst_SceneFileFlows::failedSaveKeepsTheEarlierFile()
{
#ifdef Q_OS_UNIX
    storeSlots({2, 5});
    const QString file = path(QStringLiteral("all.wdspcfg3"));
    const QByteArray earlier("an earlier export");
    QVERIFY(writeAll(file, earlier));

    // The file system takes the header and one image, and breaks off in the second.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit limited = saved;
    // The header and the first image end at 368 + 16452 = 16820 and the complete file would have
    // 33272 bytes. A limit of 21820 therefore falls 5000 bytes into the second image. Only the
    // soft limit is lowered, so that it can be raised again.
    limited.rlim_cur = 368 + Size + 5000;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::exportAllScene();
    // Restored before any comparison of the results. A failing one leaves the function at once,
    // and the limit would then apply to the remaining tests in this process.
    QVERIFY(setrlimit(RLIMIT_FSIZE, &saved) == 0);

    QCOMPARE(readAll(file), earlier);
    // The directory holds nothing but the earlier file, so the broken attempt has left no partial
    // or temporary file behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"all.wdspcfg3"});
    QVERIFY(m_feedback->inOrder({"Write scene 3 to file successful !", "Write scene 6 to file ...",
                                 "Write scene 6 to file failed !"}));
    QVERIFY(!notices().contains(QStringLiteral("Export scene finished !")));
#else
    QSKIP("needs a file size limit");
#endif
}

void tst_SceneFileFlows::unreadablePresetEndsTheBackup()
{
    storeSlots({2, 5});
    const QString file = path(QStringLiteral("all.wdspcfg3"));
    QVERIFY(writeAll(file, "an earlier export"));
    // Slot 3 reads, slot 6 does not: a backup without one of its presets is none.
    std::unique_ptr<ShortDeadlines> shortened;
    // The fault is switched on only when the notice for slot 6 arrives, since slot 3 is read with
    // the same command and has to succeed. The filled pointer marks that this has happened, and it
    // keeps the shortened deadline in force until the test ends.
    m_feedback->onNotice = [this, &shortened](const RecordingFeedback::Notice& n) {
        if (n.text != QLatin1String("Read scene 6 ...") || shortened)
            return;
        neverAck(CmdSelectSceneData);
        shortened = std::make_unique<ShortDeadlines>(
            std::initializer_list<quint32>{quint32(CmdSelectSceneData)});
    };
    m_prompts->answers << SingleChoice << file;
    SceneFileFlows::exportAllScene();

    QCOMPARE(readAll(file), QByteArray("an earlier export"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"all.wdspcfg3"});
    // The list is complete: the export stops at the first unreadable slot and does not report that
    // it has finished.
    QCOMPARE(notices(), (QStringList{"Read scene 3 ...", "Write scene 3 to file ...",
                                     "Write scene 3 to file successful !", "Read scene 6 ...",
                                     "Send request failed !", "Read scene 6 failed !"}));
}

void tst_SceneFileFlows::secondFlowIsRefused()
{
    storeSlots({2, 5});
    const QString file = path(QStringLiteral("all.wdspcfg3"));
    m_prompts->answers << SingleChoice << file;
    bool tried = false;
    // Runs inside the first export, which is waiting for slot 6 at that moment. The flag limits it
    // to one attempt and lets the test verify afterwards that the attempt took place.
    m_feedback->onNotice = [&tried](const RecordingFeedback::Notice& n) {
        if (tried || n.text != QLatin1String("Read scene 6 ..."))
            return;
        tried = true;
        // The user starts another command while the first one waits.
        SceneFileFlows::importAllScene();
        SceneFileFlows::exportScene();
    };
    SceneFileFlows::exportAllScene();
    QVERIFY(tried);
    const QString refused = QStringLiteral(
        "Another scene operation is still running. Please wait until it has finished.");
    // One refusal for each of the two nested commands. The running export is not disturbed by them
    // and still writes its complete file.
    QCOMPARE(m_feedback->count(refused), 2);
    QCOMPARE(m_prompts->calls.size(), 2); // only the first command's choice and file
    QCOMPARE(notices().last(), QStringLiteral("Export scene finished !"));
    QCOMPARE(readAll(file).size(), 368 + 2 * Size);
    QVERIFY(!SceneFileFlows::isRunning());
}

void tst_SceneFileFlows::savedNameGetsItsExtension_data()
{
    QTest::addColumn<bool>("wholeSet");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("replacing"); // the completed name exists already
    QTest::addColumn<bool>("yes");
    QTest::newRow("preset, no extension") << false << "Golf"
                                          << "Golf.dspcfg3" << false << false;
    // A trailing dot is no extension, so it is not doubled: "Golf." becomes "Golf.dspcfg3" and not
    // "Golf..dspcfg3".
    QTest::newRow("preset, bare dot") << false << "Golf."
                                      << "Golf.dspcfg3" << false << false;
    QTest::newRow("preset, own extension kept") << false << "Golf.bak"
                                                << "Golf.bak" << false << false;
    // The file dialog could only ask about the name that was typed, "Golf". The completed name is
    // a different file, so the command has to ask about it itself.
    QTest::newRow("preset, completed name exists, replaced") << false << "Golf"
                                                             << "Golf.dspcfg3" << true << true;
    QTest::newRow("preset, completed name exists, kept") << false << "Golf"
                                                         << "Golf.dspcfg3" << true << false;
    QTest::newRow("whole set, no extension") << true << "Shop"
                                             << "Shop.wdspcfg3" << false << false;
    QTest::newRow("whole set, completed name exists, replaced") << true << "Shop"
                                                                << "Shop.wdspcfg3" << true << true;
}

void tst_SceneFileFlows::savedNameGetsItsExtension()
{
    QFETCH(bool, wholeSet);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, replacing);
    QFETCH(bool, yes);
    storeSlots({4});
    QVERIFY(m_rig.inStep());
    const QByteArray earlier("earlier file");
    if (replacing)
        QVERIFY(writeAll(path(written), earlier));
    if (wholeSet)
        m_prompts->answers << SingleChoice;
    m_prompts->answers << path(typed);
    // The answer is queued only where the question is expected. With no unexpected prompt and no
    // answer left over, the checks below prove that it is asked in exactly these rows.
    if (replacing)
        m_prompts->answers << yes;
    wholeSet ? SceneFileFlows::exportAllScene() : SceneFileFlows::exportScene();

    QCOMPARE(m_prompts->unexpected, 0);
    QCOMPARE(m_prompts->answers.size(), 0);
    if (replacing) {
        const QStringList ask = m_prompts->calls.last().args;
        QCOMPARE(m_prompts->calls.last().kind, QStringLiteral("ask"));
        // The question has to name the completed path that would be overwritten, not the one
        // typed, with the separators of the platform.
        QVERIFY2(ask.at(0).startsWith(QStringLiteral("1 file(s) exist already and will be "
                                                     "replaced:\n") +
                                      QDir::toNativeSeparators(path(written)) + QLatin1Char('\n')),
                 qPrintable(ask.at(0)));
    }
    const bool writes = !replacing || yes;
    // Covers all rows in one comparison: a refused replacement leaves the earlier content, a
    // granted one changes it, and a new file never had it.
    QCOMPARE(readAll(path(written)) == earlier, !writes);
    if (writes) {
        const QByteArray bytes = readAll(path(written));
        QCOMPARE(u32(bytes, 0), 0x20180104u); // both formats start with the magic
        QVERIFY(bytes.size() > Size);
    }
    // The completed name replaces the typed one. No file, not even an empty one, may remain under
    // the name without the extension.
    if (typed != written)
        QVERIFY(!QFileInfo::exists(path(typed)));
    // The next dialog opens where this file went.
    m_prompts->calls.clear();
    SceneFileFlows::exportScene();
    QCOMPARE(m_prompts->calls.at(0).args.at(1), folder());
}

void tst_SceneFileFlows::separateFilesAskBeforeReplacing()
{
    storeSlots({2, 5});
    QVERIFY(m_rig.inStep());
    const QByteArray earlier("earlier file");
    QVERIFY(writeAll(path(QStringLiteral("scene-3.dspcfg3")), earlier));
    QVERIFY(writeAll(path(QStringLiteral("scene-6.dspcfg3")), earlier));
    // The third answer belongs to the question about replacing. It is asked once for all files of
    // the export, not once for each file.
    m_prompts->answers << FilesChoice << m_dir->path() << false;
    SceneFileFlows::exportAllScene();
    QCOMPARE(m_prompts->calls.last().kind, QStringLiteral("ask"));
    QCOMPARE(m_prompts->calls.last().args.at(0),
             QStringLiteral("2 file(s) exist already and will be replaced:\n%1\n%2\n\nReplace?")
                 .arg(QDir::toNativeSeparators(path(QStringLiteral("scene-3.dspcfg3"))),
                      QDir::toNativeSeparators(path(QStringLiteral("scene-6.dspcfg3")))));
    // Refusing keeps both files, so the export does not write a part of the set before it asks.
    QCOMPARE(readAll(path(QStringLiteral("scene-3.dspcfg3"))), earlier);
    QCOMPARE(readAll(path(QStringLiteral("scene-6.dspcfg3"))), earlier);

    m_prompts->calls.clear();
    m_prompts->answers << FilesChoice << m_dir->path() << true;
    SceneFileFlows::exportAllScene();
    // The first round wrote nothing, yet the folder chosen in it is remembered. Index 1 is the
    // folder dialog, as index 0 is the choice between one file and several.
    QCOMPARE(m_prompts->calls.at(1).args.at(1), folder()); // the folder used last
    // The 24 header bytes are skipped to compare the image alone. scene-3 belongs to slot 2 and
    // scene-6 to slot 5.
    QCOMPARE(readAll(path(QStringLiteral("scene-3.dspcfg3"))).mid(24), slotImage(2));
    QCOMPARE(readAll(path(QStringLiteral("scene-6.dspcfg3"))).mid(24), slotImage(5));
    QCOMPARE(m_prompts->unexpected, 0);
}

QTEST_MAIN(tst_SceneFileFlows)
#include "tst_scenefileflows.moc"
