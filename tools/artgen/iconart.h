#pragma once

#include "artkit.h"

#include <QString>

// The program's icon: one drawing (an SVG file), rendered for the window and for the desktop's
// icon theme.
namespace IconArt {

// The pixel sizes of the hicolor theme the icon is installed in.
const QList<int>& themeSizes();

// Adds "appicon" (256 x 256, the window's icon) drawn from the SVG file.
bool addIconArt(ArtCatalog& catalog, const QString& svgPath);

// Writes <dir>/<n>x<n>/apps/<name>.png for every theme size.
bool writeThemeIcons(const QString& svgPath, const QString& dir, const QString& name);

} // namespace IconArt
