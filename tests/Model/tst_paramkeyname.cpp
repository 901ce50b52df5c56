/*
 * Checks the mapping between parameter keys and their text names, through ParamKeyName's parse,
 * format, allKeys and unit, without a device. Data tables supply the fixed pairs of name and key,
 * the loosely typed spellings, the strings to refuse and the units, while two further tests
 * examine the key lists that allKeys builds for units of different sizes. Names count channels,
 * bands, inputs and sources from 1 but keys count them from 0, so out3.level is outputLevel(2).
 * The tests share no state, so their order does not matter.
 */
#include "datamanager.h"
#include "paramkeyname.h"

#include <QSet>
#include <QTest>

// The text names of the parameter keys, both ways.
class tst_ParamKeyName : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row, so the two names must stay matched.
    void namesBothWays_data();
    void namesBothWays();
    void parseIsLenient_data();
    void parseIsLenient();
    void notNames_data();
    void notNames();
    void everyKeyRoundTrips();
    void keysOfASmallerUnit();
    void units_data();
    void units();
};

void tst_ParamKeyName::namesBothWays_data()
{
    // Column names and types must agree with the QFETCH lines in the test function. A mismatch
    // shows up only when the test runs, not when it is compiled.
    QTest::addColumn<QString>("name");
    QTest::addColumn<ParamKey>("key");
    QTest::newRow("level") << "out3.level" << ParamKey::outputLevel(2);
    QTest::newRow("on") << "out1.on" << ParamKey::outputOn(0);
    QTest::newRow("delay") << "out16.delay" << ParamKey::delay(15);
    QTest::newRow("polarity") << "out4.polarity" << ParamKey::polarity(3);
    QTest::newRow("speaker") << "out2.speaker" << ParamKey::speakerType(1);
    QTest::newRow("eq bypass") << "out5.eqbypass" << ParamKey::eqBypass(4);
    QTest::newRow("first band") << "out1.eq1.gain" << ParamKey::bandGain(0, 0);
    QTest::newRow("band 12 gain") << "out1.eq12.gain" << ParamKey::bandGain(0, 11);
    QTest::newRow("last band freq") << "out2.eq31.freq" << ParamKey::bandFreq(1, 30);
    QTest::newRow("band q") << "out9.eq7.q" << ParamKey::bandQ(8, 6);
    QTest::newRow("band type") << "out9.eq7.type" << ParamKey::bandType(8, 6);
    // In a key the crossovers are bands like the others, so bandFreq serves both. In a name they
    // are called hpf and lpf, not eq with a number.
    QTest::newRow("hpf freq") << "out1.hpf.freq" << ParamKey::bandFreq(0, ParamKey::HpfBand);
    QTest::newRow("hpf order") << "out1.hpf.order" << ParamKey::filterOrder(0, ParamKey::HpfBand);
    // The field word "type" depends on the band before it: after eq7 it means bandType, after lpf
    // it means filterCharacteristic.
    QTest::newRow("lpf type") << "out12.lpf.type"
                              << ParamKey::filterCharacteristic(11, ParamKey::LpfBand);
    QTest::newRow("mix gain") << "mix.out3.in2.src1.gain" << ParamKey::mixGain(2, 1, 0);
    QTest::newRow("mix on, last input") << "mix.out16.in16.src2.on" << ParamKey::mixOn(15, 15, 1);
    // Upper corner of the mixer range: output index 15 and source index 4, with input index 5, the
    // second of that source's two inputs.
    QTest::newRow("mix gain, last source")
        << "mix.out16.in6.src5.gain" << ParamKey::mixGain(15, 5, 4);
    QTest::newRow("source") << "source" << ParamKey::global(ParamKey::Source);
    QTest::newRow("sub source") << "sub.source" << ParamKey::global(ParamKey::SubSource);
    QTest::newRow("sub gain") << "sub.gain" << ParamKey::global(ParamKey::SubGain);
    QTest::newRow("noise threshold")
        << "noise.threshold" << ParamKey::global(ParamKey::NoiseThreshold);
    QTest::newRow("master in") << "master.in.level" << ParamKey::global(ParamKey::InputMasterLevel);
    QTest::newRow("master out on") << "master.out.on" << ParamKey::global(ParamKey::OutputMasterOn);
}

void tst_ParamKeyName::namesBothWays()
{
    QFETCH(QString, name);
    QFETCH(ParamKey, key);
    // Both directions are compared because parse also accepts spellings that format does not
    // produce; parse alone would not pin down the canonical text.
    QCOMPARE(ParamKeyName::parse(name), key);
    QCOMPARE(ParamKeyName::format(key), name);
}

void tst_ParamKeyName::parseIsLenient_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ParamKey>("key");
    QTest::newRow("case") << "OUT3.Level" << ParamKey::outputLevel(2);
    QTest::newRow("spaces") << "  sub.gain " << ParamKey::global(ParamKey::SubGain);
}

void tst_ParamKeyName::parseIsLenient()
{
    QFETCH(QString, name);
    QFETCH(ParamKey, key);
    // There is no format check here: the key would come back as "out3.level" or "sub.gain", not as
    // it was typed.
    QCOMPARE(ParamKeyName::parse(name), key);
}

