/*
 * Feeds measurement text to ResponseFile and checks the curves, notes and errors that come back.
 * parse and read fill a single FrequencyResponse, while parseTable and readTable fill a
 * ResponseTable that can hold several curves with their column layout. Slots ending in _data
 * supply rows, and Qt Test runs the matching slot once for each row. Every test builds its own
 * objects, so the tests share no state and need no order. The real-file test needs RUVO_REAL_FILES
 * defined at build time as a string literal naming the folder above "response".
 */
#include "frequencyresponse.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

class tst_FrequencyResponse : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs the two slots by the _data suffix alone. Rename one without the other and
    // QFETCH finds no rows.
    void readsSeparators_data();
    void readsSeparators();
    void frdWithComments();
    void refusesBadInput_data();
    void refusesBadInput();
    void failureLeavesTheResponse();
    void interpolatesOnTheLogAxis();
    void bigFileIsRefused();
    void realFiles_data();
    void realFiles();
    void columnGroups_data();
    void columnGroups();
    void footerIsSkippedWithANote();
    void utf16File();
};

// Every row spells the same three points, so a single set of expected values serves them all. Only
// the separators, line ends, header and phase column differ.
void tst_FrequencyResponse::readsSeparators_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("phase");
    QTest::newRow("tab") << QByteArray("20\t80.5\t-10\n1000\t85\t0\n20000\t79.25\t45\n") << true;
    // Runs of blanks, and blanks at either end of a line, must not count as empty columns.
    QTest::newRow("space") << QByteArray("20  80.5\n1000 85\n  20000   79.25  \n") << false;
    QTest::newRow("comma") << QByteArray("20,80.5,-10\r\n1000,85,0\r\n20000,79.25,45\r\n") << true;
    QTest::newRow("comma and space") << QByteArray("20, 80.5\n1000, 85\n20000, 79.25\n") << false;
    // With a semicolon between columns the comma is a decimal sign: "20;80,5;-10" gives 20, 80.5
    // and -10. In the comma rows above, the same character separates columns.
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
    // The parentheses keep the commas of the braced list from splitting the macro's arguments.
    QCOMPARE(r.freqs, (QVector<double>{20, 1000, 20000}));
    QCOMPARE(r.db, (QVector<double>{80.5, 85, 79.25}));
    // An empty phase vector is how a response says that it has no phase.
    QCOMPARE(r.phase.isEmpty(), !phase);
    if (phase)
        QCOMPARE(r.phase, (QVector<double>{-10, 0, 45}));
}

void tst_FrequencyResponse::frdWithComments()
{
    // Lines starting with * or # and blank lines may stand anywhere, even between two points,
    // without ending the data.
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

// The line is the 1-based one the error must name; 0 marks a fault of the whole text, such as too
// few points.
void tst_FrequencyResponse::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::newRow("nan") << QByteArray("20 80\n100 nan\n200 81\n") << 2;
    QTest::newRow("infinite") << QByteArray("20 80\n100 inf\n") << 2;
    QTest::newRow("unsorted") << QByteArray("20 80\n100 81\n90 82\n") << 3;
    // Frequencies must rise strictly: a repeated 100 is refused just like the step back to 90 in
    // the row above.
    QTest::newRow("duplicate") << QByteArray("20 80\n100 81\n100 82\n") << 3;
    QTest::newRow("zero frequency") << QByteArray("0 80\n100 81\n") << 1;
    // Text is refused here because a data row follows it. With no data after it, the same text is
    // a footer, see footerIsSkippedWithANote.
    QTest::newRow("text between data") << QByteArray("20 80\n100 81\nend of data\n200 80\n") << 3;
    QTest::newRow("one column") << QByteArray("20 80\n100\n") << 2;
    QTest::newRow("phase not a number") << QByteArray("20 80 1\n100 81 x\n") << 2;
    QTest::newRow("columns change") << QByteArray("20 80 1\n100 81\n") << 2;
    QTest::newRow("too few points") << QByteArray("* one point\n100 81\n") << 0;
    QTest::newRow("nothing") << QByteArray("") << 0;
    // The length is given because the literal holds zero bytes; without it QByteArray would stop
    // at the first one and keep only 8 of the 16.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 0;
    // Not UTF-8: read in the local code page, where it is no number either.
    QTest::newRow("invalid utf-8") << QByteArray("20 80\n100 8\xc3\x28\n") << 2;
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
    // The first row is valid and the fault shows only at 10 after 20. A parser that wrote straight
    // into r would already have replaced the old levels.
    QVERIFY(!ResponseFile::parse("20 1\n10 2\n", &r, &error));
    QCOMPARE(r.db, (QVector<double>{80, 70}));
}

