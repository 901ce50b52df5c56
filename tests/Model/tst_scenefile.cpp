// Scene files: the headers written byte for byte for both families, which single-scene and
// whole-set files are accepted and which are refused, names in their 32-byte fields, the
// crossover repair, and saves that fail leaving the earlier file as it was.

#include "imagelayout.h"
#include "scenefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace SceneFile;

namespace {

// fromHex() skips the spaces, so headers can be written in groups of four bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Recognisable image content: byte i holds i * 13 + salt.
QByteArray pattern(int size, int salt)
{
    QByteArray b(size, '\0');
    // The conversion to char wraps at 256. As 13 is odd, the pattern repeats only after 256 bytes,
    // and two slots with different salts differ at every byte.
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 13 + salt);
    return b;
}

// Overwrites four bytes in place, so offset + 4 must lie within the array. data() detaches first:
// a copy can be changed while the array it came from stays as it was.
void put32(QByteArray& b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + offset);
}

// The index counts floats, not bytes: index 251 is byte 1004.
float floatAt(const QByteArray& b, int floatIndex)
{
    return qFromLittleEndian<float>(b.constData() + 4 * floatIndex);
}

// A whole-set file with the given slots, images pattern(size, slot).
QByteArray wholeFile(quint32 mask, int size, int cabriolet = -1)
{
    QStringList names;
    int count = 0;
    for (int i = 0; i < SlotCount; ++i) {
        names << QStringLiteral("N%1").arg(i);
        // The count follows from the mask, so the two agree unless a test changes one afterwards.
        // Mask 0x24 has bits 2 and 5 set and gives 2.
        count += (mask >> i) & 1;
    }
    QByteArray file = buildWholeSetHeader(mask, size, count, cabriolet, names);
    for (int i = 0; i < SlotCount; ++i)
        if (mask & (1u << i))
            file += pattern(size, i);
    // Images follow the header in rising slot order without gaps; empty slots take no space.
    return file;
}

} // namespace

class tst_SceneFile : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void singleFileBytes_data();
    void singleFileBytes();
    void wholeSetHeaderBytes();
    void readSingle_data();
    void readSingle();
    void readWholeSet_data();
    void readWholeSet();
    void wholeSetNamesAndImages();
    void longNamesFillTheirField_data();
    void longNamesFillTheirField();
    void crossoverRepair_data();
    void crossoverRepair();
    void saveReplacesTheFile();
    void failedSaveKeepsTheOldFile();

private:
    QString writeTemp(const QString& name, const QByteArray& bytes);
    // Replaced before each test and each data row, which deletes the earlier directory with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_SceneFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns an empty path if the file cannot be opened or is written short; callers check for that.
// The file is closed on return, so its content is on hand for the reader.
QString tst_SceneFile::writeTemp(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void tst_SceneFile::singleFileBytes_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("scene");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("total");

    // The header is six little-endian words: magic, zero, inputs, outputs, image size, scene. The
    // size 842e0000 is 0x2E84, or 11908, and with the 24 header bytes the file has 11932.
    QTest::newRow("8/12, slot 3") << 8 << 12 << 11908 << 3
                                  << hex("04011820 00000000 08000000 0c000000 842e0000 03000000")
                                  << 11932;
    QTest::newRow("16/16, slot 9")
        << 16 << 16 << 16452 << 9 << hex("04011820 00000000 10000000 10000000 44400000 09000000")
        << 16476;
}

void tst_SceneFile::singleFileBytes()
{
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(int, size);
    QFETCH(int, scene);
    QFETCH(QByteArray, header);
    QFETCH(int, total);

    const QByteArray image = pattern(size, 1);
    const QByteArray file = buildSingle(inputs, outputs, scene, image);
    QCOMPARE(file.size(), total);
    QCOMPARE(file.left(24).toHex(' '), header.toHex(' '));
    QCOMPARE(file.mid(24), image);
}

void tst_SceneFile::wholeSetHeaderBytes()
{
    // The name list stops after four entries, and the third is empty although its slot is in the
    // mask. Both must give zero bytes, not shift the names after them.
    const QByteArray header = buildWholeSetHeader(0x24, 16452, 2, 7, {"POS1", "Bass", "", "x"});
    QCOMPARE(header.size(), 368);
    QCOMPARE(header.left(20).toHex(' '),
             hex("04011820 24000000 44400000 02000000 07000000").toHex(' '));
    QCOMPARE(header.mid(20, 28), QByteArray(28, '\0'));
    // The names begin at byte 48, 32 bytes apart: name 1 is at 80, name 3 at 144. Ten of them end
    // at 48 + 320 = 368, the header size.
    QCOMPARE(header.mid(48, 32), QByteArray("POS1") + QByteArray(28, '\0'));
    QCOMPARE(header.mid(80, 32), QByteArray("Bass") + QByteArray(28, '\0'));
    QCOMPARE(header.mid(112, 32), QByteArray(32, '\0'));
    QCOMPARE(header.mid(144, 32), QByteArray("x") + QByteArray(31, '\0'));
    // Missing names are empty fields; no cabriolet scene is -1.
    QCOMPARE(header.mid(176), QByteArray(192, '\0'));
    // The cabriolet scene is the word at byte 16, and -1 is stored as four FF bytes.
    QCOMPARE(buildWholeSetHeader(0, 11908, 0, -1, {}).mid(16, 4), hex("ffffffff"));
}

