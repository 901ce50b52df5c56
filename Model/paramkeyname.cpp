/*
 * Translates parameter keys into dotted text names and back, and lists the keys of a device. The
 * tables pair each kind with its word, and both format and parse read them, so a word changed in a
 * table changes in both directions at once. format picks a name shape from the key's kind and
 * index; parse tries the device-wide words first, then the mixer, band and channel patterns,
 * turning 1-based counts into 0-based ones. DataManager::isKnown has the last word on which
 * patterned names and listed keys exist.
 */
#include "paramkeyname.h"

#include "datamanager.h"
#include "imagelayout.h"

#include <QRegularExpression>

namespace {

// The name is complete as it stands: the kind alone identifies such a key, so no channel or count
// goes into it.
struct GlobalName
{
    ParamKey::Kind kind;
    const char* name;
};

// Device-wide keys, in listing order.
constexpr GlobalName kGlobalNames[] = {
    {ParamKey::Source, "source"},
    {ParamKey::InputMasterLevel, "master.in.level"},
    {ParamKey::InputMasterOn, "master.in.on"},
    {ParamKey::OutputMasterLevel, "master.out.level"},
    {ParamKey::OutputMasterOn, "master.out.on"},
    {ParamKey::SubSource, "sub.source"},
    {ParamKey::SubGain, "sub.gain"},
    {ParamKey::SubGainOn, "sub.on"},
    {ParamKey::SubAttack, "sub.attack"},
    {ParamKey::SubDelay, "sub.delay"},
    {ParamKey::SubThreshold, "sub.threshold"},
    {ParamKey::NoiseGateOn, "noise.on"},
    {ParamKey::NoiseThreshold, "noise.threshold"},
    {ParamKey::NoiseAttack, "noise.attack"},
    {ParamKey::NoiseDelay, "noise.delay"},
};

// Here the name is only the last part; format puts the channel, and for bands the filter, in front
// of it.
struct ChannelName
{
    ParamKey::Kind kind;
    const char* name;
};

// The table order is also the order in which allKeys lists a channel's own values.
constexpr ChannelName kChannelNames[] = {
    {ParamKey::OutputLevel, "level"}, {ParamKey::OutputOn, "on"},
    {ParamKey::Polarity, "polarity"}, {ParamKey::SpeakerType, "speaker"},
    {ParamKey::Delay, "delay"},       {ParamKey::EqBypass, "eqbypass"},
};

// Kept apart from the crossover table because both use the word "type" for different kinds, and
// kindOf returns the first match.
constexpr ChannelName kBandNames[] = {
    {ParamKey::BandGain, "gain"},
    {ParamKey::BandFreq, "freq"},
    {ParamKey::BandQ, "q"},
    {ParamKey::BandType, "type"},
};

// A crossover's "type" is its characteristic; it has no gain or Q of its own to edit.
constexpr ChannelName kCrossoverNames[] = {
    {ParamKey::BandFreq, "freq"},
    {ParamKey::FilterOrder, "order"},
    {ParamKey::FilterCharacteristic, "type"},
};

// Gives nullptr for a kind the table lacks. format relies on this to tell device-wide kinds from
// the others, and a new kind needs an entry in its table to get a full name.
template <typename Table>
const char* nameOf(const Table& table, ParamKey::Kind kind)
{
    for (const auto& entry : table)
        if (entry.kind == kind)
            return entry.name;
    return nullptr;
}

// The comparison is case-sensitive and parse passes lower-case text, so the words in the tables
// must be lower case to be found.
template <typename Table>
ParamKey::Kind kindOf(const Table& table, const QString& name)
{
    for (const auto& entry : table)
        if (name == QLatin1String(entry.name))
            return entry.kind;
    return ParamKey::Invalid;
}

// A 1-based count in a name, as a 0-based index; -1 when it is not a plain number from 1.
int index(const QString& digits)
{
    // Three digits keep the number below 1000, and refusing a leading zero leaves one spelling per
    // count: "7" gives 6, "07" gives -1.
    if (digits.isEmpty() || digits.size() > 3 || digits.startsWith(QLatin1Char('0')))
        return -1;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n >= 1 ? n - 1 : -1;
}

// Turns an unknown key into the default one, so a well-formed name for something that does not
// exist fails in the same way as bad text.
ParamKey checked(const ParamKey& key)
{
    return DataManager::isKnown(key) ? key : ParamKey();
}

} // namespace

