/*
 * Tests ConfigManger against a settings store in a temporary directory, so a run starts empty and
 * leaves the user's own settings alone. A typical test drives the manager in m_cfg, then looks at
 * the result from outside: through a second QSettings from reader(), through the raw file from
 * diskText(), or through a fresh ConfigManger that stands for the next program run. Tests of
 * damaged input go the other way, writing odd values through reader() and syncing before a new
 * manager reads them. The directory has to exist before the first manager is built and has to
 * outlast it.
 */
#include "configmanger.h"
#include "temporarysettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_ConfigManger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshStoreDefaults();
    void linkGroupDefaults_data();
    void linkGroupDefaults();
    void settersWriteTheirKeysAndFlush();
    void unreadableValuesReadAsDefaults();
    void eqChannelsText_data();
    void eqChannelsText();
    void eqChannelsRoundTrip();
    void eqChannelsFromUnquotedIniList();
    void curveVisibilityWritesAll16Keys();
    void localSceneNames();
    void lastSelectedChn_data();
    void lastSelectedChn();
    void debugModeIsNotStoredAndSignals();
    void upgradeTable();
    void delayDistancesPerSerial_data();
    void delayDistancesPerSerial();
    void delayDistancesReplaceTheOldOnes();
    void guardWords();
    void instanceIsTheFirstManager();

private:
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // QSettings::NativeFormat is INI text only on Unix systems other than macOS; Windows uses the
    // registry and macOS property lists. Checks on the raw text are therefore skipped elsewhere,
    // and the checks through reader() still run.
    static constexpr bool kDiskIsIni = true;
#else
    static constexpr bool kDiskIsIni = false;
