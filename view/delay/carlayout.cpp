/*
 * Turns the size of the car view into pixel rectangles: where the car picture goes, how big a
 * loudspeaker icon is before scaling, and where its corner lands. The functions keep no state and
 * work on plain numbers. A caller takes the rectangle from carRect(), scales the size from
 * iconDesignSize() itself, and hands both to iconTopLeft().
 */
#include "carlayout.h"

namespace CarLayout {

QRect carRect(const QSize& view)
{
    // For a view 600 high the car is 390 high, centred on y = 330, so it runs from 135 to 525.
    const int cw = int(view.width() * 0.47);
    const int ch = int(view.height() * 0.65);
    return QRect(int(view.width() * 0.5) - cw / 2, int(view.height() * 0.55) - ch / 2, cw, ch);
}

QSize iconDesignSize(int position, int size)
{
    constexpr int Front = 1, Sub = 3, Small = 0, Mid = 1, SubSize = 3;
    // Either code alone makes it a subwoofer icon, so this test comes before the orientation is
    // chosen.
    if (size == SubSize || position == Sub)
        return QSize(60, 36);
    const bool across = position == Front;
    switch (size) {
    case Small:
        return across ? QSize(24, 16) : QSize(16, 24);
    case Mid:
        return across ? QSize(36, 22) : QSize(22, 36);
    default: // big and full
        return across ? QSize(42, 24) : QSize(24, 42);
    }
}

// The position picks x and the row picks y, but rows 8 to 15 overwrite x, so the position has no
// effect there.
QPoint iconTopLeft(const QRect& C, int position, int row, const QSize& iconSize, Scale sx, Scale sy)
{
    const int XL = C.left() - sx(50);
    const int XR = C.right() + sx(50);
    const int T1 = C.top() - sy(10);
    const int T2 = C.top() + sy(20);
    const int B = C.bottom() + sy(10);
    const int cx = (C.left() + C.right()) / 2;
    const int cy = (C.top() + C.bottom()) / 2;
    const int w = iconSize.width();
    const int h = iconSize.height();

    int x = cx;
    switch (position) {
    case 0: // left
        x = XL - w;
        break;
    case 2: // right
        x = XR;
        break;
    case 4: // left inner
        // With identity scales the icon's right edge ends 10 inside the car's left side; case 5
        // mirrors this.
        x = XL - w + sx(60);
        break;
    case 5: // right inner
        x = XR - sx(60);
        break;
    default:
        break; // front and sub: the car's centre line
    }
    int y = 0;
    switch (row) {
    case 0:
        y = T2 + sy(70);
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
        y = cy + sy(45);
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
        // For w = 60 this icon spans cx - 100 to cx - 40, and row 9 starts at cx + 40.
        x = cx - w - 2 * (w / 3);
        y = B;
        break;
    case 9:
        x = cx + 2 * (w / 3);
        y = B;
        break;
    case 10:
        x = cx - C.width();
        y = B;
        break;
    case 11:
        x = cx + C.width() - 2 * (w / 2);
        y = B;
        break;
    case 12:
        x = cx - w / 2;
        y = T1 - h - sy(25);
        break;
    case 13:
        x = cx - w / 2;
        y = T1 - h;
        break;
    case 14:
        x = cx - w / 2;
        y = T1 + sy(25);
        break;
    case 15:
        x = cx - w / 2;
        y = T1 + sy(55);
        break;
    default: // 16, the D-pillars
        y = B - h - sy(30);
        break;
    }
    return QPoint(x, y);
}

} // namespace CarLayout
