#pragma once

#include <QFont>
#include <QString>

// Texts whose length the user decides (speaker roles, names) in boxes whose size the window
// decides: the font is made smaller, one pixel at a time, until every line of the text fits
// the room, but never below MinimumPixelSize.
namespace TextFit {

constexpr int MinimumPixelSize = 6;

// `font` itself when the text fits; room: the width and height the text may take.
QFont shrunk(const QFont& font, const QString& text, int width, int height);

} // namespace TextFit