void tst_FrequencyResponse::interpolatesOnTheLogAxis()
{
    // A target with three points: the values between them lie on straight lines over
    // log frequency, and the ends are held.
    FrequencyResponse t;
    ParseError error;
    QVERIFY(ResponseFile::parse("20 6\n200 0\n20000 -4\n", &t, &error, 1));
    QCOMPARE(t.valueAt(20), 6.0);
    QVERIFY(qAbs(t.valueAt(std::sqrt(20.0 * 200.0)) - 3.0) < 1e-9); // half way in log
    // 2000 lies one decade into the two from 200 to 20000, so half of the fall from 0 to -4 is
    // reached.
    QVERIFY(qAbs(t.valueAt(2000) - (-2.0)) < 1e-9);
    QCOMPARE(t.valueAt(10), 6.0);
    QCOMPARE(t.valueAt(24000), -4.0);
    // Averaged over the log axis: 200 Hz .. 20 kHz falls linearly from 0 to -4.
    QVERIFY(qAbs(t.averageDb(200, 20000) - (-2.0)) < 0.01);

    FrequencyResponse one;
    // The last argument lowers the least number of points to 1. Without it a single point is
    // refused, as in the "too few points" row.
    QVERIFY(ResponseFile::parse("1000 3.5\n", &one, &error, 1));
    QCOMPARE(one.valueAt(30), 3.5);
}

void tst_FrequencyResponse::bigFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.frd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over the limit; resize gives the file its length without any content having to be
    // written.
    QVERIFY(file.resize(ResponseFile::MaxFileSize + 1));
    file.close();
    FrequencyResponse r;
    ParseError error;
    QVERIFY(!ResponseFile::read(path, &r, &error));
    // The message spells out the limit, so a new MaxFileSize needs a new text here too.
    QVERIFY(error.message.contains(QStringLiteral("10 MB")));
    QVERIFY(r.isEmpty());
}

void tst_FrequencyResponse::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("phase");
    // 0 means that the number of points is not checked.
    QTest::addColumn<int>("points");
    QTest::addColumn<QVector<double>>("first"); // Hz, dB of the first curve's first point
    QTest::addColumn<QVector<double>>("last");  // Hz, dB of the last curve's last point
    QTest::addColumn<int>("notes");
    // Audio Precision: left and right side by side, four header lines, a "Summary" block.
    QTest::newRow("Audio Precision CSV")
        << "pierreaubert_Beyerdynamic_DT1990_Pro_Headphone_Frequency_Response_Measurement.csv"
        << QStringList{QStringLiteral("Left (94 dB)"), QStringLiteral("Right")} << false << 1200
        << QVector<double>{19.2307692307692, 92.6087835516188}
        << QVector<double>{20000, 91.0346855812} << 2;
    QTest::newRow("room CSV with labels")
        << "pierreaubert_2.0_8361a_L.csv" << QStringList{QStringLiteral("spl_db")} << true << 200
        << QVector<double>{20.0, -31.09} << QVector<double>{19999.99, -39.21} << 0;
    QTest::newRow("driver FRD text")
        << "pierreaubert_TW022WA06.txt" << QStringList{QStringLiteral("dB")} << true << 0
        << QVector<double>{200.0, 67.6392} << QVector<double>{40000.0, 85.5734} << 0;
}

void tst_FrequencyResponse::realFiles()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(bool, phase);
    QFETCH(int, points);
    QFETCH(QVector<double>, first);
    QFETCH(QVector<double>, last);
    QFETCH(int, notes);
    ResponseTable table;
    ParseError error;
    QVERIFY2(ResponseFile::readTable(QStringLiteral(RUVO_REAL_FILES "/response/") + file, &table,
                                     &error),
             qPrintable(error.message));
    QStringList got;
    // std::as_const keeps the range-for from detaching the implicitly shared list.
    for (const ResponseColumns& c : std::as_const(table.columns))
        got << c.name;
    QCOMPARE(got, names);
    // Checked before first() and last() are called below, which must not run on an empty list.
    QCOMPARE(table.responses.size(), names.size());
    for (const FrequencyResponse& r : std::as_const(table.responses)) {
        QCOMPARE(r.phase.isEmpty(), !phase);
        if (points > 0)
            QCOMPARE(r.size(), points);
        // Never a frequency read as a level or a phase.
        QVERIFY(r.db.first() != r.freqs.first());
        if (phase)
            QVERIFY(r.phase.first() != r.freqs.first());
    }
    // The first point comes from the first curve and the last point from the last curve, so
    // swapped curves show up when there are two. QCOMPARE compares doubles with a small tolerance.
    QCOMPARE(table.responses.first().freqs.first(), first.at(0));
    QCOMPARE(table.responses.first().db.first(), first.at(1));
    QCOMPARE(table.responses.last().freqs.last(), last.at(0));
    QCOMPARE(table.responses.last().db.last(), last.at(1));
    QCOMPARE(table.notes.size(), notes);
}

