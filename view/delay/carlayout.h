#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the car picture and the loudspeaker icons sit in the delay page's car view. One table
// for the program and the image generator's contact sheet, so that the sheet shows the layout
// the installer sees.
//
// Positions and sizes are the codes of SpeakerLabel: position 0 left, 1 front, 2 right, 3 sub,
// 4 left inner, 5 right inner; size 0 small, 1 mid, 2 big, 3 sub, 4 full. Rows 0..16 are the
// places along the car (see iconTopLeft).
namespace CarLayout {

// Scales a design length to the view: UiScale in the program, the identity for the sheet.
using Scale = int (*)(double designLength);

// The car picture in a view of the given size: 47 % by 65 % of it, a little below the middle.
QRect carRect(const QSize& view);

// The icon's size before scaling: front icons lie across, side icons upright.
QSize iconDesignSize(int position, int size);

// Top-left corner of an icon of iconSize (already scaled) around the car rectangle car.
QPoint iconTopLeft(const QRect& car, int position, int row, const QSize& iconSize, Scale sx,
                   Scale sy);

} // namespace CarLayout
