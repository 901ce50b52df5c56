/*
 * Feeds text tables to ResponseFile::parse() and checks the points, the error line or the
 * interpolated values that come out. The readsSeparators and refusesBadInput tests run once per
 * row of their _data() method, which supplies the text and what to expect. The other tests build
 * their input themselves, and the last goes through read() with a real file. The tests share no
 * state, so their order does not matter.
 */
#include "frequencyresponse.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

class tst_FrequencyResponse : public QObject
{
    Q_OBJECT
private slots:
    void readsSeparators_data();
    void readsSeparators();
    void frdWithComments();
    void refusesBadInput_data();
    void refusesBadInput();
    void failureLeavesTheResponse();
    void interpolatesOnTheLogAxis();
    void bigFileIsRefused();
};

// The rows spell the same three points in different ways, so one expectation serves them. The
// phase flag says whether the text has a third column.
void tst_FrequencyResponse::readsSeparators_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("phase");
    QTest::newRow("tab") << QByteArray("20\t80.5\t-10\n1000\t85\t0\n20000\t79.25\t45\n") << true;
    QTest::newRow("space") << QByteArray("20  80.5\n1000 85\n  20000   79.25  \n") << false;
    QTest::newRow("comma") << QByteArray("20,80.5,-10\r\n1000,85,0\r\n20000,79.25,45\r\n") << true;
    QTest::newRow("comma and space") << QByteArray("20, 80.5\n1000, 85\n20000, 79.25\n") << false;
    // With another separator in use, the comma is the decimal mark: "80,5" has to come out as
    // 80.5, not as two columns. The heading has no comment sign and is still skipped.
    QTest::newRow("semicolon, decimal comma")
        << QByteArray("Freq;SPL;Phase\n20;80,5;-10\n1000;85;0\n20000;79,25;45\n") << true;
    QTest::newRow("tab, decimal comma")
        << QByteArray("Frequency\tMagnitude\n20\t80,5\n1000\t85\n20000\t79,25\n") << false;
}

void tst_FrequencyResponse::readsSeparators()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, phase);
    FrequencyResponse r;
    ParseError error;
    QVERIFY2(ResponseFile::parse(text, &r, &error), qPrintable(error.message));
    QCOMPARE(r.freqs, (QVector<double>{20, 1000, 20000}));
    QCOMPARE(r.db, (QVector<double>{80.5, 85, 79.25}));
    // Without a phase column the vector stays empty; it is not filled with zeros.
    QCOMPARE(r.phase.isEmpty(), !phase);
    if (phase)
        QCOMPARE(r.phase, (QVector<double>{-10, 0, 45}));
}

void tst_FrequencyResponse::frdWithComments()
{
    // Comment lines start with * or #, also between data lines, and the blank line is skipped.
    // That leaves three points, the last written with an exponent: 14.5e3 is 14500.
    const QByteArray frd = "* Measured at the driver's head, 1/48 octave\n"
                           "* Freq(Hz)  SPL(dB)  Phase(degrees)\n"
                           "\n"
                           "10.000 70.1 12.5\n"
                           "# a note in between\n"
                           "12.000 71.2 11.0\n"
                           "14.5e3 69 -3\n";
    FrequencyResponse r;
    ParseError error;
    QVERIFY2(ResponseFile::parse(frd, &r, &error), qPrintable(error.message));
    QCOMPARE(r.size(), 3);
    QCOMPARE(r.freqs.last(), 14500.0);
}