namespace ParamKeyName {

QString format(const ParamKey& key)
{
    if (!DataManager::isKnown(key))
        return QString();
    // Device-wide kinds are settled before the channel is used, since their names have no "out"
    // part.
    if (const char* name = nameOf(kGlobalNames, key.kind))
        return QString::fromLatin1(name);
    const QString out = QStringLiteral("out%1").arg(key.channel + 1);
    // Channel 0, index 1, source 2 and kind MixGain give "mix.out1.in2.src3.gain".
    if (key.isMixKind())
        return QStringLiteral("mix.%1.in%2.src%3.%4")
            .arg(out)
            .arg(key.index + 1)
            .arg(key.source + 1)
            .arg(QLatin1String(key.kind == ParamKey::MixGain ? "gain" : "on"));
    if (!key.isBandKind())
        return out + QLatin1Char('.') + QLatin1String(nameOf(kChannelNames, key.kind));
    // The crossovers use reserved band indices, so they must be caught here before the index is
    // turned into an EQ number.
    if (key.index == ParamKey::HpfBand || key.index == ParamKey::LpfBand)
        return QStringLiteral("%1.%2.%3")
            .arg(out, QLatin1String(key.index == ParamKey::HpfBand ? "hpf" : "lpf"),
                 QLatin1String(nameOf(kCrossoverNames, key.kind)));
    return QStringLiteral("%1.eq%2.%3")
        .arg(out)
        .arg(key.index + 1)
        .arg(QLatin1String(nameOf(kBandNames, key.kind)));
}

// The patterns are anchored at both ends and differ in shape, so a text fits at most one of them.
// They are static and so are built only once.
ParamKey parse(const QString& text)
{
    const QString name = text.trimmed().toLower();
    const ParamKey::Kind global = kindOf(kGlobalNames, name);
    if (global != ParamKey::Invalid)
        return ParamKey::global(global);

    static const QRegularExpression mixName(
        QStringLiteral("^mix\\.out(\\d+)\\.in(\\d+)\\.src(\\d+)\\.(gain|on)$"));
    QRegularExpressionMatch m = mixName.match(name);
    if (m.hasMatch()) {
        const int chn = index(m.captured(1));
        const int input = index(m.captured(2));
        const int source = index(m.captured(3));
        if (chn < 0 || input < 0 || source < 0)
            return ParamKey();
        const bool gain = m.captured(4) == QLatin1String("gain");
        return checked(gain ? ParamKey::mixGain(chn, input, source)
                            : ParamKey::mixOn(chn, input, source));
    }

    // Group 2 is the whole filter word and group 3 the digits inside it, which stay empty for hpf
    // and lpf.
    static const QRegularExpression bandName(
        QStringLiteral("^out(\\d+)\\.(eq(\\d+)|hpf|lpf)\\.([a-z]+)$"));
    m = bandName.match(name);
    if (m.hasMatch()) {
        const int chn = index(m.captured(1));
        if (chn < 0)
            return ParamKey();
        const QString filter = m.captured(2);
        if (filter == QLatin1String("hpf") || filter == QLatin1String("lpf")) {
            const ParamKey::Kind kind = kindOf(kCrossoverNames, m.captured(4));
            const int band = filter == QLatin1String("hpf") ? ParamKey::HpfBand : ParamKey::LpfBand;
            return kind == ParamKey::Invalid ? ParamKey()
                                             : checked(ParamKey::band(kind, chn, band));
        }
        const int band = index(m.captured(3));
        const ParamKey::Kind kind = kindOf(kBandNames, m.captured(4));
        // With the 31 bands the header gives, eq31 is index 30 and eq32 is refused here, before a
        // key is built.
        if (band < 0 || band >= DataManager::EqBands || kind == ParamKey::Invalid)
            return ParamKey();
        return checked(ParamKey::band(kind, chn, band));
    }

    static const QRegularExpression channelName(QStringLiteral("^out(\\d+)\\.([a-z]+)$"));
    m = channelName.match(name);
    if (m.hasMatch()) {
        const int chn = index(m.captured(1));
        const ParamKey::Kind kind = kindOf(kChannelNames, m.captured(2));
        if (chn < 0 || kind == ParamKey::Invalid)
            return ParamKey();
        return checked(ParamKey::output(kind, chn));
    }
    return ParamKey();
}

// Kinds not listed, such as switches, Q and type codes, give an empty string, so a new kind with a
// unit needs its own case.
QString unit(ParamKey::Kind kind)
{
    switch (kind) {
    case ParamKey::OutputLevel:
    case ParamKey::BandGain:
    case ParamKey::MixGain:
    case ParamKey::NoiseThreshold:
    case ParamKey::InputMasterLevel:
    case ParamKey::OutputMasterLevel:
        return QStringLiteral("dB");
    case ParamKey::Delay:
    case ParamKey::SubAttack:
    case ParamKey::SubDelay:
    case ParamKey::NoiseAttack:
    case ParamKey::NoiseDelay:
        return QStringLiteral("ms");
    case ParamKey::BandFreq:
        return QStringLiteral("Hz");
    case ParamKey::Polarity:
        return QStringLiteral("deg");
    default:
        return QString();
    }
}

// Builds candidates from the counts, then drops those isKnown refuses. An output count of 0 leaves
// only device-wide keys.
QList<ParamKey> allKeys(int outputCount, int mixInputCount)
{
    QList<ParamKey> keys;
    for (const GlobalName& g : kGlobalNames)
        keys << ParamKey::global(g.kind);
    for (int c = 0; c < outputCount; ++c) {
        for (const ChannelName& n : kChannelNames)
            keys << ParamKey::output(n.kind, c);
        for (int b = 0; b < DataManager::EqBands; ++b)
            for (const ChannelName& n : kBandNames)
                keys << ParamKey::band(n.kind, c, b);
        for (int b : {int(ParamKey::HpfBand), int(ParamKey::LpfBand)})
            for (const ChannelName& n : kCrossoverNames)
                keys << ParamKey::band(n.kind, c, b);
    }
    // A pass of its own, so that the mixer keys follow all channels; ParamSnapshot::lessForListing
    // instead puts them inside each channel.
    for (int c = 0; c < outputCount; ++c)
        for (int i = 0; i < mixInputCount; ++i)
            for (int s = 0; s <= 4; ++s) {
                // A source does not reach every mixer input, and a pair it does not reach gets no
                // key.
                if (!ImageLayout::mixReaches(i, s))
                    continue;
                keys << ParamKey::mixGain(c, i, s);
                keys << ParamKey::mixOn(c, i, s);
            }
    QList<ParamKey> known;
    for (const ParamKey& k : keys)
        if (DataManager::isKnown(k))
            known << k;
    return known;
}

} // namespace ParamKeyName