#endif
    // The store's INI file as it is on disk. Its name is built by hand: another QSettings
    // object on the same store would flush pending changes when it is destroyed.
    QByteArray diskText() const
    {
        // An unreadable or absent file gives empty bytes, so a contains() check on the text fails
        // instead of passing by accident. The path has to match the organisation and application
        // names used in reader().
        QFile file(m_dir->filePath(QStringLiteral("mavo/kelt.conf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An independent reader of the store: sees only what the manager has flushed.
    std::unique_ptr<QSettings> reader() const
    {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("mavo"), QStringLiteral("kelt"));
    }

    // Declared before m_cfg, so that if both are still set at destruction, the manager goes first
    // and the directory last.
    std::unique_ptr<TemporarySettings> m_dir;
    std::unique_ptr<ConfigManger> m_cfg;
};

// Qt Test calls this before each test function and again for each data row, so no row sees values
// stored by an earlier one. The directory comes first because the manager must find its store
// there.
void tst_ConfigManger::init()
{
    m_dir = std::make_unique<TemporarySettings>();
    QVERIFY(m_dir->isValid());
    m_cfg = std::make_unique<ConfigManger>();
}

// The manager goes before the directory its store lies in. Some tests have already reset m_cfg
// themselves; a second reset does nothing.
void tst_ConfigManger::cleanup()
{
    m_cfg.reset();
    m_dir.reset();
}

void tst_ConfigManger::freshStoreDefaults()
{
    QCOMPARE(m_cfg->language(), 0);
    // The default group pairs neighbouring channels as chn / 2 + 1 in whole numbers: channel 5
    // gives 2 + 1 = 3, channel 15 gives 7 + 1 = 8.
    QCOMPARE(m_cfg->linkGroup(5), 3);
    QCOMPARE(m_cfg->linkGroup(15), 8);
    QCOMPARE(m_cfg->eqChannels(), QList<int>());
    QCOMPARE(m_cfg->curveVisibility(), QList<bool>(16, false));
    QCOMPARE(m_cfg->localSceneNames(), QStringList({"POS1", "POS2", "POS3", "POS4", "POS5", "POS6",
                                                    "POS7", "POS8", "POS9", "POS10"}));
    QCOMPARE(m_cfg->delayGroup(0), -1);
    QCOMPARE(m_cfg->delayGroup(15), -1);
    QVERIFY(!m_cfg->isDebugMode());
    // Reading defaults writes nothing.
    QVERIFY(reader()->allKeys().isEmpty());
}

void tst_ConfigManger::linkGroupDefaults_data()
{
    QTest::addColumn<int>("chn");
    QTest::addColumn<int>("group");
    for (int chn = 0; chn < 16; ++chn)
        QTest::addRow("CH%d", chn) << chn << chn / 2 + 1;
}

void tst_ConfigManger::linkGroupDefaults()
{
    QFETCH(int, chn);
    QFETCH(int, group);
    QCOMPARE(m_cfg->linkGroup(chn), group);
}

void tst_ConfigManger::settersWriteTheirKeysAndFlush()
{
    m_cfg->setLanguage(2);
    // Group 0 is a real stored value and differs from channel 5's default of 3, so a manager that
    // took 0 for "missing" would fail below.
    m_cfg->setLinkGroup(5, 0);
    m_cfg->setLinkGroup(14, 9);
    m_cfg->setEqChannels({0, 1});
    m_cfg->setDelayGroup(3, 2);
    m_cfg->setLastSelectedChn(7);

    // Every setter has flushed: the file on disk holds the values already.
    if (kDiskIsIni) {
        // In INI text a string with commas is written in quotes, or it would read back as a list.
        // Groups below the first level become part of the key with a backslash, so
        // Link/EQGroup/CH14 appears as EQGroup\CH14.
        const QByteArray text = diskText();
        QVERIFY(text.contains("[Start]\nLanguage=2\n"));
        QVERIFY(text.contains("eqChns=\"0,1,\"\n"));
        QVERIFY(text.contains("EQGroup\\CH14=9\n"));
        QVERIFY(text.contains("lastSelectedChn=7\n"));
    }

    const auto s = reader();
    QCOMPARE(s->value("Start/Language").toInt(), 2);
    QCOMPARE(s->value("Link/EQGroup/CH5").toInt(), 0);
    QCOMPARE(s->value("Link/EQGroup/CH14").toInt(), 9);
    QCOMPARE(s->value("eqChns").toString(), QStringLiteral("0,1,"));
    QCOMPARE(s->value("Group3").toInt(), 2);
    QCOMPARE(s->value("lastSelectedChn").toInt(), 7);
    // Six setter calls, six keys: this catches a setter that writes something extra, such as the
    // defaults of channels nobody set.
    QCOMPARE(s->allKeys().size(), 6);

    // And a new manager (the next run) reads them back.
    m_cfg.reset();
    ConfigManger next;
    QCOMPARE(next.language(), 2);
    QCOMPARE(next.linkGroup(5), 0);
    QCOMPARE(next.linkGroup(14), 9);
    // Channel 4 was never set, so it still gives its default, 4 / 2 + 1 = 3, although its
    // neighbour 5 now holds 0.
    QCOMPARE(next.linkGroup(4), 3);
    QCOMPARE(next.eqChannels(), QList<int>({0, 1}));
    QCOMPARE(next.delayGroup(3), 2);
}

void tst_ConfigManger::unreadableValuesReadAsDefaults()
{
    {
        const auto s = reader();
        s->setValue("Start/Language", "english");
        // A plain toInt() would turn this text into 0, a valid group. The expected 3 shows that a
        // failed conversion falls back to the channel's default.
        s->setValue("Link/EQGroup/CH5", "x");
        s->setValue("Group1", "");
        // QVariant::toBool() gives true for any text other than empty, "0" or "false", so "maybe"
        // must be filtered out before such a conversion to read as false.
        s->setValue("curveVisable3", "maybe");
        s->setValue("curveVisable4", "true");
        s->sync();
    }
    ConfigManger cfg;
    QCOMPARE(cfg.language(), 0);
    QCOMPARE(cfg.linkGroup(5), 3);
    QCOMPARE(cfg.delayGroup(1), -1);
    QList<bool> expected(16, false);
    expected[4] = true;
    QCOMPARE(cfg.curveVisibility(), expected);
}

void tst_ConfigManger::eqChannelsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("empty") << QString() << QList<int>();
    QTest::newRow("two") << "0,1," << QList<int>({0, 1});
    QTest::newRow("no trailing comma") << "4,2" << QList<int>({4, 2});
    // Traced piece by piece: 3 is kept, x is not a number and counts as 0, the empty piece is
    // dropped, 20 is out of range and dropped, 1 is kept. Junk thus yields channel 0 here, unlike
    // an empty piece.
    QTest::newRow("junk, empty, out of range") << "3,x,,20,1," << QList<int>({3, 0, 1});
    // Valid ids are 0 to 15, so only the last of these three survives.
    QTest::newRow("negative and 16 dropped") << "-1,16,15," << QList<int>({15});
    QTest::newRow("order kept, duplicates kept") << "9,2,9," << QList<int>({9, 2, 9});
    QTest::newRow("only commas") << ",,," << QList<int>();
}

void tst_ConfigManger::eqChannelsText()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, ids);
    // The same text is checked twice: first in the static parser alone, then stored and read by a
    // new manager, which also covers the trip through QSettings.
    QCOMPARE(ConfigManger::parseEqChannels(text), ids);

    const auto s = reader();
    s->setValue("eqChns", text);
    s->sync();
    ConfigManger cfg;
    QCOMPARE(cfg.eqChannels(), ids);
}

