/*
 * Describes the device's parameters as one table of rows, built on first use, so that reading,
 * writing, checking and listing them rest on the same data. A row carries limits, names and units,
 * plus functions that read the value from a device or a stored image and write it through
 * DataManager; the channel, band or mixer point comes from the key they are given. Lookup by kind
 * uses an index into that table, and isKnown() decides whether a key has a meaning before row(key)
 * hands out its row. keys() walks the same table to list the valid keys in a fixed order.
 */
#include "paramcatalog.h"

#include "dspdevice.h"
#include "imagelayout.h"
#include "paramimage.h"
#include "speakertype.h"

#include <QtGlobal>
#include <array>
#include <cmath>

namespace {

// Switches travel as doubles like the other values. Their reads yield exactly 0 or 1 through here,
// while their writes test for != 0.0, so 0.5 also switches on.
double flag(bool on)
{
    return on ? 1.0 : 0.0;
}

// Rounds to the nearest integer, halves away from zero, so a value that arithmetic left just short
// is not lowered: 2.9999 gives 3 where a plain cast would give 2, and -2.5 gives -3.
int whole(double v)
{
    return int(std::lround(v));
}

// The two crossover bands follow the EQ bands 0..30 in the same index space but carry a different
// set of parameters; nameOn() uses this test to choose between a row's two names.
bool isCrossover(int band)
{
    return band == ParamKey::HpfBand || band == ParamKey::LpfBand;
}

// Limits shared by several rows.
constexpr ParamRange SwitchRange{0.0, 1.0, 1.0, 0};
// The values are lowest, highest, step and number of decimals: here -40 to 6 in steps of 1 without
// decimals.
constexpr ParamRange MasterLevelRange{-40.0, 6.0, 1.0, 0}; // whole dB
// Serves both Source and SubSource, so a change moves the limits of both.
constexpr ParamRange SourceRange{0.0, 4.0, 1.0, 0};
constexpr ParamRange ShareRange{0.0, 1.0, 0.01, 2};       // a fraction, shown in percent
constexpr ParamRange GateTimeRange{50.0, 3000.0, 1.0, 0}; // ms
constexpr double MaxDelayMs = 15.0;
constexpr double MaxSlopeOrder = 8.0;  // 48 dB per octave
// Sets the upper end of the FilterCharacteristic range (2) and the clamp in its write, so
// DataManager::characteristicQ() must be able to handle every index below this count.
constexpr int CharacteristicCount = 3; // Butterworth, Bessel, Linkwitz

using Scope = DataManager::EqScope;

} // namespace

