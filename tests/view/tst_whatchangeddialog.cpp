/*
 * Checks the list of differences on a simulated device by comparing the table text, row by row,
 * with what known scenes should give. Two scenes start from the same default image: one is loaded
 * as the working state, the other is written to a temporary preset file and picked through the
 * reference list with a scripted file dialog. The last load and the second A/B version serve as
 * references too. In each row the old value comes from the reference and the new one from the
 * working state. After edits the tests wait for the rows, since the table may follow later.
 */
#include "../widgets/fakecatalog.h"
#include "abcompare.h"
#include "panelrig.h"
#include "paramdisplayname.h"
#include "paramimage.h"
#include "scenefile.h"
#include "scriptedprompts.h"
#include "whatchangeddialog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const ImageLayout& L = I16O16Layout;
using Rows = QList<QStringList>;

// The configuration the working image is loaded with.
QByteArray workingScene()
{
    // Each setting below becomes one row of expectedEnglish(), in the same order. Indexes count
    // from 0 here and from 1 in the names: band 4 of channel 0 is listed as Output 1 band 5.
    ParamImage image(L);
    image.setChnFloat(0, L.level, -6.0f);
    image.setChnFloat(0, L.phase, 180.0f);
    image.setBand(0, 4, BandField::Type, 8.0f);
    image.setChnInt(1, L.speakerType, 3);
    image.setBand(1, ImageLayout::HpfBand, BandField::Freq, 5000.0f);
    // Order 2 is listed as a slope of 12 dB/oct, 6 dB per order; the default order is listed as
    // off.
    image.setBand(1, ImageLayout::HpfBand, BandField::Order, 2.0f);
    image.setBand(2, 11, BandField::Gain, 4.5f);
    // The mixer switches are 4-byte floats in a row, so 4 * 1 reaches the second one, listed as
    // input 2 source 1.
    image.setChnFloat(3, L.mixOn0 + 4 * 1, 1.0f);
    image.setChnFloat(5, L.delay, 1.25f);
    return image.sceneCopy();
}

// The preset file compared with.
QByteArray referenceScene()
{
    ParamImage image(L);
    // Differs from both the default and the working -6.0, so the list must give -3.0 as the old
    // value and not the default 0.0.
    image.setChnFloat(0, L.level, -3.0f);
    return image.sceneCopy();
}

} // namespace

class tst_WhatChangedDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nothingChangedShowsTheEmptyState();
    void presetFileListsEveryDifference();
    void presetFileListInGerman();
    void badPresetFileIsRefused_data();
    void badPresetFileIsRefused();
    void cancelledChoiceKeepsTheReference();
    void lastLoadedFollowsEdits();
    void otherVersionIsTheReference();
    void copyAToBEmptiesTheOtherVersionList();
    void everyValueHasANameOfItsOwn();
    void sourcesAreNamedAsOnTheirPage_data();
    void sourcesAreNamedAsOnTheirPage();

private:
    // Returns an empty path on failure. The scripted file dialog would pass that on as a cancelled
    // choice, so the caller's later checks of reference or rows fail.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Loads the working scene into the working image, as a scene file import does.
    bool loadWorking();
    // Opens the reference list with a click and picks an entry with the keys.
    bool pickReference(int index);
    bool choosePreset(const QString& path);
    Rows rows() const;
    Rows expectedEnglish() const;

    PanelRig m_rig;
    std::unique_ptr<AbCompare> m_compare;
    std::unique_ptr<WhatChangedDialog> m_dialog;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_WhatChangedDialog::init()
{
    QVERIFY(m_rig.start());
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_compare = std::make_unique<AbCompare>(m_rig.data.get());
    m_dialog = std::make_unique<WhatChangedDialog>(m_compare.get());
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void tst_WhatChangedDialog::cleanup()
{
    // Reverse of init(): the dialog was built on the compare object, and that on the data of the
    // rig.
    m_dialog.reset();
    m_compare.reset();
    m_rig.stop();
    m_dir.reset();
}

QString tst_WhatChangedDialog::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    // An empty byte array writes 0 bytes and passes, which the empty-file row needs. The file is
    // closed when f goes out of scope, before the dialog reads it.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

bool tst_WhatChangedDialog::loadWorking()
{
    const QByteArray scene = workingScene();
    QSignalSpy restarted(m_compare.get(), &AbCompare::restarted);
    // The spy count is read right after the write, so restarted() has to be emitted before
    // writeSceneImage() returns.
    return m_rig.data->writeSceneImage(scene.constData(), int(scene.size()), -1) &&
           restarted.size() == 1;
}

bool tst_WhatChangedDialog::pickReference(int index)
{
    QComboBox* box = m_dialog->referenceBox();
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, 5000))
        return false;
    // Home gives a known start whatever entry is current, and index steps down follow, so the
    // dialog's enum values have to match the positions in the list. Picking the current entry
    // again has to work too: the tests choose a second preset file this way.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    return QTest::qWaitFor([view] { return !view->isVisible(); }, 5000);
}

