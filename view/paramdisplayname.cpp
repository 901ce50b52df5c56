/*
 * Turns a parameter key into a name, a value of that key into text, and its kind into a unit.
 * paramDisplayName() drops unknown keys, then hands the key to one helper per family: mixer cells,
 * bands, channels and finally global kinds. paramDisplayValue() and paramDisplayUnit() are
 * separate switches over the same kinds, so a kind that is rescaled for display in one must carry
 * the matching unit in the other. Nothing is stored between calls; the only device-dependent text
 * is the label of one input, looked up on the spot.
 */
#include "paramdisplayname.h"

#include "datamanager.h"
#include "sourceinputs.h"
#include "speakertype.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The texts of this file, translated in the context "ParamName".
class Texts
{
    // Supplies a static tr(), which the free functions below need because they belong to no
    // QObject.
    Q_DECLARE_TR_FUNCTIONS(ParamName)
};

// Everything except exactly zero counts as on, so 1.0 and 0.5 both give "on".
QString onOff(double v)
{
    return v != 0.0 ? Texts::tr("on") : Texts::tr("off");
}

// As the source pages name the inputs.
QString sourceName(int source)
{
    // Source values are zero-based ids; one without a label of its own falls to the default and is
    // shown as its number counted from 1, so 7 would read "8".
    switch (source) {
    case SourceInputs::HighIn:
        return Texts::tr("HIGH-IN");
    case SourceInputs::LowIn:
        // The same id carries two labels depending on the current device, and the device is asked
        // on each call, so text built earlier does not follow a device change.
        return SourceInputs::ofCurrentDevice().aux ? Texts::tr("AUX") : Texts::tr("LOW-IN");
    case SourceInputs::Bluetooth:
        return Texts::tr("BT");
    case SourceInputs::Spdif:
        return Texts::tr("SPDIF");
    case SourceInputs::Dsd:
        return Texts::tr("DSD");
    default:
        return QString::number(source + 1);
    }
}

// Rounds before formatting so that the sign of zero can be dealt with. For -0.04 with one decimal,
// scale is 10, -0.4 rounds to -0.0, and the result is "0.0".
QString number(double v, int decimals)
{
    // No "-0.0" for a value that rounds to zero.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(v * scale) / scale;
    // Negative zero compares equal to 0.0, so this test catches both signs and puts in the
    // positive one.
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

// Only the channel number enters the text; a kind that is not listed gives an empty string.
QString channelName(const ParamKey& key)
{
    const int n = key.channel + 1;
    switch (key.kind) {
    case ParamKey::OutputLevel:
        return Texts::tr("Output %1 level").arg(n);
    case ParamKey::OutputOn:
        return Texts::tr("Output %1 on/off").arg(n);
    case ParamKey::Polarity:
        return Texts::tr("Output %1 polarity").arg(n);
    case ParamKey::SpeakerType:
        return Texts::tr("Output %1 speaker type").arg(n);
    case ParamKey::Delay:
        return Texts::tr("Output %1 delay").arg(n);
    case ParamKey::EqBypass:
        return Texts::tr("Output %1 EQ bypass").arg(n);
    default:
        return QString();
    }
}

// The crossover filters share the index field with the equalizer bands, so their two special
// indexes are tested first. Otherwise a high-pass frequency would be named like a numbered band,
// as BandFreq serves both.
QString bandName(const ParamKey& key)
{
    const int n = key.channel + 1;
    if (key.index == ParamKey::HpfBand) {
        switch (key.kind) {
        case ParamKey::BandFreq:
            return Texts::tr("Output %1 high-pass frequency").arg(n);
        case ParamKey::FilterOrder:
            return Texts::tr("Output %1 high-pass slope").arg(n);
        case ParamKey::FilterCharacteristic:
            return Texts::tr("Output %1 high-pass characteristic").arg(n);
        default:
            return QString();
        }
    }
    if (key.index == ParamKey::LpfBand) {
        switch (key.kind) {
        case ParamKey::BandFreq:
            return Texts::tr("Output %1 low-pass frequency").arg(n);
        case ParamKey::FilterOrder:
            return Texts::tr("Output %1 low-pass slope").arg(n);
        case ParamKey::FilterCharacteristic:
            return Texts::tr("Output %1 low-pass characteristic").arg(n);
        default:
            return QString();
        }
    }
    // From here the index is an ordinary zero-based band: channel 0 with index 11 reads "Output 1
    // band 12".
    const int b = key.index + 1;
    switch (key.kind) {
    case ParamKey::BandGain:
        return Texts::tr("Output %1 band %2 gain").arg(n).arg(b);
    case ParamKey::BandFreq:
        return Texts::tr("Output %1 band %2 frequency").arg(n).arg(b);
    case ParamKey::BandQ:
        return Texts::tr("Output %1 band %2 Q").arg(n).arg(b);
    case ParamKey::BandType:
        return Texts::tr("Output %1 band %2 type").arg(n).arg(b);
    default:
        return QString();
    }
}

// Takes the kind alone because these parameters exist once, so channel, index and source have no
// part in the name.
QString globalName(ParamKey::Kind kind)
{
    switch (kind) {
    case ParamKey::Source:
        return Texts::tr("Source");
    case ParamKey::SubSource:
        return Texts::tr("Sub mix source");
    case ParamKey::SubGain:
        return Texts::tr("Sub mix share");
    case ParamKey::SubGainOn:
        return Texts::tr("Sub mix on/off");
    case ParamKey::SubAttack:
        return Texts::tr("Sub attack");
    case ParamKey::SubDelay:
        return Texts::tr("Sub delay");
    case ParamKey::SubThreshold:
        return Texts::tr("Sub threshold");
    case ParamKey::NoiseGateOn:
        return Texts::tr("Noise gate on/off");
    case ParamKey::NoiseThreshold:
        return Texts::tr("Noise gate threshold");
    case ParamKey::NoiseAttack:
        return Texts::tr("Noise gate attack");
    case ParamKey::NoiseDelay:
        return Texts::tr("Noise gate delay");
    case ParamKey::InputMasterLevel:
        return Texts::tr("Master input level");
    case ParamKey::InputMasterOn:
        return Texts::tr("Master input on/off");
    case ParamKey::OutputMasterLevel:
        return Texts::tr("Master output level");
    case ParamKey::OutputMasterOn:
        return Texts::tr("Master output on/off");
    default:
        return QString();
    }
}

} // namespace

