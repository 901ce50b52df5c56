#include "average.h"

#include <QtTest>

#include <cmath>

using namespace Measure;

class tst_Average : public QObject
{
    Q_OBJECT
private slots:
    void powerAverage();
    void vectorAverage();
    void differentGridsAreRefused();
};

namespace {

Response make(std::vector<double> db, std::vector<double> phase)
{
    Response r;
    r.freqs = {100, 1000};
    r.db = std::move(db);
    r.phase = std::move(phase);
    r.groupDelay = {1e-3, 2e-3};
    return r;
}

} // namespace

// Positions: power average, so a position with a deep dip does not pull the level into it.
void tst_Average::powerAverage()
{
    const Response a = Average::power({make({0, 6}, {0, 0}), make({-300, 6}, {180, 90})});
    QVERIFY(std::abs(a.db[0] - 10 * std::log10(0.5)) < 1e-9);
    QVERIFY(std::abs(a.db[1] - 6) < 1e-9);
    QVERIFY(a.phase.empty());
}

// Repeats: vector average, so opposite phases cancel and equal ones keep their level.
void tst_Average::vectorAverage()
{
    const Response v = Average::vector({make({0, 6}, {0, 30}), make({0, 6}, {180, 30})});
    QVERIFY(v.db[0] < -200);
    QVERIFY(std::abs(v.db[1] - 6) < 1e-9);
    QVERIFY(std::abs(v.phase[1] - 30) < 1e-9);
    QCOMPARE(v.groupDelay, (std::vector<double>{1e-3, 2e-3}));
}

void tst_Average::differentGridsAreRefused()
{
    Response other = make({0, 0}, {0, 0});
    other.freqs = {100, 2000};
    QVERIFY(Average::power({make({0, 0}, {0, 0}), other}).isEmpty());
    QVERIFY(Average::vector({make({0, 0}, {0, 0}), other}).isEmpty());
    QVERIFY(Average::power(std::vector<Response>{}).isEmpty());
}

QTEST_GUILESS_MAIN(tst_Average)
#include "tst_average.moc"
