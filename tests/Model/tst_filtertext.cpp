/*
 * Checks reading and writing equalizer settings as text and fitting them to the 31 bands of the
 * device. Bytes go through FilterText::parse, or read for a file, into a list of filters.
 * FilterImportPlan::make then places these on bands and reports in separate lists what it limited,
 * converted, left out or noted. FilterText::write goes the opposite way, and a round trip ties the
 * two together. The inputs are short samples written here and exports of real programs, with their
 * different number formats, encodings and shelf types.
 */
#include "filtertext.h"
#include "imagelayout.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A measurement program's export with a header, a preamp, decimal commas, switched-off
// slots, types the device cannot do and values beyond the device's limits.
const char* const MixedSample = "Filter Settings file\n"
                                "\n"
                                "Room measurement of the front left door\n"
                                "Dated: 12.03.2024 10:14:02\n"
                                "\n"
                                "Preamp: -6,5 dB\n"
                                "Filter  1: ON  PK       Fc   63,0 Hz  Gain  -5,0 dB  Q  4,00\n"
                                "Filter  2: ON  LS       Fc   100 Hz   Gain   3.0 dB  Q  0.71\n"
                                "Filter  3: ON  PK       Fc   31500 Hz Gain -3.0 dB  Q  2.0\n"
                                "Filter  4: ON  NO       Fc   60 Hz\n"
                                "Filter  5: ON  PK       Fc   250 Hz   Gain  15.0 dB  Q 12.5\n"
                                "Filter  6: OFF None\n"
                                "Filter  7: ON  HP       Fc   30 Hz\n"
                                "Filter  8: ON  PK       Fc   1000 Hz  Gain  -2.5 dB BW Oct 1\n";

// A failed parse is just logged and gives a FilterText without filters, so tests notice it by the
// filter count or by the plan made from it.
FilterText parsed(const QByteArray& text)
{
    FilterText out;
    ParseError error;
    if (!FilterText::parse(text, &out, &error))
        qWarning("%s", qPrintable(error.message));
    return out;
}

} // namespace

class tst_FilterText : public QObject
{
    Q_OBJECT
private slots:
    void mixedSampleIsPlanned();
    void withoutHeaderOrPreamp();
    void malformedNamesTheLine_data();
    void malformedNamesTheLine();
    void failedParseLeavesTheResult();
    void exportImportRoundTrip();
    void moreFiltersThanBandsKeepTheStrongest();
    void bigFileIsRefused();
    void realFilesArePlanned_data();
    void realFilesArePlanned();
    void realFileValues();
    void shelfResponse_data();
    void shelfResponse();
    void encodings_data();
    void encodings();
    void frequencyFields_data();
    void frequencyFields();
    void shelfWithoutGainIsSkipped();
};