void tst_ConfigManger::eqChannelsRoundTrip()
{
    // A comma follows each id, including the last, and an empty list gives empty text. The parser
    // skips the empty piece after the final comma, so the two functions are inverses for valid
    // ids.
    QCOMPARE(ConfigManger::formatEqChannels({}), QString());
    QCOMPARE(ConfigManger::formatEqChannels({0, 1}), QStringLiteral("0,1,"));
    QCOMPARE(ConfigManger::formatEqChannels({15, 3, 7}), QStringLiteral("15,3,7,"));
    m_cfg->setEqChannels({15, 3, 7});
    QCOMPARE(m_cfg->eqChannels(), QList<int>({15, 3, 7}));
}

void tst_ConfigManger::eqChannelsFromUnquotedIniList()
{
    // A hand-edited store without quotes: the INI reader makes a string list of it.
    QFile file(reader()->fileName());
    // Nothing has been stored yet, so the directory may not exist, and QFile does not create
    // missing directories.
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Without quotes QSettings returns the pieces "2", "5" and "" as a string list. Calling
    // toString() on a list of several items gives empty text, so the manager has to handle the
    // list form as well.
    file.write("[General]\neqChns=2,5,\n");
    file.close();
    ConfigManger cfg;
    QCOMPARE(cfg.eqChannels(), QList<int>({2, 5}));
}

void tst_ConfigManger::curveVisibilityWritesAll16Keys()
{
    // The two ends of the range are switched on, so an off-by-one in the key numbers shows up.
    // Hidden curves must be written as false, not left out.
    QList<bool> visible(16, false);
    visible[0] = true;
    visible[15] = true;
    m_cfg->setCurveVisibility(visible);
    if (kDiskIsIni) {
        const QByteArray text = diskText();
        QVERIFY(text.contains("curveVisable0=true\n"));
        QVERIFY(text.contains("curveVisable1=false\n"));
        QVERIFY(text.contains("curveVisable15=true\n"));
    }
    auto s = reader();
    for (int id = 0; id < 16; ++id) {
        const QString key = QStringLiteral("curveVisable%1").arg(id);
        QVERIFY2(s->contains(key), qPrintable(key));
        QCOMPARE(s->value(key).toBool(), visible.at(id));
    }
    QCOMPARE(m_cfg->curveVisibility(), visible);

    // A short list hides what it does not name, and still writes every key.
    m_cfg->setCurveVisibility({false, true});
    QList<bool> expected(16, false);
    expected[1] = true;
    QCOMPARE(m_cfg->curveVisibility(), expected);
    s = reader();
    QCOMPARE(s->value("curveVisable15").toBool(), false);
}

