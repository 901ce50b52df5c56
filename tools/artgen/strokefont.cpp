/*
 * Builds text from hand-set coordinates: advance() gives a character's width, glyph() draws its
 * centre line, and text() places glyphs side by side while textWidth() runs the same sum without
 * drawing. Widths and positions stay in units of the cap height until the last step, where text()
 * and textWidth() scale them. Some glyphs take their width from advance() and others repeat it as
 * fixed coordinates, so a changed width needs a look at both switches.
 */
#include "strokefont.h"

#include <QRectF>
#include <QTransform>

namespace {

// Shared by advance() and six(), so that the half turn for '9' in glyph() lands exactly in the box
// of the digit.
constexpr qreal DigitWidth = 0.58;

// A "D"-shaped bowl: from (0, top) right to the arc, round it and back to (0, bottom).
void bowl(QPainterPath& p, qreal right, qreal top, qreal bottom)
{
    // The arc is a half circle as high as the bowl. For 'P', 0 to 0.54 gives r = 0.27, so the
    // straight part ends at 0.56 - 0.27 = 0.29.
    const qreal r = (bottom - top) / 2;
    p.moveTo(0, top);
    p.lineTo(right - r, top);
    p.arcTo(QRectF(right - 2 * r, top, 2 * r, 2 * r), 90, -180);
    p.lineTo(0, bottom);
}

QPainterPath six()
{
    const qreal w = DigitWidth;
    QPainterPath p;
    p.moveTo(0.86 * w, 0.03);
    // Ends at (0, 0.7) heading straight down, which is the leftmost point of the ellipse below
    // (0.4 + 0.6 / 2), so the stem runs smoothly into the loop.
    p.cubicTo(0.36 * w, 0.08, 0.0, 0.34, 0.0, 0.7);
    p.addEllipse(QRectF(0, 0.4, w, 0.6));
    return p;
}

} // namespace

namespace StrokeFont {

qreal advance(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'A':
        return 0.7;
    case 'B':
        return 0.56;
    case 'C':
        return 0.76;
    case 'D':
        return 0.7;
    case 'G':
        return 0.86;
    case 'I':
        // A single vertical line has no extent; only the gaps keep it apart from its neighbours.
        return 0.0;
    case 'N':
        return 0.66;
    case 'O':
        return 0.9;
    case 'P':
        return 0.56;
    case 'R':
        return 0.58;
    case 'S':
        return 0.56;
    case 'T':
        return 0.62;
    case 'U':
        return 0.64;
    case 'V':
        return 0.68;
    case ' ':
        return 0.3;
    default:
        return c.isDigit() ? DigitWidth : 0.0;
    }
}