void tst_FilterText::mixedSampleIsPlanned()
{
    FilterText text;
    ParseError error;
    QVERIFY2(FilterText::parse(MixedSample, &text, &error), qPrintable(error.message));
    QVERIFY(text.hasPreamp);
    QCOMPARE(text.preamp, -6.5);
    // The parser keeps all eight lines, with the switched-off slot and the types the device lacks.
    // Sorting them out is left to the plan.
    QCOMPARE(text.filters.size(), 8);

    // Without further arguments the plan leaves shelves out, which is why the LS filter is
    // expected among the skipped ones.
    const FilterImportPlan plan = FilterImportPlan::make(text);
    // Four peaking filters, onto the bands nearest their frequencies, in frequency order.
    QCOMPARE(plan.usedBands, (QVector<int>{5, 11, 17, 30}));
    // This filter is written with decimal commas, as "63,0", "-5,0" and "4,00".
    QCOMPARE(plan.bands.at(5), (EqBandSetting{63, -5.0, 4.0}));
    QCOMPARE(plan.bands.at(11), (EqBandSetting{250, 12.0, 9.0}));
    QCOMPARE(plan.bands.at(17).freq, 1000);
    QCOMPARE(plan.bands.at(17).gain, -2.5);
    // A bandwidth of N octaves becomes Q = √(2^N) / (2^N - 1), which is √2 / 1 = 1.4142 for one
    // octave.
    QVERIFY(qAbs(plan.bands.at(17).q - 1.4142) < 1e-3); // one octave wide
    // 31500 Hz is first limited to 20000 Hz and then placed, so it ends on the last band.
    QCOMPARE(plan.bands.at(30), (EqBandSetting{20000, -3.0, 2.0}));
    // The rest flat at their ISO frequencies.
    QCOMPARE(plan.bands.at(0), (EqBandSetting{20, 0.0, double(5.8f)}));
    QCOMPARE(plan.bands.at(29).freq, 16000);
    QCOMPARE(plan.bands.at(29).gain, 0.0);

    // The messages follow the order of the filters in the text, and one filter may give several:
    // filter 5 exceeds both the gain and the Q limit.
    QCOMPARE(plan.clamped.size(), 3); // 31500 Hz, +15 dB, Q 12.5
    QVERIFY(plan.clamped.at(0).startsWith(QStringLiteral("Filter 3: frequency 31500.0 Hz")));
    QVERIFY(plan.clamped.at(1).startsWith(QStringLiteral("Filter 5: gain 15.00 dB")));
    QVERIFY(plan.clamped.at(2).startsWith(QStringLiteral("Filter 5: Q 12.500")));
    // A switched-off slot is nothing the user loses, unlike an active filter of a type that cannot
    // be placed.
    QCOMPARE(plan.skipped.size(), 3); // LS, NO, HP; the switched-off slot is not listed
    QVERIFY(plan.skipped.at(0).startsWith(QStringLiteral("Filter 2: LS (low shelf)")));
    QVERIFY(plan.skipped.at(1).startsWith(QStringLiteral("Filter 4: NO (notch)")));
    QVERIFY(plan.skipped.at(2).startsWith(QStringLiteral("Filter 7: HP (high pass)")));
    QCOMPARE(plan.notes.size(), 1); // the preamp is not applied
}

void tst_FilterText::withoutHeaderOrPreamp()
{
    // Also covers CRLF line ends, PEQ as another word for PK, and a filter without a number, which
    // is given number 0.
    const FilterText text = parsed("Filter 1: ON PK Fc 40 Hz Gain -3 dB Q 1.5\r\n"
                                   "Filter: ON PEQ Fc 8000 Hz Gain 2.25 dB Q 0.9\r\n");
    QVERIFY(!text.hasPreamp);
    QCOMPARE(text.filters.size(), 2);
    QCOMPARE(text.filters.at(1).number, 0);
    const FilterImportPlan plan = FilterImportPlan::make(text);
    QCOMPARE(plan.usedBands, (QVector<int>{3, 26}));
    QCOMPARE(plan.bands.at(26), (EqBandSetting{8000, 2.25, 0.9}));
    QVERIFY(plan.clamped.isEmpty());
    QVERIFY(plan.skipped.isEmpty());
    QVERIFY(plan.notes.isEmpty());
}

void tst_FilterText::malformedNamesTheLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("gain not a number")
        << QByteArray("Filter 1: ON PK Fc 63 Hz Gain -5 dB Q 4\nFilter 2: ON PK Fc 80 Hz "
                      "Gain x dB Q 2\n")
        << 2;
    QTest::newRow("missing Q") << QByteArray("\n\nFilter 1: ON PK Fc 63 Hz Gain -5 dB\n") << 3;
    QTest::newRow("nan") << QByteArray("Filter 1: ON PK Fc nan Hz Gain -5 dB Q 4\n") << 1;
    QTest::newRow("neither on nor off") << QByteArray("Filter 1: PK Fc 63 Hz Gain 1 dB Q 4\n") << 1;
    QTest::newRow("no colon") << QByteArray("Filter Settings file\nFilter 1 ON PK Fc 6\n") << 2;
    QTest::newRow("bad preamp") << QByteArray("Preamp: loud\nFilter 1: OFF None\n") << 1;
    QTest::newRow("zero Q") << QByteArray("Filter 1: ON PK Fc 63 Hz Gain 1 dB Q 0\n") << 1;
    QTest::newRow("no filters") << QByteArray("Filter Settings file\n\nNotes: none\n") << 0;
    // The length is given because the data holds a NUL byte, at which a plain C string would end.
    // It is 15 characters of text plus 4 bytes.
    QTest::newRow("binary") << QByteArray("Filter 1: ON PK\0\x01\x02\xff", 19) << 0;
}

