// Scene slots of the simulated DSP: store, recall, delete, current scene, names, the whole
// scene transfer, the six-chunk path of product 0x0102, the cabriolet scene, factory reset,
// and the flash file that keeps all of it over a restart.

#include "hostlink.h"

#include <QtTest>

using namespace hostlink;
using dspsim::Device;
using dspsim::DeviceConfig;

namespace {

constexpr uint32_t CmdReadDspParam = 0x17120053;
constexpr uint32_t CmdLoadScene = 0x17120058;
constexpr uint32_t CmdSaveScene = 0x17120059;
constexpr uint32_t CmdSetCurrentScene = 0x1712005a;
constexpr uint32_t CmdDeleteScene = 0x1712005b;
constexpr uint32_t CmdSelectSceneData = 0x1712005c;
constexpr uint32_t CmdReadSceneData = 0x1712005d;
constexpr uint32_t CmdWriteSceneData = 0x1712005e;
constexpr uint32_t CmdReadGlobalParam = 0x1712005f;
constexpr uint32_t CmdSelectSceneChunkRead = 0x17120060;
constexpr uint32_t CmdSelectSceneChunkWrite = 0x17120061;
constexpr uint32_t CmdReadSceneChunk = 0x17120062;
constexpr uint32_t CmdWriteSceneChunk = 0x17120063;
constexpr uint32_t CmdReadSubChnMix = 0x17120064;
constexpr uint32_t CmdReadSceneNames = 0x17120065;
constexpr uint32_t CmdSetSceneName = 0x17120066;
constexpr uint32_t CmdReadCabriolet = 0x1712006e;
constexpr uint32_t CmdLoadCabrioletScene = 0x1712006f;
constexpr uint32_t CmdFactoryReset = 0x18000001;
constexpr uint32_t CmdSetChnOutput = 0x20000009;
constexpr uint32_t CmdSetSource = 0x2000001a;
constexpr uint32_t CmdSetSubMix = 0x20000021;
constexpr uint32_t CmdSetCabrioletScene = 0x20000026;

// Sizes in bytes. A twelve-output scene is twelve channel records of Rec12 bytes plus 4 reserved
// bytes: 12 * 992 + 4 = 11908. In the device image the global values start right after the scene,
// so tests address them as Scene12 or Scene16 plus an offset.
constexpr size_t Scene16 = 16452, Scene12 = 11908, Rec12 = 992;

// Takes an int so that a pid fetched from a data row can be passed directly. Fields other than the
// product id keep their DeviceConfig defaults, and tests that need more change the returned copy
// before building a Device from it.
DeviceConfig config(int pid)
{
    DeviceConfig cfg;
    cfg.productId = uint16_t(pid);
    return cfg;
}

// Payload of CmdSetChnOutput: the zero-based channel, its level in dB, then four fixed values that
// the tests keep the same so that only the level differs. The level shows up as the first float of
// that channel's record: image offset 0 for channel 0, offset Rec12 for channel 1 of a
// twelve-output unit.
Bytes level(int chn, float dB)
{
    return Payload().i(chn).f(dB).f(0).f(0).f(1).f(0).bytes();
}
// The slot number is written signed, so -1 can be sent as a bad slot. A test with a local variable
// called slot has to write ::slot to reach this function.
Bytes slot(int s)
{
    return Payload().i(s).bytes();
}

// Cuts the global values off a device image. They hold the current scene and the valid mask, which
// change on a save, so a whole image would not compare equal to a stored scene.
Bytes scenePart(const Bytes& image, size_t sceneSize)
{
    return Bytes(image.begin(), image.begin() + long(sceneSize));
}

// Recognisable scene content: word i holds i * 7 + salt; the 4 reserved bytes at the end are 0.
Bytes pattern(size_t size, uint32_t salt)
{
    Bytes b(size, 0);
    // The bound stops one word early to leave the reserved word at 0. For Scene12 there are 2977
    // words, so w runs from 0 to 2975 and word 2976 stays zero. Since values differ from word to
    // word, data stored at a wrong offset fails the comparison.
    for (size_t w = 0; w + 1 < size / 4; ++w)
        put32(&b[w * 4], uint32_t(w) * 7 + salt);
    return b;
}

// Builds the fixed 32-byte name field, padded with NULs. A longer name is cut at 32 bytes, and one
// of exactly 32 bytes leaves no room for a terminating NUL.
Bytes nameField(const QByteArray& name)
{
    Bytes b(32, 0);
    std::copy_n(name.begin(), std::min<int>(name.size(), 32), b.begin());
    return b;
}

} // namespace

