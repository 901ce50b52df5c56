#pragma once

#include "paramkey.h"

#include <QString>

// The name of a value as the user reads it, translated in the context "ParamName": "Output 3
// level", "Output 1 band 12 gain", "Mixer output 3 input 2", "Noise gate threshold".
// Channels, bands and inputs are counted from 1. Empty for keys that name nothing.
QString paramDisplayName(const ParamKey& key);