void tst_FilterText::malformedNamesTheLine()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    FilterText out;
    ParseError error;
    QVERIFY(!FilterText::parse(text, &out, &error));
    QCOMPARE(error.line, line);
    QVERIFY(!error.message.isEmpty());
    // The message has to name the line itself, since the number in error.line alone is not
    // readable text for the user.
    if (line > 0)
        QVERIFY(error.message.contains(QString::number(line)));
}

void tst_FilterText::failedParseLeavesTheResult()
{
    FilterText out = parsed("Filter 1: ON PK Fc 63 Hz Gain -5 dB Q 4\n");
    ParseError error;
    // The first line of this text is valid. A parser that filled the result while reading would
    // leave 100 Hz in it, so the result may be replaced only after the last line has passed.
    QVERIFY(!FilterText::parse("Filter 1: ON PK Fc 100 Hz Gain -5 dB Q 4\nFilter 2: ON PK\n", &out,
                               &error));
    QCOMPARE(out.filters.size(), 1);
    QCOMPARE(out.filters.at(0).freq, 63.0);
}

void tst_FilterText::exportImportRoundTrip()
{
    // Bands as a drag leaves them: odd frequencies, gains and Qs in single precision.
    QVector<EqBandSetting> bands;
    // The frequencies ascend, and the gains, up to 8.93 dB, and the Qs, up to 8.203, stay within
    // the limits of 12 and 9, so nothing gets clamped on the way back.
    const int freqs[] = {27, 71, 133, 402, 1187, 3333, 9876, 17001};
    for (int i = 0; i < 8; ++i)
        bands << EqBandSetting{freqs[i], double(float(-11.37 + 2.9 * i)),
                               double(float(0.713 + 1.07 * i))};
    const QByteArray text = FilterText::write(bands);
    QVERIFY(text.startsWith("Filter Settings file"));
    // The second band shows the format: -11.37 + 2.9 is written as -8.47 with two decimals, and
    // 0.713 + 1.07 as 1.783 with three.
    QVERIFY(text.contains("Filter 2: ON PK Fc 71 Hz Gain -8.47 dB Q 1.783"));

    const FilterImportPlan plan = FilterImportPlan::make(parsed(text));
    QVERIFY(plan.clamped.isEmpty());
    QVERIFY(plan.skipped.isEmpty());
    QCOMPARE(plan.usedBands.size(), bands.size());
    // usedBands is in frequency order and so are the source bands, hence entry i of one belongs to
    // entry i of the other. The tolerances are half of the last written digit.
    for (int i = 0; i < bands.size(); ++i) {
        const EqBandSetting& back = plan.bands.at(plan.usedBands.at(i));
        QCOMPARE(back.freq, bands.at(i).freq);
        QVERIFY(qAbs(back.gain - bands.at(i).gain) <= 0.005);
        QVERIFY(qAbs(back.q - bands.at(i).q) <= 0.0005);
    }
    // Written again, the text is the same.
    QVector<EqBandSetting> again;
    // Collects the bands in the same order as before, which the comparison of the whole text
    // needs.
    for (int b : plan.usedBands)
        again << plan.bands.at(b);
    QCOMPARE(FilterText::write(again), text);
}

