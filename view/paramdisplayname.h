#pragma once

#include "paramkey.h"

#include <QString>

// Names of the parameter keys and their values as people read them, in the user's language
// (translation context "ParamName"). Channels, bands, inputs and sources are counted from 1:
// "Output 3 level", "Output 1 band 12 gain", "Output 2 high-pass frequency",
// "Mixer output 3 input 2 source 1 level". Empty for keys that name nothing.
QString paramDisplayName(const ParamKey& key);
// A value of the key's kind as text: numbers with the decimals the kind is edited with,
// switches as "on" / "off", speaker types, filter types, crossover characteristics and
// sources by name, a crossover slope of order 0 as "off".
QString paramDisplayValue(const ParamKey& key, double value);
// The unit shown beside the key's values ("dB", "Hz", "ms", "°", "%", "dB/oct"); empty for
// kinds whose values are words or plain numbers.
QString paramDisplayUnit(const ParamKey& key);
