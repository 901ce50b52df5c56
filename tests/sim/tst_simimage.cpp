// The parameter image of the simulated DSP: factory images of both layouts byte for byte,
// chunked reads, the global part, the sub block and every live command changing exactly its
// bytes. Expected values are built here from the layout tables of the protocol, independently
// of the simulator's own constants.

#include "hostlink.h"

#include <QtTest>

using namespace hostlink;
using dspsim::Device;
using dspsim::DeviceConfig;

namespace {

constexpr uint32_t CmdReadDspParam = 0x17120053;
constexpr uint32_t CmdReadGlobalParam = 0x1712005f;
constexpr uint32_t CmdReadSubChnMix = 0x17120064;
constexpr uint32_t CmdReadSceneNames = 0x17120065;

// One 4-byte value expected at an absolute image offset.
struct Change
{
    int offset;
    // Raw bits, so that floats and integers fit in one list and are compared exactly, without
    // tolerance.
    quint32 value;
};
using Changes = QVector<Change>;

Change F(int offset, float v)
{
    return {offset, bitsOf(v)};
}
// Not interchangeable with F: I(o, -1) expects 0xFFFFFFFF, F(o, -1) expects 0xBF800000.
Change I(int offset, int32_t v)
{
    return {offset, quint32(v)};
}

void setF(Bytes& b, int off, float v)
{
    putF(&b[size_t(off)], v);
}

// Factory image from the protocol tables.
//   16/16: records of 1028 bytes (level 0, delay 4, phase 8, enable 12, eqBypass 16, reserved
//   20, mixGain0 24, mixOn0 88, mixGain1 152, mixOn1 216, pairMix 280, speakerType 360, aux 364,
//   eq 368, hpf 988, lpf 1008), 16 channels, 4 reserved bytes, then 104 bytes of GlobalParam.
//   8/12: records of 992 bytes (mixGain0 20, mixOn0 76, mixGain1 132, mixOn1 188, pairMix 244,
//   speakerType 324, aux 328, eq 332, hpf 952, lpf 972), 12 channels, 4 reserved, 96 global.
Bytes expectedImage(bool sixteen, uint32_t model, uint32_t version)
{
    const int chans = sixteen ? 16 : 12;
    const int rec = sixteen ? 1028 : 992;
    // Inputs that get factory routing. In the 8/12 record each mix table has room for 14 entries,
    // (76 - 20) / 4, but the first 8 alone are filled; the other 6 stay 0.
    const int diag = sixteen ? 16 : 8;
    const int mixG[2] = {sixteen ? 24 : 20, sixteen ? 152 : 132};
    const int mixO[2] = {sixteen ? 88 : 76, sixteen ? 216 : 188};
    // Five entries of 16 bytes: 280 + 80 = 360 and 244 + 80 = 324, where speakerType begins.
    const int pm = sixteen ? 280 : 244;
    const int eq = sixteen ? 368 : 332;
    const int hpf = sixteen ? 988 : 952;
    const int lpf = sixteen ? 1008 : 972;
    // End of the scene part and start of the global part: 16 * 1028 + 4 = 16452, or 12 * 992 + 4 =
    // 11908.
    const int scene = chans * rec + 4;
    // Filled with zeros, so fields with a factory value of 0, such as level, delay, phase and
    // speakerType, are not written below.
    Bytes b(size_t(scene + (sixteen ? 104 : 96)), 0);
    const float iso[31] = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                           250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                           3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (int n = 0; n < chans; ++n) {
        const int c = n * rec;
        setF(b, c + 12, 1.0f);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < diag; ++i) {
                // Each output is fed by the input of the same number at 0 dB; the other inputs are
                // at -40 dB and off. In the 8/12 layout outputs 8 to 11 have no such input, so all
                // 8 of theirs are off.
                setF(b, c + mixG[s] + 4 * i, i == n ? 0.0f : -40.0f);
                setF(b, c + mixO[s] + 4 * i, i == n ? 1.0f : 0.0f);
            }
        for (int k = 0; k < 5; ++k) {
            const int e = c + pm + 16 * k;
            // Even channels take side A of each pair, at -15 dB and on, with B at -40 dB and off.
            // Odd channels are the mirror image.
            setF(b, e, n % 2 ? -40.0f : -15.0f);
            setF(b, e + 4, n % 2 ? -15.0f : -40.0f);
            setF(b, e + 8, n % 2 ? 0.0f : 1.0f);
            setF(b, e + 12, n % 2 ? 1.0f : 0.0f);
        }
        for (int k = 0; k < 31; ++k) {
            // 31 bands of 20 bytes make 620, which ends exactly at hpf: 368 + 620 = 988 and 332 +
            // 620 = 952. The words at +8 and +16 of a band stay 0.
            const int e = c + eq + 20 * k;
            setF(b, e, 1.0f);
            setF(b, e + 4, iso[k]);
            setF(b, e + 12, 3.0f);
        }
        // The first word of both filters stays 0. They differ in the frequency and in the last
        // word, 3 for hpf and 4 for lpf; 0.70710677 is 1/sqrt(2) in float precision.
        setF(b, c + hpf + 4, 20.0f);
        setF(b, c + hpf + 8, -3.0f);
        setF(b, c + hpf + 12, 0.70710677f);
        setF(b, c + hpf + 16, 3.0f);
        setF(b, c + lpf + 4, 20000.0f);
        setF(b, c + lpf + 8, -3.0f);
        setF(b, c + lpf + 12, 0.70710677f);
        setF(b, c + lpf + 16, 4.0f);
    }
    const int g = scene;
    setF(b, g + 8, 1.0f);  // inputVolumeOn
    setF(b, g + 12, 1.0f); // outputVolumeOn
    // Model and version are the last 8 bytes of the image in both layouts.
    put32(&b[size_t(g + (sixteen ? 96 : 88))], model);
    put32(&b[size_t(g + (sixteen ? 100 : 92))], version);
    return b;
}