void tst_SceneFile::readSingle_data()
{
    QTest::addColumn<int>("fileFamilySize"); // image size the file was written for
    QTest::addColumn<int>("readAsSize");     // the family current when it is read
    QTest::addColumn<int>("field");          // header offset to overwrite, -1 none
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("lengthChange"); // bytes appended (+) or cut off (-)
    QTest::addColumn<int>("expectedIndex");

    QTest::newRow("16/16 as written") << 16452 << 16452 << -1 << 0u << 0 << 4;
    QTest::newRow("8/12 as written") << 11908 << 11908 << -1 << 0u << 0 << 4;
    QTest::newRow("one extra byte accepted") << 16452 << 16452 << -1 << 0u << 1 << 4;
    QTest::newRow("a long tail accepted") << 11908 << 11908 << -1 << 0u << 5000 << 4;
    QTest::newRow("one byte short") << 16452 << 16452 << -1 << 0u << -1 << -1;
    // Cutting off 16452 bytes leaves just the 24-byte header.
    QTest::newRow("header only") << 16452 << 16452 << -1 << 0u << -16452 << -1;
    QTest::newRow("empty") << 11908 << 11908 << -1 << 0u << -11932 << -1;
    // The size field decides the family, not the file name, which is the same for the rows of this
    // test.
    QTest::newRow(".dspcfg3 while the 8/12 is current") << 16452 << 11908 << -1 << 0u << 0 << -1;
    QTest::newRow(".dspcfg2 while the 16/16 is current") << 11908 << 16452 << -1 << 0u << 0 << -1;
    QTest::newRow("wrong magic") << 16452 << 16452 << 0 << 0x20180105u << 0 << -1;
    QTest::newRow("size field off by 4") << 16452 << 16452 << 16 << 16448u << 0 << -1;
    // Scene indexes run from 0 to 9, so this is the last one accepted.
    QTest::newRow("scene index 9") << 16452 << 16452 << 20 << 9u << 0 << 9;
    QTest::newRow("scene index 10") << 16452 << 16452 << 20 << 10u << 0 << -1;
    QTest::newRow("scene index -1") << 16452 << 16452 << 20 << 0xFFFFFFFFu << 0 << -1;
    // As a signed number this is far below zero; a check against the upper bound alone would let
    // it through.
    QTest::newRow("scene index 0x80000000") << 11908 << 11908 << 20 << 0x80000000u << 0 << -1;
    // The counts are information only.
    QTest::newRow("odd output count") << 16452 << 16452 << 12 << 99u << 0 << 4;
    QTest::newRow("reserved word set") << 16452 << 16452 << 4 << 1u << 0 << 4;
}

void tst_SceneFile::readSingle()
{
    QFETCH(int, fileFamilySize);
    QFETCH(int, readAsSize);
    QFETCH(int, field);
    QFETCH(quint32, value);
    QFETCH(int, lengthChange);
    QFETCH(int, expectedIndex);

    const QByteArray image = pattern(fileFamilySize, 7);
    // The counts are 16/16 even for the 8/12 image. That is no obstacle, since the reader goes by
    // the size field.
    QByteArray file = buildSingle(16, 16, 4, image);
    if (field >= 0)
        put32(file, field, value);
    // A positive change appends filler; zero or a negative one goes to chop(), which does nothing
    // for zero.
    if (lengthChange > 0)
        file.append(QByteArray(lengthChange, '\x5a'));
    else
        file.chop(-lengthChange);
    const QString path = writeTemp(QStringLiteral("scene.dspcfg"), file);
    QVERIFY(!path.isEmpty());

    const SingleScene read = readSceneFile(path, readAsSize);
    QCOMPARE(read.sceneIndex, expectedIndex);
    QCOMPARE(read.isValid(), expectedIndex >= 0);
    // The image must come back without the appended bytes, and a refused file must give no image
    // at all.
    QCOMPARE(read.image, expectedIndex >= 0 ? image : QByteArray());
}

