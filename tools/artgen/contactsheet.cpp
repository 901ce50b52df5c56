#include "contactsheet.h"

#include "artkit.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

constexpr int SheetWidth = 1800;
constexpr int Margin = 16;
constexpr int LabelHeight = 16;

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
        const int scale = item.hiDpi && item.size.width() <= 400 ? 2 : 1;
        const QSize s = item.size * scale;
        const int w = std::max(s.width(), 90);
        if (x + w > SheetWidth - Margin && x > Margin) {
            x = Margin;
            y += rowHeight + LabelHeight + Margin;
            rowHeight = 0;
        }
        tiles.push_back({&item, scale, QRect(QPoint(x, y), s)});
        x += w + Margin;
        rowHeight = std::max(rowHeight, s.height());
    }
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
    p.scale(scale, scale);

    const int cw = int(W * 0.47);
    const int ch = int(H * 0.65);
    const QRect c(int(W * 0.5) - cw / 2, int(H * 0.55) - ch / 2, cw, ch);
    const ArtItem* car = find(catalog, QStringLiteral("car"));
    if (car)
        p.drawImage(QRectF(c), renderArt(*car, scale));

    const int XL = c.left() - 50;
    const int XR = c.right() + 50;
    const int T1 = c.top() - 10;
    const int T2 = c.top() + 20;
    const int B = c.bottom() + 10;
    const int cx = (c.left() + c.right()) / 2;
    const int cy = (c.top() + c.bottom()) / 2;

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
        const bool front = icon.position == 1;
        QSize s;
        switch (icon.size) {
        case 0:
            s = front ? QSize(24, 16) : QSize(16, 24);
            break;
        case 1:
            s = front ? QSize(36, 22) : QSize(22, 36);
            break;
        case 3:
            s = QSize(60, 36);
            break;
        default:
            s = front ? QSize(42, 24) : QSize(24, 42);
            break;
        }
        const int w = s.width();
        const int h = s.height();
        int x = 0;
        switch (icon.position) {
        case 0:
            x = XL - w;
            break;
        case 2:
            x = XR;
            break;
        case 4:
            x = XL - w + 60;
            break;
        case 5:
            x = XR - 60;
            break;
        default:
            x = cx;
            break;
        }
        int y = 0;
        switch (icon.row) {
        case 0:
            y = T2 + 70;
            break;
        case 1:
            y = T2 - 10;
            break;
        case 2:
            y = T2 + (cy - T2) / 4 - 22;
            break;
        case 3:
            y = T2 + 2 * ((cy - T2) / 4) - 20;
            break;
        case 4:
            y = cy + 45;
            break;
        case 5:
            y = cy;
            break;
        case 6:
            y = cy + (B - cy) / 4;
            break;
        case 7:
            y = cy + (B - cy) / 2;
            break;
        case 8:
            x = cx - w - 2 * (w / 3);
            y = B;
            break;
        case 9:
            x = cx + 2 * (w / 3);
            y = B;
            break;
        case 10:
            x = cx - c.width();
            y = B;
            break;
        case 11:
            x = cx + c.width() - 2 * (w / 2);
            y = B;
            break;
        case 12:
            x = cx - w / 2;
            y = T1 - h - 25;
            break;
        case 13:
            x = cx - w / 2;
            y = T1 - h;
            break;
        case 14:
            x = cx - w / 2;
            y = T1 + 25;
            break;
        case 15:
            x = cx - w / 2;
            y = T1 + 55;
            break;
        default:
            y = B - h - 30;
            break;
        }
        const bool selected = (n % 5) == 2;
        ++n;
        const QString name = sides.at(icon.position) + sizes.at(icon.size) +
                             QStringLiteral("Speaker") +
                             (selected ? QStringLiteral("Sel") : QString());
        if (const ArtItem* item = find(catalog, name))
            p.drawImage(QRectF(x, y, w, h), renderArt(*item, scale));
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
    const QString delayPath =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String("-delay.png");
    return sheet(catalog).save(path, "PNG") && delayView(catalog, 2).save(delayPath, "PNG");
}