// Twelve words, 48 bytes. Bytes 4 to 31 are what the sub command replaces and bytes 32 to 47 what
// the noise gate command replaces; word 0 belongs to neither.
Bytes expectedSubBlock()
{
    return Payload()
        .u(0)
        .f(0.0f) // subGainEnable
        .i(2)    // subChn
        .f(0.0f) // subGain
        .f(0.0f) // subAttack
        .f(0.0f) // subDelay
        .f(0.0f) // subThreshold
        .u(0)    // spare
        .f(0.0f) // noiseGateEnable
        .f(-100.0f)
        .f(50.0f)
        .f(50.0f)
        .bytes();
}

// The caller owns the returned unit. Model and version are fixed because the image contains them,
// and expectedImage() has to be called with the same two values.
Device* makeDevice(int pid)
{
    DeviceConfig cfg;
    cfg.productId = uint16_t(pid);
    cfg.productModelCode = 0x6800BB31u;
    cfg.firmwareVersion = 0x00020246u;
    return new Device(cfg);
}

} // namespace

// Needed for addColumn<Changes>() and QFETCH. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Changes)

class tst_SimImage : public QObject
{
    Q_OBJECT

private slots:
    void factoryImage_data();
    void factoryImage();
    void factoryImageLandmarks();
    void chunkedReadReplies();
    void globalPart_data();
    void globalPart();
    void subBlockAndNames();
    void liveCommand_data();
    void liveCommand();
    void subAndNoiseGate();
    void readServedFromOneSnapshot();
};

void tst_SimImage::factoryImage_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("packets");
    // Packets are words divided by 10, rounded up: 16556 / 4 = 4139 words give 414, and 12004 / 4
    // = 3001 words give 301.
    QTest::newRow("16/16") << 0x0103 << 16556 << 414;
    QTest::newRow("8/12") << 0x0101 << 12004 << 301;
    QTest::newRow("8/12 chunked") << 0x0102 << 12004 << 301;
}

