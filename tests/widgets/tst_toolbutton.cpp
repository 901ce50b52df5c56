// ToolButton: a plain square in the checked or unchecked colour.

#include "toolbutton.h"

#include <QtTest>

namespace {

// grab() renders the widget without showing it, so no visible window is needed. The point is in
// image pixels, which match widget coordinates while the device pixel ratio is 1.
QColor pixelAt(QWidget* w, QPoint p)
{
    return QColor(w->grab().toImage().pixel(p));
}

} // namespace

class tst_ToolButton : public QObject
{
    Q_OBJECT

private slots:
    void fillsWithStateColour_data();
    void fillsWithStateColour();
    void outlineFramesTheFill();
    void setColorsRepaints();
    void unsetColoursLeaveBaseLook();
};

void tst_ToolButton::fillsWithStateColour_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("unchecked") << false << QColor(0, 0, 0);
    QTest::newRow("checked") << true << QColor(255, 102, 0);
}

void tst_ToolButton::fillsWithStateColour()
{
    QFETCH(bool, checked);
    QFETCH(QColor, expected);
    ToolButton btn;
    btn.setCheckable(true);
    btn.resize(14, 14);
    // The first argument is the unchecked colour, the second the checked one, as the data rows
    // expect.
    btn.setColors(QColor(0, 0, 0, 255), QColor(255, 102, 0));
    btn.setChecked(checked);
    const QImage image = btn.grab().toImage();
    // The last pixel of a 14-pixel side is 13, so these are the four corners and the centre: a
    // border, margin or rounded corner would fail here.
    for (QPoint p : {QPoint(0, 0), QPoint(13, 13), QPoint(7, 7), QPoint(13, 0), QPoint(0, 13)})
        QCOMPARE(QColor(image.pixel(p)), expected);
}

void tst_ToolButton::outlineFramesTheFill()
{
    ToolButton btn;
    btn.setCheckable(true);
    btn.resize(14, 14);
    btn.setColors(QColor(0, 0, 0), QColor(255, 102, 0));
    // The first colour frames the enabled button, the second replaces it once the button is
    // disabled.
    btn.setOutline(QColor(150, 150, 150), QColor(70, 70, 70));
    QImage image = btn.grab().toImage();
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(150, 150, 150));
    QCOMPARE(QColor(image.pixel(13, 13)), QColor(150, 150, 150));
    QCOMPARE(QColor(image.pixel(7, 7)), QColor(0, 0, 0)); // the fill inside
    btn.setEnabled(false);
    image = btn.grab().toImage();
    QCOMPARE(QColor(image.pixel(0, 7)), QColor(70, 70, 70));
}

void tst_ToolButton::setColorsRepaints()
{
    ToolButton btn;
    btn.setCheckable(true);
    btn.resize(20, 20);
    btn.setColors(QColor(Qt::black), QColor(Qt::red));
    QCOMPARE(btn.uncheckedColor(), QColor(Qt::black));
    QCOMPARE(btn.checkedColor(), QColor(Qt::red));
    QCOMPARE(pixelAt(&btn, QPoint(10, 10)), QColor(Qt::black));
    // A user click toggles it to the checked colour.
    QTest::mouseClick(&btn, Qt::LeftButton);
    QVERIFY(btn.isChecked());
    QCOMPARE(pixelAt(&btn, QPoint(10, 10)), QColor(Qt::red));
    // The button is still checked from the click, so the new second colour must show without
    // another toggle.
    btn.setColors(QColor(Qt::black), QColor(Qt::blue));
    QCOMPARE(pixelAt(&btn, QPoint(10, 10)), QColor(Qt::blue));
}

void tst_ToolButton::unsetColoursLeaveBaseLook()
{
    ToolButton btn;
    QToolButton plain;
    // Both get the same size because images of different dimensions never compare equal.
    btn.resize(30, 30);
    plain.resize(30, 30);
    QCOMPARE(btn.grab().toImage(), plain.grab().toImage());
}

QTEST_MAIN(tst_ToolButton)
#include "tst_toolbutton.moc"