void tst_ConfigManger::localSceneNames()
{
    {
        const auto s = reader();
        // The key number counts from 0, so nScene2 is the third name and replaces the default
        // POS3.
        s->setValue("nScene2", "Club");
        s->sync();
    }
    ConfigManger cfg;
    QStringList names = cfg.localSceneNames();
    QCOMPARE(names.size(), 10);
    QCOMPARE(names.at(0), QStringLiteral("POS1"));
    QCOMPARE(names.at(2), QStringLiteral("Club"));
    QCOMPARE(names.at(9), QStringLiteral("POS10"));

    // Resetting stores names that differ from the defaults of an empty store: Pos0 to Pos9,
    // counted from 0, instead of POS1 to POS10. It also overwrites the custom "Club".
    cfg.resetLocalSceneNames();
    if (kDiskIsIni)
        QVERIFY(diskText().contains("nScene9=Pos9\n"));
    QCOMPARE(cfg.localSceneNames(), QStringList({"Pos0", "Pos1", "Pos2", "Pos3", "Pos4", "Pos5",
                                                 "Pos6", "Pos7", "Pos8", "Pos9"}));
    QCOMPARE(reader()->value("nScene9").toString(), QStringLiteral("Pos9"));
}

// The accepted range is 0 to 16 inclusive, one more than the channel ids 0 to 15 used elsewhere.
// Values outside it are ignored without writing the key.
void tst_ConfigManger::lastSelectedChn_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("written");
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("0") << 0 << true;
    QTest::newRow("16") << 16 << true;
    QTest::newRow("17") << 17 << false;
}

void tst_ConfigManger::lastSelectedChn()
{
    QFETCH(int, id);
    QFETCH(bool, written);
    m_cfg->setLastSelectedChn(id);
    const auto s = reader();
    QCOMPARE(s->contains("lastSelectedChn"), written);
    if (written)
        QCOMPARE(s->value("lastSelectedChn").toInt(), id);
}

void tst_ConfigManger::debugModeIsNotStoredAndSignals()
{
    QSignalSpy spy(m_cfg.get(), &ConfigManger::debugModeChanged);
    m_cfg->setDebugMode(true);
    QVERIFY(m_cfg->isDebugMode());
    QCOMPARE(spy.count(), 1);
    // Setting the same value again still emits the signal, so receivers must cope with a
    // notification that changes nothing.
    m_cfg->setDebugMode(true);
    QCOMPARE(spy.count(), 2);
    m_cfg->setDebugMode(false);
    QVERIFY(!m_cfg->isDebugMode());
    QCOMPARE(spy.count(), 3);

    m_cfg->setDebugMode(true);
    QVERIFY(reader()->allKeys().isEmpty());
    ConfigManger next;
    QVERIFY(!next.isDebugMode());
}

void tst_ConfigManger::upgradeTable()
{
    const quint32 model = 0x6800BB31;
    QVERIFY(!m_cfg->hasUpgradeImage(model));
    // An unknown model reads as version 0 and an empty path, the same as after removal;
    // hasUpgradeImage() is the direct way to ask.
    QCOMPARE(m_cfg->upgradeImageVersion(model), 0u);
    QCOMPARE(m_cfg->upgradeImagePath(model), QString());

    const QString path = QStringLiteral(":/Resource/Upgrade/VLN310.4_APP_V2.2.76.bin");
    // Packs the three numbers of the file name, one per byte: 2.2.76 becomes 0x02024C. Packed like
    // this, versions compare correctly as plain integers while the lower two parts stay below 256.
    const quint32 version = 2u << 16 | 2u << 8 | 76u;
    m_cfg->setUpgradeImage(model, path, version);
    QVERIFY(m_cfg->hasUpgradeImage(model));
    QVERIFY(!m_cfg->hasUpgradeImage(model + 1));
    QCOMPARE(m_cfg->upgradeImagePath(model), path);
    QCOMPARE(m_cfg->upgradeImageVersion(model), version);

    m_cfg->removeUpgradeImage(model);
    QVERIFY(!m_cfg->hasUpgradeImage(model));
    QCOMPARE(m_cfg->upgradeImageVersion(model), 0u);
}

