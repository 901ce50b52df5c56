/*
 * Turns a parameter key and a model value into the name, value text and unit that a user reads.
 * All three start from a row of the parameter catalog: the name fills numbers into the row's text,
 * while the value and the unit share the row's display scale. Switches and kinds with named
 * choices get words instead of a number. Nothing is kept between calls.
 */
#include "paramdisplayname.h"

#include "datamanager.h"
#include "paramcatalog.h"
#include "sourceinputs.h"
#include "speakertype.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The texts of this file, translated in the context "ParamName".
class Texts
{
    Q_DECLARE_TR_FUNCTIONS(ParamName)
};

QString onOff(double v)
{
    // Any nonzero value counts as on, so 1 and 180 read the same.
    return v != 0.0 ? Texts::tr("on") : Texts::tr("off");
}

// As the source pages name the inputs.
QString sourceName(int source)
{
    switch (source) {
    case SourceInputs::HighIn:
        return Texts::tr("HIGH-IN");
    case SourceInputs::LowIn:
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

QString number(double v, int decimals)
{
    // No "-0.0" for a value that rounds to zero.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(v * scale) / scale;
    // For example, -0.04 at one decimal rounds to -0.0, which compares equal to 0.0, so the
    // literal drops the sign.
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}

QString translated(const char* text)
{
    // The context must match that of Texts; without a translation Qt returns the source text.
    return text ? QCoreApplication::translate("ParamName", text) : QString();
}

} // namespace

QString paramDisplayName(const ParamKey& key)
{
    const ParamRow* row = ParamCatalog::row(key);
    if (!row)
        return QString();
    const char* text = key.index == ParamKey::HpfBand   ? row->highPassName
                       : key.index == ParamKey::LpfBand ? row->lowPassName
                                                        : row->displayName;
    QString name = translated(text);
    if (row->place == ParamPlace::Global)
        return name;
    // Each arg() fills the lowest-numbered placeholder left, so the order is fixed: channel,
    // index, source. All count from 0 and are shown from 1.
    name = name.arg(key.channel + 1);
    if (row->place == ParamPlace::Band && key.index < DataManager::EqBands)
        return name.arg(key.index + 1);
    if (row->place == ParamPlace::Mix)
        return name.arg(key.index + 1).arg(key.source + 1);
    return name;
}

QString paramDisplayValue(const ParamKey& key, double v)
{
    // Tested before the kind, so a switch never reaches the cases below.
    if (key.isSwitch())
        return onOff(v);
    switch (key.kind) {
    case ParamKey::SpeakerType:
        return speakerTypeName(int(std::lround(v)));
    case ParamKey::BandType: {
        const int type = int(std::lround(v));
        if (type == 0)
            return Texts::tr("peaking");
        if (type == 8)
            return Texts::tr("all-pass");
        return QString::number(type);
    }
    case ParamKey::FilterOrder: {
        const int order = int(std::lround(v));
        if (order == 0)
            return Texts::tr("off");
        // Rounding comes before the scaling: with a shownScale of 6, 1.9 would read as 12, not
        // 11.4.
        v = order; // whole orders, shown as a slope in dB per octave below
        break;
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
            return QString::number(v);
        }
    case ParamKey::Source:
    case ParamKey::SubSource:
        return sourceName(int(std::lround(v)));
    default:
        break;
    }
    // Looked up by kind alone, as for the unit, so number and unit agree.
    const ParamRow* row = ParamCatalog::row(key.kind);
    if (!row)
        return QString::number(v);
    return number(v * row->shownScale, row->decimalsShown());
}

QString paramDisplayUnit(const ParamKey& key)
{
    const ParamRow* row = ParamCatalog::row(key.kind);
    if (!row || !*row->unitShown())
        return QString();
    return translated(row->unitShown());
}
