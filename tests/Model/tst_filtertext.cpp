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
    void explore();
};

void tst_FilterText::mixedSampleIsPlanned()
{
    FilterText text;
    ParseError error;
    QVERIFY2(FilterText::parse(MixedSample, &text, &error), qPrintable(error.message));
    QVERIFY(text.hasPreamp);
    QCOMPARE(text.preamp, -6.5);
    QCOMPARE(text.filters.size(), 8);

    const FilterImportPlan plan = FilterImportPlan::make(text);
    // Four peaking filters, onto the bands nearest their frequencies, in frequency order.
    QCOMPARE(plan.usedBands, (QVector<int>{5, 11, 17, 30}));
    QCOMPARE(plan.bands.at(5), (EqBandSetting{63, -5.0, 4.0}));
    QCOMPARE(plan.bands.at(11), (EqBandSetting{250, 12.0, 9.0}));
    QCOMPARE(plan.bands.at(17).freq, 1000);
    QCOMPARE(plan.bands.at(17).gain, -2.5);
    QVERIFY(qAbs(plan.bands.at(17).q - 1.4142) < 1e-3); // one octave wide
    QCOMPARE(plan.bands.at(30), (EqBandSetting{20000, -3.0, 2.0}));
    // The rest flat at their ISO frequencies.
    QCOMPARE(plan.bands.at(0), (EqBandSetting{20, 0.0, double(5.8f)}));
    QCOMPARE(plan.bands.at(29).freq, 16000);
    QCOMPARE(plan.bands.at(29).gain, 0.0);

    QCOMPARE(plan.clamped.size(), 3); // 31500 Hz, +15 dB, Q 12.5
    QVERIFY(plan.clamped.at(0).startsWith(QStringLiteral("Filter 3: frequency 31500.0 Hz")));
    QVERIFY(plan.clamped.at(1).startsWith(QStringLiteral("Filter 5: gain 15.00 dB")));
    QVERIFY(plan.clamped.at(2).startsWith(QStringLiteral("Filter 5: Q 12.500")));
    QCOMPARE(plan.skipped.size(), 3); // LS, NO, HP; the switched-off slot is not listed
    QVERIFY(plan.skipped.at(0).startsWith(QStringLiteral("Filter 2: LS (low shelf)")));
    QVERIFY(plan.skipped.at(1).startsWith(QStringLiteral("Filter 4: NO (notch)")));
    QVERIFY(plan.skipped.at(2).startsWith(QStringLiteral("Filter 7: HP (high pass)")));
    QCOMPARE(plan.notes.size(), 1); // the preamp is not applied
}

void tst_FilterText::withoutHeaderOrPreamp()
{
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
    if (line > 0)
        QVERIFY(error.message.contains(QString::number(line)));
}

void tst_FilterText::failedParseLeavesTheResult()
{
    FilterText out = parsed("Filter 1: ON PK Fc 63 Hz Gain -5 dB Q 4\n");
    ParseError error;
    QVERIFY(!FilterText::parse("Filter 1: ON PK Fc 100 Hz Gain -5 dB Q 4\nFilter 2: ON PK\n", &out,
                               &error));
    QCOMPARE(out.filters.size(), 1);
    QCOMPARE(out.filters.at(0).freq, 63.0);
}

void tst_FilterText::exportImportRoundTrip()
{
    // Bands as a drag leaves them: odd frequencies, gains and Qs in single precision.
    QVector<EqBandSetting> bands;
    const int freqs[] = {27, 71, 133, 402, 1187, 3333, 9876, 17001};
    for (int i = 0; i < 8; ++i)
        bands << EqBandSetting{freqs[i], double(float(-11.37 + 2.9 * i)),
                               double(float(0.713 + 1.07 * i))};
    const QByteArray text = FilterText::write(bands);
    QVERIFY(text.startsWith("Filter Settings file"));
    QVERIFY(text.contains("Filter 2: ON PK Fc 71 Hz Gain -8.47 dB Q 1.783"));

    const FilterImportPlan plan = FilterImportPlan::make(parsed(text));
    QVERIFY(plan.clamped.isEmpty());
    QVERIFY(plan.skipped.isEmpty());
    QCOMPARE(plan.usedBands.size(), bands.size());
    for (int i = 0; i < bands.size(); ++i) {
        const EqBandSetting& back = plan.bands.at(plan.usedBands.at(i));
        QCOMPARE(back.freq, bands.at(i).freq);
        QVERIFY(qAbs(back.gain - bands.at(i).gain) <= 0.005);
        QVERIFY(qAbs(back.q - bands.at(i).q) <= 0.0005);
    }
    // Written again, the text is the same.
    QVector<EqBandSetting> again;
    for (int b : plan.usedBands)
        again << plan.bands.at(b);
    QCOMPARE(FilterText::write(again), text);
}

void tst_FilterText::moreFiltersThanBandsKeepTheStrongest()
{
    QByteArray text;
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
    for (int i = 1; i < 31; ++i)
        QVERIFY(plan.bands.at(i).freq > plan.bands.at(i - 1).freq);
}

void tst_FilterText::bigFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray line = "Filter 1: ON PK Fc 63 Hz Gain -5 dB Q 4\n";
    QByteArray chunk;
    while (chunk.size() < 1024 * 1024)
        chunk += line;
    for (int i = 0; i < 11; ++i)
        file.write(chunk);
    file.close();
    FilterText out;
    ParseError error;
    QVERIFY(!FilterText::read(path, &out, &error));
    QVERIFY(error.message.contains(QStringLiteral("10 MB")));
    QVERIFY(out.filters.isEmpty());
}

void tst_FilterText::explore()
{
    for (const char* name : {"autoeq_AA_AKG_K701_ParametricEQ.txt", "eqapo_demo.txt",
                             "hifiberry_rew-filter-settings.txt", "rew_v5.20.8_zh_utf8.txt"}) {
        FilterText t;
        ParseError e;
        const bool ok = FilterText::read(QStringLiteral(RUVO_REAL_FILES "/filtertext/") + QLatin1String(name), &t, &e);
        qDebug() << name << ok << e.line << e.message << t.filters.size();
        if (!ok) continue;
        for (auto mode : {FilterImportPlan::SkipShelves, FilterImportPlan::ConvertShelves}) {
            QElapsedTimer timer; timer.start();
            const FilterImportPlan plan = FilterImportPlan::make(t, EqLimits(), mode);
            qDebug() << "ms" << timer.elapsed() << "used" << plan.usedBands;
            for (int b : plan.usedBands) qDebug() << b << plan.bands.at(b).freq << plan.bands.at(b).gain << plan.bands.at(b).q;
            qDebug() << plan.clamped << plan.converted << plan.skipped << plan.notes << plan.maxResidual;
        }
    }
}

QTEST_GUILESS_MAIN(tst_FilterText)
#include "tst_filtertext.moc"
