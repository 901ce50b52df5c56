#pragma once

#include <QString>

// Writes a contact sheet of every image on black to `path`, and next to it (the same name with
// "-delay" before the extension) the car with all its loudspeaker icons as the delay page lays
// them out. Needs a GUI application for the labels.
bool writeContactSheet(const QString& path);
