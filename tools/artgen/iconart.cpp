/*
 * Turns one SVG drawing into icon bitmaps, either through a catalog entry that draws on request or
 * as PNG files for an icon theme. Both ways begin with load(), which reports an unusable file on
 * stderr, and hand the failure on as false.
 */
#include "iconart.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <memory>

namespace {

// The result is null on failure; ownership is shared so that a drawing closure can keep the
// renderer alive.
std::shared_ptr<QSvgRenderer> load(const QString& svgPath)
{
    auto renderer = std::make_shared<QSvgRenderer>(svgPath);
    if (!renderer->isValid()) {
        std::fprintf(stderr, "ruvo_artgen: %s cannot be rendered as SVG\n", qPrintable(svgPath));
        return nullptr;
    }
    return renderer;
}

QImage render(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The target rectangle is always square, so a drawing with other proportions is stretched to
    // fill it.
    renderer.render(&p, QRectF(0, 0, size, size));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

const QList<int>& IconArt::themeSizes()
{
    static const QList<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

bool IconArt::addIconArt(ArtCatalog& catalog, const QString& svgPath)
{
    const std::shared_ptr<QSvgRenderer> renderer = load(svgPath);
    if (!renderer)
        return false;
    // The lambda holds its own reference to the renderer, which therefore outlives this function
    // along with the catalog entry.
    catalog.push_back({QStringLiteral("appicon"), QSize(256, 256), false,
                       [renderer](QPainter& p, const QSizeF& size) {
                           renderer->render(&p, QRectF(QPointF(0, 0), size));
                       }});
    return true;
}

bool IconArt::writeThemeIcons(const QString& svgPath, const QString& dir, const QString& name)
{
    const std::shared_ptr<QSvgRenderer> renderer = load(svgPath);
    if (!renderer)
        return false;
    for (int size : themeSizes()) {
        const QString sub = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
        const QString file = sub + QLatin1Char('/') + name + QLatin1String(".png");
        // Stops at the first failure; sizes already written stay on disk.
        if (!QDir().mkpath(sub) || !render(*renderer, size).save(file, "PNG")) {
            std::fprintf(stderr, "ruvo_artgen: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}
