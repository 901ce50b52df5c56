#pragma once

#include "paramkey.h"

#include <QList>
#include <QString>

// Text names of the parameter keys, for scripts and the command line. Channels, bands, mixer
// inputs and sources are counted from 1, as users count them:
//
//   out<c>.level | .on | .polarity | .speaker | .delay | .eqbypass
//   out<c>.eq<b>.gain | .freq | .q | .type              (b = 1..31)
//   out<c>.hpf.freq | .order | .type                     (crossover: type 0 Butterworth,
//   out<c>.lpf.freq | .order | .type                      1 Bessel, 2 Linkwitz)
//   mix.out<c>.in<i>.src<s>.gain | .on                   (s = 1..5)
//   source | sub.source | sub.gain | sub.on | sub.attack | sub.delay | sub.threshold
//   noise.on | noise.threshold | noise.attack | noise.delay
//   master.in.level | master.in.on | master.out.level | master.out.on
//
// Values keep the model's units (ParamKey): dB, ms, Hz, degrees, flags 0/1, the speaker type
// code 0..28 and the source index 0..4.
namespace ParamKeyName {

// The name of a key; empty for keys that name nothing (DataManager::isKnown is false).
QString format(const ParamKey& key);
// The key a name stands for; an invalid key when the text is no name (case-insensitive,
// spaces around it ignored).
ParamKey parse(const QString& name);
// The unit of a kind's values as shown beside them: "dB", "ms", "Hz", "°" or empty.
QString unit(ParamKey::Kind kind);
// Every key of a device with the given output channel and mixer input counts, in the order a
// listing shows them: the device-wide values, then channel by channel, then the mixer.
QList<ParamKey> allKeys(int outputCount, int mixInputCount);

} // namespace ParamKeyName