// Each test builds its own Device, so no state passes from one test to the next and they can run
// in any order or alone. Qt Test calls a function ending in _data first and then runs its namesake
// once per row. The result of send() tests true when the device acknowledged the command, so
// !send() expects a refusal.
class tst_SimScenes : public QObject
{
    Q_OBJECT

private slots:
    void storeRecallDelete();
    void slotOutOfRange_data();
    void slotOutOfRange();
    void setCurrentScene();
    void storeIntoCabrioletScene_data();
    void storeIntoCabrioletScene();
    void cabrioletInputAndRecall();
    void sceneNames();
    void wholeSceneTransfer_data();
    void wholeSceneTransfer();
    void wholeSceneRefusals();
    void sixChunkPath();
    void chunkRecordForAnotherSlot();
    void chunkPathOnlyOnTwelveOutputs();
    void globalPartFollowsScenes();
    void factoryReset();
    void flashKeepsPresets();
    void flashFileDamagedOrForeign();
    void unreadableFlashFileIsNeverOverwritten_data();
    void unreadableFlashFileIsNeverOverwritten();
    void plugCycleStartsFromStoredScene();
};

void tst_SimScenes::storeRecallDelete()
{
    Device d(config(0x0103));
    // Taken before the first edit, as the reference for what an empty slot has to yield later on.
    const Bytes factoryScene = scenePart(d.image(), Scene16);
    QVERIFY(send(d, CmdSetChnOutput, level(0, -6)));
    QVERIFY(send(d, CmdSaveScene, slot(3)));
    // The mask has one bit per slot, bit 0 for slot 0, so a save into slot 3 alone gives 8. The
    // save also makes slot 3 the current scene.
    QCOMPARE(d.sceneValidMask(), 1u << 3);
    QCOMPARE(d.currentScene(), 3);
    QCOMPARE(d.sceneImage(3), scenePart(d.image(), Scene16));

    // A live edit, then recall: the stored scene comes back.
    QVERIFY(send(d, CmdSetChnOutput, level(0, -1)));
    QVERIFY(send(d, CmdLoadScene, slot(3)));
    QCOMPARE(f32(&d.image()[0]), -6.0f);

    // Recalling a slot that holds nothing loads the factory scene (and is acknowledged, as the
    // recall of slot 0 after a factory reset needs).
    QVERIFY(send(d, CmdLoadScene, slot(7)));
    QCOMPARE(scenePart(d.image(), Scene16), factoryScene);
    QCOMPARE(d.currentScene(), 7);

    // Deleting a slot other than the current one leaves the current scene at 7. The image of a
    // deleted slot reads as the factory scene again, the same as one that was never stored.
    QVERIFY(send(d, CmdDeleteScene, slot(3)));
    QCOMPARE(d.sceneValidMask(), 0u);
    QCOMPARE(d.sceneImage(3), factoryScene);
    QCOMPARE(d.currentScene(), 7);
}

// Crosses five commands with three bad slots, which gives 15 rows. The value 4 is fine on a
// ten-slot unit and wrong on a four-slot one, so those rows show that the limit comes from the
// configuration and not from a fixed 10.
void tst_SimScenes::slotOutOfRange_data()
{
    QTest::addColumn<uint>("cmd");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("slotCount");
    const uint cmds[] = {CmdLoadScene, CmdSaveScene, CmdDeleteScene, CmdSelectSceneData,
                         CmdLoadCabrioletScene};
    const char* names[] = {"load", "save", "delete", "select", "cabriolet load"};
    for (int i = 0; i < 5; ++i) {
        QTest::addRow("%s -1", names[i]) << cmds[i] << -1 << 10;
        QTest::addRow("%s 10", names[i]) << cmds[i] << 10 << 10;
        QTest::addRow("%s 4 of 4 slots", names[i]) << cmds[i] << 4 << 4;
    }
}

