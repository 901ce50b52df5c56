// Window chrome: title bar logo and buttons, the dialog close icon, the menu bar and its
// buttons, the main logo and the large panel backgrounds.

#include "artkit.h"
#include "strokefont.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

QPen glyphPen(const QColor& c, qreal width)
{
    // Round caps add half the pen width beyond each end point, so a glyph's ink reaches slightly
    // further than its coordinates.
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Title bar glyphs live in a 16 x 16 box; lines sit on pixel centres so they stay sharp at 1x.
void minimizeGlyph(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c, 1.2));
    p.drawLine(QPointF(3.5, 11.5), QPointF(12.5, 11.5));
}

void maximizeGlyph(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 3.5, 9, 9));
    // A second line one unit below the top edge thickens it into the window's title strip. The
    // frame spans 3.5 to 12.5, the same width as the minimize line.
    p.drawLine(QPointF(3.5, 4.5), QPointF(12.5, 4.5));
}

void restoreGlyph(QPainter& p, const QColor& c)
{
    p.setPen(glyphPen(c, 1.1));
    p.setBrush(Qt::NoBrush);
    // Only the visible part of the rear window is traced, as an open path. It starts on the front
    // window's top edge at y = 5.5 and ends on its right edge at x = 10.5. The front rectangle has
    // no fill, so a full rear frame would show through it.
    QPainterPath back;
    back.moveTo(5.5, 5.5);
    back.lineTo(5.5, 2.5);
    back.lineTo(13.5, 2.5);
    back.lineTo(13.5, 10.5);
    back.lineTo(10.5, 10.5);
    p.drawPath(back);
    p.drawRect(QRectF(2.5, 5.5, 8, 8));
}

void closeGlyph(QPainter& p, const QPointF& centre, qreal half, const QColor& c, qreal width)
{
    p.setPen(glyphPen(c, width));
    // The arms reach half units from the centre on both axes: centre 8 and half 4.5 give 3.5 to
    // 12.5, in line with the other title bar glyphs.
    p.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    p.drawLine(centre + QPointF(half, -half), centre + QPointF(-half, half));
}

// The logo mark: three level bars rising to the right, in the accent colour.
void logoMark(QPainter& p, const QRectF& box)
{
    // Bars start 1.6 bar widths apart, so three of them take 2 * 1.6 + 1 = 4.2 widths and exactly
    // fill the box. Changing the spacing or the number of bars means changing this divisor too.
    const qreal bar = box.width() / 4.2;
    // Fractions of the box height: the middle bar fills it, the right one reaches 72 percent.
    const qreal heights[] = {0.48, 1.0, 0.72};
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const qreal h = box.height() * heights[i];
        // y grows downwards, so subtracting h from the bottom makes all bars stand on one base
        // line.
        const QRectF r(box.left() + i * bar * 1.6, box.bottom() - h, bar, h);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, Palette::AccentLight);
        g.setColorAt(0.35, Palette::Accent);
        g.setColorAt(1, Palette::AccentDeep);
        p.setBrush(g);
        p.drawRoundedRect(r, bar / 2, bar / 2);
    }
    p.restore();
}