void tst_ConfigManger::guardWords()
{
    QCOMPARE(m_cfg->upgradeGuardWord(), ConfigManger::DefaultUpgradeGuardWord);
    QCOMPARE(m_cfg->remoteUpgradeGuardWord(), ConfigManger::DefaultRemoteUpgradeGuardWord);
    QVERIFY(ConfigManger::DefaultUpgradeGuardWord != ConfigManger::DefaultRemoteUpgradeGuardWord);

    // All 32 bits are set, which does not fit a signed int. Storing or parsing the word as a
    // signed number would lose it and bring back the default.
    m_cfg->setUpgradeGuardWord(0xFFFFFFFFu);
    m_cfg->setRemoteUpgradeGuardWord(0x12345678u);
    ConfigManger next;
    QCOMPARE(next.upgradeGuardWord(), 0xFFFFFFFFu);
    QCOMPARE(next.remoteUpgradeGuardWord(), 0x12345678u);

    const auto s = reader();
    s->setValue("Upgrade/GuardWord", "not a word");
    s->sync();
    ConfigManger third;
    QCOMPARE(third.upgradeGuardWord(), ConfigManger::DefaultUpgradeGuardWord);
}

// QSettings treats a slash as a group separator, and brackets, line breaks, percent signs and
// backslashes have a meaning in INI text. Used raw, such serials could reach other entries or
// distort the file.
void tst_ConfigManger::delayDistancesPerSerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::newRow("plain") << "SIM0001";
    QTest::newRow("empty") << "";
    QTest::newRow("a path") << "../Group0";
    QTest::newRow("a slash and a group") << "x/Start/Language";
    QTest::newRow("ini syntax") << "[General]\nGroup1=2";
    QTest::newRow("percent and backslash") << "%2F\\S";
    QTest::newRow("not Latin") << QStringLiteral("\u00e9\u4e2d");
}

void tst_ConfigManger::delayDistancesPerSerial()
{
    QFETCH(QString, serial);
    // The serial comes from the device: whatever it holds, it only names its own entry.
    const QString key = ConfigManger::distanceSerialKey(serial);
    // Only S and upper-case hex digits are allowed, so the key contains no separator or character
    // to escape. The leading S keeps it non-empty even when no digits follow.
    QVERIFY(QRegularExpression(QStringLiteral("^S[0-9A-F]*$")).match(key).hasMatch());

    ConfigManger::DelayDistances values;
    values.unit = 2;
    // Channel 7 has a distance of 0.0, which must come back as an entry and not be taken for a
    // missing one.
    values.distances = {{0, 120.5}, {7, 0.0}, {15, 393.7}};
    m_cfg->setDelayDistances(serial, values);

    const ConfigManger::DelayDistances back = m_cfg->delayDistances(serial);
    QCOMPARE(back.unit, 2);
    QCOMPARE(back.distances, values.distances);
    // A serial that merely starts with a known one is a different entry, and an unknown serial
    // reads as no distances.
    QVERIFY(m_cfg->delayDistances(serial + QLatin1Char('x')).distances.isEmpty());
    // Nothing else changed.
    QCOMPARE(m_cfg->delayGroup(0), -1);
    QCOMPARE(m_cfg->delayGroup(1), -1);
    QCOMPARE(m_cfg->language(), 0);
    const QStringList groups = reader()->childGroups();
    // Exactly one top-level group, and below it exactly one entry named by the key: a serial that
    // was split at a slash would show up as further groups.
    QCOMPARE(groups, QStringList{QStringLiteral("DelayDistances")});
    auto r = reader();
    r->beginGroup(QStringLiteral("DelayDistances"));
    QCOMPARE(r->childGroups(), QStringList{key});
}