// The table is built once, on the first call, and must stay as built: row() and keys() keep
// pointers into it for the rest of the run. The order of the add() calls is also the order in
// which keys() lists the kinds that share a place.
const QVector<ParamRow>& ParamCatalog::rows()
{
    using K = ParamKey;
    using P = ParamPlace;
    // The functions stored in the rows capture nothing; which channel, band, mixer input or source
    // is meant arrives with the key. One row therefore serves a whole kind, such as the gain of
    // band 3 on output 0 as well as of band 17 on output 5.
    static const QVector<ParamRow> table = [] {
        QVector<ParamRow> t;
        t.reserve(ParamKey::KindCount); // the row pointers below stay valid
        // Appends a row with its identity filled in and returns it, so that the lines after the
        // call can set the rest. For band rows name applies to bands 0..30 and crossoverName to
        // the two crossover bands; a null name means that the parameter does not exist there.
        const auto add = [&t](ParamKey::Kind kind, const char* kindName, ParamPlace place,
                              const char* name, const char* crossoverName = nullptr) {
            ParamRow r;
            r.kind = kind;
            r.kindName = kindName;
            r.place = place;
            r.name = name;
            r.crossoverName = crossoverName;
            t.append(r);
            return &t.last();
        };
        ParamRow* r = nullptr;

        // --- Device-wide, in listing order ------------------------------------------------
        r = add(K::Source, "Source", P::Global, "source");
        // QT_TRANSLATE_NOOP only marks the text for extraction; the row keeps the source string.
        // It has to be translated where it is shown, with the same context "ParamName", otherwise
        // the lookup finds nothing.
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Source");
        r->range = SourceRange;
        // The global rows get no readImage; only rows that belong to an output, a band or a mixer
        // point can also be read from a ParamImage.
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.currentSource());
        };
        // The scope matters to the band rows alone, which hand it to bandMembers(); the other rows
        // leave the argument unnamed.
        r->write = [](DataManager& m, const K&, double v, Scope) {
            m.setSource(whole(v));
        };

        r = add(K::InputMasterLevel, "InputMasterLevel", P::Global, "master.in.level");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Master input level");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "dB");
        r->range = MasterLevelRange;
        // The screen shows whole dB; a list of values keeps the tenths the unit holds.
        r->shownDecimals = 1;
        r->read = [](const DSPDevice& d, const K&) {
            return d.inputVolume();
        };
        // Level and switch go out in one call. A caller that has new values for both uses
        // writeWithSwitch, since two separate writes would pass through a mixed state: going from
        // 0 dB on to -10 dB off would first send -10 dB on.
        r->pairedSwitch = K::InputMasterOn;
        r->writeWithSwitch = [](DataManager& m, const K&, double v, bool on) {
            m.setInputMasterVol(v, on);
        };
        // A new level cannot be sent without a switch state, so the present one is read back and
        // passed on unchanged.
        r->write = [](DataManager& m, const K&, double v, Scope) {
            m.setInputMasterVol(v, m.isInputMasterOn());
        };

        // No range is set on a switch row, because the loop at the end of the table gives it 0..1.
        r = add(K::InputMasterOn, "InputMasterOn", P::Global, "master.in.on");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Master input on/off");
        r->read = [](const DSPDevice& d, const K&) {
            return flag(d.isInputVolumeOn());
        };
        // The reverse of the level row: the present level goes along, so that switching does not
        // move it.
        r->write = [](DataManager& m, const K&, double v, Scope) {
            m.setInputMasterVol(m.inputMasterVol(), v != 0.0);
        };

        r = add(K::OutputMasterLevel, "OutputMasterLevel", P::Global, "master.out.level");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Master output level");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "dB");
        r->range = MasterLevelRange;
        r->shownDecimals = 1;
        r->read = [](const DSPDevice& d, const K&) {
            return d.outputVolume();
        };
        r->pairedSwitch = K::OutputMasterOn;
        r->writeWithSwitch = [](DataManager& m, const K&, double v, bool on) {
            m.setOutputMasterVol(v, on);
        };
        r->write = [](DataManager& m, const K&, double v, Scope) {
            m.setOutputMasterVol(v, m.isOutputMasterOn());
        };

        r = add(K::OutputMasterOn, "OutputMasterOn", P::Global, "master.out.on");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Master output on/off");
        r->read = [](const DSPDevice& d, const K&) {
            return flag(d.isOutputVolumeOn());
        };
        r->write = [](DataManager& m, const K&, double v, Scope) {
            m.setOutputMasterVol(m.outputMasterVol(), v != 0.0);
        };

        r = add(K::SubSource, "SubSource", P::Global, "sub.source");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Sub mix source");
        r->range = SourceRange;
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.subChn());
        };
        r->write = [](DataManager& m, const K&, double v, Scope) {
            m.setSubChn(whole(v));
        };

        // The sub and noise-gate values go through the device's own setters.
        r = add(K::SubGain, "SubGain", P::Global, "sub.gain");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Sub mix share");
        r->range = ShareRange;
        // Only the display is scaled, the value itself stays a fraction: 0.37 is shown as 37 %,
        // and one step of 0.01 is one percent.
        r->shownScale = 100.0;
        r->shownDecimals = 0;
        r->shownUnit = QT_TRANSLATE_NOOP("ParamName", "%");
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.subGain());
        };
        r->pairedSwitch = K::SubGainOn;
        r->writeWithSwitch = [](DataManager& m, const K&, double v, bool on) {
            m.setSubGainEnable(float(v), on);
        };
        // Sets the share alone, so no switch state has to be read back as in the master level
        // rows. writeGlobal() is told the kind along with the device setter to use.
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setSubGain, float(v));
        };

        r = add(K::SubGainOn, "SubGainOn", P::Global, "sub.on");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Sub mix on/off");
        r->read = [](const DSPDevice& d, const K&) {
            return flag(d.isSubGainEnabled());
        };
        // setSubGainEnable() takes the share together with the switch, so the present share is
        // sent again.
        r->write = [](DataManager& m, const K&, double v, Scope) {
            m.setSubGainEnable(m.subGain(), v != 0.0);
        };

        r = add(K::SubAttack, "SubAttack", P::Global, "sub.attack");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Sub attack");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "ms");
        r->range = {0.0, 1000.0, 1.0, 0};
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.subAttack());
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setSubAttack, float(v));
        };

        r = add(K::SubDelay, "SubDelay", P::Global, "sub.delay");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Sub delay");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "ms");
        r->range = {0.0, 3000.0, 1.0, 0};
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.subDelay());
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setSubDelay, float(v));
        };

        r = add(K::SubThreshold, "SubThreshold", P::Global, "sub.threshold");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Sub threshold");
        r->range = ShareRange;
        r->shownScale = 100.0;
        r->shownDecimals = 0;
        r->shownUnit = QT_TRANSLATE_NOOP("ParamName", "%");
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.subThreshold());
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setSubThreshold, float(v));
        };

        r = add(K::NoiseGateOn, "NoiseGateOn", P::Global, "noise.on");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Noise gate on/off");
        r->read = [](const DSPDevice& d, const K&) {
            return flag(d.isNoiseGateEnabled());
        };
        // The comparison yields the bool this setter is given, where the neighbouring noise gate
        // rows pass a float.
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setNoiseGateEnable, v != 0.0);
        };

        r = add(K::NoiseThreshold, "NoiseThreshold", P::Global, "noise.threshold");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Noise gate threshold");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "dB");
        // Whole dB, as the sub setup's boxes show it; the noise gate dialog's box keeps its own
        // half-dB steps.
        r->range = {-100.0, 0.0, 1.0, 0};
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.noiseThreshold());
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setNoiseThreshold, float(v));
        };

        r = add(K::NoiseAttack, "NoiseAttack", P::Global, "noise.attack");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Noise gate attack");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "ms");
        r->range = GateTimeRange;
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.noiseAttack());
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setNoiseAttack, float(v));
        };

        r = add(K::NoiseDelay, "NoiseDelay", P::Global, "noise.delay");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Noise gate delay");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "ms");
        r->range = GateTimeRange;
        r->read = [](const DSPDevice& d, const K&) {
            return double(d.noiseDelay());
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.writeGlobal(k.kind, &DSPDevice::setNoiseDelay, float(v));
        };

        // --- Per output channel -----------------------------------------------------------
        r = add(K::OutputLevel, "OutputLevel", P::Output, "level");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 level");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "dB");
        r->range = {-20.0, 6.0, 0.5, 1};
        r->read = [](const DSPDevice& d, const K& k) {
            return d.outputLevel(k.channel);
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.chnFloat(k.channel, im.layout().level));
        };
        r->pairedSwitch = K::OutputOn;
        r->writeWithSwitch = [](DataManager& m, const K& k, double v, bool on) {
            m.setChnVolume(k.channel, v, on);
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.setChnVolume(k.channel, v, m.isChnEnabled(k.channel));
        };

        r = add(K::OutputOn, "OutputOn", P::Output, "on");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 on/off");
        r->read = [](const DSPDevice& d, const K& k) {
            return flag(d.isOutputOn(k.channel));
        };
        // The image holds the switch as a float. ImageRules::isOn() decides what counts as on, so
        // OutputOn, EqBypass and MixOn follow one rule.
        r->readImage = [](const ParamImage& im, const K& k) {
            return flag(ImageRules::isOn(im.chnFloat(k.channel, im.layout().enable)));
        };
        // setChnVolume() takes level and switch together, so the channel's present level is
        // repeated here.
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.setChnVolume(k.channel, m.chnVolume(k.channel), v != 0.0);
        };

        r = add(K::Polarity, "Polarity", P::Output, "polarity");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 polarity");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "°");
        // The step is as wide as the range, which leaves 0 and 180 degrees as the only two values
        // on the grid.
        r->range = {0.0, 180.0, 180.0, 0};
        r->read = [](const DSPDevice& d, const K& k) {
            return d.outputPhase(k.channel);
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.chnFloat(k.channel, im.layout().phase));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.setPhase(k.channel, v);
        };

        r = add(K::SpeakerType, "SpeakerType", P::Output, "speaker");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 speaker type");
        // The value is an index, so the highest one lies one below the count; raising
        // SpeakerTypeCount widens the range without a change here.
        r->range = {0.0, double(SpeakerTypeCount - 1), 1.0, 0};
        // Because a speaker type brings its default crossover, writing it after a crossover
        // frequency or slope would replace that value. The row therefore names a rank of its own
        // instead of falling under ValueRank.
        r->writeRank = SpeakerRank;
        r->read = [](const DSPDevice& d, const K& k) {
            return double(d.outputSpeakerType(k.channel));
        };
        // A role picked for a channel brings its default crossover, as on the output strips.
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.chnInt(k.channel, im.layout().speakerType));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.applySpeakerType(k.channel, whole(v));
        };

        r = add(K::Delay, "Delay", P::Output, "delay");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 delay");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "ms");
        r->range = {0.0, MaxDelayMs, 0.01, 2};
        r->read = [](const DSPDevice& d, const K& k) {
            return d.outputDelay(k.channel);
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.chnFloat(k.channel, im.layout().delay));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.setChnDelay(k.channel, v);
        };

        r = add(K::EqBypass, "EqBypass", P::Output, "eqbypass");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 EQ bypass");
        r->read = [](const DSPDevice& d, const K& k) {
            return flag(d.isOutputEqBypassed(k.channel));
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return flag(ImageRules::isOn(im.chnFloat(k.channel, im.layout().eqBypass)));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.setEqBypass(k.channel, v != 0.0);
        };

        // --- Per band: gain, Q and type on 0..30, frequency on all, order and
        // characteristic on the crossovers ---------------------------------------------------
        r = add(K::BandGain, "BandGain", P::Band, "gain");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 band %2 gain");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "dB");
        r->range = {-12.0, 12.0, 0.5, 1};
        r->writeRank = BandRank;
        r->read = [](const DSPDevice& d, const K& k) {
            return d.bandGain(k.channel, k.index);
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.band(k.channel, k.index, BandField::Gain));
        };
        // Band writes go to a group: bandMembers() turns the channel and the scope into the
        // members, and the group call applies the value at band k.index. groupGain() and groupQ()
        // are also given the channel named by the key.
        r->write = [](DataManager& m, const K& k, double v, Scope s) {
            m.groupGain(m.bandMembers(k.channel, s), m.channel(k.channel), k.index, v);
        };

        // The one band row with both names, since EQ bands and crossovers alike have a frequency.
        // The crossovers get display names of their own, which need no band number.
        r = add(K::BandFreq, "BandFreq", P::Band, "freq", "freq");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 band %2 frequency");
        r->highPassName = QT_TRANSLATE_NOOP("ParamName", "Output %1 high-pass frequency");
        r->lowPassName = QT_TRANSLATE_NOOP("ParamName", "Output %1 low-pass frequency");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "Hz");
        r->range = {20.0, 20000.0, 1.0, 0};
        r->writeRank = BandRank;
        r->read = [](const DSPDevice& d, const K& k) {
            return double(d.bandFreq(k.channel, k.index));
        };
        // The inner cast drops a fraction instead of rounding it, so a stored 999.9 reads as 999.
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(int(im.band(k.channel, k.index, BandField::Freq)));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope s) {
            m.groupFreq(m.bandMembers(k.channel, s), k.index, whole(v), true);
        };

        r = add(K::BandQ, "BandQ", P::Band, "q");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 band %2 Q");
        r->range = {0.7, 9.0, 0.1, 1};
        r->writeRank = BandRank;
        r->read = [](const DSPDevice& d, const K& k) {
            return d.bandQ(k.channel, k.index);
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.band(k.channel, k.index, BandField::Q));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope s) {
            m.groupQ(m.bandMembers(k.channel, s), m.channel(k.channel), k.index, v);
        };

        r = add(K::BandType, "BandType", P::Band, "type");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Output %1 band %2 type");
        // With a step of 8 only the two ends of the range are on the grid; the numbers between
        // them are not offered as types.
        r->range = {0.0, 8.0, 8.0, 0}; // 0 peaking, 8 all-pass
        r->writeRank = BandRank;
        r->read = [](const DSPDevice& d, const K& k) {
            return double(int(d.bandType(k.channel, k.index)));
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.band(k.channel, k.index, BandField::Type));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope s) {
            m.groupType(m.bandMembers(k.channel, s), k.index, whole(v));
        };

        // The counterpart of BandGain: the null name keeps this kind off bands 0..30. The value is
        // the plain order and only its display is scaled, so order 4 is shown as 24 dB/oct.
        r = add(K::FilterOrder, "FilterOrder", P::Band, nullptr, "order");
        r->highPassName = QT_TRANSLATE_NOOP("ParamName", "Output %1 high-pass slope");
        r->lowPassName = QT_TRANSLATE_NOOP("ParamName", "Output %1 low-pass slope");
        r->range = {0.0, MaxSlopeOrder, 1.0, 0};
        r->writeRank = BandRank;
        r->shownScale = 6.0; // n = 6n dB per octave
        r->shownUnit = QT_TRANSLATE_NOOP("ParamName", "dB/oct");
        r->read = [](const DSPDevice& d, const K& k) {
            return d.bandOrder(k.channel, k.index);
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.band(k.channel, k.index, BandField::Order));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope s) {
            m.groupOrder(m.bandMembers(k.channel, s), k.index, whole(v));
        };

        // Shares the name "type" with BandType without a clash, because nameOn() looks at one name
        // per band: on band 5 "type" means BandType, on a crossover band it means this row.
        r = add(K::FilterCharacteristic, "FilterCharacteristic", P::Band, nullptr, "type");
        r->highPassName = QT_TRANSLATE_NOOP("ParamName", "Output %1 high-pass characteristic");
        r->lowPassName = QT_TRANSLATE_NOOP("ParamName", "Output %1 low-pass characteristic");
        r->range = {0.0, double(CharacteristicCount - 1), 1.0, 0};
        r->writeRank = BandRank;
        // A crossover band keeps its characteristic in its Q field. characteristicOf() turns that
        // Q into the index, and the write goes the other way through characteristicQ(); the two
        // must stay inverse to each other, or a value would read back as a different one.
        r->read = [](const DSPDevice& d, const K& k) {
            return DataManager::characteristicOf(d.bandQ(k.channel, k.index));
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return DataManager::characteristicOf(im.band(k.channel, k.index, BandField::Q));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope s) {
            // Rounds first and then limits the index to 0..2, so characteristicQ() is not called
            // with one outside that range: 1.6 becomes 2, 7 becomes 2 and -1 becomes 0.
            const int t = qBound(0, whole(v), CharacteristicCount - 1);
            m.groupQ(m.bandMembers(k.channel, s), m.channel(k.channel), k.index,
                     DataManager::characteristicQ(t));
        };

        // --- Per mixer cross-point --------------------------------------------------------
        r = add(K::MixGain, "MixGain", P::Mix, "gain");
        r->displayName = QT_TRANSLATE_NOOP("ParamName", "Mixer output %1 input %2 source %3 level");
        r->unit = QT_TRANSLATE_NOOP("ParamName", "dB");
        r->range = {-40.0, 0.0, 0.5, 1};
        r->read = [](const DSPDevice& d, const K& k) {
            return d.mixerGain(k.channel, k.index, k.source);
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return double(im.chnFloat(k.channel, im.layout().mixGainOffset(k.index, k.source)));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.setMixGain(k.channel, k.index, k.source, v);
        };

        r = add(K::MixOn, "MixOn", P::Mix, "on");
        r->displayName =
            QT_TRANSLATE_NOOP("ParamName", "Mixer output %1 input %2 source %3 switch");
        r->read = [](const DSPDevice& d, const K& k) {
            return flag(d.isMixerOn(k.channel, k.index, k.source));
        };
        r->readImage = [](const ParamImage& im, const K& k) {
            return flag(ImageRules::isOn(
                im.chnFloat(k.channel, im.layout().mixOnOffset(k.index, k.source))));
        };
        r->write = [](DataManager& m, const K& k, double v, Scope) {
            m.setMixEnable(k.channel, k.index, k.source, v != 0.0);
        };

        // Switches: 0 or 1, one step. Everything not named a rank above is a plain value.
        for (ParamRow& row : t) {
            // This list is what makes a row a switch. A new switch kind has to be added here, or
            // it keeps whatever range its row started with and is not marked as one.
            row.isSwitch = row.kind == K::OutputOn || row.kind == K::EqBypass ||
                           row.kind == K::MixOn || row.kind == K::SubGainOn ||
                           row.kind == K::NoiseGateOn || row.kind == K::InputMasterOn ||
                           row.kind == K::OutputMasterOn;
            if (row.isSwitch)
                row.range = SwitchRange;
            // Rank 0 is taken as "none named". SpeakerType is exempt, so its SpeakerRank stands
            // even if that rank is 0.
            if (row.writeRank == 0 && row.kind != K::SpeakerType)
                row.writeRank = ValueRank;
        }
        return t;
    }();
    return table;
}