void wordmark(QPainter& p, const QPointF& topLeft, qreal capHeight, qreal stroke,
              const QBrush& brush, const QString& text = QStringLiteral("RUVO"), qreal gap = 0.32)
{
    // The path is built at the origin and then moved into place. The pen is centred on it, so the
    // ink extends stroke / 2 beyond topLeft; callers that need an exact left edge add that
    // themselves. Taking a brush instead of a colour lets the text carry a gradient.
    QPainterPath path = StrokeFont::text(text, capHeight, gap);
    path.translate(topLeft);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(brush, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void titleLogo(QPainter& p, const QSizeF& s)
{
    const qreal cap = 11;
    // Centres the capitals vertically: a height of 20 and a cap of 11 give top = 4.5. The mark and
    // the letters share top and cap, so they line up.
    const qreal top = (s.height() - cap) / 2;
    logoMark(p, QRectF(4, top, 12, cap));
    wordmark(p, QPointF(24, top), cap, 2.0, Palette::TitleInk);
}

void mainLogo(QPainter& p, const QSizeF& s)
{
    // Wordmark centred, a response curve sweeping under it, the product line below.
    const qreal cap = 46;
    const qreal stroke = 7;
    const qreal markW = 34;
    // The gap of 0.36 must be the one passed to wordmark() below; otherwise the measured width
    // differs from the drawn one and the logo sits off centre.
    const qreal textW = StrokeFont::textWidth(QStringLiteral("RUVO"), cap, 0.36);
    // Mark, a space of 18 and the letters are centred as one block.
    const qreal total = markW + 18 + textW;
    const qreal left = (s.width() - total) / 2;
    const qreal top = 14;

    // A faint warm glow behind the mark keeps the logo from looking flat on black.
    QRadialGradient glow(QPointF(s.width() / 2, top + cap / 2), s.width() * 0.45);
    // An alpha of only 34 out of 255 keeps the glow faint. It is painted first so that the mark
    // and letters lie on top.
    glow.setColorAt(0, Art::alpha(Palette::Accent, 34));
    glow.setColorAt(1, Art::alpha(Palette::Accent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(s.width() / 2, top + cap / 2), s.width() * 0.45, s.height() * 0.45);

    logoMark(p, QRectF(left, top, markW, cap));
    QLinearGradient face(0, top, 0, top + cap);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(196, 198, 204));
    // The extra stroke / 2 makes up for the pen's overhang, so the ink, not the path, starts 18
    // units after the mark.
    wordmark(p, QPointF(left + markW + 18 + stroke / 2, top), cap, stroke, face,
             QStringLiteral("RUVO"), 0.36);

    // The response curve: a gentle bass lift, a dip and a treble shelf, fading at both ends.
    const qreal y0 = top + cap + 18;
    // With top 14 and cap 46, y0 is 78. Smaller y is higher on screen, so y0 - 9 is the lift and
    // y0 + 6 the dip. The control points on both sides of the joint at 0.48 lie 0.18 of the width
    // and 4 units away in opposite directions, which keeps the curve smooth there.
    QPainterPath curve;
    curve.moveTo(left - 6, y0 - 5);
    curve.cubicTo(left + total * 0.18, y0 - 9, left + total * 0.3, y0 + 6, left + total * 0.48,
                  y0 + 2);
    curve.cubicTo(left + total * 0.66, y0 - 2, left + total * 0.78, y0 - 7, left + total + 6,
                  y0 - 6);
    // Runs over the same x range as the curve, so both ends, 6 units outside the block, are fully
    // transparent.
    QLinearGradient line(left - 6, 0, left + total + 6, 0);
    line.setColorAt(0, Art::alpha(Palette::AccentDeep, 0));
    line.setColorAt(0.2, Palette::AccentDeep);
    line.setColorAt(0.8, Palette::Accent);
    line.setColorAt(1, Art::alpha(Palette::Accent, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(line), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);

    const qreal smallCap = 9;
    const QString sub = QStringLiteral("DSP TUNING");
    // Measured with the same gap of 0.9 that is used for drawing, so the line is centred on its
    // own width rather than under the mark.
    const qreal subW = StrokeFont::textWidth(sub, smallCap, 0.9);
    wordmark(p, QPointF((s.width() - subW) / 2, y0 + 16), smallCap, 1.5, Palette::Dim, sub, 0.9);
}

void menuBarBackground(QPainter& p, const QSizeF& s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(44, 44, 47));
    g.setColorAt(0.5, QColor(28, 28, 30));
    g.setColorAt(1, QColor(16, 16, 17));
    // The whole area is filled first, then single rows are laid over it. In a height of 42, row 0
    // is light, row 40 black and row 41 accent. No column differs from another, so the image can
    // be repeated or stretched sideways.
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    p.fillRect(QRectF(0, 0, s.width(), 1), QColor(72, 72, 77));
    p.fillRect(QRectF(0, s.height() - 2, s.width(), 1), Palette::Black);
    p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), Palette::AccentDeep);
}

enum class ButtonState
{
    Normal,
    Hover,
    On
};

void menuButton(QPainter& p, const QSizeF& s, ButtonState state)
{
    // Leaves one unit free at the sides and two above and below: 83 x 42 gives a plate of 81 x 38
    // with its bottom at 40.
    const QRectF r(1, 2, s.width() - 2, s.height() - 4);
    // There is no default case, so a state added to the enum draws nothing until it gets a case
    // here.
    switch (state) {
    case ButtonState::Normal:
        Art::plate(p, r, 4, QColor(66, 67, 72), QColor(30, 30, 33), QColor(8, 8, 9),
                   QColor(255, 255, 255, 60));
        break;
    case ButtonState::Hover:
        Art::plate(p, r, 4, QColor(86, 87, 93), QColor(42, 42, 46), QColor(8, 8, 9),
                   QColor(255, 255, 255, 80));
        // An accent hairline at the bottom announces the hover without shouting.
        p.fillRect(QRectF(r.left() + 6, r.bottom() - 2, r.width() - 12, 1),
                   Art::alpha(Palette::Accent, 200));
        break;
    case ButtonState::On:
        Art::plate(p, r, 4, QColor(250, 160, 30), QColor(200, 92, 0), QColor(60, 26, 0),
                   QColor(255, 230, 170, 150));
        break;
    }
}

