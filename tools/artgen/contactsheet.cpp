/*
 * Renders the art catalogue into two PNG files for viewing by eye. One packs every item into
 * labelled rows, measuring all tiles before painting so that the image height is known. The other
 * composes the car with its icons, building each icon's catalogue name from position, size and
 * selection and looking it up. Both work on one catalogue held by the entry function, and the
 * tiles and lookups point into it, so it must stay alive and unchanged while they run. The second
 * file is attempted only once the first has been saved.
 */
#include "contactsheet.h"

#include "artkit.h"
#include "carlayout.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// The sheet draws at design size.
int designLength(double length)
{
    return int(length);
}

constexpr int SheetWidth = 1800;
constexpr int Margin = 16;
constexpr int LabelHeight = 16;

// Scans linearly and returns the first match as a pointer into the catalogue, or null when no item
// has that name; callers test for null.
const ArtItem* find(const ArtCatalog& catalog, const QString& name)
{
    for (const ArtItem& item : catalog)
        if (item.name == name)
            return &item;
    return nullptr;
}

QImage sheet(const ArtCatalog& catalog)
{
    // Lay the tiles out in rows first to know the height. Small images are shown at twice
    // their size (the @2x rendering), wide backgrounds at their own size.
    struct Tile
    {
        const ArtItem* item;
        int scale;
        QRect rect;
    };
    std::vector<Tile> tiles;
    int x = Margin;
    int y = Margin;
    int rowHeight = 0;
    for (const ArtItem& item : catalog) {
        // A 14x18 badge is therefore shown at 28x36, while a hiDpi item 460 wide stays at scale 1.
        const int scale = item.hiDpi && item.size.width() <= 400 ? 2 : 1;
        const QSize s = item.size * scale;
        // The cell is at least 90 wide to leave room for the label: a tile 28 wide at x = 16 puts
        // the next one at 16 + 90 + 16 = 122.
        const int w = std::max(s.width(), 90);
        // Without the second test, an image wider than the sheet would wrap although its row is
        // still empty and leave a blank band above it.
        if (x + w > SheetWidth - Margin && x > Margin) {
            x = Margin;
            y += rowHeight + LabelHeight + Margin;
            rowHeight = 0;
        }
        tiles.push_back({&item, scale, QRect(QPoint(x, y), s)});
        x += w + Margin;
        rowHeight = std::max(rowHeight, s.height());
    }
    // The loop only adds a row's height when the next row begins, so the last row is added here.
    // An empty catalogue gives 16 + 0 + 16 + 16 = 48.
    const int height = y + rowHeight + LabelHeight + Margin;

    QImage image(SheetWidth, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    QFont font;
    font.setPixelSize(10);
    p.setFont(font);
    for (const Tile& t : tiles) {
        p.drawImage(t.rect.topLeft(), renderArt(*t.item, t.scale));
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size,
        // so this frame lies just outside the image on all four sides.
        p.drawRect(t.rect.adjusted(-1, -1, 0, 0));
        p.setPen(QColor(170, 170, 170));
        p.drawText(
            QRect(t.rect.left(), t.rect.bottom() + 2, std::max(t.rect.width(), 90), LabelHeight),
            Qt::AlignLeft | Qt::AlignTop, t.item->name);
    }
    return image;
}

// The delay page's car view: the layout rules of the car panel, every icon shown, a few in
// their selected state.
QImage delayView(const ArtCatalog& catalog, int scale)
{
    const int W = 460;
    const int H = 750;
    QImage image(QSize(W, H) * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // From here on coordinates are in 460x750 units; icons are rendered at the same scale, so
    // their pixels match the enlarged canvas.
    p.scale(scale, scale);

    const QRect c = CarLayout::carRect(QSize(W, H));
    const ArtItem* car = find(catalog, QStringLiteral("car"));
    if (car)
        p.drawImage(QRectF(c), renderArt(*car, scale));

    struct Icon
    {
        int position; // 0 left, 1 front, 2 right, 3 sub, 4 left inner, 5 right inner
        int size;     // 0 Small, 1 Mid, 2 Big, 3 sub, 4 Full
        int row;
    };
    const Icon icons[] = {{1, 4, 12}, {1, 0, 13}, {1, 1, 14}, {1, 2, 15}, {0, 0, 1}, {0, 1, 2},
                          {0, 2, 3},  {0, 0, 5},  {0, 1, 6},  {0, 2, 7},  {3, 3, 8}, {4, 4, 0},
                          {4, 4, 4},  {4, 2, 16}, {2, 0, 1},  {2, 1, 2},  {2, 2, 3}, {2, 0, 5},
                          {2, 1, 6},  {2, 2, 7},  {3, 3, 9},  {5, 4, 0},  {5, 4, 4}, {5, 2, 16},
                          {3, 3, 10}, {3, 3, 11}};
    const std::map<int, QString> sides = {{0, "left"}, {1, "front"}, {2, "right"},
                                          {3, "sub"},  {4, "left"},  {5, "right"}};
    const std::map<int, QString> sizes = {
        {0, "Small"}, {1, "Mid"}, {2, "Big"}, {3, ""}, {4, "Full"}};
    int n = 0;
    for (const Icon& icon : icons) {
        const QSize s = CarLayout::iconDesignSize(icon.position, icon.size);
        const QPoint at =
            CarLayout::iconTopLeft(c, icon.position, icon.row, s, &designLength, &designLength);
        const bool selected = (n % 5) == 2;
        ++n;
        // Position 3 with size 3 gives "sub" + "" + "Speaker". The third icon has n = 2 and
        // becomes "frontMidSpeakerSel".
        const QString name = sides.at(icon.position) + sizes.at(icon.size) +
                             QStringLiteral("Speaker") +
                             (selected ? QStringLiteral("Sel") : QString());
        if (const ArtItem* item = find(catalog, name))
            p.drawImage(QRectF(QRect(at, s)), renderArt(*item, scale));
        else
            std::fprintf(stderr, "ruvo_artgen: no image %s\n", qPrintable(name));
    }
    return image;
}

} // namespace

bool writeContactSheet(const QString& path)
{
    const ArtCatalog catalog = artCatalog();
    const QFileInfo info(path);
    // Only the last suffix is dropped: "out/a.b.png" leads to "out/a.b-delay.png".
    const QString delayPath =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String("-delay.png");
    return sheet(catalog).save(path, "PNG") && delayView(catalog, 2).save(delayPath, "PNG");
}
