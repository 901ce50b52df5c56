/*
 * Checks delay conversion between milliseconds, centimetres and inches, and the speed of sound at
 * a given temperature. The conversion tests work on a converter built anew before each run: they
 * pick a unit, set a value in that unit and read the result back, mostly in milliseconds. Unit
 * codes are 0 for ms, 1 for cm and 2 for inches. The list test instead uses the shared converters,
 * whose changes outlast the test function.
 */
#include "delayunitconver.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

// Qt Test finds the private slots through the meta-object and runs a test once per row of the
// function with the same name plus _data.
class tst_DelayUnitConver : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void setValue_data();
    void setValue();
    void centimetresOfFullScale();
    void maxValuePerUnit_data();
    void maxValuePerUnit();
    void setUnitSignalsEvenWhenUnchanged();
    void setUnitIgnoresUnknownUnits_data();
    void setUnitIgnoresUnknownUnits();
    void sharedListOf16();
    void speedOfSound_data();
    void speedOfSound();

private:
    std::unique_ptr<DelayUnitConver> m_conv;
};

void tst_DelayUnitConver::init()
{
    // Runs before every data row too, so no unit or value carries over from one row to the next.
    m_conv = std::make_unique<DelayUnitConver>();
}

void tst_DelayUnitConver::setValue_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("ms");

    // Centimetres: 34 cm per ms (sound at 340 m/s), 0..510 cm.
    QTest::newRow("cm 510 is full scale") << 1 << 510.0 << 15.0;
    QTest::newRow("cm 511 clamps") << 1 << 511.0 << 15.0;
    QTest::newRow("cm -1 clamps") << 1 << -1.0 << 0.0;
    QTest::newRow("cm 0") << 1 << 0.0 << 0.0;
    QTest::newRow("cm 34 is 1 ms") << 1 << 34.0 << 1.0;
    QTest::newRow("cm 100") << 1 << 100.0 << 100.0 / 34.0;
    // Inches: 13.386 in per ms, limit 200.7 in.
    QTest::newRow("in 200.7 stays below 15 ms") << 2 << 200.7 << 200.7 / 13.386;
    QTest::newRow("in 200.8 clamps") << 2 << 200.8 << 15.0;
    QTest::newRow("in 13.386 is 1 ms") << 2 << 13.386 << 1.0;
    QTest::newRow("in -0.5 clamps") << 2 << -0.5 << 0.0;
    // Milliseconds.
    QTest::newRow("ms 7.25") << 0 << 7.25 << 7.25;
    QTest::newRow("ms 15") << 0 << 15.0 << 15.0;
    QTest::newRow("ms 15.01 clamps") << 0 << 15.01 << 15.0;
    QTest::newRow("ms -3 clamps") << 0 << -3.0 << 0.0;
    // NaN compares false with both limits, so this row pins the result to 0 rather than full
    // scale.
    QTest::newRow("ms NaN reads as 0") << 0 << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("cm +inf clamps") << 1 << std::numeric_limits<double>::infinity() << 15.0;
}

void tst_DelayUnitConver::setValue()
{
    QFETCH(int, unit);
    QFETCH(double, input);
    QFETCH(double, ms);

    // The unit must come first, because setValue() reads its input in the current unit.
    m_conv->setUnit(unit);
    m_conv->setValue(input);
    QCOMPARE(m_conv->ms(), ms);
    QVERIFY(m_conv->ms() >= 0.0 && m_conv->ms() <= 15.0);
    QCOMPARE(m_conv->cm(), ms * 34.0);
}

void tst_DelayUnitConver::centimetresOfFullScale()
{
    // No unit is set here, so this relies on a new converter starting in ms; read as centimetres,
    // 15 would give only about 0.44 ms.
    m_conv->setValue(15.0);
    QCOMPARE(m_conv->cm(), 510.0);
    QCOMPARE(m_conv->inch(), 15.0 * 13.386);
    // 200.7 inches is 14.993 ms.
    m_conv->setUnit(2);
    m_conv->setValue(200.7);
    QCOMPARE(std::round(m_conv->ms() * 1000.0) / 1000.0, 14.993);
}

void tst_DelayUnitConver::maxValuePerUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("max");
    QTest::newRow("ms") << 0 << 15.0;
    QTest::newRow("cm") << 1 << 510.0;
    QTest::newRow("in") << 2 << 200.7;
}