void tst_FrequencyResponse::columnGroups_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<int>>("phases"); // the phase column of each curve, -1 none
    // Names count columns from 1 but the phase index counts from 0: "Column 2" holds the level and
    // index 2 is the third column.
    QTest::newRow("unlabelled FRD")
        << QByteArray("20 80 10\n100 81 5\n") << QStringList{"Column 2"} << QVector<int>{2};
    QTest::newRow("left and right levels") << QByteArray("Freq;Left;Right\n20;80,5;79\n100;81;80\n")
                                           << QStringList{"Left", "Right"} << QVector<int>{-1, -1};
    // The phase index runs over the whole row, not within its group: the second group starts at 3,
    // so its phase is 5.
    QTest::newRow("two groups with phase")
        << QByteArray("Freq\tL dB\tL phase\tFreq\tR dB\tR phase\n20\t80\t1\t20\t79\t2\n"
                      "100\t81\t3\t100\t80\t4\n")
        << QStringList{"L dB", "R dB"} << QVector<int>{2, 5};
    // Without labels, the repeated frequency column starts a second group.
    QTest::newRow("unlabelled pairs")
        << QByteArray("20,80,20,79\n100,81,100,80\n") << QStringList{"Column 2", "Column 4"}
        << QVector<int>{-1, -1};
    // A column labelled phase that holds the frequencies again is no phase.
    QTest::newRow("frequency labelled phase") << QByteArray("Hz dB Phase\n20 80 20\n100 81 100\n")
                                              << QStringList{"dB"} << QVector<int>{-1};
}

void tst_FrequencyResponse::columnGroups()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(QVector<int>, phases);
    ResponseTable table;
    ParseError error;
    QVERIFY2(ResponseFile::parseTable(text, &table, &error), qPrintable(error.message));
    QCOMPARE(table.columns.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(table.columns.at(i).name, names.at(i));
        QCOMPARE(table.columns.at(i).phase, phases.at(i));
        // Each curve carries its own copy of the frequencies, even where two levels share one
        // frequency column.
        QCOMPARE(table.responses.at(i).freqs, (QVector<double>{20, 100}));
    }
}

void tst_FrequencyResponse::footerIsSkippedWithANote()
{
    ResponseTable table;
    ParseError error;
    QVERIFY(ResponseFile::parseTable("Measured at the door\nHz dB\n20 80\n100 81\n\nend of data\n"
                                     "Ch1,N/A,N/A,\n",
                                     &table, &error));
    QCOMPARE(table.responses.first().db, (QVector<double>{80, 81}));
    QCOMPARE(table.notes, (QStringList{"The text before the data was skipped (lines 1 to 2).",
                                       "The text after the data was skipped (lines 6 to 7)."}));

    // A title that starts with a number is still a title.
    QVERIFY(
        ResponseFile::parseTable("10 Hz - 20 kHz, 1/24 octave\n20 80\n100 81\n", &table, &error));
    QCOMPARE(table.responses.first().freqs, (QVector<double>{20, 100}));
    // The table is used a second time, and the single note shows that those of the first parse are
    // gone.
    QCOMPARE(table.notes, QStringList{"The text before the data was skipped (line 1)."});
}

void tst_FrequencyResponse::utf16File()
{
    const QString text = QStringLiteral("* Messung\r\n20\t80,5\r\n1000\t85\r\n");
    // FF FE is the little-endian byte order mark, so the loop appends the low byte of each
    // character first: "2" becomes 32 00.
    QByteArray data("\xff\xfe");
    for (QChar c : text) {
        data += char(c.unicode() & 0xff);
        data += char(c.unicode() >> 8);
    }
    ResponseTable table;
    ParseError error;
    QVERIFY2(ResponseFile::parseTable(data, &table, &error), qPrintable(error.message));
    QCOMPARE(table.responses.first().db, (QVector<double>{80.5, 85}));
    // The only note: the "* Messung" comment line is not reported as skipped text.
    QCOMPARE(table.notes, QStringList{QStringLiteral("The file is UTF-16 text.")});
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_FrequencyResponse)
#include "tst_frequencyresponse.moc"