// Finds a row by kind alone, without looking at channel or band; null for a kind that has no row.
const ParamRow* ParamCatalog::row(ParamKey::Kind kind)
{
    static const std::array<const ParamRow*, ParamKey::KindCount> byKind = [] {
        // The braces set the entries to null first, so a kind for which rows() has no entry gives
        // null and not a stray pointer.
        std::array<const ParamRow*, ParamKey::KindCount> a{};
        for (const ParamRow& r : rows())
            a[r.kind] = &r;
        return a;
    }();
    // The test comes before the access, since a value from KindCount upwards would index past the
    // end of the array.
    return kind < ParamKey::KindCount ? byKind[kind] : nullptr;
}

// Stricter than the lookup by kind: the key's channel, band or mixer point must exist for that
// kind too. FilterOrder on band 5 gives null here, while row(ParamKey::FilterOrder) gives the row.
const ParamRow* ParamCatalog::row(const ParamKey& key)
{
    return isKnown(key) ? row(key.kind) : nullptr;
}

// Goes from a switch back to the value it belongs to, the reverse of pairedSwitch: SubGainOn gives
// the SubGain row. Switches that no row names as its partner, such as NoiseGateOn or MixOn, give
// null.
const ParamRow* ParamCatalog::pairedValue(ParamKey::Kind switchKind)
{
    // Invalid is ruled out so that it cannot match a row whose pairedSwitch is itself Invalid.
    for (const ParamRow& r : rows())
        if (r.pairedSwitch == switchKind && switchKind != ParamKey::Invalid)
            return &r;
    return nullptr;
}