bool tst_WhatChangedDialog::choosePreset(const QString& path)
{
    ScriptedPrompts prompts;
    // The answer has to be in place before the click, because the file dialog is asked for while
    // the entry is being picked. An empty path stands for a closed dialog.
    prompts.answers << path;
    if (!pickReference(WhatChangedDialog::PresetFile))
        return false;
    return prompts.calls.size() == 1 &&
           prompts.calls.at(0).kind == QStringLiteral("openFileName") &&
           prompts.calls.at(0).args.at(2) == QStringLiteral("*.dspcfg3");
}

Rows tst_WhatChangedDialog::rows() const
{
    Rows rows;
    const QTableWidget* t = m_dialog->table();
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t->columnCount(); ++c)
            row << (t->item(r, c) ? t->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

Rows tst_WhatChangedDialog::expectedEnglish() const
{
    // The order is compared too: rows go by channel, so the mixer row of output 4 stands between
    // outputs 3 and 6. Levels have one decimal, delays two, frequencies and angles none.
    return {
        {"Output 1 level", "-3.0", "-6.0", "dB"},
        {"Output 1 polarity", "0", "180", "°"},
        {"Output 1 band 5 type", "peaking", "all-pass", ""},
        {"Output 2 speaker type", "NOTUSED", "Front L High", ""},
        {"Output 2 high-pass frequency", "20", "5000", "Hz"},
        {"Output 2 high-pass slope", "off", "12", "dB/oct"},
        {"Output 3 band 12 gain", "0.0", "4.5", "dB"},
        {"Mixer output 4 input 2 source 1 switch", "off", "on", ""},
        {"Output 6 delay", "0.00", "1.25", "ms"},
    };
}

void tst_WhatChangedDialog::nothingChangedShowsTheEmptyState()
{
    QCOMPARE(m_dialog->reference(), int(WhatChangedDialog::LastLoaded));
    QVERIFY(m_dialog->changes().isEmpty());
    QVERIFY(m_dialog->emptyLabel()->isVisible());
    QVERIFY(!m_dialog->table()->isVisible());
    QCOMPARE(m_dialog->emptyLabel()->text(), QStringLiteral("Nothing differs from the reference."));
    QVERIFY(unnamedControls(m_dialog.get()).isEmpty());
    QVERIFY(duplicateAccessibleNames(m_dialog.get()).isEmpty());
}

void tst_WhatChangedDialog::presetFileListsEveryDifference()
{
    QVERIFY(loadWorking());
    const QString path = writeFile(QStringLiteral("reference.dspcfg3"),
                                   SceneFile::buildSingle(16, 16, 2, referenceScene()));
    QVERIFY(choosePreset(path));
    QCOMPARE(m_dialog->reference(), int(WhatChangedDialog::PresetFile));
    QCOMPARE(m_dialog->presetPath(), path);
    QCOMPARE(rows(), expectedEnglish());
    QVERIFY(m_dialog->table()->isVisible());
    QVERIFY(!m_dialog->emptyLabel()->isVisible());
    QCOMPARE(m_dialog->messageLabel()->text(), QStringLiteral("Preset file: reference.dspcfg3"));

    // The list follows an edit.
    m_rig.data->setChnVolume(0, -3.0, true);
    // -3.0 is the level in the file, so the first row drops out and the other eight stay.
    QTRY_COMPARE(rows(), expectedEnglish().mid(1));
}

void tst_WhatChangedDialog::presetFileListInGerman()
{
    FakeCatalog german;
    const char* ctx = "ParamName";
    // The catalog holds the templates with %1 and %2, so a name has to be translated before its
    // numbers are filled in; otherwise no entry would match.
    german.add(ctx, "Output %1 level", QStringLiteral("Ausgang %1 Pegel"));
    german.add(ctx, "Output %1 polarity", QStringLiteral("Ausgang %1 Polarität"));
    german.add(ctx, "Output %1 band %2 type", QStringLiteral("Ausgang %1 Band %2 Typ"));
    german.add(ctx, "Output %1 speaker type", QStringLiteral("Ausgang %1 Lautsprechertyp"));
    german.add(ctx, "Output %1 high-pass frequency",
               QStringLiteral("Ausgang %1 Hochpass-Frequenz"));
    german.add(ctx, "Output %1 high-pass slope", QStringLiteral("Ausgang %1 Hochpass-Steilheit"));
    german.add(ctx, "Output %1 band %2 gain", QStringLiteral("Ausgang %1 Band %2 Verstärkung"));
    german.add(ctx, "Output %1 delay", QStringLiteral("Ausgang %1 Verzögerung"));
    german.add(ctx, "Mixer output %1 input %2 source %3 switch",
               QStringLiteral("Mischer Ausgang %1 Eingang %2 Quelle %3 Schalter"));
    german.add(ctx, "peaking", QStringLiteral("Glocke"));
    german.add(ctx, "all-pass", QStringLiteral("Allpass"));
    german.add(ctx, "off", QStringLiteral("aus"));
    german.add(ctx, "on", QStringLiteral("ein"));
    german.add(ctx, "dB", QStringLiteral("dB"));
    german.add(ctx, "Hz", QStringLiteral("Hz"));
    german.add(ctx, "ms", QStringLiteral("ms"));
    german.add(ctx, "°", QStringLiteral("°"));
    german.add(ctx, "dB/oct", QStringLiteral("dB/Okt."));
    // Speaker types are looked up in the QObject context, not in ParamName.
    german.add("QObject", "NOTUSED", QStringLiteral("UNBENUTZT"));
    german.add("QObject", "Front L High", QStringLiteral("Vorne L Hoch"));
    german.add("WhatChangedDialog", "Parameter", QStringLiteral("Parameter"));
    german.add("WhatChangedDialog", "Old value", QStringLiteral("Alter Wert"));
    german.add("WhatChangedDialog", "New value", QStringLiteral("Neuer Wert"));
    german.add("WhatChangedDialog", "Unit", QStringLiteral("Einheit"));

    QVERIFY(loadWorking());
    QVERIFY(choosePreset(writeFile(QStringLiteral("reference.dspcfg3"),
                                   SceneFile::buildSingle(16, 16, 0, referenceScene()))));
    // Installed when the list is already filled in English, so the rows have to be rebuilt without
    // a new choice.
    german.install();
    const Rows expected = {
        {"Ausgang 1 Pegel", "-3.0", "-6.0", "dB"},
        {"Ausgang 1 Polarität", "0", "180", "°"},
        {"Ausgang 1 Band 5 Typ", "Glocke", "Allpass", ""},
        {"Ausgang 2 Lautsprechertyp", "UNBENUTZT", "Vorne L Hoch", ""},
        {"Ausgang 2 Hochpass-Frequenz", "20", "5000", "Hz"},
        {"Ausgang 2 Hochpass-Steilheit", "aus", "12", "dB/Okt."},
        {"Ausgang 3 Band 12 Verstärkung", "0.0", "4.5", "dB"},
        {"Mischer Ausgang 4 Eingang 2 Quelle 1 Schalter", "aus", "ein", ""},
        {"Ausgang 6 Verzögerung", "0.00", "1.25", "ms"},
    };
    QCOMPARE(rows(), expected);
    QCOMPARE(m_dialog->table()->horizontalHeaderItem(WhatChangedDialog::OldColumn)->text(),
             QStringLiteral("Alter Wert"));
    german.remove();
    QCOMPARE(rows(), expectedEnglish());
}

void tst_WhatChangedDialog::badPresetFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = SceneFile::buildSingle(16, 16, 0, referenceScene());
    QByteArray badMagic = good;
    // Flipping the lowest bit of the first byte is enough to spoil the magic while the length
    // stays right.
    badMagic[0] = char(badMagic[0] ^ 0x01);
    QByteArray badSlot = good;
    // Byte 20 holds the slot; 10 is refused although the rest of the file is intact.
    badSlot[20] = 10;
    QTest::newRow("one byte short") << good.left(good.size() - 1);
    QTest::newRow("wrong magic") << badMagic;
    QTest::newRow("slot 10") << badSlot;
    QTest::newRow("8/12 file") << SceneFile::buildSingle(8, 12, 0,
                                                         ParamImage(I8O12Layout).sceneCopy());
    QTest::newRow("empty") << QByteArray();
}

