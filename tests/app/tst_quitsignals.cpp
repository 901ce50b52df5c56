// Termination requests from outside end the program the orderly way: the handler runs the
// quit function from the event loop, as the window's close button would.
#include "quitsignals.h"

#include <QObject>
#include <QtTest>
#include <csignal>

class tst_QuitSignals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requestRunsQuitFromTheEventLoop_data();
    void requestRunsQuitFromTheEventLoop();

private:
    QObject m_owner;
    int m_quits = 0;
};

void tst_QuitSignals::initTestCase()
{
    QVERIFY(QuitSignals::install(&m_owner, [this] { ++m_quits; }));
}

void tst_QuitSignals::requestRunsQuitFromTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
#ifdef SIGHUP
    QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
}

void tst_QuitSignals::requestRunsQuitFromTheEventLoop()
{
    QFETCH(int, signal);
    m_quits = 0;
    QCOMPARE(std::raise(signal), 0); // the process lives on: the handler only asks
    QCOMPARE(m_quits, 0);            // nothing runs inside the signal handler
    QTRY_COMPARE_WITH_TIMEOUT(m_quits, 1, 60000);
}

QTEST_GUILESS_MAIN(tst_QuitSignals)
#include "tst_quitsignals.moc"