QPainterPath glyph(QChar ch)
{
    // Lower case letters share the upper case shape and width, because both switches fold the
    // case.
    const qreal w = advance(ch);
    QPainterPath p;
    switch (ch.toUpper().unicode()) {
    case '0':
        p.addRoundedRect(QRectF(0, 0, w, 1), w / 2, w / 2);
        break;
    case '1':
        p.moveTo(0.12 * w, 0.2);
        p.lineTo(0.58 * w, 0);
        p.lineTo(0.58 * w, 1);
        break;
    case '2': {
        const QRectF top(0, 0, w, w);
        p.arcMoveTo(top, 160);
        // Qt counts angles counter-clockwise from three o'clock, so a negative sweep runs
        // clockwise: 160 - 205 = -45 ends at the lower right, where the diagonal starts.
        p.arcTo(top, 160, -205);
        p.lineTo(0, 1);
        p.lineTo(w, 1);
        break;
    }
    case '3': {
        const QRectF top(0.06 * w, 0, 0.84 * w, 0.46);
        const QRectF bottom(0, 0.46, w, 0.54);
        p.arcMoveTo(top, 155);
        // Ends at 155 - 245 = -90, the bottom of the upper arc at y = 0.46, where the lower arc
        // also begins.
        p.arcTo(top, 155, -245);
        p.lineTo(0.3 * w, 0.46);
        p.moveTo(0.3 * w, 0.46);
        p.lineTo(0.5 * w, 0.46);
        p.arcTo(bottom, 90, -245);
        break;
    }
    case '4':
        p.moveTo(0.74 * w, 1);
        p.lineTo(0.74 * w, 0);
        p.lineTo(0, 0.68);
        p.lineTo(w, 0.68);
        break;
    case '5': {
        const QRectF lower(0, 0.36, w, 0.64);
        p.moveTo(0.92 * w, 0);
        p.lineTo(0.14 * w, 0);
        p.lineTo(0.08 * w, 0.47);
        p.arcTo(lower, 148, -275);
        break;
    }
    case '6':
        p = six();
        break;
    case '7':
        p.moveTo(0, 0);
        p.lineTo(w, 0);
        p.lineTo(0.3 * w, 1);
        break;
    case '8':
        p.addEllipse(QRectF(0.07 * w, 0, 0.86 * w, 0.46));
        p.addEllipse(QRectF(0, 0.46, w, 0.54));
        break;
    case '9':
        // Maps (x, y) to (w - x, 1 - y), a half turn of the '6' within its own box.
        p = QTransform(-1, 0, 0, -1, w, 1).map(six());
        break;
    case 'A':
        p.moveTo(0, 1);
        p.lineTo(w / 2, 0);
        p.lineTo(w, 1);
        // The legs are at 0.18 w and 0.82 w at this height: w / 2 * (1 - 0.64) = 0.18 w.
        p.moveTo(0.18 * w, 0.64);
        p.lineTo(0.82 * w, 0.64);
        break;
    case 'B':
        p.moveTo(0, 1);
        p.lineTo(0, 0);
        bowl(p, 0.5, 0, 0.46);
        p.moveTo(0, 0.46);
        bowl(p, w, 0.46, 1);
        break;
    case 'C': {
        const QRectF o(0, 0, 0.9, 1);
        p.arcMoveTo(o, 45);
        // The open side ends at 0.45 + 0.45 * cos 45° = 0.77, which is why the advance is 0.76 and
        // not the oval's 0.9.
        p.arcTo(o, 45, 270);
        break;
    }
    case 'D':
        p.moveTo(0, 0);
        p.lineTo(0.2, 0);
        p.arcTo(QRectF(-0.3, 0, 1.0, 1.0), 90, -180);
        p.lineTo(0, 1);
        p.closeSubpath();
        break;
    case 'G': {
        const QRectF o(0, 0, 0.86, 1);
        p.arcMoveTo(o, 48);
        // 48 + 312 = 360 ends at the rightmost point, at half height, from where the bar runs
        // inwards.
        p.arcTo(o, 48, 312);
        p.lineTo(0.48, 0.5);
        break;
    }
    case 'I':
        p.moveTo(0, 0);
        p.lineTo(0, 1);
        break;
    case 'N':
        p.moveTo(0, 1);
        p.lineTo(0, 0);
        p.lineTo(w, 1);
        p.lineTo(w, 0);
        break;
    case 'O':
        p.addEllipse(QRectF(0, 0, w, 1));
        break;
    case 'P':
        p.moveTo(0, 1);
        p.lineTo(0, 0);
        bowl(p, w, 0, 0.54);
        break;
    case 'R':
        p.moveTo(0, 1);
        p.lineTo(0, 0);
        bowl(p, 0.56, 0, 0.54);
        p.moveTo(0.26, 0.54);
        p.lineTo(w, 1);
        break;
    case 'S': {
        const QRectF top(0.03, 0, 0.5, 0.5);
        const QRectF bottom(0, 0.5, 0.56, 0.5);
        p.arcMoveTo(top, 25);
        p.arcTo(top, 25, 245);
        // The upper arc ends at 25 + 245 = 270, its lowest point (0.28, 0.5), which is also the
        // top of the lower oval, so the two join without a step.
        p.arcTo(bottom, 90, -245);
        break;
    }
    case 'T':
        p.moveTo(0, 0);
        p.lineTo(w, 0);
        p.moveTo(w / 2, 0);
        p.lineTo(w / 2, 1);
        break;
    case 'U':
        p.moveTo(0, 0);
        p.lineTo(0, 1 - w / 2);
        p.arcTo(QRectF(0, 1 - w, w, w), 180, 180);
        p.lineTo(w, 0);
        break;
    case 'V':
        p.moveTo(0, 0);
        p.lineTo(w / 2, 1);
        p.lineTo(w, 0);
        break;
    default:
        break;
    }
    return p;
}

qreal textWidth(const QString& s, qreal capHeight, qreal gap)
{
    qreal x = 0;
    for (int i = 0; i < s.size(); ++i) {
        // Gaps stand only between characters. "OUT" at gap 0.32 gives 0.9 + 0.32 + 0.64 + 0.32 +
        // 0.62 = 2.8 cap heights; an empty string gives 0.
        if (i > 0)
            x += gap;
        x += advance(s.at(i));
    }
    return x * capHeight;
}

QPainterPath text(const QString& s, qreal capHeight, qreal gap)
{
    QPainterPath out;
    qreal x = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (i > 0)
            x += gap;
        QTransform t;
        t.scale(capHeight, capHeight);
        // Called after scale() but applied to the points first, so x counts in cap heights: x =
        // 1.22 at cap height 20 moves the glyph by 24.4.
        t.translate(x, 0);
        out.addPath(t.map(glyph(s.at(i))));
        x += advance(s.at(i));
    }
    return out;
}

} // namespace StrokeFont