void tst_WhatChangedDialog::badPresetFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(loadWorking());
    const QString good = writeFile(QStringLiteral("reference.dspcfg3"),
                                   SceneFile::buildSingle(16, 16, 0, referenceScene()));
    // A good file comes first, so that a refusal has something to lose: path, rows and the chosen
    // entry must survive it.
    QVERIFY(choosePreset(good));
    QVERIFY(choosePreset(writeFile(QStringLiteral("broken.dspcfg3"), bytes)));
    // Refused: the comparison with the good file stays.
    QCOMPARE(m_dialog->messageLabel()->text(),
             QStringLiteral("\"broken.dspcfg3\" is not a preset file of this device; the "
                            "comparison stays as it was."));
    QCOMPARE(m_dialog->reference(), int(WhatChangedDialog::PresetFile));
    QCOMPARE(m_dialog->referenceBox()->currentIndex(), int(WhatChangedDialog::PresetFile));
    QCOMPARE(m_dialog->presetPath(), good);
    QCOMPARE(rows(), expectedEnglish());

    // Refused as the first file: the reference stays the last load.
    QVERIFY(pickReference(WhatChangedDialog::LastLoaded));
    QVERIFY(rows().isEmpty());
    QVERIFY(choosePreset(writeFile(QStringLiteral("broken.dspcfg3"), bytes)));
    QCOMPARE(m_dialog->reference(), int(WhatChangedDialog::LastLoaded));
    // The pick itself moves the box to the preset entry, so after a refusal it has to be set back
    // to match reference().
    QCOMPARE(m_dialog->referenceBox()->currentIndex(), int(WhatChangedDialog::LastLoaded));
    QVERIFY(rows().isEmpty());
}

