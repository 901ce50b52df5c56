// The compiled-in art and style sheets: every image the program asks for is there, loads, has
// the size it is drawn at (and a twice as large @2x variant), and the style sheets load, parse
// and give the main colours of the look.

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QString ImagePrefix = QStringLiteral(":/Resource/Image/");
const QString CommonSheet = QStringLiteral(":/Resource/Styles/master_common.qss");
const QString MasterSheet = QStringLiteral(":/Resource/Styles/master.qss");

QImage image(const QString& name)
{
    return QImage(ImagePrefix + name + QStringLiteral(".png"));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The style text as the program builds it: the common sheet, then the master sheet.
QString programStyleSheet()
{
    return QString::fromUtf8(fileBytes(CommonSheet)) + QLatin1Char('\n') +
           QString::fromUtf8(fileBytes(MasterSheet));
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int opaquePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 128)
                ++n;
    return n;
}

int countNear(const QImage& img, const QColor& colour, int tolerance)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 200 && near(QColor(img.pixel(x, y)), colour, tolerance))
                ++n;
    return n;
}

// Pixels of a strongly orange hue (the accent), opaque enough to be seen.
int countOrange(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            if (c.alpha() > 200 && c.red() > 190 && c.green() > 70 && c.green() < 200 &&
                c.blue() < 90)
                ++n;
        }
    return n;
}

// Relative luminance (sRGB) and the contrast ratio of two colours, as for text legibility.
double luminance(const QColor& c)
{
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor averageColour(const QImage& img, const QRect& area)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(img.pixel(x, y));
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

} // namespace

// Stand-ins carrying the class names the style sheets select on.
class MainWindow : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
};

class WndTitleBar : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
};

class OutputSelPanel : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;
};

class tst_ArtResources : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void imageLoads_data();
    void imageLoads();
    void speakerIcons_data();
    void speakerIcons();
    void linkBadgesDiffer();
    void carFacesUp();
    void switchPlateIsDarkBehindText();
    void sceneFieldsKeepBothNameColoursLegible();

    void styleSheetsPresent_data();
    void styleSheetsPresent();
    void styleSheetImagesExist();
    void styleSheetParses();
    void connectionButtonColours_data();
    void connectionButtonColours();
    void surfaces_data();
    void surfaces();
    void scrollBarHandleIsOrange();
    void outputSelectorLabelsKeepTheirColours();
};

void tst_ArtResources::init()
{
    qApp->setStyleSheet(QString());
}

void tst_ArtResources::cleanup()
{
    qApp->setStyleSheet(QString());
}

void tst_ArtResources::imageLoads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hiDpi");

    // Images the program's widgets load by name, at the size they are shown at the design
    // window size.
    QTest::newRow("car") << "car" << QSize(216, 488) << true;
    QTest::newRow("window-close") << "window-close" << QSize(27, 20) << true;
    QTest::newRow("volEnable") << "volEnable" << QSize(15, 12) << true;
    QTest::newRow("volDisable") << "volDisable" << QSize(15, 12) << true;
    QTest::newRow("filterSliderBg2") << "filterSliderBg2" << QSize(105, 35) << true;
    QTest::newRow("sceneChecked") << "sceneChecked" << QSize(120, 48) << true;
    QTest::newRow("sceneDisabled") << "sceneDisabled" << QSize(120, 48) << true;
    QTest::newRow("menuFunBtn") << "menuFunBtn" << QSize(83, 42) << true;
    for (int g = 0; g <= 9; ++g) {
        const QString name = QStringLiteral("switch-linker%1").arg(g);
        QTest::newRow(qPrintable(name)) << name << QSize(14, 18) << true;
    }
    // Backgrounds painted stretched over whole panels.
    QTest::newRow("aListBg2") << "aListBg2" << QSize(1440, 185) << false;
    QTest::newRow("mixTitleBg") << "mixTitleBg" << QSize(1325, 100) << false;
    QTest::newRow("menuBarBg") << "menuBarBg" << QSize(16, 42) << false;
    // The window's icon; the window system scales it down.
    QTest::newRow("appicon") << "appicon" << QSize(256, 256) << false;
}

void tst_ArtResources::imageLoads()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, hiDpi);

    QVERIFY2(QFile::exists(ImagePrefix + name + QStringLiteral(".png")), qPrintable(name));
    const QImage img = image(name);
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), size);
    // Something is drawn: not a blank transparent canvas.
    QVERIFY(opaquePixels(img) > img.width() * img.height() / 50);

    const QImage twice = image(name + QStringLiteral("@2x"));
    if (hiDpi) {
        QVERIFY(!twice.isNull());
        QCOMPARE(twice.size(), size * 2);
    } else {
        QVERIFY(twice.isNull());
    }
}

