#pragma once

// What the EQ panel tests read from the simulated device and how they drive the controls.

#include "panelrig.h"
#include "spintyping.h"
#include "wheelturn.h"

#include <QAbstractSpinBox>
#include <QWheelEvent>
#include <QtTest>

// A field of EQ band `band` (a BandField offset) of output channel chn in the device's image.
inline float simBand(PanelRig& rig, int chn, int band, int field)
{
    return PanelRig::floatAt(rig.sim().image(), size_t(chn * I16O16Layout.chnSize +
                                                       I16O16Layout.bandOffset(band) + field));
}

inline float simChn(PanelRig& rig, int chn, int offset)
{
    return PanelRig::floatAt(rig.sim().image(), size_t(chn * I16O16Layout.chnSize + offset));
}