void tst_FilterText::moreFiltersThanBandsKeepTheStrongest()
{
    QByteArray text;
    // 33 filters for 31 bands, from 20 Hz to 19220 Hz. Those with i = 4 and i = 9, the filters 5
    // and 10, have just -0.5 dB, so they are the two to be dropped.
    for (int i = 0; i < 33; ++i)
        text += QStringLiteral("Filter %1: ON PK Fc %2 Hz Gain %3 dB Q 2\n")
                    .arg(i + 1)
                    .arg(20 + 600 * i)
                    .arg(i == 4 || i == 9 ? -0.5 : -3.0)
                    .toLatin1();
    const FilterImportPlan plan = FilterImportPlan::make(parsed(text));
    QCOMPARE(plan.usedBands.size(), 31);
    QCOMPARE(plan.skipped.size(), 2);
    QVERIFY(plan.skipped.at(0).startsWith(QStringLiteral("Filter 5:")));
    QVERIFY(plan.skipped.at(1).startsWith(QStringLiteral("Filter 10:")));
    // No filter lies between 20 and 620 Hz, yet bands such as 5 and 11, nominally 63 and 250 Hz,
    // have to take one. Filters therefore move away from their nearest band, and the plan must
    // still keep them in ascending order.
    for (int i = 1; i < 31; ++i)
        QVERIFY(plan.bands.at(i).freq > plan.bands.at(i - 1).freq);
}

void tst_FilterText::bigFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The line is valid, so the size is the one reason to refuse the file.
    const QByteArray line = "Filter 1: ON PK Fc 63 Hz Gain -5 dB Q 4\n";
    QByteArray chunk;
    while (chunk.size() < 1024 * 1024)
        chunk += line;
    // Eleven chunks of at least 1 MiB each are above the limit whether 10 MB is counted in powers
    // of ten or of two.
    for (int i = 0; i < 11; ++i)
        file.write(chunk);
    // Closing writes out what is still buffered, so that the read below sees the file at its full
    // size.
    file.close();
    FilterText out;
    ParseError error;
    QVERIFY(!FilterText::read(path, &out, &error));
    QVERIFY(error.message.contains(QStringLiteral("10 MB")));
    QVERIFY(out.filters.isEmpty());
}

namespace {

// RUVO_REAL_FILES has to be a string literal, as it is joined with the path at compile time. A
// file that cannot be read is logged and gives a text without filters, and the expected counts
// then fail.
FilterText realFile(const char* name)
{
    FilterText t;
    ParseError e;
    if (!FilterText::read(QStringLiteral(RUVO_REAL_FILES "/filtertext/") + QLatin1String(name), &t,
                          &e))
        qWarning("%s: %s", name, qPrintable(e.message));
    return t;
}

} // namespace

// The numbers are the expected sizes of the plan's lists. Two files appear twice, once for each
// way of treating shelves, so a row pair shows what the conversion changes.
void tst_FilterText::realFilesArePlanned_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("clamped");
    QTest::addColumn<int>("converted");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("notes");
    // REW 2018: nine peaks, the first beyond -12 dB; its eleven "None" slots are no filters.
    QTest::newRow("REW V5.18") << "hifiberry_rew-filter-settings.txt" << false << 9 << 1 << 0 << 0
                               << 0;
    // REW 2022 with a Chinese date (UTF-8) and a slot numbered 25.
    QTest::newRow("REW V5.20.8") << "rew_v5.20.8_zh_utf8.txt" << false << 4 << 0 << 0 << 0 << 0;
    // AutoEq: eight peaks, a low and a high shelf, the preamp.
    QTest::newRow("AutoEq, shelves skipped")
        << "autoeq_AA_AKG_K701_ParametricEQ.txt" << false << 8 << 1 << 0 << 2 << 1;
    // Eight peaks and two shelves of three bands each make 14 bands, and the two shelves move from
    // the skipped to the converted list.
    QTest::newRow("AutoEq, shelves converted")
        << "autoeq_AA_AKG_K701_ParametricEQ.txt" << true << 14 << 1 << 2 << 0 << 1;
    // Equalizer APO's demo, German REW V5,01: every type; PK and Modal are written, six
    // shelves converted, the pass filters, the notch and the all-pass listed.
    QTest::newRow("Equalizer APO demo, shelves skipped")
        << "eqapo_demo.txt" << false << 2 << 0 << 0 << 12 << 0;
    // The six shelves take 24 bands beside the two peaks, and the skipped list shrinks by the same
    // six, from 12 to 6.
    QTest::newRow("Equalizer APO demo, shelves converted")
        << "eqapo_demo.txt" << true << 26 << 0 << 6 << 6 << 0;
}