void tst_FrequencyResponse::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("nan") << QByteArray("20 80\n100 nan\n200 81\n") << 2;
    QTest::newRow("infinite") << QByteArray("20 80\n100 inf\n") << 2;
    QTest::newRow("unsorted") << QByteArray("20 80\n100 81\n90 82\n") << 3;
    // Frequencies must rise strictly, so a repeated 100 is refused just like the step back to 90
    // above.
    QTest::newRow("duplicate") << QByteArray("20 80\n100 81\n100 82\n") << 3;
    QTest::newRow("zero frequency") << QByteArray("0 80\n100 81\n") << 1;
    QTest::newRow("text after data") << QByteArray("20 80\n100 81\nend of data\n") << 3;
    QTest::newRow("one column") << QByteArray("20 80\n100\n") << 2;
    QTest::newRow("phase not a number") << QByteArray("20 80 1\n100 81 x\n") << 2;
    QTest::newRow("columns change") << QByteArray("20 80 1\n100 81\n") << 2;
    QTest::newRow("too few points") << QByteArray("* one point\n100 81\n") << 0;
    QTest::newRow("nothing") << QByteArray("") << 0;
    // The length is given because the bytes contain zeros; without it the array would end at the
    // first one.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 0;
    QTest::newRow("invalid utf-8") << QByteArray("20 80\n100 8\xc3\x28\n") << 0;
}

void tst_FrequencyResponse::refusesBadInput()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    FrequencyResponse r;
    ParseError error;
    QVERIFY(!ResponseFile::parse(text, &r, &error));
    QCOMPARE(error.line, line);
    QVERIFY(!error.message.isEmpty());
    if (line > 0)
        QVERIFY(error.message.startsWith(QStringLiteral("Line %1:").arg(line)));
}

void tst_FrequencyResponse::failureLeavesTheResponse()
{
    FrequencyResponse r;
    ParseError error;
    QVERIFY(ResponseFile::parse("20 80\n20000 70\n", &r, &error));
    // The first line here is good and the second steps back from 20 to 10. The points of the
    // earlier parse must survive, so nothing half-read may reach r.
    QVERIFY(!ResponseFile::parse("20 1\n10 2\n", &r, &error));
    QCOMPARE(r.db, (QVector<double>{80, 70}));
}

void tst_FrequencyResponse::interpolatesOnTheLogAxis()
{
    // A target with three points: the values between them lie on straight lines over
    // log frequency, and the ends are held.
    FrequencyResponse t;
    ParseError error;
    // The last argument lowers the number of points required: the one-point text further down
    // parses with 1 but is refused by default.
    QVERIFY(ResponseFile::parse("20 6\n200 0\n20000 -4\n", &t, &error, 1));
    QCOMPARE(t.valueAt(20), 6.0);
    // The square root of 20 * 200 is about 63.2 Hz, the middle of the first segment on a log axis,
    // so the value is midway between 6 and 0.
    QVERIFY(qAbs(t.valueAt(std::sqrt(20.0 * 200.0)) - 3.0) < 1e-9); // half way in log
    // 2000 Hz is one of the two decades from 200 to 20000, so half of the fall to -4 is reached.
    QVERIFY(qAbs(t.valueAt(2000) - (-2.0)) < 1e-9);
    QCOMPARE(t.valueAt(10), 6.0);
    QCOMPARE(t.valueAt(24000), -4.0);
    // Averaged over the log axis: 200 Hz .. 20 kHz falls linearly from 0 to -4.
    QVERIFY(qAbs(t.averageDb(200, 20000) - (-2.0)) < 0.01);

    FrequencyResponse one;
    QVERIFY(ResponseFile::parse("1000 3.5\n", &one, &error, 1));
    // One point gives no segment to interpolate on; its value holds at other frequencies too.
    QCOMPARE(one.valueAt(30), 3.5);
}

void tst_FrequencyResponse::bigFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.frd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // resize() sets the length without any content being written, one byte past the limit.
    QVERIFY(file.resize(ResponseFile::MaxFileSize + 1));
    file.close();
    FrequencyResponse r;
    ParseError error;
    QVERIFY(!ResponseFile::read(path, &r, &error));
    QVERIFY(error.message.contains(QStringLiteral("10 MB")));
    QVERIFY(r.isEmpty());
}

QTEST_GUILESS_MAIN(tst_FrequencyResponse)
#include "tst_frequencyresponse.moc"
