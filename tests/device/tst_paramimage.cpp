/*
 * Pins the default contents, the part sizes and the value rules of the parameter image for two
 * device layouts, 16/16 and 8/12. An image is one block of bytes with the scene part first and the
 * global part right behind it, so a global value sits at the scene size plus its offset in that
 * part. The data-driven default checks build a fresh image for each row and read one value at a
 * byte offset. The remaining tests cover copying whole parts in and out, rounding, and classing a
 * filter by its Q.
 */
#include "paramimage.h"

#include <QtTest>
#include <cstring>

// Default images checked against offsets and values worked out by hand from the layout tables,
// not from the program's own constants.
class tst_ParamImage : public QObject
{
    Q_OBJECT
private slots:
    void sizes();
    void defaults_data();
    void defaults();
    void copiesCheckSizes();
    void rounding_data();
    void rounding();
    void characteristic_data();
    void characteristic();
};

namespace {
float f32At(const ParamImage& img, int offset)
{
    return img.f32(offset);
}
} // namespace

void tst_ParamImage::sizes()
{
    // The parts must add up to the whole: 16452 + 104 = 16556 and 11908 + 96 = 12004. A scene is
    // its channel records plus one 4-byte word: 16 x 1028 + 4 = 16452 and 12 x 992 + 4 = 11908.
    ParamImage big(I16O16Layout);
    ParamImage small(I8O12Layout);
    QCOMPARE(big.size(), 16556);
    QCOMPARE(small.size(), 12004);
    QCOMPARE(big.sceneCopy().size(), 16452);
    QCOMPARE(small.sceneCopy().size(), 11908);
    QCOMPARE(big.globalCopy().size(), 104);
    QCOMPARE(small.globalCopy().size(), 96);
}

void tst_ParamImage::defaults_data()
{
    QTest::addColumn<bool>("sixteen");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("isFloat");
    // Integers share this column with floats. A double holds 0x20180104 exactly; a float, with 24
    // significant bits, would not.
    QTest::addColumn<double>("value");

    auto f = [](const char* name, bool sixteen, int offset, double v) {
        QTest::newRow(name) << sixteen << offset << true << v;
    };
    auto i = [](const char* name, bool sixteen, int offset, qint64 v) {
        QTest::newRow(name) << sixteen << offset << false << double(v);
    };
    // 16/16: channel records of 1028 bytes
    f("16 ch0 level", true, 0, 0.0);
    // Offsets are the record start plus the field offset: channel 5 starts at 5 x 1028 = 5140, so
    // its enable is at 5152.
    f("16 ch5 enable", true, 5 * 1028 + 12, 1.0);
    f("16 ch0 bypass", true, 16, 0.0);
    f("16 ch0 src0 in0 gain", true, 24, 0.0);
    f("16 ch0 src0 in1 gain", true, 28, -40.0);
    f("16 ch0 src0 in0 on", true, 88, 1.0);
    f("16 ch0 src0 in1 on", true, 92, 0.0);
    // A source is 16 gains followed by 16 switches, 4 bytes each: gains from 24, switches from 24
    // + 64 = 88, and the second source repeats this from 152. Input 3 is therefore 12 bytes into
    // its row.
    f("16 ch3 src1 in3 gain", true, 3 * 1028 + 152 + 12, 0.0);
    f("16 ch3 src1 in3 on", true, 3 * 1028 + 216 + 12, 1.0);
    f("16 ch15 src1 in15 on", true, 15 * 1028 + 216 + 60, 1.0);
    f("16 ch0 pair gainA", true, 280, -15.0);
    f("16 ch0 pair gainB", true, 284, -40.0);
    f("16 ch0 pair onA", true, 288, 1.0);
    f("16 ch0 pair onB", true, 292, 0.0);
    // A pair takes 16 bytes: gainA, gainB, onA, onB. Channel 0 has side A on at -15, and channel 1
    // mirrors it with side B.
    f("16 ch1 pair gainA", true, 1028 + 280, -40.0);
    f("16 ch1 pair gainB", true, 1028 + 284, -15.0);
    f("16 ch1 pair onA", true, 1028 + 288, 0.0);
    f("16 ch1 pair4 onB", true, 1028 + 280 + 64 + 12, 1.0);
    i("16 ch0 speaker type", true, 360, 0);
    f("16 band0 order", true, 368, 1.0);
    f("16 band0 freq", true, 372, 20.0);
    f("16 band0 q", true, 380, 3.0);
    // A band takes 20 bytes with its frequency 4 bytes in, so band 2 has it at 412. The 31 bands
    // end at 368 + 620 = 988, where the hpf begins.
    f("16 band2 freq 31", true, 368 + 40 + 4, 31.0);
    f("16 band17 freq", true, 368 + 340 + 4, 1000.0);
    f("16 band30 freq", true, 368 + 600 + 4, 20000.0);
    f("16 hpf order", true, 988, 0.0);
    f("16 hpf freq", true, 992, 20.0);
    f("16 hpf gain", true, 996, -3.0);
    f("16 hpf q", true, 1000, 0.70710677);
    f("16 hpf type", true, 1004, 3.0);
    f("16 lpf freq", true, 1012, 20000.0);
    f("16 lpf type", true, 1024, 4.0);
    i("16 scene reserved", true, 16448, 0);
    f("16 input volume on", true, 16452 + 8, 1.0);
    f("16 output volume on", true, 16452 + 12, 1.0);
    f("16 input enable 13", true, 16452 + 16 + 52, 0.0);
    i("16 cabriolet scene", true, 16452 + 72, 0);
    i("16 dsp version", true, 16452 + 100, 0x20180104);
    // 8/12: channel records of 992 bytes
    f("12 ch0 src0 in0 gain", false, 20, 0.0);
    f("12 ch0 src0 in7 gain", false, 20 + 28, -40.0);
    // A row has room for 14 values here ((76 - 20) / 4), but the -40 default reaches input 7 and
    // not slot 8.
    f("12 ch0 src0 in8 gain stays 0", false, 20 + 32, 0.0);
    f("12 ch0 src0 in0 on", false, 76, 1.0);
    f("12 ch0 src0 in8 on stays off", false, 76 + 32, 0.0);
    f("12 ch7 src1 in7 on", false, 7 * 992 + 188 + 28, 1.0);
    f("12 ch0 pair gainA", false, 244, -15.0);
    f("12 band0 order", false, 332, 1.0);
    f("12 band30 freq", false, 332 + 600 + 4, 20000.0);
    f("12 hpf type", false, 952 + 16, 3.0);
    f("12 lpf freq", false, 972 + 4, 20000.0);
    f("12 ch11 lpf type", false, 11 * 992 + 972 + 16, 4.0);
    i("12 cabriolet scene", false, 11908 + 68, 0);
    i("12 dsp version", false, 11908 + 92, 0x20180104);
}

