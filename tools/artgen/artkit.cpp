/*
 * Collects the image catalogue from its four groups, renders single entries and provides the
 * drawing helpers the groups share. artCatalog() fixes the order of the entries; renderArt() then
 * runs an entry's draw function on a scaled painter, so drawing code works in unscaled units at
 * every density. The plate and lamp helpers save and restore the painter, leaving the caller's pen
 * and brush untouched.
 */
#include "artkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

ArtCatalog artCatalog()
{
    ArtCatalog catalog;
    addChromeArt(catalog);
    addControlArt(catalog);
    addSpeakerArt(catalog);
    addCarArt(catalog);
    return catalog;
}

QImage renderArt(const ArtItem& item, int scale)
{
    // A 16 x 16 item at scale 2 gives a 32 x 32 image. A new QImage holds uninitialised memory, so
    // the fill below is required.
    QImage image(item.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    item.draw(p, QSizeF(item.size));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

namespace Art {

QColor alpha(const QColor& c, int a)
{
    QColor out = c;
    out.setAlpha(a);
    return out;
}

QColor shade(const QColor& c, qreal amount)
{
    amount = std::clamp(amount, -1.0, 1.0);
    const qreal target = amount > 0 ? 255.0 : 0.0;
    const qreal k = amount > 0 ? amount : -amount;
    // Moves a channel by the fraction k towards 0 or 255 and rounds. For v = 100, amount 0.5 gives
    // 178 and -0.5 gives 50.
    auto mix = [&](int v) {
        return int(v + (target - v) * k + 0.5);
    };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()), c.alpha());
}

void plate(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
           const QColor& outline, const QColor& highlight)
{
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.save();
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);
    if (highlight.alpha() > 0) {
        // The light catches the upper edge only: a thin arc fading out towards the middle.
        const QRectF inner = body.adjusted(1, 1, -1, -1);
        QLinearGradient fade(inner.topLeft(), inner.bottomLeft());
        fade.setColorAt(0, highlight);
        fade.setColorAt(0.45, alpha(highlight, 0));
        p.setPen(QPen(QBrush(fade), 1));
        p.setBrush(Qt::NoBrush);
        // One less than the outer radius, matching the one-pixel inset; clamped so that square
        // plates do not go negative.
        const qreal ri = std::max<qreal>(0, radius - 1);
        p.drawRoundedRect(inner, ri, ri);
    }
    p.restore();
}

void lamp(QPainter& p, const QPointF& centre, qreal radius, bool lit)
{
    p.save();
    p.setPen(Qt::NoPen);
    if (lit) {
        // The body drawn later covers the inner 0.66 of the radius, so only the fading outer ring
        // stays visible.
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0.55, alpha(Palette::Accent, 150));
        glow.setColorAt(1, alpha(Palette::Accent, 0));
        p.setBrush(glow);
        p.drawEllipse(centre, radius, radius);
    }
    const qreal r = radius * 0.66;
    QRadialGradient body(centre - QPointF(r * 0.3, r * 0.35), r * 1.3);
    if (lit) {
        body.setColorAt(0, QColor(255, 236, 180));
        body.setColorAt(0.45, Palette::Accent);
        body.setColorAt(1, Palette::AccentDark);
    } else {
        body.setColorAt(0, QColor(96, 97, 102));
        body.setColorAt(1, QColor(34, 34, 37));
    }
    p.setBrush(body);
    // The rim grows with the lamp but never gets thinner than 0.8: radius 10 gives r = 6.6 and a
    // rim of about 0.92.
    p.setPen(QPen(lit ? Palette::AccentDark : QColor(16, 16, 17), std::max<qreal>(0.8, r * 0.14)));
    p.drawEllipse(centre, r, r);
    p.restore();
}

} // namespace Art