void tst_SceneFile::readWholeSet_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("valid");

    const QByteArray slots25 = wholeFile(0x24, 16452);
    QTest::newRow("slots 2 and 5") << slots25 << 16452 << true;
    // Unlike a single scene, a whole set must have exactly the length its header implies, so an
    // extra byte is refused.
    QTest::newRow("slots 2 and 5, one extra byte")
        << slots25 + QByteArray(1, '\0') << 16452 << false;
    QTest::newRow("slots 2 and 5, one byte short") << slots25.chopped(1) << 16452 << false;
    QTest::newRow("read while the 8/12 is current") << slots25 << 11908 << false;
    // A set without scenes is valid and consists of the 368-byte header only.
    QTest::newRow("empty set") << wholeFile(0, 11908) << 11908 << true;
    QTest::newRow("empty set, header cut") << wholeFile(0, 11908).chopped(1) << 11908 << false;
    QTest::newRow("all ten") << wholeFile(0x3FF, 11908) << 11908 << true;

    QByteArray countLow = slots25;
    put32(countLow, 12, 1);
    countLow.chop(16452); // the length fits the count, not the mask
    QTest::newRow("count 1 for mask 0x24") << countLow << 16452 << false;
    // A third image is added so that the length fits the count of 3; only the comparison with the
    // mask can refuse it.
    QByteArray countHigh = slots25 + pattern(16452, 9);
    put32(countHigh, 12, 3);
    QTest::newRow("count 3 for mask 0x24") << countHigh << 16452 << false;
    QByteArray slot10 = slots25;
    // 0x424 is 0x24 with bit 10 added. Count and length are raised to match three slots, so the
    // mask alone is at fault.
    put32(slot10, 4, 0x424); // slot 10 does not exist
    put32(slot10, 12, 3);
    slot10 += pattern(16452, 10);
    QTest::newRow("mask names slot 10") << slot10 << 16452 << false;
    QByteArray magic = slots25;
    // The bytes end up as 20 18 01 04, the reverse of what the header has.
    put32(magic, 0, 0x04011820);
    QTest::newRow("magic in the wrong byte order") << magic << 16452 << false;
    QByteArray sizeField = slots25;
    put32(sizeField, 8, 11908);
    QTest::newRow("size field of the other family") << sizeField << 16452 << false;
    QTest::newRow("cabriolet scene 9") << wholeFile(0x24, 16452, 9) << 16452 << true;
    QTest::newRow("cabriolet scene 10") << wholeFile(0x24, 16452, 10) << 16452 << false;
    // -1 is the one negative value allowed, meaning no cabriolet scene.
    QTest::newRow("cabriolet scene -2") << wholeFile(0x24, 16452, -2) << 16452 << false;
    QTest::newRow("nothing") << QByteArray() << 16452 << false;
}

void tst_SceneFile::readWholeSet()
{
    QFETCH(QByteArray, file);
    QFETCH(int, size);
    QFETCH(bool, valid);

    const QString path = writeTemp(QStringLiteral("set.wdspcfg"), file);
    QVERIFY(!path.isEmpty());
    const WholeSet set = readWholeSetFile(path, size);
    QCOMPARE(set.valid, valid);
    if (!valid)
        QVERIFY(set.scenes.isEmpty());
}

void tst_SceneFile::wholeSetNamesAndImages()
{
    const WholeSet set = parseWholeSet(wholeFile(0x24, 11908, 5), 11908);
    QVERIFY(set.valid);
    QCOMPARE(set.mask, 0x24u);
    QCOMPARE(set.cabrioletScene, 5);
    QCOMPARE(set.scenes.size(), 2);
    // Scenes come as pairs of slot and image. Slots 2 and 5 are entries 0 and 1, so the position
    // in the list is not the slot number.
    QCOMPARE(set.scenes.at(0).first, 2);
    QCOMPARE(set.scenes.at(0).second, pattern(11908, 2));
    QCOMPARE(set.scenes.at(1).first, 5);
    QCOMPARE(set.scenes.at(1).second, pattern(11908, 5));
    // Names of slots outside the mask are there as the device gave them.
    QCOMPARE(set.names.size(), 10);
    QCOMPARE(set.names.at(0), QStringLiteral("N0"));
    QCOMPARE(set.names.at(9), QStringLiteral("N9"));
}

void tst_SceneFile::longNamesFillTheirField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("readBack");

    const QString full = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345");
    QTest::newRow("32 characters, no terminator") << full << full;
    QTest::newRow("33 characters") << full + QStringLiteral("6") << full;
    // Two bytes per character: the 17th does not fit whole and is left out.
    QTest::newRow("17 two-byte characters") << QString(17, QChar(0xE4)) << QString(16, QChar(0xE4));
    QTest::newRow("empty") << QString() << QString();
}