void tst_SimScenes::slotOutOfRange()
{
    QFETCH(uint, cmd);
    QFETCH(int, slot);
    QFETCH(int, slotCount);
    DeviceConfig cfg = config(0x0103);
    cfg.sceneSlotCount = slotCount;
    Device d(cfg);
    // The whole image is kept, global part included, so a refused command that still moved the
    // current scene would be noticed as well.
    const Bytes before = d.image();
    // Waited-for scene commands with a bad slot are not acknowledged: the host reports failure.
    QVERIFY(!send(d, cmd, ::slot(slot)));
    QCOMPARE(d.image(), before);
    QCOMPARE(d.sceneValidMask(), 0u);
    // The highest legal slot, 9 or 3 depending on the row, has to be accepted. This pins the limit
    // from the other side and shows that the refusal above was due to the slot number and not to
    // the command.
    QVERIFY(send(d, cmd, ::slot(slotCount - 1)));
}

void tst_SimScenes::setCurrentScene()
{
    Device d(config(0x0101));
    QVERIFY(send(d, CmdSetCurrentScene, slot(6)));
    QCOMPARE(d.currentScene(), 6);
    // The current scene is also mirrored in the global part of the image, 80 bytes after the end
    // of the scene, and both views have to agree.
    QCOMPARE(i32(&d.image()[Scene12 + 80]), 6);
    // Out of range: acknowledged (the host does not wait for it), nothing changes.
    QVERIFY(send(d, CmdSetCurrentScene, slot(10)));
    QCOMPARE(d.currentScene(), 6);
}

// The same save is run on both kinds of unit. The expected current scene is the starting value 0
// where the cabriolet function is supported, and the saved slot 2 where it is not.
void tst_SimScenes::storeIntoCabrioletScene_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<int>("current");
    QTest::newRow("cabriolet unit keeps the current scene") << true << 0;
    QTest::newRow("other unit makes it current") << false << 2;
}

void tst_SimScenes::storeIntoCabrioletScene()
{
    QFETCH(bool, supported);
    QFETCH(int, current);
    DeviceConfig cfg = config(0x0103);
    cfg.cabrioletSupported = supported;
    Device d(cfg);
    // The cabriolet scene must be assigned before the save, because the rule under test applies to
    // a save into the slot that already has that role. The assignment itself is accepted on both
    // kinds of unit.
    QVERIFY(send(d, CmdSetCabrioletScene, slot(2)));
    QCOMPARE(d.cabrioletScene(), 2);
    QVERIFY(send(d, CmdSaveScene, slot(2)));
    QCOMPARE(d.sceneValidMask(), 1u << 2);
    QCOMPARE(d.currentScene(), current);
}

void tst_SimScenes::cabrioletInputAndRecall()
{
    DeviceConfig cfg = config(0x0101);
    cfg.cabrioletSupported = true;
    Device d(cfg);
    QVERIFY(send(d, CmdSetCabrioletScene, slot(2)));
    QVERIFY(send(d, CmdSetChnOutput, level(1, -9)));
    QVERIFY(send(d, CmdSaveScene, slot(2)));
    // Moves the live level away from the stored -9 dB. Without this step the check after the input
    // is switched on would pass even if nothing had been loaded.
    QVERIFY(send(d, CmdSetChnOutput, level(1, 0)));

    d.setCabrioletInput(true);
    QCOMPARE(f32(&d.image()[Rec12]), -9.0f); // the cabriolet scene plays
    auto r = send(d, CmdReadCabriolet);
    QVERIFY(r);
    // The reply begins with the input state, 1 for on, followed at byte 4 by the signed number of
    // the cabriolet scene in use.
    QCOMPARE(u32(payload(*r)), 1u);
    QCOMPARE(i32(payload(*r) + 4), 2);

    QVERIFY(send(d, CmdLoadCabrioletScene, slot(4)));
    r = send(d, CmdReadCabriolet);
    QVERIFY(r);
    QCOMPARE(i32(payload(*r) + 4), 4);
    QCOMPARE(d.currentScene(), 0); // a cabriolet recall is not a scene change

    d.setCabrioletInput(false);
    r = send(d, CmdReadCabriolet);
    QVERIFY(r);
    QCOMPARE(u32(payload(*r)), 0u);
    // With the input off no cabriolet scene is in use, which the reply reports as -1. Slot 0 could
    // not serve for that, as it is a valid scene.
    QCOMPARE(i32(payload(*r) + 4), -1);
    QCOMPARE(f32(&d.image()[Rec12]), 0.0f); // back to the current scene's stored image
}