void tst_SimImage::factoryImage()
{
    QFETCH(int, pid);
    QFETCH(int, size);
    QFETCH(int, packets);
    std::unique_ptr<Device> d(makeDevice(pid));
    int n = 0;
    const auto img = chunkedRead(*d, CmdReadDspParam, size_t(size), &n);
    QVERIFY(img);
    QCOMPARE(n, packets);
    const Bytes expect = expectedImage(pid == 0x0103, 0x6800BB31u, 0x00020246u);
    // Checks the expected image itself first, so a slip in its layout shows as two plain numbers
    // instead of a byte mismatch.
    QCOMPARE(int(expect.size()), size);
    QCOMPARE(*img, expect);
    // The image is compared twice, as read in chunks and as held by the unit, which separates a
    // transfer error from wrong contents.
    QCOMPARE(d->image(), expect);
    QCOMPARE(int(d->dspParamSize()), size);
    // The whole image without the global part: 16556 - 104 and 12004 - 96.
    QCOMPARE(int(d->sceneParamSize()), pid == 0x0103 ? 16452 : 11908);
}

void tst_SimImage::factoryImageLandmarks()
{
    // A few absolute positions, counted by hand.
    std::unique_ptr<Device> big(makeDevice(0x0103));
    const Bytes a = big->image();
    // The offsets are literals, so an arithmetic slip in expectedImage() that happened to match
    // the unit would still be caught here.
    QCOMPARE(f32(&a[1040]), 1.0f);         // channel 1 enable (1028 + 12)
    QCOMPARE(f32(&a[1308]), -40.0f);       // channel 1 pairMix 0 gainA (1028 + 280)
    QCOMPARE(f32(&a[1320]), 1.0f);         // channel 1 pairMix 0 onB
    QCOMPARE(f32(&a[712]), 1000.0f);       // channel 0 band 17 freq (368 + 340 + 4)
    QCOMPARE(f32(&a[16432]), 20000.0f);    // channel 15 lpf freq (15420 + 1008 + 4)
    QCOMPARE(u32(&a[16448]), 0u);          // reserved end of SceneParam
    QCOMPARE(f32(&a[16460]), 1.0f);        // inputVolumeOn
    QCOMPARE(u32(&a[16552]), 0x00020246u); // dspVersion
    QCOMPARE(i32(&a[16452 + 72]), 0);      // cabrioletScene

    std::unique_ptr<Device> small(makeDevice(0x0101));
    const Bytes b = small->image();
    QCOMPARE(f32(&b[24]), -40.0f);         // channel 0 mixGain0 input 1
    QCOMPARE(f32(&b[20 + 32]), 0.0f);      // input 8: outside the routed inputs, 0 dB
    QCOMPARE(f32(&b[76 + 32]), 0.0f);      // and off
    QCOMPARE(f32(&b[11888]), 20000.0f);    // channel 11 lpf freq (10912 + 972 + 4)
    QCOMPARE(u32(&b[12000]), 0x00020246u); // dspVersion (11908 + 92)
    QCOMPARE(u32(&b[11996]), 0x6800BB31u); // productModel (11908 + 88)
}

void tst_SimImage::chunkedReadReplies()
{
    std::unique_ptr<Device> d(makeDevice(0x0103));
    // 48 bytes = 12 words: 10 at offset 0, then the 2 left although 10 were asked for.
    auto r = send(*d, CmdReadSubChnMix, Payload().u(0).u(10).bytes());
    QVERIFY(r);
    QCOMPARE(u32(payload(*r)), 0u);
    QCOMPARE(u32(payload(*r) + 4), 10u);
    r = send(*d, CmdReadSubChnMix, Payload().u(10).u(10).bytes());
    QVERIFY(r);
    QCOMPARE(u32(payload(*r)), 10u);
    QCOMPARE(u32(payload(*r) + 4), 2u);
    // In a chunked reply the data starts at payload byte 8, behind the offset and count words.
    QCOMPARE(f32(payload(*r) + 8), 50.0f); // noiseAttack, word 10
    QCOMPARE(f32(payload(*r) + 12), 50.0f);
    QCOMPARE(u32(payload(*r) + 16), 0u); // nothing past the data
    // A smaller count is honoured.
    r = send(*d, CmdReadSubChnMix, Payload().u(1).u(3).bytes());
    QVERIFY(r);
    QCOMPARE(u32(payload(*r) + 4), 3u);
    // Words 1 to 3 were asked for: word 1 is at payload byte 8, so word 2 is at byte 12.
    QCOMPARE(i32(payload(*r) + 12), 2); // subChn is word 2
    // Beyond the end: no answer (the host times out rather than getting invented data).
    QVERIFY(!send(*d, CmdReadSubChnMix, Payload().u(12).u(10).bytes()));
    // Zero count: a single-packet read, data from payload byte 0.
    r = send(*d, CmdReadSubChnMix);
    QVERIFY(r);
    QCOMPARE(Bytes(payload(*r), payload(*r) + 48), expectedSubBlock());
}

