#include "datamanager.h"
#include "devicerig.h"
#include "paramcatalog.h"
#include "paramdevice.h"
#include "paramimage.h"

#include <QtTest>
#include <cmath>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;
using K = ParamKey;

// A key of the row's kind on output 2 (band 5, the low-pass filter for the crossover-only
// kinds, mixer input 1 of the low-level source).
ParamKey sampleKey(const ParamRow& row)
{
    switch (row.place) {
    case ParamPlace::Global:
        return K::global(row.kind);
    case ParamPlace::Output:
        return K::output(row.kind, 2);
    case ParamPlace::Band:
        return K::band(row.kind, 2, row.name ? 5 : K::LpfBand);
    case ParamPlace::Mix:
        return K::mix(row.kind, 2, 1, 1);
    }
    return K();
}

} // namespace

class tst_ParamCatalog : public QObject
{
    Q_OBJECT

private slots:
    void everyKindHasOneRow();
    void namesAreUniqueInTheirPlace();
    void unitTakesTheLimits_data();
    void unitTakesTheLimits();
};

void tst_ParamCatalog::everyKindHasOneRow()
{
    QCOMPARE(ParamCatalog::rows().size(), int(K::KindCount) - 2); // no row for Invalid, All
    for (int k = K::All + 1; k < K::KindCount; ++k) {
        const ParamRow* row = ParamCatalog::row(K::Kind(k));
        QVERIFY2(row, qPrintable(QString::number(k)));
        QCOMPARE(int(row->kind), k);
        QVERIFY(row->read && row->write);
        // Every value a scene holds is read from an image too; the device-wide ones are not.
        QCOMPARE(row->readImage != nullptr, row->place != ParamPlace::Global);
        QVERIFY(row->name || row->crossoverName);
        QVERIFY(row->range.min <= row->range.max && row->range.step > 0.0);
        // A switch is 0 or 1 in one step.
        if (row->isSwitch)
            QCOMPARE(row->range, (ParamRange{0.0, 1.0, 1.0, 0}));
    }
    QVERIFY(!ParamCatalog::row(K::Invalid) && !ParamCatalog::row(K::All));
    QVERIFY(!ParamCatalog::row(K::KindCount));
    // The speaker type goes first, then the bands, then the rest.
    for (const ParamRow& row : ParamCatalog::rows()) {
        const int expected = row.kind == K::SpeakerType      ? ParamCatalog::SpeakerRank
                             : row.place == ParamPlace::Band ? ParamCatalog::BandRank
                                                             : ParamCatalog::ValueRank;
        QCOMPARE(row.writeRank, expected);
    }
}

void tst_ParamCatalog::namesAreUniqueInTheirPlace()
{
    QSet<QString> seen;
    for (const ParamRow& row : ParamCatalog::rows()) {
        for (int band : {0, int(K::HpfBand)}) {
            const char* name = ParamCatalog::nameOn(row, band);
            if (row.place != ParamPlace::Band && band != 0)
                continue;
            if (!name)
                continue;
            const QString scoped =
                QStringLiteral("%1 %2 %3").arg(int(row.place)).arg(band).arg(QLatin1String(name));
            QVERIFY2(!seen.contains(scoped), name);
            seen.insert(scoped);
        }
    }
}

void tst_ParamCatalog::unitTakesTheLimits_data()
{
    QTest::addColumn<int>("kind");
    for (const ParamRow& row : ParamCatalog::rows())
        QTest::newRow(row.kindName) << int(row.kind);
}

// Both ends of every row's range are values the unit takes and gives back as written: the
// catalogue promises no value the device or the model's checks would refuse or move.
void tst_ParamCatalog::unitTakesTheLimits()
{
    QFETCH(int, kind);
    const ParamRow& row = *ParamCatalog::row(K::Kind(kind));
    DeviceRig rig;
    dspsim::DeviceConfig c;
    c.productId = dspsim::kProduct1616;
    std::shared_ptr<SimPeer> peer = rig.plug(c);
    rig.createDevices();
    DataManager data;
    DSPDevice* dev = rig.i16o16();
    QVERIFY(rig.waitFullyLoaded(dev));

    const ParamKey key = sampleKey(row);
    QVERIFY(ParamCatalog::isKnown(key));
    QCOMPARE(data.range(key), row.range);
    for (double limit : {row.range.max, row.range.min}) {
        data.setValue(key, limit, DataManager::EqScope::Channel);
        QVERIFY(rig.drainWrites(dev));
        QCOMPARE(float(data.value(key)), float(limit));
    }
    const ParamImage& image = static_cast<ParamDevice*>(dev)->image();
    QVERIFY(peer->sim().image() == Bytes(image.data(), image.data() + image.size()));
    rig.unplug(peer);
}

QTEST_MAIN(tst_ParamCatalog)
#include "tst_paramcatalog.moc"
