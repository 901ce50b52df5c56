/*
 * Lowers the pixel size step by step, measuring the whole text again each time, until it fits or
 * the minimum is reached.
 */
#include "textfit.h"

#include <QFontMetrics>
#include <QStringList>

namespace TextFit {

namespace {

bool fits(const QFont& font, const QStringList& lines, int width, int height)
{
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, fm.horizontalAdvance(line));
    const int lineCount = int(lines.size());
    // A single line is measured by its drawn glyphs alone; three lines with a spacing of 15 and a
    // height of 14 take 2 * 15 + 14 = 44.
    const int ink = lineCount <= 1 ? fm.tightBoundingRect(lines.value(0)).height()
                                   : fm.lineSpacing() * (lineCount - 1) + fm.height();
    return widest <= width && ink <= height;
}

} // namespace

QFont shrunk(const QFont& font, const QString& text, int width, int height)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QFont f = font;
    int px = f.pixelSize();
    if (px <= 0)
        return font; // sized in points: left as it is
    // A font already below the minimum skips the loop and comes back unchanged.
    while (px > MinimumPixelSize && !fits(f, lines, width, height)) {
        --px;
        f.setPixelSize(px);
    }
    return f;
}

} // namespace TextFit
