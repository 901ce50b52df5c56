#pragma once

#include "paramkey.h"

#include <QVector>

class DataManager;
class ParamSnapshot;

// One value a write gives a key (units as in ParamKey).
struct ParamValue
{
    ParamKey key;
    double value = 0.0;
};

// The one writer: a set of values written to the current device through DataManager, in the
// catalogue's write order (ParamRow::writeRank, then the order a listing shows the keys in):
// speaker types, then bands, then everything else. Undo and redo, the A/B switch, the filter
// import, the automatic EQ and `ruvoctl set` all write through here; only the mode differs.
//
// Keys the catalogue does not know are dropped. Returns the number of values written.
class ParamWriter
{
public:
    enum Mode
    {
        // Each value as a control edits it: the catalogue row's write operation with its
        // checks and clamps, and the link rules of the output strips (ChannelLinks): a level
        // change of a linked channel moves its partners by as much, a band edit of a linked
        // channel reaches its partners as the EQ group edit of the window would (relative to
        // the key's channel). A partner whose same key is named too takes its own value. The
        // window's current EQ group plays no part. A speaker type brings its role's default
        // crossover, as on the output strips.
        Edit,
        // Values a version of the configuration held, put back exactly (no link rule: the
        // partners' values are part of the version): only the values that
        // differ from what the unit holds are written; a speaker type goes alone (its default
        // crossover would only be overwritten), each band with any changed value travels as
        // one record built from the values it is to have and what the unit holds (so a change
        // of gain, frequency and Q is one packet, and a bypassed channel's bands come back as
        // stored, not as the flat bands it reads), and the values that share a packet go
        // together: level and switch of a channel, of a master side, share and switch of the
        // sub mix.
        Restore,
        // Whole bands from elsewhere (a filter file, the automatic EQ): every band named is
        // written as one record and made an active band, also where nothing differs.
        Load
    };

    static int write(DataManager* data, const QVector<ParamValue>& values, Mode mode);
    // Restore with a version of what the unit holds now already at hand (taken just before):
    // the unit is made to hold target where it differs from from.
    static int restore(DataManager* data, const ParamSnapshot& from, const ParamSnapshot& target);
};
