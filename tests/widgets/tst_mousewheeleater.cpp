// MouseWheelEater: swallows wheel events and nothing else; one instance serves many widgets.

#include "mousewheeleater.h"
#include "wheelturn.h"

#include <QKeyEvent>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

// Checks the filter twice: by calling eventFilter() directly with hand-made events, and by
// installing one filter on two real widgets and turning the wheel over them. A true answer from
// eventFilter() stops an event before its target sees it, so the wheel row expects true and the
// other types false. The widget test ends by taking the filter off, which shows that the earlier
// still values came from the filter.
class tst_MouseWheelEater : public QObject
{
    Q_OBJECT

private slots:
    void filterAnswersOnlyWheel_data();
    void filterAnswersOnlyWheel();
    void sharedInstanceStopsWheelOnEveryWidget();
};

void tst_MouseWheelEater::filterAnswersOnlyWheel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("eaten");
    QTest::newRow("wheel") << int(QEvent::Wheel) << true;
    QTest::newRow("key press") << int(QEvent::KeyPress) << false;
    QTest::newRow("mouse press") << int(QEvent::MouseButtonPress) << false;
    QTest::newRow("paint") << int(QEvent::Paint) << false;
}

void tst_MouseWheelEater::filterAnswersOnlyWheel()
{
    QFETCH(int, type);
    QFETCH(bool, eaten);
    MouseWheelEater eater;
    QObject target;
    // A bare QEvent carries its type and no wheel data, so the filter has to decide by type() and
    // must not cast.
    QEvent event(static_cast<QEvent::Type>(type));
    QCOMPARE(eater.eventFilter(&target, &event), eaten);
}

void tst_MouseWheelEater::sharedInstanceStopsWheelOnEveryWidget()
{
    MouseWheelEater eater;
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setValue(50);
    QSpinBox spin;
    spin.setRange(0, 100);
    spin.setValue(50);
    slider.installEventFilter(&eater);
    spin.installEventFilter(&eater);
    slider.show();
    spin.show();

    turnWheel(&slider, 1);
    turnWheel(&spin, 1);
    QCOMPARE(slider.value(), 50);
    QCOMPARE(spin.value(), 50);

    // Keys still reach them.
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.value(), 51);

    // Without the filter the same turn changes the value: the turn itself works.
    spin.removeEventFilter(&eater);
    turnWheel(&spin, 1);
    QVERIFY(spin.value() > 51);
}

QTEST_MAIN(tst_MouseWheelEater)
#include "tst_mousewheeleater.moc"
