// The scene file chooser: one row for one slot or ten rows, files checked when they are
// picked and again when they are taken, "Select sence files ..." placing each file on the
// slot its header names, and the names a screen reader hears.

#include "panelrig.h"
#include "recordingfeedback.h"
#include "scenefile.h"
#include "scenefileselctor.h"
#include "scriptedprompts.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The image length in bytes. image() fills exactly this many, so a taken file must hand back this
// length without its header or any byte appended after it.
constexpr int Size = 16452;

// Byte i is i * 7 + salt cut down to a char, so image(1) starts 1, 8, 15 and image(2) starts 2, 9,
// 16. Two different salts below 256 differ at every position, so comparing images tells which file
// was really read.
QByteArray image(int salt)
{
    QByteArray b(Size, '\0');
    for (int i = 0; i < Size; ++i)
        b[i] = char(i * 7 + salt);
    return b;
}

} // namespace

// Each test drives a real selector while scripted prompts stand in for the file dialogs and a
// recorder collects the messages. The rig lives for the whole run; directory, recorder and prompts
// are replaced around every test.
class tst_SceneFileSelctor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void oneSlotShowsOneRow();
    void allSlotsShowTenRows();
    void lookUpChecksTheFile_data();
    void lookUpChecksTheFile();
    void selectFilesPlacesThemByHeader();
    void filesThatChangeDropOut();
    void namesForScreenReaders();

private:
    QString write(const QString& name, const QByteArray& bytes);

    PanelRig m_rig;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingFeedback> m_feedback;
    std::unique_ptr<ScriptedPrompts> m_prompts;
};

void tst_SceneFileSelctor::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, so they can rely on a
    // started rig.
    QVERIFY(m_rig.start());
}

void tst_SceneFileSelctor::cleanupTestCase()
{
    m_rig.stop();
}

void tst_SceneFileSelctor::init()
{
    // init() also runs before each data row, so files, recorded texts and prompt calls start empty
    // every time. That is why calls.at(0) is the first dialog of the current row.
    m_dir = std::make_unique<QTemporaryDir>();
    m_feedback = std::make_unique<RecordingFeedback>();
    m_prompts = std::make_unique<ScriptedPrompts>();
}

void tst_SceneFileSelctor::cleanup()
{
    // Torn down in the reverse order of init(). Resetting the directory last also deletes the
    // files written for the test.
    m_prompts.reset();
    m_feedback.reset();
    m_dir.reset();
}

QString tst_SceneFileSelctor::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    // Both the open and the full write must succeed, otherwise the caller gets an empty path.
    // WriteOnly alone truncates, so writing the same name again replaces the old content, which
    // filesThatChangeDropOut() needs. The file is closed on return, before the caller uses the
    // path.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
}

void tst_SceneFileSelctor::oneSlotShowsOneRow()
{
    SceneFileSelctor selector(4);
    // isVisible() is true only once the parent is shown too, so the checks below need this call.
    selector.show();
    QCOMPARE(selector.contentSize(), QSize(600, 160));
    for (int i = 0; i < SceneFileSelctor::Rows; ++i) {
        QCOMPARE(selector.rowLabel(i)->isVisible(), i == 4);
        QCOMPARE(selector.pathField(i)->isVisible(), i == 4);
        QCOMPARE(selector.lookupButton(i)->isVisible(), i == 4);
    }
    // Number and the unit's name of the slot.
    QCOMPARE(selector.rowLabel(4)->text(), QStringLiteral("5 POS5"));
    QVERIFY(!selector.selectButton()->isVisible());
    // The path is shown but cannot be typed in; it comes from the look-up button.
    QVERIFY(!selector.pathField(4)->isEnabled());
}

void tst_SceneFileSelctor::allSlotsShowTenRows()
{
    // -1 asks for all slots, where 4 above asked for that slot alone.
    SceneFileSelctor selector(-1);
    selector.show();
    QCOMPARE(selector.contentSize(), QSize(600, 500));
    for (int i = 0; i < SceneFileSelctor::Rows; ++i)
        QVERIFY(selector.rowLabel(i)->isVisible() && selector.lookupButton(i)->isVisible());
    QVERIFY(selector.selectButton()->isVisible());
    QCOMPARE(selector.selectButton()->text(), QStringLiteral("Select sence files ..."));
    // Rows run from 0 to 9. The first index past either end must give an empty path.
    QCOMPARE(selector.rowFilePath(10), QString());
    QCOMPARE(selector.rowFilePath(-1), QString());
}

void tst_SceneFileSelctor::lookUpChecksTheFile_data()
{
    // Bytes added to the end of a valid file, or removed from it when negative.
    QTest::addColumn<int>("lengthChange");
    QTest::addColumn<quint32>("index");
    QTest::addColumn<bool>("taken");

    QTest::newRow("as written") << 0 << 3u << true;
    QTest::newRow("one extra byte") << 1 << 3u << true;
    QTest::newRow("one byte short") << -1 << 3u << false;
    // Slot indexes end at 9, so 10 is the first one that must be refused.
    QTest::newRow("scene index 10") << 0 << 10u << false;
    // The row decides the slot, not the index in the file.
    QTest::newRow("index of another slot") << 0 << 8u << true;
}

