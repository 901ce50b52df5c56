/*
 * Tests the microphone calibration: reading the text, looking up level and phase at a frequency,
 * applying both to a response, and telling from a file whether it holds for 90 degrees. Several
 * tests share one text of four points, so a change to its numbers moves expected values in more
 * than one place. The angle rows write files of their own, because there the file's name counts as
 * well as its header. A refused text must leave the calibration held before untouched.
 */
#include "calibration.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Measure;

class tst_MicCalibration : public QObject
{
    Q_OBJECT
private slots:
    void readsHeaderAndPoints();
    void interpolatesOnLogFrequencyAndHoldsEnds();
    void appliesToAResponse();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void loadsFromFile();
    void angleAsTheFileSays_data();
    void angleAsTheFileSays();
};

namespace {

// Tabs, commas and spaces separate the columns in turn, so one parse covers all three. The factor
// has no digit before its point: .58440 must read as 0.5844.
const QByteArray file = "\"Sens Factor =.58440dB, SERNO: 7012345\"\n"
                        "* 90 degree file\n"
                        "20\t-1.50\t10\n"
                        "200\t0.50\t0\n"
                        "2000,0.00,0\n"
                        "20000 3.00 -20\n";

} // namespace

void tst_MicCalibration::readsHeaderAndPoints()
{
    MicCalibration c;
    QString error;
    QVERIFY2(c.parse(file, &error), qPrintable(error));
    QCOMPARE(c.header(),
             (QStringList{"\"Sens Factor =.58440dB, SERNO: 7012345\"", "* 90 degree file"}));
    double sens = 0;
    QVERIFY(c.sensitivityDb(&sens));
    QCOMPARE(sens, 0.5844);
    QVERIFY(c.hasPhase());
    QCOMPARE(c.dbAt(200), 0.5);
    QCOMPARE(c.dbAt(20000), 3.0);
}

void tst_MicCalibration::interpolatesOnLogFrequencyAndHoldsEnds()
{
    MicCalibration c;
    QVERIFY(c.parse(file, nullptr));
    // 63.25 Hz is half way from 20 to 200 Hz on the log axis.
    QVERIFY(std::abs(c.dbAt(std::sqrt(20.0 * 200.0)) - (-0.5)) < 1e-12);
    // Level and phase share the weight of one half: (-1.5 + 0.5) / 2 = -0.5 dB above, (10 + 0) / 2
    // = 5 degrees here.
    QVERIFY(std::abs(c.phaseAt(std::sqrt(20.0 * 200.0)) - 5) < 1e-12);
    // Outside the points the nearest one counts; the slope is not carried on.
    QCOMPARE(c.dbAt(5), -1.5);
    QCOMPARE(c.dbAt(30000), 3.0);
    QCOMPARE(c.phaseAt(30000), -20.0);
}

void tst_MicCalibration::appliesToAResponse()
{
    MicCalibration c;
    QVERIFY(c.parse(file, nullptr));
    Response r;
    r.freqs = {10, 200, 20000};
    r.db = {80, 80, 80};
    r.phase = {0, 0, 170};
    const Response out = c.apply(r);
    // The calibration is subtracted: 80 - (-1.5) = 81.5, 80 - 0.5 = 79.5, 80 - 3 = 77. 10 Hz lies
    // below the first point and takes its value.
    QCOMPARE(out.db, (std::vector<double>{81.5, 79.5, 77}));
    // Phase is subtracted as well, then wrapped: 170 - (-20) = 190 comes out as -170.
    QCOMPARE(out.phase, (std::vector<double>{-10, 0, -170}));
    // Without a phase column only the level changes.
    MicCalibration levels;
    QVERIFY(levels.parse("20 1\n20000 1\n", nullptr));
    QVERIFY(!levels.hasPhase());
    QCOMPARE(levels.apply(r).phase, r.phase);
}

void tst_MicCalibration::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    // The header line does not count as a point, and one point is too few.
    QTest::newRow("one point") << QByteArray("Sens Factor =1dB\n1000 0\n");
    QTest::newRow("falling frequency") << QByteArray("1000 0\n500 1\n");
    QTest::newRow("zero frequency") << QByteArray("0 0\n500 1\n");
    QTest::newRow("no level") << QByteArray("100\n500 1\n");
    QTest::newRow("not a number") << QByteArray("100 x\n500 1\n");
    QTest::newRow("empty") << QByteArray();
}

void tst_MicCalibration::refusesBadFiles()
{
    QFETCH(QByteArray, text);
    MicCalibration c;
    // A good calibration goes in first, so that the refused text has something it could damage.
    QVERIFY(c.parse(file, nullptr));
    QString error;
    QVERIFY(!c.parse(text, &error));
    QVERIFY(!error.isEmpty());
    // The calibration held before stays.
    QCOMPARE(c.dbAt(200), 0.5);
}

void tst_MicCalibration::loadsFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mic_90deg.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    // Closing flushes the buffered bytes, so load reads the whole text.
    f.close();
    MicCalibration c;
    c.setAngle(MicCalibration::Angle::Ninety);
    QString error;
    QVERIFY2(c.load(path, &error), qPrintable(error));
    QCOMPARE(c.angle(), MicCalibration::Angle::Ninety);
    QVERIFY(!c.load(dir.filePath("missing.txt"), &error));
    QVERIFY(error.contains("missing.txt"));
}

void tst_MicCalibration::angleAsTheFileSays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("ninety");
    QTest::newRow("plain") << QStringLiteral("7012345.txt") << QByteArray("SERNO: 7012345")
                           << false;
    QTest::newRow("90 in the name")
        << QStringLiteral("7012345_90deg.txt") << QByteArray("SERNO: 7012345") << true;
    QTest::newRow("90 in the header")
        << QStringLiteral("mic.txt") << QByteArray("Calibrated at 90 deg") << true;
    QTest::newRow("degree sign") << QStringLiteral("mic.txt") << QByteArray("Angle: 90\xc2\xb0")
                                 << true;
    // A serial or a level with 90 in it says nothing about the angle.
    QTest::newRow("serial") << QStringLiteral("7019012.txt") << QByteArray("SERNO: 7019012")
                            << false;
    QTest::newRow("0 degrees") << QStringLiteral("mic_0deg.txt")
                               << QByteArray("Sens Factor =-1.90dB") << false;
}

void tst_MicCalibration::angleAsTheFileSays()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, header);
    QFETCH(bool, ninety);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two points are the fewest that parse accepts. They are the same in each row, which leaves
    // the name and the header to decide the angle.
    f.write(header + "\n20 1\n20000 -1\n");
    f.close();
    Measure::MicCalibration c;
    QString error;
    QVERIFY2(c.load(path, &error), qPrintable(error));
    QCOMPARE(c.angle() == Measure::MicCalibration::Angle::Ninety, ninety);
}

QTEST_GUILESS_MAIN(tst_MicCalibration)
#include "tst_miccalibration.moc"
