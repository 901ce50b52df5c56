/*
 * Checks how ParamKey behaves as a plain value: as a set member and hash key, as log text, as a
 * filter for change notices and as the argument of a queued signal. Keys come from the static
 * factory functions, with channels, bands, inputs and sources counted from 0. KeySender exists
 * only to carry a key through the event loop.
 */
#include "paramkey.h"

#include <QHash>
#include <QSet>
#include <QtTest>

// The key type: equality, hashing, printing, queued signals.
class tst_ParamKey : public QObject
{
    Q_OBJECT
private slots:
    void equalityAndHash();
    void printsForLogs_data();
    void printsForLogs();
    void wildcardMatchesEverything();
    void bypassReachesTheChannelsBands();
    void travelsInQueuedSignals();
};

void tst_ParamKey::equalityAndHash()
{
    // Keys that differ in a single field are different keys.
    const QList<ParamKey> keys{ParamKey::bandGain(1, 5),           ParamKey::bandGain(2, 5),
                               ParamKey::bandGain(1, 6),           ParamKey::bandQ(1, 5),
                               ParamKey::mixGain(1, 5, 0),         ParamKey::mixGain(1, 5, 1),
                               ParamKey::mixOn(1, 5, 0),           ParamKey::outputLevel(1),
                               ParamKey::global(ParamKey::Source), ParamKey::all()};
    QSet<ParamKey> set(keys.begin(), keys.end());
    // Two keys that compared equal would collapse into one entry and make the set smaller than the
    // list.
    QCOMPARE(set.size(), keys.size());
    QHash<ParamKey, int> hash;
    for (int i = 0; i < keys.size(); ++i)
        hash.insert(keys.at(i), i);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(hash.value(keys.at(i)), i);
    QCOMPARE(ParamKey::bandGain(1, 5), ParamKey::band(ParamKey::BandGain, 1, 5));
    QVERIFY(ParamKey::bandGain(1, 5) != ParamKey::bandGain(1, 6));
    // A default-constructed key names no parameter.
    QVERIFY(!ParamKey().isValid());
}

void tst_ParamKey::printsForLogs_data()
{
    QTest::addColumn<ParamKey>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("band") << ParamKey::bandGain(2, 5) << "ParamKey(BandGain chn 2 band 5)";
    QTest::newRow("mixer") << ParamKey::mixGain(0, 3, 1)
                           << "ParamKey(MixGain chn 0 input 3 source 1)";
    QTest::newRow("channel") << ParamKey::outputOn(11) << "ParamKey(OutputOn chn 11)";
    QTest::newRow("global") << ParamKey::global(ParamKey::NoiseDelay) << "ParamKey(NoiseDelay)";
    QTest::newRow("wildcard") << ParamKey::all() << "ParamKey(All)";
}

void tst_ParamKey::printsForLogs()
{
    QFETCH(ParamKey, key);
    QFETCH(QString, text);
    QString out;
    // The temporary QDebug ends with this statement, so the text is complete in out before the
    // comparison.
    QDebug(&out).nospace() << key;
    QCOMPARE(out, text);
}

// The argument is the key that changed; the object is the key someone is interested in.
void tst_ParamKey::wildcardMatchesEverything()
{
    QVERIFY(ParamKey::delay(3).matches(ParamKey::all()));
    QVERIFY(ParamKey::delay(3).matches(ParamKey::delay(3)));
    QVERIFY(!ParamKey::delay(3).matches(ParamKey::delay(4)));
    QVERIFY(!ParamKey::delay(3).matches(ParamKey::polarity(3)));
}

void tst_ParamKey::bypassReachesTheChannelsBands()
{
    // Bypassed bands read flat: a bypass change concerns every band key of its channel.
    QVERIFY(ParamKey::bandGain(3, 7).matches(ParamKey::eqBypass(3)));
    // Band 31 is the high-pass, so the crossovers count as bands here, while the delay below does
    // not.
    QVERIFY(ParamKey::filterOrder(3, 31).matches(ParamKey::eqBypass(3)));
    QVERIFY(!ParamKey::bandGain(4, 7).matches(ParamKey::eqBypass(3)));
    QVERIFY(!ParamKey::delay(3).matches(ParamKey::eqBypass(3)));
}

// Declared at file level because moc does not support Q_OBJECT in nested classes.
class KeySender : public QObject
{
    Q_OBJECT
signals:
    void sent(const ParamKey& key);
};

void tst_ParamKey::travelsInQueuedSignals()
{
    KeySender sender;
    QList<ParamKey> received;
    QObject receiver;
    connect(
        &sender, &KeySender::sent, &receiver, [&](const ParamKey& key) { received << key; },
        Qt::QueuedConnection);
    // The key is a temporary and is gone when the lambda runs, so the queued call has to carry its
    // own copy.
    emit sender.sent(ParamKey::mixOn(2, 1, 4));
    // Nothing may arrive before the event loop runs; a direct connection would fail here.
    // QTRY_COMPARE then runs the loop until the key is there.
    QVERIFY(received.isEmpty());
    QTRY_COMPARE(received, QList<ParamKey>{ParamKey::mixOn(2, 1, 4)});
}

QTEST_MAIN(tst_ParamKey)
#include "tst_paramkey.moc"