void tst_SimScenes::sceneNames()
{
    Device d(config(0x0103));
    QVERIFY(send(d, CmdSetSceneName, Payload().u(2).raw(nameField("Bass Heavy")).bytes()));
    // A name that fills the field must survive whole. Code that looks for a terminating NUL would
    // run on into whatever follows the field.
    const QByteArray full(32, 'Z'); // 32 bytes, no terminating NUL
    QVERIFY(send(d, CmdSetSceneName, Payload().u(9).raw(nameField(full)).bytes()));
    // Slot 10 does not exist: acknowledged, ignored.
    QVERIFY(send(d, CmdSetSceneName, Payload().u(10).raw(nameField("X")).bytes()));

    // Ten slots of 32 bytes make 320 bytes, with slot n at offset n * 32: slot 2 covers 64 to 95
    // and slot 9 covers 288 to 319. Slot 0 was not renamed, so it still has its default name.
    const auto names = chunkedRead(d, CmdReadSceneNames, 320);
    QVERIFY(names);
    QCOMPARE(Bytes(names->begin() + 64, names->begin() + 96), nameField("Bass Heavy"));
    QCOMPARE(Bytes(names->begin() + 288, names->end()), nameField(full));
    QCOMPARE(Bytes(names->begin(), names->begin() + 32), nameField("POS1"));
    // The accessor returns names without the NUL padding, so "Bass Heavy" has length 10 here
    // although its field on the wire has 32 bytes.
    QCOMPARE(d.sceneNames().at(2), std::string("Bass Heavy"));
    QCOMPARE(d.sceneNames().at(9), std::string(32, 'Z'));
}

void tst_SimScenes::wholeSceneTransfer_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("size");
    QTest::newRow("16/16") << 0x0103 << int(Scene16);
    QTest::newRow("8/12 0x0101") << 0x0101 << int(Scene12);
}

void tst_SimScenes::wholeSceneTransfer()
{
    QFETCH(int, pid);
    QFETCH(int, size);
    Device d(config(pid));
    const Bytes working = d.image();
    const Bytes scene = pattern(size_t(size), 5);
    // The data commands carry word offsets but no slot number, so the slot has to be selected
    // beforehand. The write fills slot 5 and marks it valid without touching the working scene.
    QVERIFY(send(d, CmdSelectSceneData, slot(5)));
    QVERIFY(chunkedWrite(d, CmdWriteSceneData, scene));
    QCOMPARE(d.sceneImage(5), scene);
    QCOMPARE(d.sceneValidMask(), 1u << 5);
    // Storing a scene does not change what plays.
    QCOMPARE(scenePart(d.image(), size_t(size)), scenePart(working, size_t(size)));

    QVERIFY(send(d, CmdSelectSceneData, slot(5)));
    const auto back = chunkedRead(d, CmdReadSceneData, size_t(size));
    QVERIFY(back);
    QCOMPARE(*back, scene);

    // Recall makes it the working scene.
    QVERIFY(send(d, CmdLoadScene, slot(5)));
    QCOMPARE(scenePart(d.image(), size_t(size)), scene);
}

// The write payload is a word offset, a word count and the data, so a count of 10 goes with 40
// bytes. A 16452-byte scene has 4113 words, numbered 0 to 4112, which makes 4113 the first offset
// outside it.
void tst_SimScenes::wholeSceneRefusals()
{
    Device d(config(0x0103));
    // No slot selected yet.
    QVERIFY(!send(d, CmdWriteSceneData, Payload().u(0).u(10).zeros(40).bytes()));
    QVERIFY(!send(d, CmdReadSceneData, Payload().u(0).u(10).bytes()));
    QVERIFY(send(d, CmdSelectSceneData, slot(1)));
    // A gap: offset 10 before offset 0.
    QVERIFY(!send(d, CmdWriteSceneData, Payload().u(10).u(10).zeros(40).bytes()));
    // Past the end of a 4113-word scene.
    QVERIFY(!send(d, CmdWriteSceneData, Payload().u(4113).u(10).zeros(40).bytes()));
    // A scene written only in part is not stored.
    QVERIFY(send(d, CmdWriteSceneData, Payload().u(0).u(10).zeros(40).bytes()));
    QCOMPARE(d.sceneValidMask(), 0u);
}