// Null is a regular answer and means that the row's parameter does not exist on this band;
// isKnown() and keys() both rely on it.
const char* ParamCatalog::nameOn(const ParamRow& row, int band)
{
    return isCrossover(band) ? row.crossoverName : row.name;
}

// Looks only at the fields that the row's place uses, so a global key passes whatever its channel
// holds. Keys with an index out of range are answered with false, which makes this the check to
// run before a row's functions are called with a key from outside.
bool ParamCatalog::isKnown(const ParamKey& key)
{
    // Must be the lookup by kind: row(key) calls isKnown() itself, and the two would call each
    // other without end.
    const ParamRow* r = row(key.kind);
    if (!r)
        return false;
    const bool chnOk = key.channel >= 0 && key.channel < DataManager::ChannelCount;
    switch (r->place) {
    case ParamPlace::Global:
        return true;
    case ParamPlace::Output:
        return chnOk;
    // The index may lie in range and the key still be unknown, as for BandGain on a crossover
    // band; the name test settles that.
    case ParamPlace::Band:
        return chnOk && key.index >= 0 && key.index <= ParamKey::LpfBand &&
               nameOn(*r, key.index) != nullptr;
    // Mixer inputs have the same upper limit as the output channels. Within it mixReaches() still
    // rules out pairs of input and source that have no cross-point.
    case ParamPlace::Mix:
        return chnOk && key.index >= 0 && key.index < DataManager::ChannelCount &&
               key.source >= 0 && key.source <= 4 && ImageLayout::mixReaches(key.index, key.source);
    }
    return false;
}

