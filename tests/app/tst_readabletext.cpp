// Texts of the shell drawn on coloured faces must stay readable: a contrast ratio of at least
// 4.5:1 (WCAG 2, relative luminance) between the text and every background row behind it,
// measured on the rendered widgets with the program's style sheets.

#include "configmanger.h"
#include "datamanager.h"
#include "dialog.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "mainwindow.h"
#include "menubar.h"
#include "subsetview.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "wndtitlebar.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

constexpr double Required = 4.5;

double channel(int v)
{
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    double la = luminance(a);
    double lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

struct Measure
{
    double ratio = 0; // of the text colour against the worst background row behind it
    int textRows = 0;
};

// area: where the text is; backgroundX: a column beside the text in the same rows. The text
// colour is the pixel that stands out most from its row's background (anti-aliased edges
// stand out less).
Measure measureText(const QImage& image, const QRect& area, int backgroundX)
{
    QRgb text = 0;
    double strongest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb bg = image.pixel(backgroundX, y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const double c = contrast(image.pixel(x, y), bg);
            if (c > strongest) {
                strongest = c;
                text = image.pixel(x, y);
            }
        }
    }
    Measure m;
    m.ratio = 1e9;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb bg = image.pixel(backgroundX, y);
        bool hasText = false;
        for (int x = area.left(); x <= area.right() && !hasText; ++x)
            hasText = contrast(image.pixel(x, y), bg) > 1.5;
        if (!hasText)
            continue;
        ++m.textRows;
        m.ratio = std::min(m.ratio, contrast(text, bg));
    }
    return m;
}

QImage render(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A button's text against its face: the text area is the middle of the button, the
// background a column just inside its left edge.
Measure measureButton(QPushButton* b)
{
    const QImage image = render(b);
    const QRect area(b->width() / 6, 4, b->width() * 2 / 3, b->height() - 8);
    return measureText(image, area, 5);
}

} // namespace

class tst_ReadableText : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void contrastFormula();
    void debugTitleOnTheTitleStrip();
    void selectedPageButton_data();
    void selectedPageButton();
    void subSetupChannelButtons();

private:
    MainWindow* window() const { return MainWindow::instance(); }

    std::unique_ptr<TemporarySettings> m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
};

void tst_ReadableText::init()
{
    TimeScale::setFactor(0.002);
    m_settings = std::make_unique<TemporarySettings>();
    HidBuses::install({&m_bus});
    m_root = std::make_unique<SysManager>();
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void tst_ReadableText::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Dialog*>(w))
            delete w;
    m_root.reset();
}

void tst_ReadableText::contrastFormula()
{
    // The reference values of the formula.
    QCOMPARE(qRound(contrast(qRgb(0, 0, 0), qRgb(255, 255, 255)) * 100), 2100);
    QCOMPARE(qRound(contrast(qRgb(118, 118, 118), qRgb(255, 255, 255)) * 100), 454);
    QCOMPARE(contrast(qRgb(10, 20, 30), qRgb(10, 20, 30)), 1.0);
}

void tst_ReadableText::debugTitleOnTheTitleStrip()
{
    for (QChar c : QStringLiteral("debug"))
        QTest::keyClick(window(), Qt::Key(Qt::Key_A + (c.unicode() - 'a')));
    WndTitleBar* bar = window()->titleBar();
    QLabel* title = bar->titleLabel();
    QCOMPARE(title->text(), QStringLiteral("Debug"));
    QTRY_VERIFY(title->width() > 10);
    const QImage image = render(bar);
    const QRect area = title->geometry();
    const Measure m = measureText(image, area, area.left() - 3);
    QVERIFY2(m.textRows >= 5, "no text drawn");
    QVERIFY2(m.ratio >= Required, qPrintable(QString::number(m.ratio)));
    // The strip keeps its colour.
    QCOMPARE(QColor(image.pixel(area.left() - 3, bar->height() / 2)), QColor(202, 218, 233));
}

void tst_ReadableText::selectedPageButton_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("Main") << 0;
    QTest::newRow("Mix") << 1;
    QTest::newRow("Delay") << 2;
}

void tst_ReadableText::selectedPageButton()
{
    QFETCH(int, page);
    MenuBar* menu = window()->menuBar();
    QTest::mouseClick(menu->pageButton(page), Qt::LeftButton);
    QVERIFY(menu->pageButton(page)->isChecked());
    const Measure selected = measureButton(menu->pageButton(page));
    QVERIFY2(selected.textRows >= 5, "no text drawn");
    QVERIFY2(selected.ratio >= Required, qPrintable(QString::number(selected.ratio)));
    // The others, white on the dark face, stay as they are.
    const Measure other = measureButton(menu->pageButton((page + 1) % 3));
    QVERIFY2(other.ratio >= Required, qPrintable(QString::number(other.ratio)));
}

void tst_ReadableText::subSetupChannelButtons()
{
    auto* view = new SubSetView;
    auto* frame = new Dialog(view, view->windowTitle());
    frame->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QPushButton* checked = view->channelButton(0);
    QPushButton* flat = view->channelButton(1);
    QTest::mouseClick(checked, Qt::LeftButton);
    flat->setFlat(true);
    flat->setChecked(true);
    for (QPushButton* b : {checked, flat, view->channelButton(2)}) {
        const Measure m = measureButton(b);
        QVERIFY2(m.textRows >= 5, "no text drawn");
        QVERIFY2(m.ratio >= Required,
                 qPrintable(QStringLiteral("%1: %2").arg(b->text()).arg(m.ratio)));
    }
}

QTEST_MAIN(tst_ReadableText)
#include "tst_readabletext.moc"