void tst_FilterText::realFilesArePlanned()
{
    QFETCH(QString, file);
    QFETCH(bool, convert);
    QFETCH(int, used);
    QFETCH(int, clamped);
    QFETCH(int, converted);
    QFETCH(int, skipped);
    QFETCH(int, notes);
    // qPrintable points into a temporary byte array that lives to the end of this statement, which
    // is long enough because realFile does not keep the pointer.
    const FilterText text = realFile(qPrintable(file));
    const FilterImportPlan plan = FilterImportPlan::make(text, EqLimits(),
                                                         convert ? FilterImportPlan::ConvertShelves
                                                                 : FilterImportPlan::SkipShelves);
    QCOMPARE(plan.usedBands.size(), used);
    QCOMPARE(plan.clamped.size(), clamped);
    QCOMPARE(plan.converted.size(), converted);
    QCOMPARE(plan.skipped.size(), skipped);
    QCOMPARE(plan.notes.size(), notes);
    // Empty slots in these exports have the type None, and the user should not be told that one of
    // them was left out.
    for (const QString& line : plan.skipped)
        QVERIFY2(!line.contains(QStringLiteral("NONE")), qPrintable(line));
    // Every converted shelf meets the goal over its transition band.
    QVERIFY2(plan.maxResidual <= 0.5, qPrintable(plan.converted.join(QLatin1Char('\n'))));
}