void tst_SimImage::globalPart_data()
{
    QTest::addColumn<int>("pid");
    QTest::newRow("16/16") << 0x0103;
    QTest::newRow("8/12 chunked") << 0x0102;
}

void tst_SimImage::globalPart()
{
    QFETCH(int, pid);
    std::unique_ptr<Device> d(makeDevice(pid));
    const bool sixteen = pid == 0x0103;
    const size_t size = sixteen ? 104 : 96;
    const auto g = chunkedRead(*d, CmdReadGlobalParam, size);
    QVERIFY(g);
    const Bytes img = expectedImage(sixteen, 0x6800BB31u, 0x00020246u);
    // The global part is the tail of the full image, so both read commands have to deliver the
    // same bytes.
    QCOMPARE(*g, Bytes(img.end() - long(size), img.end()));
    QCOMPARE(int(d->globalParamSize()), int(size));
}

void tst_SimImage::subBlockAndNames()
{
    std::unique_ptr<Device> d(makeDevice(0x0103));
    const auto sub = chunkedRead(*d, CmdReadSubChnMix, 48);
    QVERIFY(sub);
    QCOMPARE(*sub, expectedSubBlock());
    QCOMPARE(d->subBlock(), expectedSubBlock());

    // Ten slots of 32 bytes.
    const auto names = chunkedRead(*d, CmdReadSceneNames, 320);
    QVERIFY(names);
    for (int i = 0; i < 10; ++i) {
        Bytes slot(names->begin() + i * 32, names->begin() + i * 32 + 32);
        // Zeros behind the name are part of the check: POS10 takes 5 bytes and the remaining 27
        // must be 0.
        Bytes expect(32, 0);
        const QByteArray n = "POS" + QByteArray::number(i + 1);
        std::copy(n.begin(), n.end(), expect.begin());
        QCOMPARE(slot, expect);
    }
}