void tst_ArtResources::speakerIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    // Every name the car view forms: side + size + "Speaker" + optional "Sel"; the sides are
    // portrait, the front landscape.
    const struct
    {
        const char* size;
        QSize portrait;
    } sizes[] = {{"Small", QSize(16, 24)},
                 {"Mid", QSize(22, 36)},
                 {"Big", QSize(24, 42)},
                 {"Full", QSize(24, 42)}};
    for (const char* side : {"left", "front", "right"})
        for (const auto& s : sizes) {
            const QString name =
                QLatin1String(side) + QLatin1String(s.size) + QLatin1String("Speaker");
            const QSize size = QLatin1String(side) == QLatin1String("front")
                                   ? s.portrait.transposed()
                                   : s.portrait;
            QTest::newRow(qPrintable(name)) << name << size;
        }
    QTest::newRow("subSpeaker") << "subSpeaker" << QSize(60, 36);
}

void tst_ArtResources::speakerIcons()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    const QImage normal = image(name);
    const QImage selected = image(name + QStringLiteral("Sel"));
    QVERIFY2(!normal.isNull(), qPrintable(name));
    QVERIFY2(!selected.isNull(), qPrintable(name + QStringLiteral("Sel")));
    QCOMPARE(normal.size(), size);
    QCOMPARE(selected.size(), size);
    QCOMPARE(image(name + QStringLiteral("@2x")).size(), size * 2);
    QCOMPARE(image(name + QStringLiteral("Sel@2x")).size(), size * 2);

    // The selected variant is lit in the accent colour, the normal one is not.
    const QRect all(QPoint(0, 0), size);
    const int area = size.width() * size.height();
    QVERIFY2(countOrange(selected, all) > area / 4, qPrintable(name));
    QVERIFY2(countOrange(normal, all) < area / 50, qPrintable(name));
}

void tst_ArtResources::linkBadgesDiffer()
{
    // Each group has its own badge: no two of the ten images are the same.
    QList<QImage> badges;
    for (int g = 0; g <= 9; ++g)
        badges << image(QStringLiteral("switch-linker%1").arg(g));
    for (int a = 0; a < badges.size(); ++a)
        for (int b = a + 1; b < badges.size(); ++b)
            QVERIFY2(badges[a] != badges[b], qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
    // Unlinked (0) is grey, linked groups are orange.
    const QRect all(0, 0, 14, 18);
    QCOMPARE(countOrange(badges[0], all), 0);
    for (int g = 1; g <= 9; ++g)
        QVERIFY(countOrange(badges[g], all) > 14 * 18 / 3);
}

void tst_ArtResources::carFacesUp()
{
    // Nose at the top: the white headlights are in the top tenth, the red tail lights in the
    // bottom tenth, and not the other way round.
    const QImage car = image(QStringLiteral("car"));
    const int band = car.height() / 10;
    auto count = [&](int top, auto pred) {
        int n = 0;
        for (int y = top; y < top + band; ++y)
            for (int x = 0; x < car.width(); ++x)
                if (qAlpha(car.pixel(x, y)) > 200 && pred(QColor(car.pixel(x, y))))
                    ++n;
        return n;
    };
    auto white = [](const QColor& c) {
        return c.red() > 220 && c.green() > 220 && c.blue() > 220;
    };
    auto red = [](const QColor& c) {
        return c.red() > 170 && c.green() < 70 && c.blue() < 70;
    };
    const int bottom = car.height() - band;
    QVERIFY(count(0, white) > 20);
    QVERIFY(count(bottom, red) > 20);
    QCOMPARE(count(0, red), 0);
    QCOMPARE(count(bottom, white), 0);
    // Body spans most of the width; mirrors and wheels reach to the sides.
    const int middle = car.height() / 2;
    QVERIFY(qAlpha(car.pixel(car.width() / 2, middle)) == 255);
    QVERIFY(qAlpha(car.pixel(car.width() / 10, middle)) == 255);
}

void tst_ArtResources::switchPlateIsDarkBehindText()
{
    // The crossover switch writes "ON" in white and "OFF" in rgb(178, 178, 178) over the
    // left 70 % of this plate; both must stand out.
    const QImage plate = image(QStringLiteral("filterSliderBg2"));
    const QColor face =
        averageColour(plate, QRect(6, 6, int(plate.width() * 0.7) - 12, plate.height() - 12));
    QVERIFY(contrast(face, QColor(255, 255, 255)) >= 7.0);
    QVERIFY(contrast(face, QColor(178, 178, 178)) >= 4.5);
}

void tst_ArtResources::sceneFieldsKeepBothNameColoursLegible()
{
    // Stored presets are named in white, empty slots in rgb(30, 30, 30), on either frame.
    for (const char* name : {"sceneChecked", "sceneDisabled"}) {
        const QImage field = image(QLatin1String(name));
        const QColor face = averageColour(field, QRect(20, 14, field.width() - 40, 20));
        QVERIFY2(contrast(face, QColor(255, 255, 255)) >= 4.5, name);
        QVERIFY2(contrast(face, QColor(30, 30, 30)) >= 2.0, name);
    }
}

void tst_ArtResources::styleSheetsPresent_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("common") << CommonSheet;
    QTest::newRow("master") << MasterSheet;
}