void tst_FilterText::realFileValues()
{
    const FilterText rew = realFile("hifiberry_rew-filter-settings.txt");
    const FilterImportPlan plan = FilterImportPlan::make(rew);
    // A filter goes to the band whose nominal frequency is nearest, and the band then takes over
    // the filter's own frequency: 56 Hz lands on band 4, nominally 50 Hz, and 175 Hz on band 9,
    // nominally 160 Hz.
    QCOMPARE(plan.usedBands, (QVector<int>{4, 6, 8, 9, 12, 15, 19, 21, 26}));
    QCOMPARE(plan.bands.at(4), (EqBandSetting{56, -12.0, 2.0}));
    QCOMPARE(plan.bands.at(9), (EqBandSetting{175, 5.2, 7.53}));
    QCOMPARE(plan.bands.at(26), (EqBandSetting{7453, -1.8, 1.0}));
    QCOMPARE(plan.clamped.at(0), QStringLiteral("Filter 1: gain -14.70 dB set to -12.00 dB."));

    const FilterImportPlan zh = FilterImportPlan::make(realFile("rew_v5.20.8_zh_utf8.txt"));
    QCOMPARE(zh.usedBands, (QVector<int>{12, 15, 17, 21}));
    QCOMPARE(zh.bands.at(12), (EqBandSetting{321, -1.9, 1.554}));
    QCOMPARE(zh.bands.at(21), (EqBandSetting{2384, -8.0, 1.0}));

    // German REW: "8.000 Hz" is 8000 Hz, "50,0 Hz" 50 Hz, "100H z" 100 Hz.
    const FilterText demo = realFile("eqapo_demo.txt");
    QCOMPARE(demo.filters.size(), 20);
    QCOMPARE(demo.filters.at(0).freq, 50.0);
    QCOMPARE(demo.filters.at(0).gain, -10.0);
    QCOMPARE(demo.filters.at(0).q, 2.5);
    // Types are stored in capitals, whatever the file has.
    QCOMPARE(demo.filters.at(1).type, QStringLiteral("MODAL"));
    QCOMPARE(demo.filters.at(1).freq, 100.0);
    QCOMPARE(demo.filters.at(1).q, 5.41);
    QCOMPARE(demo.filters.at(2).freq, 8000.0);
    QCOMPARE(demo.filters.at(4).freq, 10000.0);
    QCOMPARE(demo.filters.at(4).q, 0.4);
    QCOMPARE(demo.filters.at(7).freq, 1000.0);
    // The slope is the number written after the type, in dB per octave, and is kept apart from Q.
    QCOMPARE(demo.filters.at(8).slope, 12.0);
    QCOMPARE(demo.filters.at(8).freq, 2000.0);
    QCOMPARE(demo.filters.at(10).slope, 6.0);
    QCOMPARE(demo.filters.at(10).gain, 7.2);
    QCOMPARE(demo.filters.at(11).freq, 12000.0);
    QVERIFY(demo.filters.at(14).isEmptySlot());

    // AutoEq: the peaks exactly as written; the shelves as three bands each.
    const FilterText k701 = realFile("autoeq_AA_AKG_K701_ParametricEQ.txt");
    const FilterImportPlan converted =
        FilterImportPlan::make(k701, EqLimits(), FilterImportPlan::ConvertShelves);
    QCOMPARE(converted.shelfCount, 2);
    QVERIFY(converted.converted.at(0).startsWith(
        QStringLiteral("Filter 1: LSC (low shelf) at 105 Hz, 6.0 dB, as peaking bands (3)")));
    QVERIFY(converted.converted.at(1).startsWith(
        QStringLiteral("Filter 6: HSC (high shelf) at 10000 Hz, -9.2 dB, as peaking bands (3)")));
    // Converted shelves take bands as well and can shift the peaks to other ones. The peaks are
    // therefore searched among all used bands instead of at fixed indexes.
    QVector<EqBandSetting> used;
    for (int b : converted.usedBands)
        used << converted.bands.at(b);
    for (const EqBandSetting& peak : {EqBandSetting{202, -2.3, 0.7}, EqBandSetting{1294, 3.7, 2.62},
                                      EqBandSetting{6180, -2.4, 6.0}})
        QVERIFY(used.contains(peak));
}

void tst_FilterText::shelfResponse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("db");
    // The cookbook shelf has half its gain at its frequency, all of it far on its shelf side.
    QTest::newRow("LSC at Fc") << QByteArray("Filter 1: ON LSC Fc 105 Hz Gain 6.0 dB Q 0.70")
                               << 105.0 << 3.0;
    QTest::newRow("LSC shelf side")
        << QByteArray("Filter 1: ON LSC Fc 105 Hz Gain 6.0 dB Q 0.70") << 5.0 << 6.0;
    QTest::newRow("LSC far side") << QByteArray("Filter 1: ON LSC Fc 105 Hz Gain 6.0 dB Q 0.70")
                                  << 15000.0 << 0.0;
    QTest::newRow("HSC at Fc") << QByteArray("Filter 6: ON HSC Fc 10000 Hz Gain -9.2 dB Q 0.70")
                               << 10000.0 << -4.6;
    QTest::newRow("HSC at Nyquist")
        << QByteArray("Filter 6: ON HSC Fc 10000 Hz Gain -9.2 dB Q 0.70") << 24000.0 << -9.2;
    // A slope written after the type takes the place of Q, which these lines do not have. The
    // expected level at Fc is still half the gain, 3.6 of 7.2 dB.
    QTest::newRow("LS 6dB at Fc") << QByteArray("Filter 1: ON LS 6dB Fc 50 Hz Gain 7.2 dB") << 50.0
                                  << 3.6;
    QTest::newRow("LS 6dB at DC") << QByteArray("Filter 1: ON LS 6dB Fc 50 Hz Gain 7.2 dB") << 0.0
                                  << 7.2;
    // "12.000" is a grouped 12000 here, so this row fails as well if the frequency is read as 12
    // Hz.
    QTest::newRow("HS 6dB at Fc") << QByteArray("Filter 1: ON HS 6dB Fc 12.000 Hz Gain 10,0 dB")
                                  << 12000.0 << 5.0;
    QTest::newRow("HSC 6 dB at Fc")
        << QByteArray("Filter 1: ON HSC 6 dB Fc 1000 Hz Gain 4 dB") << 1000.0 << 2.0;
    QTest::newRow("HS at DC") << QByteArray("Filter 1: ON HS Fc 1.000 Hz Gain -3,0 dB") << 0.0
                              << 0.0;
    // A 12 dB slope is S 1, the shelf of Q 0.707: compared with that one, not with a value.
    QTest::newRow("LS 12dB an octave below")
        << QByteArray("Filter 1: ON LS 12dB Fc 2.000 Hz Gain -5,0 dB") << 1000.0 << 0.0;
}

