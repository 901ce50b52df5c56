/*
 * Looks up a kind's catalogue row to tell whether it is a switch and what logs call it, and prints
 * keys for debug output.
 */
#include "paramkey.h"

#include "paramcatalog.h"

#include <QDebug>

bool ParamKey::isSwitch() const
{
    const ParamRow* row = ParamCatalog::row(kind);
    return row && row->isSwitch;
}

const char* ParamKey::kindName(Kind k)
{
    // Invalid and All have no row, so without these two tests both would come out as "Unknown".
    if (k == Invalid)
        return "Invalid";
    if (k == All)
        return "All";
    const ParamRow* row = ParamCatalog::row(k);
    return row ? row->kindName : "Unknown";
}

QDebug operator<<(QDebug dbg, const ParamKey& key)
{
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "ParamKey(" << ParamKey::kindName(key.kind);
    if (key.channel >= 0)
        dbg << " chn " << int(key.channel);
    if (key.index >= 0)
        dbg << (key.isMixKind() ? " input " : " band ") << int(key.index);
    if (key.source >= 0)
        dbg << " source " << int(key.source);
    dbg << ')';
    return dbg;
}