void tst_ParamImage::defaults()
{
    QFETCH(bool, sixteen);
    QFETCH(int, offset);
    QFETCH(bool, isFloat);
    QFETCH(double, value);
    ParamImage img(sixteen ? I16O16Layout : I8O12Layout);
    if (isFloat)
        QCOMPARE(f32At(img, offset), float(value));
    else
        QCOMPARE(img.i32(offset), std::int32_t(qint64(value)));
}

void tst_ParamImage::copiesCheckSizes()
{
    ParamImage img(I8O12Layout);
    const QByteArray scene(11908, '\x01');
    QVERIFY(!img.setScene(reinterpret_cast<const unsigned char*>(scene.constData()), 11907));
    QVERIFY(img.setScene(reinterpret_cast<const unsigned char*>(scene.constData()), 11908));
    QCOMPARE(img.sceneCopy(), scene);
    // The global part stays untouched by a scene copy.
    QCOMPARE(img.globalInt(I8O12Layout.dspVersion), 0x20180104);
    const QByteArray global(96, '\x02');
    // 104 is the global size of the other layout. The refusal has to come before any copying,
    // because the buffer holds just 96 bytes.
    QVERIFY(!img.setGlobal(reinterpret_cast<const unsigned char*>(global.constData()), 104));
    QVERIFY(img.setGlobal(reinterpret_cast<const unsigned char*>(global.constData()), 96));
    QCOMPARE(img.globalCopy(), global);
    QCOMPARE(img.sceneCopy(), scene);
}

void tst_ParamImage::rounding_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.49") << 0.49 << 0;
    QTest::newRow("0.5") << 0.5 << 1;
    QTest::newRow("2.5") << 2.5 << 3;
    // Halves go up, not away from zero: -0.5 gives 0, where std::round would give -1.
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-0.51") << -0.51 << -1;
}

void tst_ParamImage::rounding()
{
    QFETCH(double, x);
    QFETCH(int, rounded);
    QCOMPARE(ImageRules::roundHalfUp(x), rounded);
}

void tst_ParamImage::characteristic_data()
{
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("c");
    QTest::newRow("Butterworth") << 0.70710677f << 0;
    QTest::newRow("Bessel") << float(0.70710677 + 0.013) << 1;
    QTest::newRow("Linkwitz") << float(0.70710677 + 0.026) << 2;
    QTest::newRow("below") << 0.5f << 0;
    // Round trip: the Q written for characteristic 2 must be read back as 2.
    QTest::newRow("written 2") << ImageRules::characteristicQ(2) << 2;
}

void tst_ParamImage::characteristic()
{
    QFETCH(float, q);
    QFETCH(int, c);
    QCOMPARE(ImageRules::characteristicOf(q), c);
}

QTEST_GUILESS_MAIN(tst_ParamImage)
#include "tst_paramimage.moc"