void tst_FilterText::shelfResponse()
{
    QFETCH(QByteArray, line);
    QFETCH(double, f);
    QFETCH(double, db);
    const FilterText text = parsed(line);
    QCOMPARE(text.filters.size(), 1);
    const TextFilter& shelf = text.filters.first();
    QVERIFY(shelf.isShelf());
    // The db column of this row is a filler. The response is compared with that of an equal shelf
    // given by its Q.
    if (QByteArray(QTest::currentDataTag()) == "LS 12dB an octave below") {
        TextFilter withQ = shelf;
        // The slope is cleared so that Q alone describes the copy.
        withQ.slope = 0.0;
        withQ.q = std::sqrt(0.5);
        QVERIFY(qAbs(shelfResponseDb(shelf, f) - shelfResponseDb(withQ, f)) < 1e-9);
        return;
    }
    // The tolerance is needed because away from Fc a shelf just approaches its full gain or 0 dB:
    // at 5 Hz the 105 Hz shelf is very close to 6 dB, not exactly there.
    QVERIFY2(qAbs(shelfResponseDb(shelf, f) - db) < 0.02,
             qPrintable(QString::number(shelfResponseDb(shelf, f))));
}

void tst_FilterText::encodings_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("note");
    // The first line has characters outside ASCII, so the encodings really differ. The filter line
    // below it must come out the same in each of them.
    const QString line = QStringLiteral("Notes: Gerät 上午\r\nFilter 1: ON PK Fc 1.250 Hz Gain "
                                        "-3,5 dB Q 2,00\r\n");
    QByteArray le("\xff\xfe");
    QByteArray be("\xfe\xff");
    // Builds UTF-16 by hand behind the two byte order marks, low byte first in one and high byte
    // first in the other. One QChar for each character is enough, as none of them needs a
    // surrogate pair.
    for (QChar c : line) {
        le += char(c.unicode() & 0xff);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xff);
    }
    QTest::newRow("UTF-8") << line.toUtf8() << "en_US" << QString();
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xef\xbb\xbf") + line.toUtf8() << "en_US" << QString();
    QTest::newRow("UTF-16LE") << le << "en_US"
                              << "The file is UTF-16 text.";
    QTest::newRow("UTF-16BE") << be << "en_US"
                              << "The file is UTF-16 text.";
    // "Gerät" in Windows-1252, "上午" in GBK.
    QTest::newRow("Windows-1252")
        << QByteArray("Notes: Ger\xe4t\r\nFilter 1: ON PK Fc 1.250 Hz Gain -3,5 dB Q 2,00\r\n")
        << "de_DE"
        << "The file is not UTF-8 text; it was read in the code page Windows-1252.";
    // 0xC9 followed by 0xCF is not valid UTF-8, so the parser has to fall back to a code page. The
    // locale of the row decides which: GBK for zh_CN, Windows-1252 for de_DE.
    QTest::newRow("GBK")
        << QByteArray(
               "Notes: \xc9\xcf\xce\xe7\r\nFilter 1: ON PK Fc 1.250 Hz Gain -3,5 dB Q 2,00\r\n")
        << "zh_CN"
        << "The file is not UTF-8 text; it was read in the code page GBK.";
}