// Moves one scene in six records, each with two channel records, and reads it back the same way.
// The working scene must stay at its factory content throughout.
void tst_SimScenes::sixChunkPath()
{
    Device d(config(0x0102));
    const Bytes factory = d.image();
    const Bytes scene = pattern(Scene12, 11);
    for (int k = 0; k < 6; ++k) {
        QVERIFY(send(d, CmdSelectSceneChunkWrite, Payload().i(2).i(k).bytes()));
        // A record is 24020 bytes: slot at 0, chunk number at 4, the first channel record at 8 and
        // the second at 12012. The bytes between and after them stay zero in this test.
        Bytes rec(24020, 0);
        put32(&rec[0], 2);
        put32(&rec[4], uint32_t(k));
        // Chunk k carries channel records 2k and 2k + 1. For k = 5 these are scene bytes 9920 to
        // 10911 and 10912 to 11903.
        std::copy_n(scene.begin() + long(2 * k * Rec12), Rec12, rec.begin() + 8);
        std::copy_n(scene.begin() + long((2 * k + 1) * Rec12), Rec12, rec.begin() + 12012);
        QVERIFY(chunkedWrite(d, CmdWriteSceneChunk, rec));
        // The slot counts as stored only after the sixth chunk.
        QCOMPARE(d.sceneValidMask(), k == 5 ? 1u << 2 : 0u);
    }
    // The six chunks cover 11904 of the 11908 bytes. The 4 reserved bytes are never sent, so this
    // whole-scene comparison holds because pattern() leaves them at 0.
    QCOMPARE(d.sceneImage(2), scene);
    QCOMPARE(scenePart(d.image(), Scene12), scenePart(factory, Scene12));

    for (int k = 0; k < 6; ++k) {
        QVERIFY(send(d, CmdSelectSceneChunkRead, Payload().i(2).i(k).bytes()));
        int packets = 0;
        const auto rec = chunkedRead(d, CmdReadSceneChunk, 24020, &packets);
        QVERIFY(rec);
        // 24020 bytes are 6005 words. At ten words a packet that takes 600 full packets and a last
        // one with five words.
        QCOMPARE(packets, 601);
        QCOMPARE(i32(&(*rec)[0]), 2);
        QCOMPARE(i32(&(*rec)[4]), k);
        QCOMPARE(
            Bytes(rec->begin() + 8, rec->begin() + 8 + long(Rec12)),
            Bytes(scene.begin() + long(2 * k * Rec12), scene.begin() + long((2 * k + 1) * Rec12)));
        QCOMPARE(Bytes(rec->begin() + 12012, rec->begin() + 12012 + long(Rec12)),
                 Bytes(scene.begin() + long((2 * k + 1) * Rec12),
                       scene.begin() + long((2 * k + 2) * Rec12)));
    }
}

void tst_SimScenes::chunkRecordForAnotherSlot()
{
    Device d(config(0x0101));
    QVERIFY(send(d, CmdSelectSceneChunkWrite, Payload().i(2).i(5).bytes()));
    Bytes rec(24020, 0);
    put32(&rec[0], 3); // names slot 3, slot 2 was selected
    // The chunk number matches the selection, so the slot number is the one mismatch that can
    // cause the refusal.
    put32(&rec[4], 5);
    QVERIFY(!chunkedWrite(d, CmdWriteSceneChunk, rec)); // the last chunk is not acknowledged
    QCOMPARE(d.sceneValidMask(), 0u);
    // Chunk numbers beyond 5 are refused.
    QVERIFY(!send(d, CmdSelectSceneChunkRead, Payload().i(2).i(6).bytes()));
}

// Product 0x0103 has sixteen outputs. Both select commands and the chunk read have to be refused
// there, even with slot 0 and chunk 0, which are in range.
void tst_SimScenes::chunkPathOnlyOnTwelveOutputs()
{
    Device d(config(0x0103));
    QVERIFY(!send(d, CmdSelectSceneChunkRead, Payload().i(0).i(0).bytes()));
    QVERIFY(!send(d, CmdSelectSceneChunkWrite, Payload().i(0).i(0).bytes()));
    QVERIFY(!send(d, CmdReadSceneChunk, Payload().u(0).u(10).bytes()));
}