void bandBackground(QPainter& p, const QSizeF& s)
{
    // The band behind the second row of the main page: a dark brushed plate.
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(34, 34, 37));
    // The first stop ends at 12 percent, about 22 of 185 rows, so the lighter edge stays short and
    // the rest darkens slowly.
    g.setColorAt(0.12, QColor(24, 24, 26));
    g.setColorAt(1, QColor(12, 12, 13));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    // This gradient runs sideways: the accent row is strongest in the middle and vanishes at both
    // ends.
    QLinearGradient top(0, 0, s.width(), 0);
    top.setColorAt(0, Art::alpha(Palette::AccentDeep, 0));
    top.setColorAt(0.5, Art::alpha(Palette::AccentDeep, 170));
    top.setColorAt(1, Art::alpha(Palette::AccentDeep, 0));
    p.fillRect(QRectF(0, 0, s.width(), 1), top);
    p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), QColor(58, 58, 62));
}

void mixTitleBackground(QPainter& p, const QSizeF& s)
{
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(40, 40, 43));
    g.setColorAt(0.6, QColor(24, 24, 26));
    g.setColorAt(1, QColor(16, 16, 17));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    p.fillRect(QRectF(0, 0, s.width(), 1), QColor(70, 70, 75));
    // The accent row closes the plate directly, without the black row the menu bar has above its
    // own.
    p.fillRect(QRectF(0, s.height() - 1, s.width(), 1), Palette::AccentDeep);
}

} // namespace

void addChromeArt(ArtCatalog& catalog)
{
    // Each entry gives the name, the size, whether a 2x image is written too, and the draw
    // function. Functions that need a colour or state are wrapped in a lambda to fit that
    // signature.
    catalog.push_back({QStringLiteral("titleLogo"), QSize(96, 20), true, titleLogo});
    catalog.push_back(
        {QStringLiteral("titleMinimize"), QSize(16, 16), true, [](QPainter& p, const QSizeF&) {
             minimizeGlyph(p, Palette::TitleInk);
         }});
    catalog.push_back(
        {QStringLiteral("titleMaximize"), QSize(16, 16), true, [](QPainter& p, const QSizeF&) {
             maximizeGlyph(p, Palette::TitleInk);
         }});
    catalog.push_back(
        {QStringLiteral("titleRestore"), QSize(16, 16), true, [](QPainter& p, const QSizeF&) {
             restoreGlyph(p, Palette::TitleInk);
         }});
    catalog.push_back(
        {QStringLiteral("titleClose"), QSize(16, 16), true, [](QPainter& p, const QSizeF&) {
             closeGlyph(p, QPointF(8, 8), 4.5, Palette::TitleInk, 1.3);
         }});
    catalog.push_back(
        {QStringLiteral("titleCloseHover"), QSize(16, 16), true, [](QPainter& p, const QSizeF&) {
             // Same centre, size and line width as titleClose; only the colour differs, so
             // swapping the two images does not move the cross.
             closeGlyph(p, QPointF(8, 8), 4.5, Palette::Text, 1.3);
         }});
    // The dialog frame's close button: 27 x 20 on the light title strip.
    catalog.push_back(
        {QStringLiteral("window-close"), QSize(27, 20), true, [](QPainter& p, const QSizeF& s) {
             closeGlyph(p, QPointF(s.width() / 2, s.height() / 2), 4.5, Palette::TitleInk, 1.4);
         }});
    // false means only the 1x image is written, as for the two large backgrounds at the end.
    catalog.push_back({QStringLiteral("menuBarBg"), QSize(16, 42), false, menuBarBackground});
    // The three button images share one size and one plate rectangle, so changing state cannot
    // shift the button's outline.
    catalog.push_back(
        {QStringLiteral("menuFunBtn"), QSize(83, 42), true, [](QPainter& p, const QSizeF& s) {
             menuButton(p, s, ButtonState::Normal);
         }});
    catalog.push_back(
        {QStringLiteral("menuFunBtnHover"), QSize(83, 42), true, [](QPainter& p, const QSizeF& s) {
             menuButton(p, s, ButtonState::Hover);
         }});
    catalog.push_back(
        {QStringLiteral("menuFunBtnOn"), QSize(83, 42), true, [](QPainter& p, const QSizeF& s) {
             menuButton(p, s, ButtonState::On);
         }});
    catalog.push_back({QStringLiteral("logo"), QSize(300, 120), true, mainLogo});
    catalog.push_back({QStringLiteral("aListBg2"), QSize(1440, 185), false, bandBackground});
    catalog.push_back({QStringLiteral("mixTitleBg"), QSize(1325, 100), false, mixTitleBackground});
}