void tst_SceneFileSelctor::lookUpChecksTheFile()
{
    QFETCH(int, lengthChange);
    QFETCH(quint32, index);
    QFETCH(bool, taken);

    QByteArray bytes = SceneFile::buildSingle(16, 16, int(index), image(1));
    // A change of 0 takes the else branch, where chop(0) removes nothing.
    if (lengthChange > 0)
        bytes.append(QByteArray(lengthChange, '\x7f'));
    else
        bytes.chop(-lengthChange);
    const QString path = write(QStringLiteral("pick.dspcfg3"), bytes);

    SceneFileSelctor selector(3);
    selector.show();
    // Only one answer is queued, for the first click; the second click further down has none.
    m_prompts->answers << path;
    QTest::mouseClick(selector.lookupButton(3), Qt::LeftButton);
    QCOMPARE(m_prompts->calls.at(0).args, (QStringList{"Select scene file ...", "", "*.dspcfg3"}));
    QCOMPARE(selector.rowFilePath(3), taken ? path : QString());
    // A refused single pick is reported to the user, unlike a refused file among several in
    // selectFilesPlacesThemByHeader().
    QCOMPARE(m_feedback->texts(), taken ? QStringList() : QStringList{"Invalid scene file !"});
    const auto chosen = selector.chosenSceneFiles();
    QCOMPARE(chosen.size(), taken ? 1 : 0);
    if (taken) {
        // The slot is the row's 3 even when the header says 8.
        QCOMPARE(chosen.at(0).first, 3);
        // Only the image comes back: in the row with one extra byte, the appended 0x7f must be
        // gone.
        QCOMPARE(chosen.at(0).second, image(1));
    }

    // A cancelled file dialog changes nothing.
    QTest::mouseClick(selector.lookupButton(3), Qt::LeftButton);
    QCOMPARE(selector.rowFilePath(3), taken ? path : QString());
}

void tst_SceneFileSelctor::selectFilesPlacesThemByHeader()
{
    const QString a =
        write(QStringLiteral("a.dspcfg3"), SceneFile::buildSingle(16, 16, 2, image(1)));
    // Same header index as a.dspcfg3 but another image, so both files compete for slot 2.
    const QString b =
        write(QStringLiteral("b.dspcfg3"), SceneFile::buildSingle(16, 16, 2, image(2)));
    const QString c =
        write(QStringLiteral("c.dspcfg3"), SceneFile::buildSingle(16, 16, 7, image(3)));
    const QString bad =
        write(QStringLiteral("d.dspcfg3"), SceneFile::buildSingle(16, 16, 5, image(4)).chopped(1));

    SceneFileSelctor selector(-1);
    selector.show();
    // The order matters: b comes after a and must win slot 2, and c comes after the bad file to
    // show that one refusal does not stop the rest.
    m_prompts->answers << QStringList{a, b, bad, c};
    QTest::mouseClick(selector.selectButton(), Qt::LeftButton);
    QCOMPARE(m_prompts->calls.at(0).kind, QStringLiteral("openFileNames"));
    QCOMPARE(m_prompts->calls.at(0).args, (QStringList{"Select scene files ...", "", "*.dspcfg3"}));
    QCOMPARE(selector.rowFilePath(2), b);
    QCOMPARE(selector.rowFilePath(7), c);
    // The short file was built for slot 5, so that row must stay empty.
    QCOMPARE(selector.rowFilePath(5), QString());
    QCOMPARE(m_feedback->notices.size(), 0); // invalid files are skipped silently
    const auto chosen = selector.chosenSceneFiles();
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(0).first, 2);
    // image(2) proves that the content, not just the shown path, is b's.
    QCOMPARE(chosen.at(0).second, image(2));
    QCOMPARE(chosen.at(1).first, 7);
    QCOMPARE(chosen.at(1).second, image(3));
}

void tst_SceneFileSelctor::filesThatChangeDropOut()
{
    const QString a =
        write(QStringLiteral("a.dspcfg3"), SceneFile::buildSingle(16, 16, 1, image(1)));
    const QString b =
        write(QStringLiteral("b.dspcfg3"), SceneFile::buildSingle(16, 16, 6, image(2)));
    SceneFileSelctor selector(-1);
    m_prompts->answers << QStringList{a, b};
    QTest::mouseClick(selector.selectButton(), Qt::LeftButton);
    // Overwrites the file after it was accepted into row 1. write() returns the same path on
    // success, so the comparison confirms that the new content is on disk.
    QVERIFY(write(QStringLiteral("a.dspcfg3"), QByteArray("truncated")) == a);
    const auto chosen = selector.chosenSceneFiles();
    // Taking the files checks them again: slot 1 drops out and slot 6 is still delivered.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).first, 6);
}

void tst_SceneFileSelctor::namesForScreenReaders()
{
    SceneFileSelctor selector(-1);
    selector.show();
    // Ten rows repeat the same controls, so their names must carry the slot to stay distinct.
    QCOMPARE(duplicateAccessibleNames(&selector), QStringList());
    QCOMPARE(unnamedControls(&selector), QStringList());
    // Spoken numbers count from one, so index 4 is preset 5.
    QCOMPARE(accessibleName(selector.lookupButton(4)), QStringLiteral("Look up file for preset 5"));
    QCOMPARE(accessibleName(selector.pathField(4)), QStringLiteral("Preset 5 file"));
}

// The class with Q_OBJECT is declared in this .cpp file, so the moc output has to be included
// after it.
QTEST_MAIN(tst_SceneFileSelctor)
#include "tst_scenefileselctor.moc"
