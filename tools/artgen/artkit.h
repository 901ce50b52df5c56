#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

// The one palette every image is drawn from: black and greys, the orange accent, white text.
namespace Palette {
const QColor Black(0, 0, 0);
const QColor Ink(14, 14, 15);
const QColor Panel(28, 28, 30);
const QColor Raised(52, 53, 57);
const QColor RaisedLight(78, 80, 86);
const QColor Edge(96, 98, 105);
const QColor EdgeLight(150, 152, 160);
const QColor Dim(178, 178, 182);
const QColor Text(255, 255, 255);
const QColor Accent(240, 148, 0);
const QColor AccentDeep(240, 127, 12);
const QColor AccentLight(255, 190, 80);
const QColor AccentDark(176, 84, 0);
const QColor TitleBar(202, 218, 233);
const QColor TitleInk(44, 52, 62);
const QColor Glass(26, 33, 43);
const QColor GlassLight(66, 82, 102);
} // namespace Palette

// One image of the program: its file name (without ".png"), its size in device-independent
// pixels and how it is drawn. The drawing function paints into a rectangle of that size at
// (0, 0); the painter is already scaled for the pixel density being rendered.
struct ArtItem
{
    QString name;
    QSize size;
    bool hiDpi = true; // also written as name@2x.png
    std::function<void(QPainter&, const QSizeF&)> draw;
};

using ArtCatalog = std::vector<ArtItem>;

// The whole catalogue, in contact-sheet order.
ArtCatalog artCatalog();

void addChromeArt(ArtCatalog& catalog);
void addControlArt(ArtCatalog& catalog);
void addSpeakerArt(ArtCatalog& catalog);
void addCarArt(ArtCatalog& catalog);

// Renders one item at the given pixel density (1 or 2) onto a transparent image.
QImage renderArt(const ArtItem& item, int scale);

// Drawing functions shared by the art files.
namespace Art {
// A colour with another alpha (0..255).
QColor alpha(const QColor& c, int a);
// A colour moved towards white (amount > 0) or black (amount < 0), amount in -1..1.
QColor shade(const QColor& c, qreal amount);
// A rounded plate: vertical gradient fill from top to bottom, a one-pixel outline and a faint
// highlight along the upper inner edge. The rectangle is inset by half a pixel so the outline
// falls on whole pixels at 1x.
void plate(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
           const QColor& outline, const QColor& highlight);
// A round lamp with a glow: lit in the accent colour or dark when off.
void lamp(QPainter& p, const QPointF& centre, qreal radius, bool lit);
} // namespace Art
