/*
 * Gives parameter keys a readable form for logs. The stream operator takes the kind's name from
 * kindName and appends only the parts of the key that are set.
 */
#include "paramkey.h"

#include <QDebug>

const char* ParamKey::kindName(Kind k)
{
    // Indexed by the Kind value, so the entries must follow the enum's order; a kind inserted in
    // the enum needs its name at the same place here.
    static const char* const names[KindCount] = {"Invalid",        "All",
                                                 "OutputLevel",    "OutputOn",
                                                 "Polarity",       "SpeakerType",
                                                 "Delay",          "EqBypass",
                                                 "BandGain",       "BandFreq",
                                                 "BandQ",          "BandType",
                                                 "FilterOrder",    "FilterCharacteristic",
                                                 "MixGain",        "MixOn",
                                                 "Source",         "SubSource",
                                                 "SubGain",        "SubGainOn",
                                                 "SubAttack",      "SubDelay",
                                                 "SubThreshold",   "NoiseGateOn",
                                                 "NoiseThreshold", "NoiseAttack",
                                                 "NoiseDelay",     "InputMasterLevel",
                                                 "InputMasterOn",  "OutputMasterLevel",
                                                 "OutputMasterOn"};
    // KindCount itself and larger values lie past the table and give "Unknown".
    return k < KindCount ? names[k] : "Unknown";
}

QDebug operator<<(QDebug dbg, const ParamKey& key)
{
    // Restores the caller's stream settings on return, so nospace() doesn't leak into the rest of
    // the log line.
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "ParamKey(" << ParamKey::kindName(key.kind);
    if (key.channel >= 0)
        dbg << " chn " << int(key.channel);
    // The index is a mixer input for mix kinds and a band otherwise; -1 means unset and is left
    // out.
    if (key.index >= 0)
        dbg << (key.isMixKind() ? " input " : " band ") << int(key.index);
    if (key.source >= 0)
        dbg << " source " << int(key.source);
    dbg << ')';
    return dbg;
}
