#pragma once

#include "datamanager.h"
#include "paramkey.h"

#include <QList>
#include <QVector>

class DSPDevice;
class ParamImage;

// Where the keys of a kind sit: which of channel, index and source they carry.
enum class ParamPlace : quint8
{
    Global, // device-wide: no channel, no index
    Output, // per output channel
    Band,   // per output channel and band 0..32
    Mix     // per output channel, mixer input and source
};

// What one kind of parameter is, written once. Every generic use of a kind reads it from here:
// DataManager's access by key, the names of the command line and of the window, the unit and
// range a control takes, the order the one writer (ParamWriter) puts values back in.
//
// Adding a parameter: the device getter and setter, a ParamKey kind, one row in
// paramcatalog.cpp and its texts in the catalogs.
struct ParamRow
{
    ParamKey::Kind kind = ParamKey::Invalid;
    const char* kindName = ""; // as logs name it: "BandGain"
    ParamPlace place = ParamPlace::Global;
    // The command line's name: the whole key of a device-wide value ("sub.gain"), the last part
    // otherwise ("level", "gain"). A band kind has one name on the EQ bands 0..30 and one on
    // the crossovers 31 and 32; nullptr where the kind has no value.
    const char* name = nullptr;
    const char* crossoverName = nullptr;
    // Source texts of the window's names (translation context "ParamName"): %1 the output,
    // %2 the band or mixer input, %3 the source, all counted from 1. Band kinds name the
    // high-pass and the low-pass filter in texts of their own.
    const char* displayName = nullptr;
    const char* highPassName = nullptr;
    const char* lowPassName = nullptr;
    // The unit of the values ("dB", "ms", "Hz", "°"), a source text in "ParamName"; empty for
    // switches, codes and plain numbers.
    const char* unit = "";
    ParamRange range;
    bool isSwitch = false;
    // Where a batched write puts the kind: lower ranks go first (see ParamWriter).
    int writeRank = 0;
    // How the window shows a value when it differs from the model's: factor, decimals and unit
    // (a sub share of 0.25 is "25 %", a slope order of 2 is "12 dB/oct"). Decimals -1 and
    // unit nullptr take the range's decimals and the unit.
    double shownScale = 1.0;
    int shownDecimals = -1;
    const char* shownUnit = nullptr;
    // The value of a key of this kind through the device getters, units as in ParamKey. Only
    // called for keys the catalogue knows, on channels the device has.
    double (*read)(const DSPDevice& device, const ParamKey& key) = nullptr;
    // The value as a parameter image stores it (a scene slot, a preset file, the working image
    // with the bands a bypassed channel keeps); nullptr for the device-wide values, which no
    // scene holds.
    double (*readImage)(const ParamImage& image, const ParamKey& key) = nullptr;
    // A value that travels in one packet with a switch (a level and its on/off): the switch's
    // kind, and the edit of both at once. Invalid and nullptr for the others.
    ParamKey::Kind pairedSwitch = ParamKey::Invalid;
    void (*writeWithSwitch)(DataManager& data, const ParamKey& key, double v, bool on) = nullptr;
    // The edit of a key of this kind: the named DataManager operation with its checks, clamps,
    // group rules and packets, or for a kind without one DataManager::writeOne with the
    // device setter.
    void (*write)(DataManager& data, const ParamKey& key, double v,
                  DataManager::EqScope scope) = nullptr;

    int decimalsShown() const { return shownDecimals >= 0 ? shownDecimals : range.decimals; }
    const char* unitShown() const { return shownUnit ? shownUnit : unit; }
};

class ParamCatalog
{
public:
    // The write ranks (ParamRow::writeRank).
    enum Rank
    {
        // A speaker type goes first and alone: written as a role it would bring its default
        // crossover, which the bands written after it would only overwrite.
        SpeakerRank,
        // Bands next, each as one record (a band travels whole).
        BandRank,
        // Everything else.
        ValueRank
    };

    // Every row, in the order a listing shows the kinds: the device-wide values, then a
    // channel's output values, its bands, its mixer cross-points.
    static const QVector<ParamRow>& rows();
    // The row of a kind; nullptr for Invalid, All and KindCount.
    static const ParamRow* row(ParamKey::Kind kind);
    // The row of a key the catalogue knows (see isKnown); nullptr otherwise.
    static const ParamRow* row(const ParamKey& key);
    // Whether the key names a value: a kind with a row, channel 0..15 where the kind has one,
    // a band the kind has a value on, mixer input and source in range and reached by the
    // source.
    static bool isKnown(const ParamKey& key);
    // The value a switch travels with (OutputLevel for OutputOn); nullptr for other kinds.
    static const ParamRow* pairedValue(ParamKey::Kind switchKind);
    // The name a band kind has on band b (ParamRow::name or crossoverName).
    static const char* nameOn(const ParamRow& row, int band);
    // Every key of a device with the given output channel and mixer input counts, in listing
    // order: the device-wide values, then channel by channel, then the mixer.
    static QList<ParamKey> keys(int outputCount, int mixInputCount);
};
