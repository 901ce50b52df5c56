#pragma once

#include <QPainterPath>
#include <QString>

// A small geometric stroke font for the letters and digits drawn into the images, so that the
// art does not depend on the fonts installed where it is built. Glyphs are centre lines in a
// box one unit high (y = 0 cap line, y = 1 base line); they are meant to be stroked with round
// caps and joins, about 0.12 to 0.2 units wide.
namespace StrokeFont {

// The centre line of one character, starting at x = 0. Unknown characters give an empty path.
QPainterPath glyph(QChar c);

// Horizontal extent of a glyph's centre line (without the stroke).
qreal advance(QChar c);

// A line of text: glyphs scaled to the cap height, separated by `gap` cap heights, with the
// left end of the first glyph at x = 0 and the cap line at y = 0.
QPainterPath text(const QString& s, qreal capHeight, qreal gap = 0.32);

// Width of text() for the same arguments.
qreal textWidth(const QString& s, qreal capHeight, qreal gap = 0.32);

} // namespace StrokeFont