void tst_SceneFile::longNamesFillTheirField()
{
    QFETCH(QString, name);
    QFETCH(QString, readBack);

    const QByteArray field = nameField(name);
    QCOMPARE(field.size(), 32);
    // A full field has no terminating zero, so the reader has to stop after 32 bytes by itself.
    QCOMPARE(nameFromField(field.constData()), readBack);
    QStringList names(10, QStringLiteral("x"));
    names[3] = name;
    // With an empty mask the header is already a complete file, so it can be parsed without
    // images.
    QByteArray file = buildWholeSetHeader(0, 16452, 0, -1, names);
    QCOMPARE(parseWholeSet(file, 16452).names.at(3), readBack);
    // The next name starts right behind the full field; it shows that neither writing nor reading
    // ran past the 32 bytes.
    QCOMPARE(parseWholeSet(file, 16452).names.at(4), QStringLiteral("x"));
}

void tst_SceneFile::crossoverRepair_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("hpfIndex"); // float index of channel 0's high-pass type
    QTest::addColumn<int>("lpfIndex");
    QTest::addColumn<int>("stride"); // floats per channel

    // The figures fit the image size: 257 floats for 16 channels are 16448 bytes, four less than
    // the image. For the 8/12, 248 floats for 12 channels are 11904, again four less.
    QTest::newRow("16/16") << 16452 << 16 << 251 << 256 << 257;
    QTest::newRow("8/12") << 11908 << 12 << 242 << 247 << 248;
}

void tst_SceneFile::crossoverRepair()
{
    QFETCH(int, size);
    QFETCH(int, channels);
    QFETCH(int, hpfIndex);
    QFETCH(int, lpfIndex);
    QFETCH(int, stride);

    const QByteArray before = pattern(size, 3);
    // The copy is changed in place; the other array keeps the content to compare with.
    QByteArray image = before;
    repairCrossoverTypes(image);
    QCOMPARE(image.size(), size);
    QSet<int> types;
    for (int c = 0; c < channels; ++c) {
        // The pattern is overwritten with fixed types, 3 for the high-pass and 4 for the low-pass,
        // in each channel of the family.
        QCOMPARE(floatAt(image, hpfIndex + stride * c), 3.0f);
        QCOMPARE(floatAt(image, lpfIndex + stride * c), 4.0f);
        types << hpfIndex + stride * c << lpfIndex + stride * c;
    }
    // Nothing else changes.
    for (int w = 0; w < size / 4; ++w)
        if (!types.contains(w))
            QCOMPARE(image.mid(4 * w, 4), before.mid(4 * w, 4));

    // An image of no family's size is left alone.
    QByteArray odd = pattern(size - 4, 3);
    // Four bytes less matches neither family, so the layout is unknown and no offset could be
    // right.
    repairCrossoverTypes(odd);
    QCOMPARE(odd, pattern(size - 4, 3));
}

void tst_SceneFile::saveReplacesTheFile()
{
    const QString path = m_dir->filePath(QStringLiteral("scene-1.dspcfg3"));
    QVERIFY(saveFile(path, QByteArray(100, 'a')));
    // The second content is shorter, so any of the first 100 bytes left behind would show in the
    // comparison.
    QVERIFY(saveFile(path, QByteArray(10, 'b')));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(10, 'b'));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"scene-1.dspcfg3"});
    // A directory that does not exist is not created; the save just reports failure.
    QVERIFY(!saveFile(m_dir->filePath(QStringLiteral("missing/scene.dspcfg3")), "x"));
}

// Forces a write error with a file size limit. SIGXFSZ has to be ignored, because by default it
// ends the process when a write passes the limit; once ignored, the write fails with an error that
// saveFile() can report.
void tst_SceneFile::failedSaveKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    const QString path = m_dir->filePath(QStringLiteral("scene-1.dspcfg3"));
    const QByteArray old = buildSingle(16, 16, 1, pattern(16452, 1));
    QVERIFY(saveFile(path, old));

    // The file system takes 8000 bytes and no more: the new file breaks off half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards. A file of 16476 bytes is well past 8000.
    limited.rlim_cur = 8000;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    // The result is kept and checked later: a failing QVERIFY returns at once and would leave the
    // limit in force for the rest of the run.
    const bool saved2 = saveFile(path, buildSingle(16, 16, 2, pattern(16452, 2)));
    QVERIFY(setrlimit(RLIMIT_FSIZE, &saved) == 0);

    QVERIFY(!saved2);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    // The part written before the error must be gone as well, leaving only the earlier file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"scene-1.dspcfg3"});
#else
    QSKIP("needs a file size limit");
#endif
}

QTEST_GUILESS_MAIN(tst_SceneFile)
#include "tst_scenefile.moc"