void tst_WhatChangedDialog::cancelledChoiceKeepsTheReference()
{
    QVERIFY(loadWorking());
    const QString path = writeFile(QStringLiteral("reference.dspcfg3"),
                                   SceneFile::buildSingle(16, 16, 0, referenceScene()));
    QVERIFY(choosePreset(path));
    QVERIFY(choosePreset(QString())); // the user closes the file dialog
    QCOMPARE(m_dialog->reference(), int(WhatChangedDialog::PresetFile));
    QCOMPARE(m_dialog->referenceBox()->currentIndex(), int(WhatChangedDialog::PresetFile));
    QCOMPARE(m_dialog->presetPath(), path);
    QCOMPARE(rows(), expectedEnglish());
}

void tst_WhatChangedDialog::lastLoadedFollowsEdits()
{
    QVERIFY(loadWorking());
    // The scene written into the working image is the last load now.
    QTRY_VERIFY(rows().isEmpty());
    m_rig.data->setChnVolume(7, -4.0, true);
    // Band 32 is the low-pass, as the expected row shows. The scene leaves output 8 untouched, so
    // the old values are the defaults 0.0 and 20000.
    m_rig.data->setValue(ParamKey::bandFreq(7, 32), 12000, DataManager::EqScope::Channel);
    const Rows expected = {
        {"Output 8 level", "0.0", "-4.0", "dB"},
        {"Output 8 low-pass frequency", "20000", "12000", "Hz"},
    };
    QTRY_COMPARE(rows(), expected);
}