void tst_SimScenes::globalPartFollowsScenes()
{
    Device d(config(0x0102));
    // The saves run in descending slot order on purpose for the check: the current scene must be
    // 1, the slot saved last, and not the highest valid one. The mask collects both bits, 16 + 2 =
    // 18.
    QVERIFY(send(d, CmdSaveScene, slot(4)));
    QVERIFY(send(d, CmdSaveScene, slot(1)));
    const auto g = chunkedRead(d, CmdReadGlobalParam, 96);
    QVERIFY(g);
    QCOMPARE(i32(&(*g)[80]), 1);                     // currentScene
    QCOMPARE(u32(&(*g)[84]), (1u << 4) | (1u << 1)); // sceneValidMask
}

void tst_SimScenes::factoryReset()
{
    // An untouched device with the same configuration supplies the expected values, so the test
    // does not have to spell out the factory content.
    Device fresh(config(0x0103));
    Device d(config(0x0103));
    // Changes one thing in each area that is compared after the reset: working scene, stored slot,
    // name, global values and sub mix. An area left at its default could not show whether the
    // reset reached it.
    QVERIFY(send(d, CmdSetChnOutput, level(3, -12)));
    QVERIFY(send(d, CmdSaveScene, slot(1)));
    QVERIFY(send(d, CmdSetSceneName, Payload().u(1).raw(nameField("Mine")).bytes()));
    QVERIFY(send(d, CmdSetSource, Payload().i(2).bytes()));
    QVERIFY(send(d, CmdSetCabrioletScene, slot(5)));
    QVERIFY(send(d, CmdSetSubMix, Payload().f(1).i(1).f(1).f(5).f(5).f(1).u(0).bytes()));

    const auto ack = send(d, CmdFactoryReset);
    QVERIFY(ack);
    QCOMPARE(cmdOf(*ack), CmdFactoryReset);
    QCOMPARE(d.image(), fresh.image());
    QCOMPARE(d.sceneValidMask(), 0u);
    QCOMPARE(d.currentScene(), 0);
    QCOMPARE(d.sceneImage(1), scenePart(fresh.image(), Scene16));
    QCOMPARE(d.sceneNames(), fresh.sceneNames());
    QCOMPARE(d.sceneNames().at(1), std::string("POS2"));
    QCOMPARE(d.subBlock(), fresh.subBlock());
    // Reads the image through the host protocol too, so the reply is checked and not just the
    // accessor. Its 16556 bytes are the 16452-byte scene and 104 bytes of global values.
    const auto img = chunkedRead(d, CmdReadDspParam, 16556);
    QVERIFY(img);
    QCOMPARE(*img, fresh.image());
}

// Fills a device, flushes it to a file, destroys it and builds a second one from the same
// configuration. What the second one shows can therefore have come only from the file.
void tst_SimScenes::flashKeepsPresets()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DeviceConfig cfg = config(0x0101);
    cfg.flashFile = dir.filePath(QStringLiteral("flash.bin")).toStdString();
    Bytes stored;
    Bytes sub;
    {
        Device d(cfg);
        QVERIFY(send(d, CmdSetChnOutput, level(0, -6)));
        QVERIFY(send(d, CmdSaveScene, slot(1)));
        stored = d.sceneImage(1);
        QVERIFY(send(d, CmdSetSceneName, Payload().u(1).raw(nameField("Club")).bytes()));
        // Source and sub mix are set after the save, so they are not part of the stored scene.
        // Finding them after the restart shows that the file keeps them separately from the slots.
        QVERIFY(send(d, CmdSetSource, Payload().i(3).bytes()));
        QVERIFY(send(d, CmdSetSubMix, Payload().f(1).i(3).f(0.5f).f(9).f(9).f(0.5f).u(0).bytes()));
        sub = d.subBlock();
        // This edit must not survive: the restarted unit has to show the saved -6 dB and not -2
        // dB.
        QVERIFY(send(d, CmdSetChnOutput, level(0, -2))); // not stored in a slot
        QVERIFY(d.flushFlash());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("flash.bin"))));
    }
    // Written by rename: nothing but the flash file is left in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("flash.bin")});

    Device again(cfg);
    QCOMPARE(again.currentScene(), 1);
    QCOMPARE(again.sceneValidMask(), 1u << 1);
    QCOMPARE(again.sceneNames().at(1), std::string("Club"));
    QCOMPARE(again.sceneImage(1), stored);
    QCOMPARE(scenePart(again.image(), Scene12), stored); // powers up with the current scene
    QCOMPARE(f32(&again.image()[0]), -6.0f);
    QCOMPARE(i32(&again.image()[Scene12 + 76]), 3); // source
    QCOMPARE(again.subBlock(), sub);
    const auto r = chunkedRead(again, CmdReadSubChnMix, 48);
    QVERIFY(r);
    QCOMPARE(*r, sub);
}

