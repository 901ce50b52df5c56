/*
 * Checks the exported text and WAV files against exact expected bytes, so a change of number
 * format, header field or byte order shows up at once. Small hand-made responses and impulse
 * responses go through the exporter; the text is also read back by the program's own parser, and
 * the WAV writer is tried on a path that cannot be opened and on one that can.
 */
#include "exportfile.h"
#include "frequencyresponse.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Measure;

class tst_ExportFile : public QObject
{
    Q_OBJECT
private slots:
    void responseTextReadsBack();
    void wavIsByteExact();
    void unwritablePathFails();
};

void tst_ExportFile::responseTextReadsBack()
{
    Response r;
    r.freqs = {20, 1000, 20000};
    // These values need no more than three decimals for level and two for phase, the precision the
    // text is written with. That is what lets the values read back below equal them exactly;
    // 80.1234 would come back as 80.123.
    r.db = {80.5, 85.25, -3.125};
    r.phase = {-10.5, 0, 179.25};
    const QByteArray text = ExportFile::responseText(r, {"Output 3 (left tweeter)"});
    QCOMPARE(text, QByteArray("* Output 3 (left tweeter)\n"
                              "* Freq(Hz) SPL(dB) Phase(degrees)\n"
                              "20.0000 80.500 -10.50\n"
                              "1000.0000 85.250 0.00\n"
                              "20000.0000 -3.125 179.25\n"));
    // The program's own response reader takes it as a measurement.
    FrequencyResponse back;
    ParseError error;
    QVERIFY2(ResponseFile::parse(text, &back, &error), qPrintable(error.message));
    QCOMPARE(back.freqs, (QVector<double>{20, 1000, 20000}));
    QCOMPARE(back.db, (QVector<double>{80.5, 85.25, -3.125}));
    QCOMPARE(back.phase, (QVector<double>{-10.5, 0, 179.25}));
}

void tst_ExportFile::wavIsByteExact()
{
    ImpulseResponse ir;
    ir.sampleRate = 48000;
    ir.samples = {1.0, -0.5};
    const QByteArray wav = ExportFile::impulseWav(ir);
    // The RIFF size leaves out its own 8-byte chunk head: 4 for WAVE, 8 + 18 for fmt, 8 + 4 for
    // fact and 8 + 8 for data make 58. Multi-byte numbers are little-endian, so 48000 (0xbb80)
    // appears as 80bb0000.
    const QByteArray expected = QByteArray::fromHex("52494646"   // RIFF
                                                    "3a000000"   // 58 bytes follow
                                                    "57415645"   // WAVE
                                                    "666d7420"   // fmt
                                                    "12000000"   // 18
                                                    "0300"       // IEEE float
                                                    "0100"       // mono
                                                    "80bb0000"   // 48000 Hz
                                                    "00ee0200"   // 192000 bytes/s
                                                    "0400"       // 4 bytes per frame
                                                    "2000"       // 32 bits
                                                    "0000"       // no extension
                                                    "66616374"   // fact
                                                    "04000000"   //
                                                    "02000000"   // 2 frames
                                                    "64617461"   // data
                                                    "08000000"   // 8 bytes
                                                    "0000803f"   // 1.0
                                                    "000000bf"); // -0.5
    QCOMPARE(wav.toHex(), expected.toHex());
}

void tst_ExportFile::unwritablePathFails()
{
    QTemporaryDir dir;
    QString error;
    ImpulseResponse ir;
    ir.samples = {0.0};
    // The parent directories do not exist, so opening the file fails; the message has to name the
    // file.
    const QString path = dir.filePath("no/such/dir/ir.wav");
    QVERIFY(!ExportFile::writeImpulseWav(path, ir, &error));
    QVERIFY(error.contains("ir.wav"));
    QVERIFY(ExportFile::writeImpulseWav(dir.filePath("ir.wav"), ir, &error));
    // 58 bytes of headers plus one 4-byte float sample.
    QCOMPARE(QFileInfo(dir.filePath("ir.wav")).size(), qint64(62));
}

QTEST_GUILESS_MAIN(tst_ExportFile)
#include "tst_exportfile.moc"