void tst_FilterText::encodings()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, locale);
    QFETCH(QString, note);
    // Keeps the default locale, which is a setting of the whole process and is changed for the
    // parse alone.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    FilterText text;
    ParseError error;
    const bool ok = FilterText::parse(data, &text, &error);
    // Restored before the first check, because a failing check leaves the function and later tests
    // would run in the wrong locale.
    QLocale::setDefault(before);
    QVERIFY2(ok, qPrintable(error.message));
    QCOMPARE(text.encodingNote, note);
    QCOMPARE(text.filters.size(), 1);
    QCOMPARE(text.filters.at(0).freq, 1250.0);
    QCOMPARE(text.filters.at(0).gain, -3.5);
    const FilterImportPlan plan = FilterImportPlan::make(text);
    // The plan has to pass the parser's note on to the user. For rows without one, this asks that
    // no blank entry was added.
    QCOMPARE(plan.notes.contains(note), !note.isEmpty());
}

void tst_FilterText::frequencyFields_data()
{
    QTest::addColumn<QByteArray>("fc");
    QTest::addColumn<double>("hz");
    // A point followed by exactly three digits groups thousands. With one, two or four digits, as
    // in the rows below, it is a decimal point.
    QTest::newRow("grouped thousands") << QByteArray("1.250") << 1250.0;
    // Both signs in one number: the point groups and the comma starts the decimals.
    QTest::newRow("grouped, decimals") << QByteArray("12.500,5") << 12500.5;
    QTest::newRow("decimal point") << QByteArray("56.0") << 56.0;
    QTest::newRow("two decimals") << QByteArray("12.50") << 12.5;
    QTest::newRow("four decimals") << QByteArray("1.2345") << 1.2345;
    QTest::newRow("decimal comma") << QByteArray("50,0") << 50.0;
    QTest::newRow("unit glued") << QByteArray("100Hz") << 100.0;
}

void tst_FilterText::frequencyFields()
{
    QFETCH(QByteArray, fc);
    QFETCH(double, hz);
    // The unit is added to each field, so the row with the glued unit reads "100Hz Hz" and the
    // parser has to cope with the second one.
    const FilterText text = parsed("Filter 1: ON PK Fc " + fc + " Hz Gain -3 dB Q 2\n");
    QCOMPARE(text.filters.size(), 1);
    QCOMPARE(text.filters.at(0).freq, hz);
}

void tst_FilterText::shelfWithoutGainIsSkipped()
{
    // A shelf without Gain is accepted by the parser, while a PK filter that lacks its Q is an
    // error. Dropping the shelf is up to the plan.
    const FilterText text = parsed("Filter 1: ON LS Fc 100 Hz\n"
                                   "Filter 2: ON PK Fc 1000 Hz Gain -3 dB Q 2\n");
    const FilterImportPlan plan =
        FilterImportPlan::make(text, EqLimits(), FilterImportPlan::ConvertShelves);
    // Counts the shelves found in the text, whether or not they could be converted.
    QCOMPARE(plan.shelfCount, 1);
    QVERIFY(plan.converted.isEmpty());
    QCOMPARE(plan.skipped, QStringList{QStringLiteral(
                               "Filter 1: LS (low shelf) skipped, it has no Fc or no Gain.")});
    // The filter after the skipped shelf is still placed, with 1000 Hz on band 17.
    QCOMPARE(plan.usedBands, QVector<int>{17});
}

QTEST_GUILESS_MAIN(tst_FilterText)
#include "tst_filtertext.moc"
