#pragma once

#include <QColor>

// The colours that tell the output channels apart on the curves and the mixer. Kept apart from
// the speaker types so that the parameter model builds without the GUI library.

// Colour of an output channel's curve and panels (ids 0..15); invalid for other ids.
QColor channelColor(int chnId);

// Colour shared by the channel pair chnId / 2 (ids 0..23); invalid for other ids.
QColor channelPairColor(int chnId);
