/*
 * Checks which 64-byte reports Report::isGood accepts, starting from one well-formed reply and
 * damaging copies of it. Each row carries the raw bytes and the expected verdict, and a single
 * test function compares the two.
 */
#include "frames.h"
#include "report.h"

#include <QtTest>

using Frames::Bytes;

class tst_Report : public QObject
{
    Q_OBJECT
private slots:
    void goodReports_data();
    void goodReports();
};

void tst_Report::goodReports_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<bool>("good");

    const Bytes ok = Frames::reply(0x60000300, {1, 2, 3});
    // The explicit length keeps zero bytes, at which a C-string conversion would stop.
    auto toQ = [](const Bytes& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
    };
    QTest::newRow("good") << toQ(ok) << true;

    Bytes seq = ok;
    Frames::put32(seq, 0, 0xFFFFFFFF); // the sequence number is outside the sum
    QTest::newRow("seq changed") << toQ(seq) << true;

    Bytes flipped = ok;
    flipped[40] ^= 0x01;
    QTest::newRow("payload bit flipped") << toQ(flipped) << false;

    Bytes zero(64, 0); // every summed word zero and checksum zero: still bad
    QTest::newRow("all zero") << toQ(zero) << false;

    Bytes sumZero(64, 0); // words summing to 0 mod 2^32 with checksum 0
    // 0x80000000 + 0x80000000 = 2^32, which is 0 in 32 bits, so the sum matches the zero checksum
    // and the report must still be refused.
    Frames::put32(sumZero, 12, 0x80000000u);
    Frames::put32(sumZero, 16, 0x80000000u);
    QTest::newRow("sum wraps to zero") << toQ(sumZero) << false;

    Bytes shortReport(ok.begin(), ok.begin() + 63);
    QTest::newRow("63 bytes") << toQ(shortReport) << false;
}

void tst_Report::goodReports()
{
    QFETCH(QByteArray, report);
    QFETCH(bool, good);
    QCOMPARE(
        Report::isGood(reinterpret_cast<const unsigned char*>(report.constData()), report.size()),
        good);
}

QTEST_GUILESS_MAIN(tst_Report)
#include "tst_report.moc"
