#pragma once

#include <QHashFunctions>
#include <QMetaType>

class QDebug;

// Names one editable value of the parameter model: what it is and where it sits (channel,
// band or input, source). Both device families use the same keys; the channel and input
// counts of the current device decide which keys exist. A plain value: compare it, hash it,
// copy it, send it through queued signals.
//
// The value behind a key is always a double (see DataManager::value):
// - levels and gains in dB, delays and times in ms, frequencies in whole Hz;
// - flags as 0.0 / 1.0 (OutputOn 1 = playing, the master "On" keys 1 = not muted);
// - Polarity in degrees (0 or 180), SpeakerType the type code 0..28;
// - BandType 0 peaking, 8 all-pass; FilterOrder the crossover slope order 0..8 (0 = off,
//   n = 6n dB per octave); FilterCharacteristic 0 Butterworth, 1 Bessel, 2 Linkwitz (it
//   travels in the band's Q as 0.70710677 + 0.013 t);
// - Source and SubSource the source index 0..4.
//
// The kind All is the wildcard: "every value may have changed" (a whole image was loaded).
struct ParamKey
{
    enum Kind : quint8
    {
        Invalid,
        All,
        // Per output channel.
        OutputLevel,
        OutputOn,
        Polarity,
        SpeakerType,
        Delay,
        EqBypass,
        // Per output channel and band: gain, Q and type for bands 0..30, frequency for 0..32,
        // order and characteristic for the crossovers 31 (high-pass) and 32 (low-pass).
        BandGain,
        BandFreq,
        BandQ,
        BandType,
        FilterOrder,
        FilterCharacteristic,
        // Per output channel, input and source: the mixer cross-points.
        MixGain,
        MixOn,
        // Device-wide.
        Source,
        SubSource,
        SubGain,
        SubGainOn,
        SubAttack,
        SubDelay,
        SubThreshold,
        NoiseGateOn,
        NoiseThreshold,
        NoiseAttack,
        NoiseDelay,
        InputMasterLevel,
        InputMasterOn,
        OutputMasterLevel,
        OutputMasterOn,
        KindCount
    };

    static constexpr int HpfBand = 31;
    static constexpr int LpfBand = 32;

    Kind kind = Invalid;
    qint8 channel = -1; // output channel 0..15, -1 for device-wide values
    qint8 index = -1;   // band 0..32 or mixer input, -1 when the kind has none
    qint8 source = -1;  // mixer source 0..4, -1 when the kind has none

    constexpr ParamKey() = default;

    static constexpr ParamKey all() { return ParamKey(All, -1, -1, -1); }
    static constexpr ParamKey global(Kind k) { return ParamKey(k, -1, -1, -1); }
    static constexpr ParamKey output(Kind k, int chn) { return ParamKey(k, chn, -1, -1); }
    static constexpr ParamKey band(Kind k, int chn, int band) { return ParamKey(k, chn, band, -1); }
    static constexpr ParamKey mix(Kind k, int chn, int input, int source)
    {
        return ParamKey(k, chn, input, source);
    }

    // Shorthands for the keys panels use most.
    static constexpr ParamKey outputLevel(int chn) { return output(OutputLevel, chn); }
    static constexpr ParamKey outputOn(int chn) { return output(OutputOn, chn); }
    static constexpr ParamKey polarity(int chn) { return output(Polarity, chn); }
    static constexpr ParamKey speakerType(int chn) { return output(SpeakerType, chn); }
    static constexpr ParamKey delay(int chn) { return output(Delay, chn); }
    static constexpr ParamKey eqBypass(int chn) { return output(EqBypass, chn); }
    static constexpr ParamKey bandGain(int chn, int b) { return band(BandGain, chn, b); }
    static constexpr ParamKey bandFreq(int chn, int b) { return band(BandFreq, chn, b); }
    static constexpr ParamKey bandQ(int chn, int b) { return band(BandQ, chn, b); }
    static constexpr ParamKey bandType(int chn, int b) { return band(BandType, chn, b); }
    static constexpr ParamKey filterOrder(int chn, int b) { return band(FilterOrder, chn, b); }
    static constexpr ParamKey filterCharacteristic(int chn, int b)
    {
        return band(FilterCharacteristic, chn, b);
    }
    static constexpr ParamKey mixGain(int chn, int input, int src)
    {
        return mix(MixGain, chn, input, src);
    }
    static constexpr ParamKey mixOn(int chn, int input, int src)
    {
        return mix(MixOn, chn, input, src);
    }

    bool isValid() const { return kind != Invalid; }
    bool isWildcard() const { return kind == All; }
    // Whether a change announced with key `changed` concerns this key: the key itself, the
    // wildcard, or the EQ bypass of the key's channel for a band key (bypassed bands read flat).
    bool matches(const ParamKey& changed) const
    {
        return changed.kind == All || changed == *this ||
               (changed.kind == EqBypass && isBandKind() && changed.channel == channel);
    }
    bool isBandKind() const { return kind >= BandGain && kind <= FilterCharacteristic; }
    bool isMixKind() const { return kind == MixGain || kind == MixOn; }
    bool isChannelKind() const { return kind >= OutputLevel && kind <= MixOn; }
    // The kinds whose value is a switch, 0.0 or 1.0 (ParamCatalog).
    bool isSwitch() const;

    // The kind's name as used in logs ("BandGain").
    static const char* kindName(Kind k);

    friend constexpr bool operator==(const ParamKey& a, const ParamKey& b)
    {
        return a.kind == b.kind && a.channel == b.channel && a.index == b.index &&
               a.source == b.source;
    }
    friend constexpr bool operator!=(const ParamKey& a, const ParamKey& b) { return !(a == b); }
    // An arbitrary but fixed order, so that keys can live in sorted containers.
    friend constexpr bool operator<(const ParamKey& a, const ParamKey& b)
    {
        return a.packed() < b.packed();
    }

    constexpr quint32 packed() const
    {
        return quint32(kind) << 24 | quint32(quint8(channel)) << 16 | quint32(quint8(index)) << 8 |
               quint32(quint8(source));
    }

private:
    constexpr ParamKey(Kind k, int chn, int idx, int src)
        : kind(k)
        , channel(qint8(chn))
        , index(qint8(idx))
        , source(qint8(src))
    {
    }
};

inline size_t qHash(const ParamKey& key, size_t seed = 0) noexcept
{
    return qHash(key.packed(), seed);
}

// "ParamKey(BandGain chn 2 band 5)", "ParamKey(MixGain chn 0 input 3 source 1)".
QDebug operator<<(QDebug dbg, const ParamKey& key);

Q_DECLARE_METATYPE(ParamKey)

// What a control may show for a key: its limits, the step of one click or wheel notch, and
// the number of decimals worth showing.
struct ParamRange
{
    double min = 0.0;
    double max = 0.0;
    double step = 1.0;
    int decimals = 0;

    bool contains(double v) const { return v >= min && v <= max; }
    friend bool operator==(const ParamRange& a, const ParamRange& b)
    {
        return a.min == b.min && a.max == b.max && a.step == b.step && a.decimals == b.decimals;
    }
};