void tst_ArtResources::styleSheetsPresent()
{
    QFETCH(QString, path);
    const QByteArray bytes = fileBytes(path);
    QVERIFY2(!bytes.trimmed().isEmpty(), qPrintable(path));
    // The program reads each sheet up to its first zero byte.
    QVERIFY(!bytes.contains('\0'));
    QVERIFY(bytes.count('{') == bytes.count('}'));
}

void tst_ArtResources::styleSheetImagesExist()
{
    const QString sheet = programStyleSheet();
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    int found = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        const QString path = it.next().captured(1).trimmed();
        QVERIFY2(path.startsWith(ImagePrefix), qPrintable(path));
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        ++found;
    }
    QVERIFY(found > 20);
}

void tst_ArtResources::styleSheetParses()
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg)
                warnings << text;
        });
    qApp->setStyleSheet(programStyleSheet());
    QFrame window;
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    window.show();
    button->ensurePolished();
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    for (const QString& w : warnings)
        QVERIFY2(!w.contains(QLatin1String("style", Qt::CaseInsensitive)), qPrintable(w));
}

void tst_ArtResources::connectionButtonColours_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("other");
    QTest::newRow("disconnected") << false << QColor(215, 15, 15) << QColor(15, 215, 15);
    QTest::newRow("connected") << true << QColor(15, 215, 15) << QColor(215, 15, 15);
}

void tst_ArtResources::connectionButtonColours()
{
    QFETCH(bool, connected);
    QFETCH(QColor, colour);
    QFETCH(QColor, other);

    qApp->setStyleSheet(programStyleSheet());
    // As in the menu bar: checkable, display only (disabled), checked while connected.
    QPushButton state(connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    state.setObjectName(QStringLiteral("devStateBtn"));
    state.setCheckable(true);
    state.setChecked(connected);
    state.setEnabled(false);
    state.resize(180, 42);
    const QImage img = state.grab().toImage();
    QVERIFY(countNear(img, colour, 6) > 40);
    QCOMPARE(countNear(img, other, 30), 0);
}

void tst_ArtResources::surfaces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("window") << "MainWindow" << QColor(0, 0, 0);
    QTest::newRow("title bar") << "WndTitleBar" << QColor(202, 218, 233);
}

void tst_ArtResources::surfaces()
{
    QFETCH(QString, kind);
    QFETCH(QColor, colour);

    qApp->setStyleSheet(programStyleSheet());
    std::unique_ptr<QFrame> frame;
    if (kind == QLatin1String("MainWindow"))
        frame = std::make_unique<MainWindow>();
    else
        frame = std::make_unique<WndTitleBar>();
    frame->resize(200, 30);
    const QImage img = frame->grab().toImage();
    QCOMPARE(QColor(img.pixel(100, 10)), colour);
}

void tst_ArtResources::scrollBarHandleIsOrange()
{
    qApp->setStyleSheet(programStyleSheet());
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setPageStep(100);
    bar.resize(300, 13);
    const QImage img = bar.grab().toImage();
    QCOMPARE(QColor(img.pixel(40, 6)), QColor(240, 148, 0));
}

void tst_ArtResources::outputSelectorLabelsKeepTheirColours()
{
    // The output selector colours its labels through their palette (the curve colours); the
    // style sheets must not paint over that.
    qApp->setStyleSheet(programStyleSheet());
    OutputSelPanel panel;
    panel.resize(120, 40);
    auto* label = new QLabel(QStringLiteral("Output 1"), &panel);
    label->setGeometry(0, 0, 120, 40);
    QFont font = label->font();
    font.setPixelSize(24);
    font.setBold(true);
    label->setFont(font);
    const QColor curve(0, 200, 255);
    QPalette pal = label->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::WindowText, curve);
    label->setPalette(pal);
    panel.show();
    QCoreApplication::processEvents();
    QCOMPARE(label->palette().color(QPalette::WindowText), curve);
    if (!QFontDatabase::families().isEmpty())
        QVERIFY(countNear(label->grab().toImage(), curve, 10) > 10);
}

QTEST_MAIN(tst_ArtResources)
#include "tst_artresources.moc"
