// FilterEnableBtn: background, ON/OFF text and the indicator, with the background art
// still missing.

#include "fakecatalog.h"
#include "filterenablebtn.h"

#include <QFontDatabase>
#include <QtTest>

namespace {

// For a 100 x 40 button: text area x 0..69, indicator (80, 8) 10 x 24.
const QPoint IndicatorCorner(80, 8);
// The centre of the indicator: 80 + 10 / 2 and 8 + 24 / 2. It tells a filled indicator from an
// outlined one, which the corner cannot.
const QPoint IndicatorInside(85, 20);

// Looks for an exact match, so blended pixels at the edges of letters do not count and one fully
// covered pixel is enough. The area has to lie inside the image.
bool containsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

} // namespace

class tst_FilterEnableBtn : public QObject
{
    Q_OBJECT

private slots:
    void paintsState_data();
    void paintsState();
    void clickToggles();
    void textsRetranslate();
};

void tst_FilterEnableBtn::paintsState_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
}

void tst_FilterEnableBtn::paintsState()
{
    QFETCH(bool, checked);
    FilterEnableBtn btn;
    // setChecked() has no effect until the button is checkable.
    btn.setCheckable(true);
    btn.setChecked(checked);
    btn.resize(100, 40);
    const QImage image = btn.grab().toImage();

    QCOMPARE(btn.stateText(), checked ? QStringLiteral("ON") : QStringLiteral("OFF"));
    if (checked) {
        QCOMPARE(QColor(image.pixel(IndicatorCorner)), FilterEnableBtn::OnIndicatorColor);
        QCOMPARE(QColor(image.pixel(IndicatorInside)), FilterEnableBtn::OnIndicatorColor);
    } else {
        QCOMPARE(QColor(image.pixel(IndicatorCorner)), FilterEnableBtn::OffIndicatorColor);
        QVERIFY(QColor(image.pixel(IndicatorInside)) != FilterEnableBtn::OffIndicatorColor);
        QVERIFY(QColor(image.pixel(IndicatorInside)) != FilterEnableBtn::OnIndicatorColor);
    }
    // Without the background image the button is still filled edge to edge, and the
    // stand-in is neither indicator colour.
    const QColor corner(image.pixel(0, 0));
    QCOMPARE(QColor(image.pixel(99, 39)), corner);
    QVERIFY(corner != FilterEnableBtn::OnIndicatorColor);
    QVERIFY(corner != FilterEnableBtn::OffTextColor);

    // The text, where the platform has a font to draw it with, uses the state colour and
    // stays left of the indicator.
    const QColor textColour =
        checked ? FilterEnableBtn::OnTextColor : FilterEnableBtn::OffTextColor;
    const QColor otherColour =
        checked ? FilterEnableBtn::OffTextColor : FilterEnableBtn::OnTextColor;
    // The colour of the other state may appear nowhere, which covers background and indicator as
    // well as the text.
    QVERIFY(!containsColour(image, QRect(0, 0, 100, 40), otherColour));
    // Covers x 71 to 99, indicator included, so the indicator must not share the text colour of
    // its state.
    QVERIFY(!containsColour(image, QRect(71, 0, 29, 40), textColour));
    if (!QFontDatabase::families().isEmpty())
        QVERIFY(containsColour(image, QRect(0, 0, 70, 40), textColour));
}

void tst_FilterEnableBtn::clickToggles()
{
    FilterEnableBtn btn;
    btn.setCheckable(true);
    btn.resize(100, 40);
    btn.show();
    QSignalSpy clicked(&btn, &QPushButton::clicked);
    QTest::mouseClick(&btn, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The argument of clicked() is the state after the toggle: the button starts unchecked, so the
    // first click reports true.
    QCOMPARE(clicked.at(0).at(0).toBool(), true);
    QCOMPARE(QColor(btn.grab().toImage().pixel(IndicatorInside)),
             FilterEnableBtn::OnIndicatorColor);
}

void tst_FilterEnableBtn::textsRetranslate()
{
    FilterEnableBtn btn;
    btn.setCheckable(true);
    btn.show();
    FakeCatalog catalog;
    // The first argument is the translation context. It has to match the one the button looks its
    // texts up in, or the English text would stay.
    catalog.add("FilterEnableBtn", "ON", QStringLiteral("EIN"));
    catalog.add("FilterEnableBtn", "OFF", QStringLiteral("AUS"));
    catalog.install();
    // The button existed before the catalog was installed and has not been toggled since, so this
    // shows that a language change alone reaches the text.
    QCOMPARE(btn.stateText(), QStringLiteral("AUS"));
    btn.setChecked(true);
    QCOMPARE(btn.stateText(), QStringLiteral("EIN"));
    // Taking the catalog out must bring the source text back while the button stays checked, hence
    // ON and not OFF.
    catalog.remove();
    QCOMPARE(btn.stateText(), QStringLiteral("ON"));
}

QTEST_MAIN(tst_FilterEnableBtn)
#include "tst_filterenablebtn.moc"
