// The process-wide time scale: pauses follow the factor, deadlines stay real unless a test
// shortened that kind, and the watchdog is shortened only by name.

#include "timescale.h"

#include <QtTest>

// Checks the arithmetic of TimeScale, which keeps pauses and deadlines apart: scaled() follows
// setFactor(), while deadline() takes a command code and follows only the factors set for
// deadlines. These settings are shared by the whole process, so cleanup() returns them to real
// time after each test. Without that, a factor from one test would change the numbers expected in
// the next.
class tst_TimeScale : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void pausesFollowTheFactor_data();
    void pausesFollowTheFactor();
    void deadlinesIgnoreThePauseFactor();
    void shortenedKindOnly();
    void replyDeadlinesLeaveTheWatchdog();
    void resetRestoresRealTime();
};

void tst_TimeScale::cleanup()
{
    TimeScale::setFactor(1.0);
    TimeScale::resetDeadlines();
}

void tst_TimeScale::pausesFollowTheFactor_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("scaled");
    QTest::newRow("real time") << 1.0 << 1000 << 1000;
    QTest::newRow("1/50") << 0.02 << 1000 << 20;
    // 1010 * 0.02 is 20.2, which comes out as 20.
    QTest::newRow("rounded") << 0.02 << 1010 << 20;
    // 100 * 0.001 is 0.1 and would round to 0, turning a short wait into none.
    QTest::newRow("a positive wait never becomes 0") << 0.001 << 100 << 1;
    QTest::newRow("0 stays 0") << 0.02 << 0 << 0;
    // -1 * 0.02 would round to 0 as well, so a negative value has to pass through unscaled.
    QTest::newRow("negative stays negative") << 0.02 << -1 << -1;
    QTest::newRow("a factor of 0 means real time") << 0.0 << 1000 << 1000;
}

void tst_TimeScale::pausesFollowTheFactor()
{
    QFETCH(double, factor);
    QFETCH(int, ms);
    QFETCH(int, scaled);
    TimeScale::setFactor(factor);
    QCOMPARE(TimeScale::scaled(ms), scaled);
}

void tst_TimeScale::deadlinesIgnoreThePauseFactor()
{
    TimeScale::setFactor(0.02);
    QCOMPARE(TimeScale::deadline(0x60000001, 3000), 3000);
    QCOMPARE(TimeScale::deadline(TimeScale::UpgradeWatchdog, 15000), 15000);
}

void tst_TimeScale::shortenedKindOnly()
{
    TimeScale::setDeadlineFactor(0x60000001, 0.05);
    // 3000 * 0.05 = 150.
    QCOMPARE(TimeScale::deadline(0x60000001, 3000), 150);
    QCOMPARE(TimeScale::deadline(0x60000001, 10), 1); // never 0: 0 means no deadline
    QCOMPARE(TimeScale::deadline(0x60000001, 0), 0);
    // Another code keeps its full time, as does the watchdog below until its own code is named.
    QCOMPARE(TimeScale::deadline(0x60000002, 1000), 1000);
    QCOMPARE(TimeScale::deadline(TimeScale::UpgradeWatchdog, 15000), 15000);
    TimeScale::setDeadlineFactor(TimeScale::UpgradeWatchdog, 0.05);
    QCOMPARE(TimeScale::deadline(TimeScale::UpgradeWatchdog, 15000), 750);
}

void tst_TimeScale::replyDeadlinesLeaveTheWatchdog()
{
    // Covers codes that were never named, so 1000 ms become 50 for the second one, yet the
    // watchdog is left out.
    TimeScale::setReplyDeadlinesFactor(0.05);
    QCOMPARE(TimeScale::deadline(0x60000001, 3000), 150);
    QCOMPARE(TimeScale::deadline(0x17120053, 1000), 50);
    QCOMPARE(TimeScale::deadline(TimeScale::UpgradeWatchdog, 15000), 15000);
    // A factor of its own wins over the one for every reply.
    TimeScale::setDeadlineFactor(0x17120053, 0.5);
    // 1000 * 0.5 = 500: the code's own factor replaces the general one. Multiplying both would
    // give 25.
    QCOMPARE(TimeScale::deadline(0x17120053, 1000), 500);
}

void tst_TimeScale::resetRestoresRealTime()
{
    // Sets all three sorts of shortening, so that one reset has to undo them together.
    TimeScale::setDeadlineFactor(0x60000001, 0.05);
    TimeScale::setDeadlineFactor(TimeScale::UpgradeWatchdog, 0.05);
    TimeScale::setReplyDeadlinesFactor(0.05);
    TimeScale::resetDeadlines();
    QCOMPARE(TimeScale::deadline(0x60000001, 3000), 3000);
    // This code had only the general reply factor, so the line shows that this one is cleared too.
    QCOMPARE(TimeScale::deadline(0x17120053, 1000), 1000);
    QCOMPARE(TimeScale::deadline(TimeScale::UpgradeWatchdog, 15000), 15000);
}

QTEST_MAIN(tst_TimeScale)
#include "tst_timescale.moc"