void tst_WhatChangedDialog::otherVersionIsTheReference()
{
    m_rig.data->setChnDelay(9, 0.5);
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    m_compare->toggle(); // B is live: the loaded configuration; A keeps the delay
    // toggle() may finish the switch at once. wait() looks for a further signal and would then
    // time out, so the count is checked first.
    QVERIFY(!switched.isEmpty() || switched.wait(30000));
    QVERIFY(pickReference(WhatChangedDialog::OtherVersion));
    QCOMPARE(m_dialog->reference(), int(WhatChangedDialog::OtherVersion));
    // The old value comes from A, which is not live now, and the new one from B.
    QTRY_COMPARE(rows(), Rows({{"Output 10 delay", "0.50", "0.00", "ms"}}));
}

void tst_WhatChangedDialog::copyAToBEmptiesTheOtherVersionList()
{
    m_rig.data->setChnDelay(9, 0.5); // A is live and differs from B, the loaded configuration
    QVERIFY(pickReference(WhatChangedDialog::OtherVersion));
    QTRY_COMPARE(rows(), Rows({{"Output 10 delay", "0.00", "0.50", "ms"}}));
    // The copy sends nothing (A stays live) but B is A now: no difference left to list.
    m_compare->copyAToB();
    QTRY_VERIFY(rows().isEmpty());
}

void tst_WhatChangedDialog::everyValueHasANameOfItsOwn()
{
    // A list row that named nothing, or two values under one name, would leave the user
    // guessing which value changed.
    QHash<QString, ParamKey> seen;
    const ParamSnapshot all = m_compare->working();
    // Guards the loop: an empty or very short key list would pass without checking much.
    QVERIFY(all.size() > 3000);
    for (const ParamKey& key : all.keys()) {
        const QString name = paramDisplayName(key);
        QVERIFY2(!name.isEmpty(), qPrintable(ParamKey::kindName(key.kind)));
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name, key);
    }
    // A key that has no name gives empty text, so the check for empty names in the loop can fail.
    QVERIFY(paramDisplayName(ParamKey::bandGain(0, 31)).isEmpty());
}

QTEST_MAIN(tst_WhatChangedDialog)
void tst_WhatChangedDialog::sourcesAreNamedAsOnTheirPage_data()
{
    QTest::addColumn<bool>("aux");
    QTest::addColumn<QStringList>("names"); // of sources 0..4
    QTest::newRow("low input") << false << QStringList{"HIGH-IN", "LOW-IN", "BT", "SPDIF", "DSD"};
    QTest::newRow("AUX input") << true << QStringList{"HIGH-IN", "AUX", "BT", "SPDIF", "DSD"};
}

void tst_WhatChangedDialog::sourcesAreNamedAsOnTheirPage()
{
    QFETCH(bool, aux);
    QFETCH(QStringList, names);
    // init() started the default device; the dialog and the compare object go first because they
    // use its data. They stay null, which cleanup() accepts.
    m_dialog.reset();
    m_compare.reset();
    m_rig.stop();
    dspsim::DeviceConfig config;
    if (aux) {
        // SPDIF and DSD have no capability bit here, yet sources 3 and 4 must keep their names.
        // Source 1 alone changes, from LOW-IN to AUX.
        config.capabilities = dspsim::CapAux | dspsim::CapBluetooth;
        config.lowInputCount = 2;
    }
    QVERIFY(m_rig.start(config));
    for (int source = 0; source < names.size(); ++source) {
        QCOMPARE(paramDisplayValue(ParamKey::global(ParamKey::Source), source), names[source]);
        // The same source number has to read the same for the main and the sub source.
        QCOMPARE(paramDisplayValue(ParamKey::global(ParamKey::SubSource), source), names[source]);
    }
}

#include "tst_whatchangeddialog.moc"