void tst_ParamKeyName::notNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("channel 0: counted from 1") << "out0.level";
    QTest::newRow("channel 17") << "out17.level";
    // Leniency stops at letter case and outer spaces. A padded number is refused, so out3 is the
    // one way to write that channel's number.
    QTest::newRow("leading zero") << "out03.level";
    QTest::newRow("band 0") << "out1.eq0.gain";
    // Band 32 would be index 31, which is the high-pass band. Accepting it would give one key two
    // names.
    QTest::newRow("band 32: the crossovers have names") << "out1.eq32.freq";
    QTest::newRow("crossover gain") << "out1.hpf.gain";
    QTest::newRow("crossover q") << "out1.lpf.q";
    QTest::newRow("band order") << "out1.eq3.order";
    QTest::newRow("source 6") << "mix.out1.in1.src6.gain";
    QTest::newRow("source 0") << "mix.out1.in1.src0.gain";
    QTest::newRow("input 17") << "mix.out1.in17.src1.on";
    QTest::newRow("input 7 of source 3: its pair is inputs 1 and 2") << "mix.out1.in7.src3.on";
    QTest::newRow("input 3 of source 3") << "mix.out1.in3.src3.gain";
    QTest::newRow("input 16 of source 5: its pair is inputs 5 and 6") << "mix.out16.in16.src5.gain";
    QTest::newRow("unknown field") << "out1.volume";
    QTest::newRow("trailing dot") << "source.";
    // The number does not fit in 32 bits. It has to be refused, not wrapped round into some valid
    // channel.
    QTest::newRow("huge number") << "out99999999999.level";
}

void tst_ParamKeyName::notNames()
{
    QFETCH(QString, name);
    // parse reports failure through the returned key, so callers have to test isValid() before
    // using it.
    QVERIFY(!ParamKeyName::parse(name).isValid());
}

void tst_ParamKeyName::everyKeyRoundTrips()
{
    // The arguments are the output count and then the input count; this is the full-size list.
    const QList<ParamKey> keys = ParamKeyName::allKeys(DataManager::ChannelCount, 16);
    QSet<QString> names;
    for (const ParamKey& key : keys) {
        QVERIFY(DataManager::isKnown(key));
        const QString name = ParamKeyName::format(key);
        QVERIFY2(!name.isEmpty(), qPrintable(ParamKey::kindName(key.kind)));
        QCOMPARE(ParamKeyName::parse(name), key);
        // A key listed twice would still pass the round trip above, so the set is what catches
        // duplicates. It also catches two keys that share one name.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    // Every kind a user can edit is among them.
    for (int k = ParamKey::OutputLevel; k < ParamKey::KindCount; ++k) {
        // The search runs from OutputLevel up to, but not including, KindCount. A kind added in
        // that range fails here until allKeys lists it.
        bool found = false;
        for (const ParamKey& key : keys)
            found = found || key.kind == k;
        QVERIFY2(found, ParamKey::kindName(ParamKey::Kind(k)));
    }
}

void tst_ParamKeyName::keysOfASmallerUnit()
{
    // With 12 outputs and 8 inputs the highest valid indexes are 11 and 7, so the checks below sit
    // on either side of each limit.
    const QList<ParamKey> keys = ParamKeyName::allKeys(12, 8);
    QVERIFY(keys.contains(ParamKey::outputLevel(11)));
    QVERIFY(!keys.contains(ParamKey::outputLevel(12)));
    QVERIFY(keys.contains(ParamKey::mixGain(11, 7, 1)));
    QVERIFY(!keys.contains(ParamKey::mixGain(11, 8, 0)));
    // A two-channel source has keys for its own pair of inputs only.
    QStringList source3;
    for (const ParamKey& key : keys)
        if (key.isMixKind() && key.channel == 0 && key.source == 2)
            source3 << ParamKeyName::format(key);
    // Comparing whole lists fixes the order as well as the content: inputs ascend, and for each
    // input the gain comes before the switch.
    QCOMPARE(source3, QStringList({"mix.out1.in1.src3.gain", "mix.out1.in1.src3.on",
                                   "mix.out1.in2.src3.gain", "mix.out1.in2.src3.on"}));
    // Source index 4 owns inputs 4 and 5. Input 7 exists on this unit, yet it has no key for that
    // source.
    QVERIFY(keys.contains(ParamKey::mixGain(11, 5, 4)));
    QVERIFY(!keys.contains(ParamKey::mixGain(11, 7, 4)));
    // ParamKey::all() names no single parameter, so it formats to an empty string, which parse in
    // turn refuses.
    QVERIFY(!ParamKeyName::format(ParamKey::all()).size());
}

void tst_ParamKeyName::units_data()
{
    QTest::addColumn<ParamKey>("key");
    QTest::addColumn<QString>("unit");
    QTest::newRow("level") << ParamKey::outputLevel(0) << "dB";
    QTest::newRow("delay") << ParamKey::delay(0) << "ms";
    QTest::newRow("freq") << ParamKey::bandFreq(0, 3) << "Hz";
    // Qt Test decodes this literal as UTF-8, so the source file has to stay in that encoding for
    // the degree sign to match.
    QTest::newRow("polarity") << ParamKey::polarity(0) << "°";
    QTest::newRow("q") << ParamKey::bandQ(0, 3) << "";
    QTest::newRow("switch") << ParamKey::mixOn(0, 0, 0) << "";
    QTest::newRow("noise attack") << ParamKey::global(ParamKey::NoiseAttack) << "ms";
}

void tst_ParamKeyName::units()
{
    QFETCH(ParamKey, key);
    QFETCH(QString, unit);
    // Only the kind is passed on, so the channel and band numbers in the rows have no influence on
    // the result.
    QCOMPARE(ParamKeyName::unit(key.kind), unit);
}

// This main creates a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_ParamKeyName)
#include "tst_paramkeyname.moc"
