// EqFunBtn: the bar is filled while the button is checked or held down, an outline otherwise.

#include "eqfunbtn.h"

#include <QtTest>

namespace {

// For a 100 x 60 button the bar is the rectangle (50, 6) .. (90, 12).
const QPoint BarCorner(50, 6);
// The centre of the bar, clear of its edges: a filled bar and an outline differ here but not at
// the corner.
const QPoint BarInside(70, 9);

// grab() renders the widget even if it was never shown. The fixed pixel positions hold at a device
// pixel ratio of 1.
QImage shot(QWidget* w)
{
    return w->grab().toImage();
}

} // namespace

class tst_EqFunBtn : public QObject
{
    Q_OBJECT

private slots:
    void barFollowsCheckedState_data();
    void barFollowsCheckedState();
    void barFilledWhileHeldDown();
};

void tst_EqFunBtn::barFollowsCheckedState_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("unchecked") << false;
    QTest::newRow("checked") << true;
}

void tst_EqFunBtn::barFollowsCheckedState()
{
    QFETCH(bool, checked);
    EqFunBtn btn(QStringLiteral("EQ"));
    // Must come before setChecked(), which a button that is not checkable ignores.
    btn.setCheckable(true);
    btn.setChecked(checked);
    btn.resize(100, 60);
    const QImage image = shot(&btn);
    if (checked) {
        QCOMPARE(QColor(image.pixel(BarCorner)), EqFunBtn::ActiveColor);
        QCOMPARE(QColor(image.pixel(BarInside)), EqFunBtn::ActiveColor);
    } else {
        QCOMPARE(QColor(image.pixel(BarCorner)), EqFunBtn::InactiveColor);
        // The opposite corner of the bar, so the outline is tested for its size as well as its
        // start.
        QCOMPARE(QColor(image.pixel(90, 12)), EqFunBtn::InactiveColor);
        QVERIFY(QColor(image.pixel(BarInside)) != EqFunBtn::ActiveColor);
        QVERIFY(QColor(image.pixel(BarInside)) != EqFunBtn::InactiveColor);
    }
}

void tst_EqFunBtn::barFilledWhileHeldDown()
{
    // Left non-checkable, so the checked state cannot fill the bar and only the press can. The
    // picture has to be taken between press and release.
    EqFunBtn btn(QStringLiteral("EQ"));
    btn.resize(100, 60);
    btn.show();
    QVERIFY(!btn.isPressed());
    QTest::mousePress(&btn, Qt::LeftButton);
    QVERIFY(btn.isPressed());
    QCOMPARE(QColor(shot(&btn).pixel(BarInside)), EqFunBtn::ActiveColor);
    QTest::mouseRelease(&btn, Qt::LeftButton);
    QVERIFY(!btn.isPressed());
    QVERIFY(QColor(shot(&btn).pixel(BarInside)) != EqFunBtn::ActiveColor);
}

QTEST_MAIN(tst_EqFunBtn)
#include "tst_eqfunbtn.moc"