void tst_SimImage::liveCommand_data()
{
    QTest::addColumn<int>("pid");
    QTest::addColumn<uint>("cmd");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<Changes>("changes");

    // Adds one row. The changes list the bytes that may end up different from the factory image;
    // an empty list means that the command must leave the image alone.
    auto row = [](const char* name, int pid, uint cmd, const Bytes& p, const Changes& c) {
        QTest::newRow(name) << pid << cmd
                            << QByteArray(reinterpret_cast<const char*>(p.data()), int(p.size()))
                            << c;
    };
    // Start of the global part in each layout.
    const int G16 = 16452, G12 = 11908;

    row("output volume 16/16", 0x0103, 0x20000002, Payload().f(-10).f(-3).f(0).f(1).bytes(),
        {F(G16, -10), F(G16 + 4, -3), F(G16 + 8, 0), F(G16 + 12, 1)});
    row("input volume 8/12", 0x0101, 0x2000001f, Payload().f(2).f(-1.5f).f(1).f(0).bytes(),
        {F(G12, 2), F(G12 + 4, -1.5f), F(G12 + 8, 1), F(G12 + 12, 0)});

    // Channel 5 starts at 5 * 1028 = 5140, and the five values after the channel number fill its
    // first five words.
    row("channel output 16/16 ch5", 0x0103, 0x20000009,
        Payload().i(5).f(-6).f(2.5f).f(180).f(0).f(1).bytes(),
        {F(5140, -6), F(5144, 2.5f), F(5148, 180), F(5152, 0), F(5156, 1)});
    // 11 * 992 = 10912. Just level and delay are listed, because the phase, on and bypass values
    // sent equal the factory ones.
    row("channel output 8/12 ch11", 0x0102, 0x20000009,
        Payload().i(11).f(-1).f(0.02f).f(0).f(1).f(0).bytes(), {F(10912, -1), F(10916, 0.02f)});
    // Channels count from 0, so 16 is the first one past the end; likewise 12 in the next row.
    row("channel output 16/16 ch16 ignored", 0x0103, 0x20000009,
        Payload().i(16).f(-6).f(2.5f).f(180).f(0).f(1).bytes(), {});
    row("channel output 8/12 ch12 ignored", 0x0101, 0x20000009,
        Payload().i(12).f(-6).f(2.5f).f(180).f(0).f(1).bytes(), {});

    // The words are channel, 0, input, gain, 0, source. Channel 2 starts at 2056, mixGain0 is at
    // 24, and input 7 lies 7 * 4 = 28 bytes further.
    row("mix gain source 0 16/16", 0x0103, 0x20000004,
        Payload().i(2).i(0).i(7).f(-12).i(0).i(0).bytes(), {F(2056 + 24 + 28, -12)});
    row("mix gain source 1 8/12", 0x0101, 0x20000004,
        Payload().i(3).i(0).i(5).f(-3).i(0).i(1).bytes(), {F(2976 + 132 + 20, -3)});
    // The record does have a ninth entry here, but 8 inputs mean 0 to 7, so it must stay
    // untouched.
    row("mix gain source 1 input 8 of 8 ignored", 0x0101, 0x20000004,
        Payload().i(3).i(0).i(8).f(-3).i(0).i(1).bytes(), {});
    // Sources from 2 up address pairs: source s is pair s - 2, and pair k takes inputs 2k and 2k +
    // 1 as its sides A and B. Source 3 is pair 1, so input 3 is side B at 280 + 16 + 4.
    row("mix gain source 3 input 3 is gainB of pair 1", 0x0103, 0x20000004,
        Payload().i(0).i(0).i(3).f(-7).i(0).i(3).bytes(), {F(280 + 16 + 4, -7)});
    // Input 4 would belong to pair 2, not to the pair 1 that source 3 selects.
    row("mix gain source 3 input 4 ignored", 0x0103, 0x20000004,
        Payload().i(0).i(0).i(4).f(-7).i(0).i(3).bytes(), {});
    row("mix gain source 2 input 0 is gainA of pair 0", 0x0101, 0x20000004,
        Payload().i(1).i(0).i(0).f(-20).i(0).i(2).bytes(), {F(992 + 244, -20)});

    {
        // channel 4, source 0, inputs 0 and 1 on: every switch of the 16 inputs is rewritten
        Changes c;
        // Mask 0x0003 replaces all switches rather than adding to them: input 4, on from the
        // factory for channel 4, goes off.
        for (int i = 0; i < 16; ++i)
            c << F(4112 + 88 + 4 * i, i < 2 ? 1.0f : 0.0f);
        row("mix on source 0 16/16", 0x0103, 0x20000003,
            Payload().i(4).u(0x0003).i(0).i(0).i(0).i(0).bytes(), c);
    }
    {
        // 8 inputs: entries 8..13 stay as they are even with their mask bits set
        Changes c;
        // The low byte of the mask is 0x81, so inputs 0 and 7 go on and input 1, the factory one
        // for channel 1, goes off.
        for (int i = 0; i < 8; ++i)
            c << F(992 + 188 + 4 * i, (0xFF81u >> i) & 1 ? 1.0f : 0.0f);
        row("mix on source 1 8/12", 0x0101, 0x20000003,
            Payload().i(1).u(0xFF81).i(0).i(0).i(0).i(1).bytes(), c);
    }
    // Pair k uses mask bits 4 + 2k and 5 + 2k. Bit 4 alone turns side A of pair 0 on and side B
    // off, the reverse of the factory state of an odd channel.
    row("mix on source 2: bits 4 and 5", 0x0103, 0x20000003,
        Payload().i(1).u(1u << 4).i(0).i(0).i(0).i(2).bytes(),
        {F(1028 + 280 + 8, 1), F(1028 + 280 + 12, 0)});
    // Source 4 is pair 2, hence bits 8 and 9 and an offset of 2 * 16 = 32 within pairMix.
    row("mix on source 4: bits 8 and 9", 0x0101, 0x20000003,
        Payload().i(0).u(3u << 8).i(0).i(0).i(0).i(4).bytes(),
        {F(244 + 32 + 8, 1), F(244 + 32 + 12, 1)});

    // The five words of one band as stored. In the command they follow channel, band number and 8
    // zero bytes; 12 more zeros fill the 48-byte payload.
    const Bytes band = Payload().f(1).f(18000).f(4.5f).f(2.2f).f(8).bytes();
    // Channel 7 starts at 7196, and band 30 lies 30 * 20 = 600 bytes into the EQ table.
    row("eq band 30 16/16", 0x0103, 0x20000005,
        Payload().i(7).i(30).zeros(8).raw(band).zeros(12).bytes(),
        {F(7196 + 368 + 600, 1), F(7196 + 368 + 604, 18000), F(7196 + 368 + 608, 4.5f),
         F(7196 + 368 + 612, 2.2f), F(7196 + 368 + 616, 8)});
    row("eq band 0 8/12", 0x0101, 0x20000005,
        Payload().i(0).i(0).zeros(8).raw(band).zeros(12).bytes(),
        {F(332, 1), F(336, 18000), F(340, 4.5f), F(344, 2.2f), F(348, 8)});
    // The third and fifth words equal the factory values, so the hpf row lists three changes; the
    // same holds for lp below.
    const Bytes hp = Payload().f(4).f(80).f(-3).f(0.72010677f).f(3).bytes();
    // The filters continue the band numbering after the EQ bands 0 to 30: 31 is hpf and 32 is lpf.
    row("hpf 8/12", 0x0102, 0x20000006, Payload().i(0).i(31).zeros(8).raw(hp).zeros(12).bytes(),
        {F(952, 4), F(956, 80), F(964, 0.72010677f)});
    const Bytes lp = Payload().f(8).f(3000).f(-3).f(0.73310677f).f(4).bytes();
    row("lpf 16/16", 0x0103, 0x20000007, Payload().i(15).i(32).zeros(8).raw(lp).zeros(12).bytes(),
        {F(15420 + 1008, 8), F(15420 + 1012, 3000), F(15420 + 1020, 0.73310677f)});
    // Command and band number have to agree. Neither filter nor band 30 may change here, and the
    // next row tests the opposite mix-up.
    row("hpf command naming band 30 ignored", 0x0103, 0x20000006,
        Payload().i(0).i(30).zeros(8).raw(hp).zeros(12).bytes(), {});
    row("eq band 31 through the band command ignored", 0x0103, 0x20000005,
        Payload().i(0).i(31).zeros(8).raw(hp).zeros(12).bytes(), {});

    {
        // 16 inputs but 14 enable entries: cabrioletScene (72) and the reserved word stay
        Changes c;
        // The entries run from byte 16 to 16 + 14 * 4 = 72, right where cabrioletScene begins.
        // Writing entries for mask bits 14 and 15 would overwrite it.
        for (int i = 0; i < 14; ++i)
            c << F(G16 + 16 + 4 * i, 1);
        row("input enable 16/16 all", 0x0103, 0x20000019, Payload().u(0xFFFF).bytes(), c);
    }
    // Bits 0 and 2 of the mask. The other switches are 0 from the factory already, so they need no
    // entry.
    row("input enable 8/12 inputs 0 and 2", 0x0101, 0x20000019, Payload().u(0x0005).bytes(),
        {F(G12 + 16, 1), F(G12 + 24, 1)});

    // The source is at byte 84 of the global part in the 16/16 layout and at 76 in the 8/12 one.
    // Valid values are 0 to 4, with both neighbours tried below.
    row("source 16/16", 0x0103, 0x2000001a, Payload().i(3).bytes(), {I(G16 + 84, 3)});
    row("source 8/12", 0x0101, 0x2000001a, Payload().i(4).bytes(), {I(G12 + 76, 4)});
    row("source 5 ignored", 0x0103, 0x2000001a, Payload().i(5).bytes(), {});
    row("source -1 ignored", 0x0101, 0x2000001a, Payload().i(-1).bytes(), {});

    // Channel 3 starts at 3084. The third word is 0, like the factory aux value, so aux is not
    // listed.
    row("speaker type 16/16", 0x0103, 0x2000001b, Payload().i(3).i(17).i(0).bytes(),
        {I(3084 + 360, 17)});
    row("speaker type 8/12 with aux", 0x0101, 0x2000001b, Payload().i(2).i(5).i(9).bytes(),
        {I(1984 + 324, 5), I(1984 + 328, 9)});

    row("cabriolet scene 16/16", 0x0103, 0x20000026, Payload().i(4).bytes(), {I(G16 + 72, 4)});
    // -1 is a valid value here, meaning no scene, whereas the source command ignores it. Scenes
    // count from 0, so 10 in the next row is the first one out of range.
    row("cabriolet scene 8/12 none", 0x0101, 0x20000026, Payload().i(-1).bytes(),
        {I(G12 + 68, -1)});
    row("cabriolet scene 10 ignored", 0x0103, 0x20000026, Payload().i(10).bytes(), {});
}