QString paramDisplayName(const ParamKey& key)
{
    // The helpers put the key's numbers into the text without checking ranges, so unknown keys
    // have to be stopped here.
    if (!DataManager::isKnown(key))
        return QString();
    if (key.isMixKind()) {
        const QString text = key.kind == ParamKey::MixGain
                                 ? Texts::tr("Mixer output %1 input %2 source %3 level")
                                 : Texts::tr("Mixer output %1 input %2 source %3 switch");
        // Each arg() fills the lowest placeholder left, so the calls must stay in the order
        // output, input, source. A translation may still move the placeholders around. Channel 2,
        // index 1, source 0 gives output 3, input 2, source 1.
        return text.arg(key.channel + 1).arg(key.index + 1).arg(key.source + 1);
    }
    if (key.isBandKind())
        return bandName(key);
    if (key.isChannelKind())
        return channelName(key);
    return globalName(key.kind);
}

QString paramDisplayValue(const ParamKey& key, double v)
{
    // Switch kinds are settled first and therefore need no case below.
    if (key.isSwitch())
        return onOff(v);
    switch (key.kind) {
    case ParamKey::SpeakerType:
        // Enumerated values arrive as doubles; rounding rather than truncating keeps 1.9999 from
        // being read as 1.
        return speakerTypeName(int(std::lround(v)));
    case ParamKey::BandType: {
        const int type = int(std::lround(v));
        if (type == 0)
            return Texts::tr("peaking");
        if (type == 8)
            return Texts::tr("all-pass");
        // Types without a word here are shown by their bare number.
        return QString::number(type);
    }
    case ParamKey::FilterOrder: {
        const int order = int(std::lround(v));
        // Each order adds 6 dB per octave, so order 4 gives "24", to be read with the unit from
        // paramDisplayUnit().
        return order == 0 ? Texts::tr("off") : QString::number(6 * order);
    }
    case ParamKey::FilterCharacteristic:
        switch (int(std::lround(v))) {
        case 0:
            return Texts::tr("Butterworth");
        case 1:
            return Texts::tr("Bessel");
        case 2:
            return Texts::tr("Linkwitz");
        default:
            // Prints the value as received, not the rounded one, so an unexpected fraction stays
            // visible.
            return QString::number(v);
        }
    case ParamKey::Source:
    case ParamKey::SubSource:
        return sourceName(int(std::lround(v)));
    case ParamKey::OutputLevel:
    case ParamKey::BandGain:
    case ParamKey::MixGain:
    case ParamKey::InputMasterLevel:
    case ParamKey::OutputMasterLevel:
        return number(v, 1);
    case ParamKey::NoiseThreshold:
    case ParamKey::Polarity:
    case ParamKey::BandFreq:
    case ParamKey::SubAttack:
    case ParamKey::SubDelay:
    case ParamKey::NoiseAttack:
    case ParamKey::NoiseDelay:
        return number(v, 0);
    case ParamKey::Delay:
    case ParamKey::BandQ:
        return number(v, 2);
    case ParamKey::SubGain:
    case ParamKey::SubThreshold:
        // Held as a fraction and shown in percent: 0.25 becomes "25". The "%" in
        // paramDisplayUnit() depends on this factor.
        return number(v * 100.0, 0);
    default:
        return QString::number(v);
    }
}

// Looks at the kind only and does not check that the key is known. The unit is also independent of
// the value, so a slope shown as "off" still has "dB/oct" as its unit.
QString paramDisplayUnit(const ParamKey& key)
{
    switch (key.kind) {
    case ParamKey::OutputLevel:
    case ParamKey::BandGain:
    case ParamKey::MixGain:
    case ParamKey::NoiseThreshold:
    case ParamKey::InputMasterLevel:
    case ParamKey::OutputMasterLevel:
        return Texts::tr("dB");
    case ParamKey::Delay:
    case ParamKey::SubAttack:
    case ParamKey::SubDelay:
    case ParamKey::NoiseAttack:
    case ParamKey::NoiseDelay:
        return Texts::tr("ms");
    case ParamKey::BandFreq:
        return Texts::tr("Hz");
    case ParamKey::Polarity:
        return Texts::tr("°");
    case ParamKey::SubGain:
    case ParamKey::SubThreshold:
        return Texts::tr("%");
    case ParamKey::FilterOrder:
        return Texts::tr("dB/oct");
    default:
        return QString();
    }
}