// Lists the global keys first, then for each output its own rows followed by its bands in rising
// order, and the mixer points of all outputs last. With outputCount 0 only the global keys remain.
// The counts are used as given; beyond DataManager::ChannelCount the list would hold keys that
// isKnown() rejects.
QList<ParamKey> ParamCatalog::keys(int outputCount, int mixInputCount)
{
    struct Places
    {
        QVector<const ParamRow*> global, output, band, mix;
    };
    // Sorts the rows by place once, so later calls need not go through the whole table for each
    // channel and band. Table order is kept within a place.
    static const Places places = [] {
        Places p;
        for (const ParamRow& r : rows()) {
            switch (r.place) {
            case ParamPlace::Global:
                p.global << &r;
                break;
            case ParamPlace::Output:
                p.output << &r;
                break;
            case ParamPlace::Band:
                p.band << &r;
                break;
            case ParamPlace::Mix:
                p.mix << &r;
                break;
            }
        }
        return p;
    }();
    QList<ParamKey> all;
    // An upper estimate that saves reallocation, not the exact size. It counts the six band rows
    // on all 33 bands, 198 per output, while the list gets 130: four on each of bands 0..30 and
    // three on each crossover. Mixer points that mixReaches() rules out are counted as well.
    all.reserve(places.global.size() +
                outputCount * (places.output.size() + (ParamKey::LpfBand + 1) * places.band.size() +
                               mixInputCount * 5 * places.mix.size()));
    for (const ParamRow* r : places.global)
        all << ParamKey::global(r->kind);
    for (int c = 0; c < outputCount; ++c) {
        for (const ParamRow* r : places.output)
            all << ParamKey::output(r->kind, c);
        for (int b = 0; b <= ParamKey::LpfBand; ++b)
            for (const ParamRow* r : places.band)
                if (nameOn(*r, b))
                    all << ParamKey::band(r->kind, c, b);
    }
    // A loop of its own rather than part of the one above, so that the mixer keys follow the
    // channel and band keys of all outputs instead of being mixed in per output.
    for (int c = 0; c < outputCount; ++c)
        for (int i = 0; i < mixInputCount; ++i)
            for (int s = 0; s <= 4; ++s)
                if (ImageLayout::mixReaches(i, s))
                    for (const ParamRow* r : places.mix)
                        all << ParamKey::mix(r->kind, c, i, s);
    return all;
}