void tst_SimImage::liveCommand()
{
    QFETCH(int, pid);
    QFETCH(uint, cmd);
    QFETCH(QByteArray, payload);
    QFETCH(Changes, changes);
    std::unique_ptr<Device> d(makeDevice(pid));
    Bytes expect = expectedImage(pid == 0x0103, 0x6800BB31u, 0x00020246u);
    // Applies the row to a copy of the factory image, so the comparison below also catches bytes
    // changed by mistake elsewhere.
    for (const Change& c : changes)
        put32(&expect[size_t(c.offset)], c.value);

    const auto reply = send(*d, cmd, Bytes(payload.begin(), payload.end()));
    QVERIFY2(reply, "every live command is acknowledged, applied or not");
    QVERIFY(isGood(*reply));
    QCOMPARE(cmdOf(*reply), quint32(cmd));
    QCOMPARE(d->image(), expect);
    // Reads the image through the protocol as well. The read starts at offset 0 and so has to show
    // the command's effect.
    const auto img = chunkedRead(*d, CmdReadDspParam, expect.size());
    QVERIFY(img);
    QCOMPARE(*img, expect);
}

void tst_SimImage::subAndNoiseGate()
{
    std::unique_ptr<Device> d(makeDevice(0x0101));
    // Seven words, 28 bytes, which replace bytes 4 to 31 of the block.
    const Bytes sub = Payload().f(1).i(4).f(0.5f).f(200).f(1500).f(0.25f).u(0).bytes();
    QVERIFY(send(*d, 0x20000021, sub));
    Bytes expect = expectedSubBlock();
    std::copy(sub.begin(), sub.end(), expect.begin() + 4);
    QCOMPARE(d->subBlock(), expect);

    const Bytes gate = Payload().f(1).f(-60).f(100).f(2000).bytes();
    QVERIFY(send(*d, 0x20000022, gate));
    // Added to the same expected block, so the check also shows that the gate command keeps the
    // sub values set before.
    std::copy(gate.begin(), gate.end(), expect.begin() + 32);
    QCOMPARE(d->subBlock(), expect);
    const auto read = chunkedRead(*d, CmdReadSubChnMix, 48);
    QVERIFY(read);
    QCOMPARE(*read, expect);
    // Neither touches the parameter image.
    QCOMPARE(d->image(), expectedImage(false, 0x6800BB31u, 0x00020246u));
}

