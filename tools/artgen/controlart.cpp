// Small control images: link badges, lamps, switches, delay group buttons, the volume
// glyphs, the drop-down arrow, the crossover switch plate and the preset name frames.

#include "artkit.h"
#include "strokefont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// The dark colour is for glyphs on orange plates, the light one for glyphs on grey plates or
// without a plate.
const QColor DarkGlyph(24, 24, 26);
const QColor LightGlyph(226, 226, 230);

// Strokes the text as an unfilled path, shifted by half its measured width and half the cap height
// so that it is centred in the box. A digit in a 14x18 badge has cap 10.08, so its path is moved
// down by 9 - 5.04 = 3.96. The painter state is saved and restored, so the caller's pen and brush
// survive.
void centredText(QPainter& p, const QRectF& box, const QString& text, qreal cap, qreal stroke,
                 const QColor& colour)
{
    QPainterPath path = StrokeFont::text(text, cap);
    const qreal w = StrokeFont::textWidth(text, cap);
    path.translate(box.center().x() - w / 2, box.center().y() - cap / 2);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

// Shared look of the numbered link badges and the delay group buttons that are on; a colour change
// here reaches both.
void accentPlate(QPainter& p, const QRectF& r, qreal radius)
{
    Art::plate(p, r, radius, QColor(255, 178, 60), QColor(226, 112, 0), Palette::AccentDark,
               QColor(255, 236, 190, 200));
}

// Counterpart for the unlinked badge and the delay group buttons that are off.
void greyPlate(QPainter& p, const QRectF& r, qreal radius)
{
    Art::plate(p, r, radius, QColor(70, 71, 76), QColor(36, 36, 39), QColor(12, 12, 13),
               QColor(255, 255, 255, 60));
}

// Link group badge: 0 (unlinked) is a grey plate with an open chain link, 1..9 an orange
// plate with the group number.
void linkBadge(QPainter& p, const QSizeF& s, int group)
{
    const QRectF r(QPointF(0, 0), s);
    if (group == 0) {
        greyPlate(p, r, 3);
        const qreal cx = s.width() / 2;
        // Width of a chain half, and also the diameter of its rounded end: 5.04 in a badge 14
        // wide.
        const qreal lw = s.width() * 0.36;
        const qreal h = s.height();
        p.setPen(QPen(Palette::Dim, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath upper;
        upper.moveTo(cx - lw / 2, h * 0.44);
        upper.lineTo(cx - lw / 2, h * 0.3);
        // Angle 180 is the left end of the circle and a negative sweep runs clockwise, over the
        // top to the right side. In the 14x18 badge the arc starts at y = 2.88 + 2.52 = 5.4,
        // exactly where the line to 0.3 h ended. With other proportions the two can differ, and
        // arcTo would then join them with a straight piece.
        upper.arcTo(QRectF(cx - lw / 2, h * 0.16, lw, lw), 180, -180);
        upper.lineTo(cx + lw / 2, h * 0.44);
        QPainterPath lower;
        // The lower half mirrors the upper one. It starts at 0.56 h where the other stops at 0.44
        // h, a gap of 2.16 at height 18; the round pen ends take 1.4 of that, so the break in the
        // chain is narrow and a thicker pen would soon close it.
        lower.moveTo(cx - lw / 2, h * 0.56);
        lower.lineTo(cx - lw / 2, h * 0.84 - lw / 2);
        // The positive sweep runs counter-clockwise from the left, through the bottom, to the
        // right side.
        lower.arcTo(QRectF(cx - lw / 2, h * 0.84 - lw, lw, lw), 180, 180);
        lower.lineTo(cx + lw / 2, h * 0.56);
        p.drawPath(upper);
        p.drawPath(lower);
        // Leaves before the orange plate and the number would be painted over the open link.
        return;
    }
    accentPlate(p, r, 3);
    // Cap height and stroke both follow the badge height, so the digit keeps its weight if the
    // size changes.
    centredText(p, r, QString::number(group), s.height() * 0.56, s.height() * 0.1, DarkGlyph);
}

// Loudspeaker glyph with sound waves (enabled) or with a cross (muted).
void volumeGlyph(QPainter& p, const QSizeF& s, bool enabled)
{
    const qreal w = s.width();
    const qreal h = s.height();
    // The outline is a small box on the left that flares to a wide mouth at 0.48 w. The points
    // mirror each other about 0.5 h, which the waves and the cross also use as their centre line.
    QPainterPath body;
    body.moveTo(0.04 * w, 0.34 * h);
    body.lineTo(0.22 * w, 0.34 * h);
    body.lineTo(0.48 * w, 0.08 * h);
    body.lineTo(0.48 * w, 0.92 * h);
    body.lineTo(0.22 * w, 0.66 * h);
    body.lineTo(0.04 * w, 0.66 * h);
    body.closeSubpath();
    p.setPen(QPen(LightGlyph, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(LightGlyph);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // One tenth of the height, but no thinner than 1.1: height 12 gives 1.2 and height 18 gives
    // 1.8, so the lower limit only acts below height 11.
    const qreal stroke = std::max<qreal>(1.1, h * 0.1);
    if (enabled) {
        p.setPen(QPen(LightGlyph, stroke, Qt::SolidLine, Qt::RoundCap));
        // The arcs are centred just inside the mouth of the body, so they appear to come out of
        // it. Their right ends lie at 0.66 w and 0.88 w; at width 15 the outer one reaches 13.2,
        // or 13.8 with half the pen, still inside the image.
        const QPointF c(0.44 * w, 0.5 * h);
        for (qreal k : {0.22, 0.44}) {
            const qreal rx = k * w;
            const qreal ry = k * w * 1.05;
            // Qt counts arc angles in sixteenths of a degree. Starting at -50 and spanning 100
            // degrees makes each wave symmetric about the horizontal.
            p.drawArc(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), -50 * 16, 100 * 16);
        }
    } else {
        p.setPen(QPen(Palette::AccentDeep, stroke, Qt::SolidLine, Qt::RoundCap));
        // The offset comes from the width alone in both directions, so the cross is square
        // whatever the image's proportions. It spans 0.63 w to 0.93 w, clear of the body that ends
        // at 0.48 w.
        const QPointF c(0.78 * w, 0.5 * h);
        const qreal d = 0.15 * w;
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(d, -d), c + QPointF(-d, d));
    }
}

// Draws an open chevron from three points kept 1.5 inside the edges, so that the 1.5 wide stroke
// and its round ends are not clipped. At 10x6 the downward form runs (1.5, 1.5), (5, 4.5), (8.5,
// 1.5); the upward form swaps the two heights.
void arrow(QPainter& p, const QSizeF& s, const QColor& c, bool down)
{
    p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal w = s.width();
    const qreal h = s.height();
    QPainterPath chevron;
    if (down) {
        chevron.moveTo(1.5, 1.5);
        chevron.lineTo(w / 2, h - 1.5);
        chevron.lineTo(w - 1.5, 1.5);
    } else {
        chevron.moveTo(1.5, h - 1.5);
        chevron.lineTo(w / 2, 1.5);
        chevron.lineTo(w - 1.5, h - 1.5);
    }
    p.drawPath(chevron);
}

// Pill-shaped on/off switch, the knob on the right when on.
void toggle(QPainter& p, const QSizeF& s, bool on)
{
    // The half-pixel inset centres the one-pixel outline on whole pixels at scale 1, which keeps
    // straight edges crisp and inside the image. The other framed controls here do the same.
    const QRectF track = QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = track.height() / 2;
    QLinearGradient fill(track.topLeft(), track.bottomLeft());
    if (on) {
        fill.setColorAt(0, QColor(255, 170, 40));
        fill.setColorAt(1, QColor(214, 104, 0));
    } else {
        fill.setColorAt(0, QColor(30, 30, 32));
        fill.setColorAt(1, QColor(56, 57, 61));
    }
    p.setPen(QPen(on ? Palette::AccentDark : QColor(98, 99, 105), 1));
    p.setBrush(fill);
    p.drawRoundedRect(track, r, r);
    // The knob is smaller than the rounded end it shares a centre with, which leaves an even rim
    // of track around it. At 17x10 the track runs from 0.5 to 16.5 with r = 4.5, so the knob has
    // radius 3.2 and its centre is at x = 12 when on and x = 5 when off.
    const qreal kr = r - 1.3;
    const QPointF kc(on ? track.right() - r : track.left() + r, track.center().y());
    // The gradient centre is moved up and to the left, which makes the knob look round and lit
    // from that side.
    QRadialGradient knob(kc - QPointF(kr * 0.3, kr * 0.4), kr * 1.4);
    knob.setColorAt(0, on ? QColor(255, 255, 255) : QColor(200, 200, 204));
    knob.setColorAt(1, on ? QColor(226, 226, 230) : QColor(118, 119, 124));
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(kc, kr, kr);
}

// A vertical lamp bar: the row indicator of the mixer.
void barLamp(QPainter& p, const QSizeF& s, bool lit)
{
    const QRectF r = QRectF(QPointF(0, 0), s).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the width as corner radius turns both ends into half circles; this suits a bar that is
    // taller than wide.
    const qreal radius = r.width() / 2;
    p.setPen(QPen(lit ? Palette::AccentDark : QColor(10, 10, 11), 1));
    // The gradient runs across the bar, with its brightest stop slightly left of the middle, so
    // the bar reads as a rounded tube. Lit and unlit differ only in colours.
    QLinearGradient g(r.topLeft(), r.topRight());
    if (lit) {
        g.setColorAt(0, QColor(226, 112, 0));
        g.setColorAt(0.45, QColor(255, 214, 130));
        g.setColorAt(1, QColor(226, 112, 0));
    } else {
        g.setColorAt(0, QColor(30, 30, 32));
        g.setColorAt(0.45, QColor(70, 71, 76));
        g.setColorAt(1, QColor(30, 30, 32));
    }
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

// Slider handle: a fader cap with a centre line across the direction of travel.
void faderCap(QPainter& p, const QSizeF& s, bool vertical, bool enabled)
{
    p.save();
    QSizeF cap = s;
    // The cap is designed for horizontal travel only; for vertical travel the painter is turned a
    // quarter turn clockwise and the size swapped. After the shift, a design point (x, y) lands at
    // (width - y, x), so an 18x10 image is filled exactly by a 10x18 cap. Without the shift it
    // would be drawn to the left of the image.
    if (vertical) {
        p.translate(s.width(), 0);
        p.rotate(90);
        cap.transpose();
    }
    const QRectF r = QRectF(QPointF(0, 0), cap).adjusted(0.5, 0.5, -0.5, -0.5);
    // The shading is laid out in design coordinates, so it runs left to right on a horizontal
    // fader and top to bottom on a vertical one.
    QLinearGradient g(r.topLeft(), r.topRight());
    if (enabled) {
        g.setColorAt(0, QColor(236, 236, 240));
        g.setColorAt(0.5, QColor(196, 197, 203));
        g.setColorAt(1, QColor(132, 133, 140));
    } else {
        g.setColorAt(0, QColor(112, 112, 116));
        g.setColorAt(1, QColor(74, 74, 78));
    }
    p.setPen(QPen(QColor(10, 10, 11), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QPen(enabled ? Palette::AccentDeep : QColor(50, 50, 53), 1.4));
    // The line stops 3 short of both edges: in the 10x18 cap it goes from (5, 3) to (5, 15).
    const qreal x = cap.width() / 2;
    p.drawLine(QPointF(x, 3), QPointF(x, cap.height() - 3));
    // Undoes the rotation as well as the pen and brush, so that later drawing with this painter is
    // not turned.
    p.restore();
}

// The radius comes from the width only, so the image is expected to be square. At 18 the radius is
// 7.5 and the 1.4 wide ring reaches 8.2 of the 9 available.
void radio(QPainter& p, const QSizeF& s, bool on, bool enabled = true)
{
    const QPointF c(s.width() / 2, s.height() / 2);
    const qreal r = s.width() / 2 - 1.5;
    // Darker at the top than at the bottom, which makes the disc look sunk in.
    QLinearGradient well(0, c.y() - r, 0, c.y() + r);
    well.setColorAt(0, QColor(18, 18, 19));
    well.setColorAt(1, QColor(48, 48, 52));
    p.setBrush(well);
    // The on state takes precedence: enabled only affects the ring of a button that is off.
    p.setPen(QPen(on ? Palette::Accent : (enabled ? Palette::EdgeLight : Palette::Raised), 1.4));
    p.drawEllipse(c, r, r);
    if (on) {
        QRadialGradient dot(c - QPointF(r * 0.15, r * 0.2), r * 0.6);
        dot.setColorAt(0, Palette::AccentLight);
        dot.setColorAt(1, Palette::AccentDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(c, r * 0.5, r * 0.5);
    }
}

void groupButton(QPainter& p, const QSizeF& s, QChar letter, bool on)
{
    const QRectF r(QPointF(0, 0), s);
    if (on)
        accentPlate(p, r, 4);
    else
        greyPlate(p, r, 4);
    // The letter's height follows the button, 11.04 at height 24, but its stroke is a fixed 1.8
    // and has to be adjusted by hand if the button size changes.
    centredText(p, r, QString(letter), s.height() * 0.46, 1.8, on ? DarkGlyph : LightGlyph);
}

// Background of the crossover and noise gate switch: a plate with a well on the right for
// the indicator the button paints at 80..90 % of its width.
void filterSwitchPlate(QPainter& p, const QSizeF& s)
{
    const QRectF r(QPointF(0, 0), s);
    Art::plate(p, r, 5, QColor(64, 65, 70), QColor(28, 28, 31), QColor(8, 8, 9),
               QColor(255, 255, 255, 70));
    const qreal w = s.width();
    const qreal h = s.height();
    // A groove between the text and the indicator.
    p.fillRect(QRectF(std::floor(0.72 * w), 0.22 * h, 1, 0.56 * h), QColor(14, 14, 15));
    // A light line directly beside the dark one gives the groove its depth. Rounding down puts
    // both on whole pixel columns at scale 1: at width 105, 75.6 becomes 75, so the columns are 75
    // and 76.
    p.fillRect(QRectF(std::floor(0.72 * w) + 1, 0.22 * h, 1, 0.56 * h), QColor(86, 87, 93));
    // The well spans 0.77 to 0.93 of the width, which encloses the indicator's 0.8 to 0.9 with
    // some margin on each side. Changing one means changing the other.
    const QRectF well(0.77 * w, 0.13 * h, 0.16 * w, 0.74 * h);
    QLinearGradient g(well.topLeft(), well.bottomLeft());
    g.setColorAt(0, QColor(6, 6, 7));
    g.setColorAt(1, QColor(26, 26, 28));
    p.setPen(QPen(QColor(94, 95, 101), 1));
    p.setBrush(g);
    p.drawRoundedRect(well.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

// Frame of a preset name field. The face is a mid grey so that both the white names of
// stored presets and the dark names of empty slots stay legible.
void sceneField(QPainter& p, const QSizeF& s, bool checked)
{
    // The margin leaves room for the glow of the checked state, which reaches 1.5 beyond this
    // rectangle. Both states use the same rectangle, so the field does not jump when it is
    // checked.
    const QRectF r = QRectF(QPointF(0, 0), s).adjusted(2, 3, -2, -3);
    // The glow has to come first: the opaque face then covers its middle and only a soft rim
    // remains.
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(Art::alpha(Palette::Accent, 70));
        p.drawRoundedRect(r.adjusted(-1.5, -1.5, 1.5, 1.5), 6, 6);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(104, 105, 111));
    g.setColorAt(1, QColor(80, 81, 87));
    p.setBrush(g);
    p.setPen(QPen(checked ? Palette::Accent : QColor(20, 20, 22), checked ? 1.6 : 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4.5, 4.5);
    // A faint light line under the top edge stands in for the accent frame. It stops 4 short of
    // both sides to stay clear of the rounded corners.
    if (!checked) {
        p.setPen(QPen(QColor(255, 255, 255, 46), 1));
        p.drawLine(QPointF(r.left() + 4, r.top() + 1.5), QPointF(r.right() - 4, r.top() + 1.5));
    }
}

} // namespace

// Appends one entry per image: the name, the design size, the flag that asks for an @2x rendering
// as well, and the function that paints it. The names become file and resource names, and the
// generator stops with an error on a duplicate, so each must be unique across the whole catalogue.
void addControlArt(ArtCatalog& catalog)
{
    // Gives "switch-linker0" to "switch-linker9". The group is captured by value because painting
    // happens later, when the loop variable no longer exists.
    for (int g = 0; g <= 9; ++g)
        catalog.push_back({QStringLiteral("switch-linker%1").arg(g), QSize(14, 18), true,
                           [g](QPainter& p, const QSizeF& s) {
                               linkBadge(p, s, g);
                           }});
    catalog.push_back(
        {QStringLiteral("volEnable"), QSize(15, 12), true, [](QPainter& p, const QSizeF& s) {
             volumeGlyph(p, s, true);
         }});
    catalog.push_back(
        {QStringLiteral("volDisable"), QSize(15, 12), true, [](QPainter& p, const QSizeF& s) {
             volumeGlyph(p, s, false);
         }});
    // The same drawing in a larger size; since all its measures are relative, only the stroke
    // changes visibly in weight, from 1.2 to 1.8.
    catalog.push_back(
        {QStringLiteral("volEnableBig"), QSize(22, 18), true, [](QPainter& p, const QSizeF& s) {
             volumeGlyph(p, s, true);
         }});
    catalog.push_back(
        {QStringLiteral("volDisableBig"), QSize(22, 18), true, [](QPainter& p, const QSizeF& s) {
             volumeGlyph(p, s, false);
         }});
    // For the lamps the number passed is half the image's side, 6 for 12 and 10 for 20, and has to
    // follow when the size is changed.
    catalog.push_back(
        {QStringLiteral("ledOn"), QSize(12, 12), true, [](QPainter& p, const QSizeF& s) {
             Art::lamp(p, QPointF(s.width() / 2, s.height() / 2), 6, true);
         }});
    catalog.push_back(
        {QStringLiteral("ledOff"), QSize(12, 12), true, [](QPainter& p, const QSizeF& s) {
             Art::lamp(p, QPointF(s.width() / 2, s.height() / 2), 6, false);
         }});
    catalog.push_back(
        {QStringLiteral("presetLampOn"), QSize(20, 20), true, [](QPainter& p, const QSizeF& s) {
             Art::lamp(p, QPointF(s.width() / 2, s.height() / 2), 10, true);
         }});
    catalog.push_back(
        {QStringLiteral("presetLampOff"), QSize(20, 20), true, [](QPainter& p, const QSizeF& s) {
             Art::lamp(p, QPointF(s.width() / 2, s.height() / 2), 10, false);
         }});
    catalog.push_back(
        {QStringLiteral("radioOn"), QSize(18, 18), true, [](QPainter& p, const QSizeF& s) {
             radio(p, s, true);
         }});
    catalog.push_back(
        {QStringLiteral("radioOff"), QSize(18, 18), true, [](QPainter& p, const QSizeF& s) {
             radio(p, s, false);
         }});
    catalog.push_back(
        {QStringLiteral("radioDisabled"), QSize(18, 18), true, [](QPainter& p, const QSizeF& s) {
             radio(p, s, false, false);
         }});
    catalog.push_back(
        {QStringLiteral("faderH"), QSize(10, 18), true, [](QPainter& p, const QSizeF& s) {
             faderCap(p, s, false, true);
         }});
    catalog.push_back(
        {QStringLiteral("faderHDisabled"), QSize(10, 18), true, [](QPainter& p, const QSizeF& s) {
             faderCap(p, s, false, false);
         }});
    // The size is that of the horizontal fader swapped, as the drawing turns its cap to fit.
    catalog.push_back(
        {QStringLiteral("faderV"), QSize(18, 10), true, [](QPainter& p, const QSizeF& s) {
             faderCap(p, s, true, true);
         }});
    catalog.push_back(
        {QStringLiteral("faderVDisabled"), QSize(18, 10), true, [](QPainter& p, const QSizeF& s) {
             faderCap(p, s, true, false);
         }});
    catalog.push_back(
        {QStringLiteral("switchOn"), QSize(17, 10), true, [](QPainter& p, const QSizeF& s) {
             toggle(p, s, true);
         }});
    catalog.push_back(
        {QStringLiteral("switchOff"), QSize(17, 10), true, [](QPainter& p, const QSizeF& s) {
             toggle(p, s, false);
         }});
    catalog.push_back(
        {QStringLiteral("sourceLampOn"), QSize(8, 20), true, [](QPainter& p, const QSizeF& s) {
             barLamp(p, s, true);
         }});
    catalog.push_back(
        {QStringLiteral("sourceLampOff"), QSize(8, 20), true, [](QPainter& p, const QSizeF& s) {
             barLamp(p, s, false);
         }});
    const QString letters = QStringLiteral("ABC");
    // Each letter yields two images, for example "delayGroupA" and "delayGroupAOn".
    for (int i = 0; i < letters.size(); ++i) {
        const QChar l = letters.at(i);
        catalog.push_back({QStringLiteral("delayGroup%1").arg(l), QSize(34, 24), true,
                           [l](QPainter& p, const QSizeF& s) {
                               groupButton(p, s, l, false);
                           }});
        catalog.push_back({QStringLiteral("delayGroup%1On").arg(l), QSize(34, 24), true,
                           [l](QPainter& p, const QSizeF& s) {
                               groupButton(p, s, l, true);
                           }});
    }
    catalog.push_back(
        {QStringLiteral("arrowDown"), QSize(10, 6), true, [](QPainter& p, const QSizeF& s) {
             arrow(p, s, LightGlyph, true);
         }});
    catalog.push_back(
        {QStringLiteral("arrowDownDisabled"), QSize(10, 6), true, [](QPainter& p, const QSizeF& s) {
             arrow(p, s, QColor(110, 110, 114), true);
         }});
    catalog.push_back(
        {QStringLiteral("arrowUp"), QSize(10, 6), true, [](QPainter& p, const QSizeF& s) {
             arrow(p, s, LightGlyph, false);
         }});
    // The function already takes just a painter and a size, so it is stored directly without a
    // lambda.
    catalog.push_back({QStringLiteral("filterSliderBg2"), QSize(105, 35), true, filterSwitchPlate});
    catalog.push_back(
        {QStringLiteral("sceneChecked"), QSize(120, 48), true, [](QPainter& p, const QSizeF& s) {
             sceneField(p, s, true);
         }});
    // This name gets the unchecked drawing, with the thin dark frame and no glow.
    catalog.push_back(
        {QStringLiteral("sceneDisabled"), QSize(120, 48), true, [](QPainter& p, const QSizeF& s) {
             sceneField(p, s, false);
         }});
}