void tst_DelayUnitConver::maxValuePerUnit()
{
    QFETCH(int, unit);
    QFETCH(double, max);
    m_conv->setUnit(unit);
    QCOMPARE(m_conv->maxValue(), max);
}

void tst_DelayUnitConver::setUnitSignalsEvenWhenUnchanged()
{
    QSignalSpy spy(m_conv.get(), &DelayUnitConver::unitChanged);
    m_conv->setUnit(1);
    m_conv->setUnit(1);
    m_conv->setUnit(0);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
    QCOMPARE(spy.at(2).at(0).toInt(), 0);
    QCOMPARE(m_conv->unit(), 0);
}

void tst_DelayUnitConver::setUnitIgnoresUnknownUnits_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
}

void tst_DelayUnitConver::setUnitIgnoresUnknownUnits()
{
    QFETCH(int, unit);
    // Unit 2 is not the default, so a fallback to 0 would show. The spy is created after this call
    // and counts only signals from the rejected one.
    m_conv->setUnit(2);
    QSignalSpy spy(m_conv.get(), &DelayUnitConver::unitChanged);
    m_conv->setUnit(unit);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_conv->unit(), 2);
    // The value is still read in inches.
    m_conv->setValue(13.386);
    QCOMPARE(m_conv->ms(), 1.0);
}

void tst_DelayUnitConver::sharedListOf16()
{
    const QList<DelayUnitConver*>& list = DelayUnitConver::converters();
    // A failed QCOMPARE leaves the function, so the loop below never indexes past the end.
    QCOMPARE(list.size(), 16);
    // Compares addresses: both calls must return the same list object, not equal copies.
    QCOMPARE(&DelayUnitConver::converters(), &list);
    for (int i = 0; i < 16; ++i) {
        QVERIFY(list.at(i));
        QVERIFY(!list.at(i)->parent());
        QCOMPARE(DelayUnitConver::converter(i), list.at(i));
        for (int j = 0; j < i; ++j)
            QVERIFY(list.at(i) != list.at(j));
    }
    QCOMPARE(DelayUnitConver::converter(-1), nullptr);
    QCOMPARE(DelayUnitConver::converter(16), nullptr);

    // Each channel keeps its own value and unit.
    list.at(3)->setUnit(1);
    // 68 cm / 34 is 2 ms; channel 4 must still hold its defaults.
    list.at(3)->setValue(68.0);
    QCOMPARE(list.at(3)->ms(), 2.0);
    QCOMPARE(list.at(4)->ms(), 0.0);
    QCOMPARE(list.at(4)->unit(), 0);
}

void tst_DelayUnitConver::speedOfSound_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<double>("metresPerSecond");
    // 343.2 m/s at 20 C, with the square root of the absolute temperature.
    QTest::newRow("20 C") << 20.0 << 343.2;
    // 343.2 * sqrt(273.15 / 293.15) is about 331.286.
    QTest::newRow("0 C") << 0.0 << 331.286;
    QTest::newRow("35 C, a cabin in summer") << 35.0 << 351.871;
    QTest::newRow("-30 C") << -30.0 << 312.564;
    QTest::newRow("70 C") << 70.0 << 371.317;
    QTest::newRow("below the range: -30 C") << -60.0 << 312.564;
    QTest::newRow("above the range: 70 C") << 150.0 << 371.317;
    QTest::newRow("NaN: 20 C") << std::numeric_limits<double>::quiet_NaN() << 343.2;
}

void tst_DelayUnitConver::speedOfSound()
{
    QFETCH(double, celsius);
    QFETCH(double, metresPerSecond);
    // Expected values are rounded to three decimals, hence the absolute tolerance. A NaN result
    // fails as well, since its comparison is false.
    QVERIFY2(qAbs(DelayUnitConver::speedOfSound(celsius) - metresPerSecond) < 0.001,
             qPrintable(QString::number(DelayUnitConver::speedOfSound(celsius), 'f', 4)));
}

// Needs no GUI application. The moc include follows the class because Q_OBJECT is used in a source
// file.
QTEST_GUILESS_MAIN(tst_DelayUnitConver)
#include "tst_delayunitconver.moc"