void tst_SimImage::readServedFromOneSnapshot()
{
    // A value changed between two chunks of a read does not tear the image being read.
    std::unique_ptr<Device> d(makeDevice(0x0103));
    // Asking for offset 0 fixes the contents that the later chunks of this read are served from.
    QVERIFY(send(*d, CmdReadDspParam, Payload().u(0).u(10).bytes()));
    QVERIFY(send(*d, 0x2000001f, Payload().f(-20).f(0).f(1).f(1).bytes()));
    // The global part starts at word 4113; its first word is inputVolume.
    auto r = send(*d, CmdReadDspParam, Payload().u(4113).u(10).bytes());
    QVERIFY(r);
    // The data starts at payload byte 8, and 4113 * 4 = 16452 is the start of the global part. The
    // old 0 dB shows, although the volume is already -20 in the unit.
    QCOMPARE(f32(payload(*r) + 8), 0.0f);
    // A new read (offset 0) sees the change.
    QVERIFY(send(*d, CmdReadDspParam, Payload().u(0).u(10).bytes()));
    r = send(*d, CmdReadDspParam, Payload().u(4113).u(10).bytes());
    QVERIFY(r);
    QCOMPARE(f32(payload(*r) + 8), -20.0f);
}

QTEST_GUILESS_MAIN(tst_SimImage)
#include "tst_simimage.moc"
