// Draws every image of the program and writes the resource collection file that compiles
// them, together with the style sheets, into the executable.
//
//   ruvo_artgen --out <dir> --qrc <file> [--style <file.qss>]...
//       writes <dir>/<name>.png (and <name>@2x.png) for every image and the collection file;
//       images appear under ":/Resource/Image/", style sheets under ":/Resource/Styles/".
//   ruvo_artgen ... --icon <file.svg> [--hicolor <dir>]
//       also draws the program's icon from the SVG file: as ":/Resource/Image/appicon.png"
//       and, with --hicolor, as <dir>/<n>x<n>/apps/ruvo.png for the icon theme's sizes.
//   ruvo_artgen --sheet <file.png>
//       writes a contact sheet of all images on black, for looking at the art.

#include "artkit.h"
#include "contactsheet.h"
#include "iconart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: ruvo_artgen --out <dir> --qrc <file> [--style <file.qss>]...\n"
                         "                   [--icon <file.svg> [--hicolor <dir>]]\n"
                         "       ruvo_artgen --sheet <file.png>\n");
    return 2;
}

bool writeImage(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "ruvo_artgen: cannot write %s\n", qPrintable(path));
    return false;
}

bool writeText(const QString& path, const QByteArray& data)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
        std::fprintf(stderr, "ruvo_artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int generate(const QString& outDir, const QString& qrcPath, const QStringList& styles,
             const QString& iconPath)
{
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "ruvo_artgen: cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    const QDir qrcDir = QFileInfo(qrcPath).absoluteDir();
    QByteArray qrc;
    QTextStream xml(&qrc);
    xml << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    auto entry = [&](const QString& alias, const QString& file) {
        xml << "    <file alias=\"" << alias.toHtmlEscaped() << "\">"
            << qrcDir.relativeFilePath(QFileInfo(file).absoluteFilePath()).toHtmlEscaped()
            << "</file>\n";
    };

    ArtCatalog catalog = artCatalog();
    if (!iconPath.isEmpty() && !IconArt::addIconArt(catalog, iconPath))
        return 1;
    QSet<QString> names;
    for (const ArtItem& item : catalog) {
        if (names.contains(item.name)) {
            std::fprintf(stderr, "ruvo_artgen: image %s drawn twice\n", qPrintable(item.name));
            return 1;
        }
        names.insert(item.name);
        const QString base = outDir + QLatin1Char('/') + item.name;
        if (!writeImage(renderArt(item, 1), base + QLatin1String(".png")))
            return 1;
        entry(QLatin1String("Resource/Image/") + item.name + QLatin1String(".png"),
              base + QLatin1String(".png"));
        if (item.hiDpi) {
            if (!writeImage(renderArt(item, 2), base + QLatin1String("@2x.png")))
                return 1;
            entry(QLatin1String("Resource/Image/") + item.name + QLatin1String("@2x.png"),
                  base + QLatin1String("@2x.png"));
        }
    }
    for (const QString& style : styles)
        entry(QLatin1String("Resource/Styles/") + QFileInfo(style).fileName(), style);
    xml << "</qresource>\n</RCC>\n";
    xml.flush();
    return writeText(qrcPath, qrc) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QString outDir;
    QString qrcPath;
    QString sheetPath;
    QStringList styles;
    QString iconPath;
    QString hicolorDir;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (i + 1 >= argc)
            return usage();
        const QString value = QString::fromLocal8Bit(argv[++i]);
        if (a == QLatin1String("--out"))
            outDir = value;
        else if (a == QLatin1String("--qrc"))
            qrcPath = value;
        else if (a == QLatin1String("--style"))
            styles << value;
        else if (a == QLatin1String("--icon"))
            iconPath = value;
        else if (a == QLatin1String("--hicolor"))
            hicolorDir = value;
        else if (a == QLatin1String("--sheet"))
            sheetPath = value;
        else
            return usage();
    }
    if (!sheetPath.isEmpty()) {
        // The sheet labels its images with text, which needs the font machinery of a GUI
        // application; no window is shown.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return writeContactSheet(sheetPath) ? 0 : 1;
    }
    if (outDir.isEmpty() || qrcPath.isEmpty() || (!hicolorDir.isEmpty() && iconPath.isEmpty()))
        return usage();
    // Drawing the images themselves needs no fonts and no display.
    QCoreApplication app(argc, argv);
    if (!hicolorDir.isEmpty() &&
        !IconArt::writeThemeIcons(iconPath, hicolorDir, QStringLiteral("ruvo")))
        return 1;
    return generate(outDir, qrcPath, styles, iconPath);
}
