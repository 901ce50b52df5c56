/*
 * Checks how channel links are read from and written to the settings store, and how they decide
 * which channels share levels and equaliser settings. Each test gets an empty temporary store and
 * a ConfigManger on it; ChannelLinks objects made afterwards work through that manager. Values are
 * planted and inspected with separate QSettings objects, so what is checked is the stored form and
 * not just the state in memory. To see planted values a test calls reopen() before it makes its
 * objects. The last test covers the saved EQ group of DataManager in the same way.
 */
#include "channellinks.h"
#include "configmanger.h"
#include "datamanager.h"
#include "outputchannel.h"
#include "temporarysettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

class tst_ChannelLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshStoreLinksNothing();
    void storedGroupsAreRead_data();
    void storedGroupsAreRead();
    void linkSwitchIsStoredAsTheShownGroup();
    void partnersShareLevelsAndTheEqGroup();
    void subwoofersJoinGroupNine();
    void eqGroupIsSavedAndRestored();

private:
    // What another program reads from the store.
    QVariant stored(int chn) const
    {
        const QSettings reader(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("mavo"), QStringLiteral("kelt"));
        // No default is passed, so a key that was never written comes back as an invalid QVariant.
        // That is how the tests tell "not stored" from a stored 0.
        return reader.value(QStringLiteral("Link/EQGroup/CH%1").arg(chn));
    }

    // A new run's settings manager on the same store (the first one alive is the instance).
    void reopen()
    {
        // The old manager must go first. Assigning the new one directly would construct it while
        // the old one is still alive, and the old one would count as the instance.
        m_settings.reset();
        m_settings = std::make_unique<ConfigManger>();
    }

    // Members are destroyed in reverse order, so the manager declared below goes before the store
    // it works on.
    std::unique_ptr<TemporarySettings> m_store;
    std::unique_ptr<ConfigManger> m_settings;
};

void tst_ChannelLinks::init()
{
    // The store has to exist before the manager, which would otherwise open the settings outside
    // it.
    m_store = std::make_unique<TemporarySettings>();
    QVERIFY(m_store->isValid());
    m_settings = std::make_unique<ConfigManger>();
}

void tst_ChannelLinks::cleanup()
{
    m_settings.reset();
    m_store.reset();
}

// The store's default group is the pair's; read as linked it would link every pair unasked.
void tst_ChannelLinks::freshStoreLinksNothing()
{
    const ChannelLinks links;
    for (int chn = 0; chn < ChannelLinks::ChannelCount; ++chn) {
        QVERIFY(!links.isLinkOn(chn));
        // Channels pair up by integer division: 0 and 1 get group 1, 2 and 3 get group 2, 14 and
        // 15 get group 8.
        QCOMPARE(links.group(chn), chn / 2 + 1);
        QCOMPARE(links.shownGroup(chn), 0);
        // An unlinked channel still forms an EQ group of its own, while its lists of linked
        // channels and level partners are empty.
        QCOMPARE(links.eqGroupFor(chn), QList<int>{chn});
        QVERIFY(links.levelPartners(chn).isEmpty());
    }
    QCOMPARE(links.group(15), 8);
    QVERIFY(links.linkedChannels(1).isEmpty());
    // 16 is one past the last channel, so there is not even a group of one.
    QVERIFY(links.eqGroupFor(16).isEmpty());
    QVERIFY(!links.isLinkOn(-1));
    QVERIFY(!stored(0).isValid()); // reading writes nothing
}

void tst_ChannelLinks::storedGroupsAreRead_data()
{
    QTest::addColumn<int>("chn");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("group");
    QTest::newRow("pair group") << 2 << QVariant(2) << true << 2;
    // The stored group wins over the pair's, which would be 6 / 2 + 1 = 4.
    QTest::newRow("other group") << 6 << QVariant(5) << true << 5;
    QTest::newRow("subwoofer group") << 12 << QVariant(9) << true << 9;
    QTest::newRow("unlinked") << 3 << QVariant(0) << false << 2;
    // A number that names no group counts as unlinked, and the group falls back to the pair's: 9 /
    // 2 + 1 = 5.
    QTest::newRow("no such group") << 9 << QVariant(42) << false << 5;
    QTest::newRow("negative") << 1 << QVariant(-1) << false << 1;
    QTest::newRow("as text") << 4 << QVariant(QStringLiteral("7")) << true << 7;
}

void tst_ChannelLinks::storedGroupsAreRead()
{
    QFETCH(int, chn);
    QFETCH(QVariant, value);
    QFETCH(bool, linked);
    QFETCH(int, group);
    {
        // The block ends the writer's life before reopen(), so its value is written out by the
        // time the new manager starts.
        QSettings writer(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("mavo"),
                         QStringLiteral("kelt"));
        writer.setValue(QStringLiteral("Link/EQGroup/CH%1").arg(chn), value);
    }
    reopen();
    ChannelLinks links;
    QCOMPARE(links.isLinkOn(chn), linked);
    QCOMPARE(links.group(chn), group);
    QCOMPARE(links.shownGroup(chn), linked ? group : 0);

    // A later change of the store counts after a reload.
    m_settings->setLinkGroup(chn, 0);
    QSignalSpy changed(&links, &ChannelLinks::linksChanged);
    links.reload();
    // The signal comes once per reload even if nothing differs, as in the row that already stored
    // 0.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!links.isLinkOn(chn));
    QCOMPARE(links.group(chn), chn / 2 + 1);
}