void tst_ConfigManger::delayDistancesReplaceTheOldOnes()
{
    ConfigManger::DelayDistances first;
    first.distances = {{0, 100.0}, {1, 150.0}, {2, 250.0}};
    m_cfg->setDelayDistances(QStringLiteral("A"), first);
    ConfigManger::DelayDistances second;
    // Only channel 1 is saved this time. Channels 0 and 2 must disappear, so the setter has to
    // clear the serial's old entries, not just overwrite matching ones.
    second.distances = {{1, 90.0}};
    m_cfg->setDelayDistances(QStringLiteral("A"), second);
    QCOMPARE(m_cfg->delayDistances(QStringLiteral("A")).distances, second.distances);
    QCOMPARE(m_cfg->delayDistances(QStringLiteral("A")).unit, 1);

    // What the dialog never stores reads as missing: negative, not a number, a unit unknown.
    auto w = reader();
    const QString group =
        QStringLiteral("DelayDistances/") + ConfigManger::distanceSerialKey(QStringLiteral("B"));
    // Bad fields are rejected one at a time, without losing the rest: unit 7 falls back to 1, CH0
    // and CH1 are left out, CH2 stays at 12.0, and both unusable temperatures, 500.0 and "warm",
    // fall back to 20.0.
    w->setValue(group + QStringLiteral("/unit"), 7);
    w->setValue(group + QStringLiteral("/CH0"), -3.0);
    w->setValue(group + QStringLiteral("/CH1"), QStringLiteral("far"));
    w->setValue(group + QStringLiteral("/CH2"), 12.0);
    w->setValue(group + QStringLiteral("/temperature"), 500.0); // no cabin's temperature
    w->setValue(QStringLiteral("DelayDistances/") +
                    ConfigManger::distanceSerialKey(QStringLiteral("C")) +
                    QStringLiteral("/temperature"),
                QStringLiteral("warm"));
    w->sync();
    w.reset();
    ConfigManger fresh;
    const ConfigManger::DelayDistances read = fresh.delayDistances(QStringLiteral("B"));
    QCOMPARE(read.unit, 1);
    QCOMPARE(read.distances, (QMap<int, double>{{2, 12.0}}));
    QCOMPARE(read.temperature, 20.0);
    QCOMPARE(fresh.delayDistances(QStringLiteral("C")).temperature, 20.0);

    // The temperature the distances were applied at comes back with them.
    ConfigManger::DelayDistances hot;
    hot.distances = {{0, 80.0}};
    // Below zero yet valid: unlike a distance, a temperature is not rejected for being negative.
    hot.temperature = -12.5;
    fresh.setDelayDistances(QStringLiteral("D"), hot);
    QCOMPARE(ConfigManger().delayDistances(QStringLiteral("D")).temperature, -12.5);
}

void tst_ConfigManger::instanceIsTheFirstManager()
{
    QCOMPARE(ConfigManger::instance(), m_cfg.get());
    // A later manager does not take over while the first one lives. When the first is gone,
    // instance() does not fall back to this one either, but creates a new manager and keeps
    // returning it.
    ConfigManger second;
    QCOMPARE(ConfigManger::instance(), m_cfg.get());
    m_cfg.reset();
    ConfigManger* created = ConfigManger::instance();
    QVERIFY(created);
    QVERIFY(created != &second);
    QCOMPARE(ConfigManger::instance(), created);
    // The manager made by instance() has no other owner in this test. Left alive, it would outlast
    // the temporary directory that holds its store.
    delete created;
}

// A QCoreApplication is enough, as nothing here needs a window system.
QTEST_GUILESS_MAIN(tst_ConfigManger)
#include "tst_configmanger.moc"
