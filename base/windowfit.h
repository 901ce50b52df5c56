#pragma once

#include <QRect>
#include <QSize>

// Where the main window goes on a screen. The layout is designed for 1450 x 890 logical
// pixels and scales with the window, so the window keeps that aspect ratio when the screen's
// available area (its geometry less task bars and docks, in logical pixels) cannot hold it.
namespace WindowFit {

// The design size when the area holds it, else the largest size of the design aspect ratio
// that fits (each side rounded down, so it never overlaps the area's edge). A degenerate
// area gives a size of at least 1 x 1.
QSize fittedSize(const QSize& available);

// The window's rectangle on an area. A valid `wanted` rectangle (the one kept from the last
// run, or the current one when the screen changed) keeps its size when the area holds it and
// is refitted otherwise, and keeps its position moved just far enough to lie wholly inside the
// area. Without one the fitted size is centred on the area.
QRect place(const QRect& available, const QRect& wanted = QRect());

} // namespace WindowFit