void tst_ChannelLinks::linkSwitchIsStoredAsTheShownGroup()
{
    ChannelLinks links;
    QSignalSpy changed(&links, &ChannelLinks::linksChanged);
    links.setLinkOn(5, true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(stored(5), QVariant(3));
    QCOMPARE(links.shownGroup(5), 3);
    links.setLinkOn(5, true); // no change: nothing stored or told
    QCOMPARE(changed.count(), 1);
    // Switching off stores 0 and keeps the key.
    links.setLinkOn(5, false);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(stored(5).toInt(), 0);
    QCOMPARE(links.group(5), 3); // a click links it in its group again

    links.setLinkOn(16, true);
    links.setLinkOn(-1, true);
    QCOMPARE(changed.count(), 2);
    // Channels out of range leave no key behind and send no signal.
    QVERIFY(!stored(16).isValid());

    // The next run reads what was stored.
    links.setLinkOn(8, true);
    const ChannelLinks next;
    QVERIFY(next.isLinkOn(8));
    QCOMPARE(next.group(8), 5);
    QVERIFY(!next.isLinkOn(5));
}

void tst_ChannelLinks::partnersShareLevelsAndTheEqGroup()
{
    ChannelLinks links;
    for (int chn : {2, 3, 6})
        links.setLinkOn(chn, true);
    // Channel 7 shares group 4 with 6 but its link is off; channel 4 is alone in group 3.
    links.setLinkOn(4, true);
    // linkedChannels() includes the channel asked about; levelPartners() leaves it out.
    QCOMPARE(links.linkedChannels(2), (QList<int>{2, 3}));
    QCOMPARE(links.levelPartners(3), QList<int>{2});
    QCOMPARE(links.levelPartners(2), QList<int>{3});
    QVERIFY(links.levelPartners(6).isEmpty());
    QVERIFY(links.levelPartners(7).isEmpty());
    QVERIFY(links.levelPartners(4).isEmpty());
    QCOMPARE(links.eqGroupFor(3), (QList<int>{2, 3}));
    QCOMPARE(links.eqGroupFor(7), QList<int>{7});
    QCOMPARE(links.eqGroupFor(4), QList<int>{4});
    QVERIFY(links.linkedChannels(0).isEmpty());

    links.setLinkOn(7, true);
    QCOMPARE(links.levelPartners(6), QList<int>{7});
    QCOMPARE(links.eqGroupFor(6), (QList<int>{6, 7}));
}

void tst_ChannelLinks::subwoofersJoinGroupNine()
{
    ChannelLinks links;
    links.setLinkOn(6, true);
    links.setLinkOn(7, true);
    QSignalSpy changed(&links, &ChannelLinks::linksChanged);
    // The result keeps the order given and drops 16 and -1, which are no channels, and the second
    // 6. The whole call sends one signal.
    QCOMPARE(links.linkSubwoofers({6, 3, 16, -1, 6}), (QList<int>{6, 3}));
    QCOMPARE(changed.count(), 1);
    for (int chn : {3, 6}) {
        QCOMPARE(links.shownGroup(chn), 9);
        QCOMPARE(stored(chn), QVariant(9));
    }
    // Channel 7 stays linked in group 4 but has lost its partner there.
    QCOMPARE(links.shownGroup(7), 4);
    QCOMPARE(links.levelPartners(6), QList<int>{3});
    QVERIFY(links.linkSubwoofers({20}).isEmpty());
    QCOMPARE(changed.count(), 1);

    // Unlinked, a subwoofer keeps group 9 for this run; the next one gives it its pair back.
    links.setLinkOn(3, false);
    QCOMPARE(links.group(3), 9);
    QCOMPARE(stored(3).toInt(), 0);
    links.reload();
    // The store holds 0 for channel 3, so the reload can only derive the pair's group, 3 / 2 + 1 =
    // 2. Channel 6 has its 9 stored and keeps it.
    QCOMPARE(links.group(3), 2);
    QCOMPARE(links.shownGroup(6), 9);
}

void tst_ChannelLinks::eqGroupIsSavedAndRestored()
{
    m_settings->setEqChannels({});
    // The unnamed QSettings object is destroyed at the end of the statement, so the text is in the
    // store before reopen().
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("mavo"),
              QStringLiteral("kelt"))
        .setValue(QStringLiteral("eqChns"), QStringLiteral("3,x,,20,1,"));
    reopen();
    DataManager data;
    data.restoreEqGroup();
    // x reads as 0, the empty part and 20 are skipped; channel 0 is selected, so the group
    // stays with it last.
    QList<int> ids;
    for (const OutputChannel* c : data.eqChannels())
        ids << c->id();
    QCOMPARE(ids, (QList<int>{3, 1, 0}));
    QCOMPARE(data.selectedChannelId(), 0);

    data.setSelectedChannel(data.channel(5));
    data.setEqChannels({data.channel(4), data.channel(5)});
    data.saveEqGroup();
    const QSettings reader(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("mavo"),
                           QStringLiteral("kelt"));
    // A comma follows each id, the last one included, which is why reading has to skip an empty
    // part. The selected channel is stored under a key of its own.
    QCOMPARE(reader.value(QStringLiteral("eqChns")).toString(), QStringLiteral("4,5,"));
    QCOMPARE(reader.value(QStringLiteral("lastSelectedChn")).toInt(), 5);
}

QTEST_MAIN(tst_ChannelLinks)
#include "tst_channellinks.moc"