void tst_SimScenes::flashFileDamagedOrForeign()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flash.bin"));
    DeviceConfig big = config(0x0103);
    big.flashFile = path.toStdString();
    {
        // The inner scope destroys the device before the next one opens the same path, so two
        // devices never share the file.
        Device d(big);
        QVERIFY(send(d, CmdSaveScene, slot(2)));
        QVERIFY(d.flushFlash());
    }
    // Another product family does not take the file.
    DeviceConfig small = config(0x0101);
    small.flashFile = path.toStdString();
    {
        Device d(small);
        QCOMPARE(d.sceneValidMask(), 0u);
    }
    // One flipped byte: the CRC fails and the unit starts from factory state.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(40);
    f.write("\x7f", 1);
    f.close();
    Device d(big);
    QCOMPARE(d.sceneValidMask(), 0u);
    // The reference is a temporary device built without the damaged file. Comparing whole images
    // also covers the global values, which must not be taken over in part from a file that failed
    // its check.
    QCOMPARE(d.image(), Device(config(0x0103)).image());
}

void tst_SimScenes::unreadableFlashFileIsNeverOverwritten_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("refused") << false;
    QTest::newRow("replaced, with a backup") << true;
}

void tst_SimScenes::unreadableFlashFileIsNeverOverwritten()
{
    QFETCH(bool, replace);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flash.bin"));
    const QByteArray someoneElses(100, 'x');
    {
        // The scope closes the file, and with that writes out its buffer, before a Device looks at
        // it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(someoneElses);
    }
    DeviceConfig cfg = config(0x0103);
    cfg.flashFile = path.toStdString();
    cfg.replaceFlash = replace;
    {
        Device d(cfg);
        // One line for both rows: with replacement allowed there is no error, otherwise the error
        // text must be set.
        QCOMPARE(d.flashError().empty(), replace);
        // In the refusing row the unit still works: the save is acknowledged and flushFlash()
        // returns true, although the file on disk stays as it was.
        QVERIFY(send(d, CmdSaveScene, slot(2)));
        QVERIFY(d.flushFlash());
    }
    // A file that cannot be opened gives an empty array, which differs from the 100 expected
    // bytes, so a missing file fails the comparison.
    auto contents = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    if (!replace) {
        QCOMPARE(contents(path), someoneElses);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
        return;
    }
    QCOMPARE(contents(path + QStringLiteral(".bak")), someoneElses);
    // Replacement is switched off for the second start. An empty error then shows that the new
    // file is readable in its own right and was not simply replaced once more.
    cfg.replaceFlash = false;
    Device again(cfg);
    QVERIFY(again.flashError().empty());
    QCOMPARE(again.sceneValidMask(), 1u << 2);
}

// Uses one Device object throughout and sets no flash file, so this covers what unplug() and
// plugIn() do by themselves. Slot 0 is saved first because plugging in reloads the current scene
// from its slot.
void tst_SimScenes::plugCycleStartsFromStoredScene()
{
    Device d(config(0x0103));
    QVERIFY(send(d, CmdSetChnOutput, level(0, -6)));
    QVERIFY(send(d, CmdSaveScene, slot(0)));
    QVERIFY(send(d, CmdSetChnOutput, level(0, -1)));
    QVERIFY(send(d, CmdSetSource, Payload().i(2).bytes()));
    d.unplug();
    d.plugIn();
    QCOMPARE(f32(&d.image()[0]), -6.0f);        // unsaved live edit gone
    // The source was changed after the save and still reads 2, so reloading the scene must leave
    // the global part alone. On this sixteen-output unit it lies at offset 84 of the global
    // values, against 76 on the twelve-output one.
    QCOMPARE(i32(&d.image()[Scene16 + 84]), 2); // global values kept
}

// Runs the tests without a GUI application object, so no display is needed. The moc output is
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_SimScenes)
#include "tst_simscenes.moc"
