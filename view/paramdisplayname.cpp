#include "paramdisplayname.h"

#include "datamanager.h"

#include <QCoreApplication>

namespace {

// A crossover's name for a key of band 31 (high-pass) or 32 (low-pass).
QString crossover(const ParamKey& key, const char* highPass, const char* lowPass)
{
    return QCoreApplication::translate("ParamName",
                                       key.index == ParamKey::HpfBand ? highPass : lowPass)
        .arg(key.channel + 1);
}

} // namespace

QString paramDisplayName(const ParamKey& key)
{
    if (!DataManager::isKnown(key))
        return QString();
    const int chn = key.channel + 1;
    const int index = key.index + 1;
    switch (key.kind) {
    case ParamKey::OutputLevel:
        return QCoreApplication::translate("ParamName", "Output %1 level").arg(chn);
    case ParamKey::OutputOn:
        return QCoreApplication::translate("ParamName", "Output %1 mute").arg(chn);
    case ParamKey::Polarity:
        return QCoreApplication::translate("ParamName", "Output %1 polarity").arg(chn);
    case ParamKey::SpeakerType:
        return QCoreApplication::translate("ParamName", "Output %1 speaker type").arg(chn);
    case ParamKey::Delay:
        return QCoreApplication::translate("ParamName", "Output %1 delay").arg(chn);
    case ParamKey::EqBypass:
        return QCoreApplication::translate("ParamName", "Output %1 EQ bypass").arg(chn);
    case ParamKey::BandGain:
        return QCoreApplication::translate("ParamName", "Output %1 band %2 gain")
            .arg(chn)
            .arg(index);
    case ParamKey::BandQ:
        return QCoreApplication::translate("ParamName", "Output %1 band %2 Q").arg(chn).arg(index);
    case ParamKey::BandType:
        return QCoreApplication::translate("ParamName", "Output %1 band %2 type")
            .arg(chn)
            .arg(index);
    case ParamKey::BandFreq:
        if (key.index >= DataManager::EqBands)
            return crossover(key, QT_TRANSLATE_NOOP("ParamName", "Output %1 high-pass frequency"),
                             QT_TRANSLATE_NOOP("ParamName", "Output %1 low-pass frequency"));
        return QCoreApplication::translate("ParamName", "Output %1 band %2 frequency")
            .arg(chn)
            .arg(index);
    case ParamKey::FilterOrder:
        return crossover(key, QT_TRANSLATE_NOOP("ParamName", "Output %1 high-pass slope"),
                         QT_TRANSLATE_NOOP("ParamName", "Output %1 low-pass slope"));
    case ParamKey::FilterCharacteristic:
        return crossover(key, QT_TRANSLATE_NOOP("ParamName", "Output %1 high-pass characteristic"),
                         QT_TRANSLATE_NOOP("ParamName", "Output %1 low-pass characteristic"));
    case ParamKey::MixGain:
        return QCoreApplication::translate("ParamName", "Mixer output %1 input %2")
            .arg(chn)
            .arg(index);
    case ParamKey::MixOn:
        return QCoreApplication::translate("ParamName", "Mixer output %1 input %2 switch")
            .arg(chn)
            .arg(index);
    case ParamKey::Source:
        return QCoreApplication::translate("ParamName", "Source");
    case ParamKey::SubSource:
        return QCoreApplication::translate("ParamName", "Sub source");
    case ParamKey::SubGain:
        return QCoreApplication::translate("ParamName", "Sub level");
    case ParamKey::SubGainOn:
        return QCoreApplication::translate("ParamName", "Sub level switch");
    case ParamKey::SubAttack:
        return QCoreApplication::translate("ParamName", "Sub attack");
    case ParamKey::SubDelay:
        return QCoreApplication::translate("ParamName", "Sub delay");
    case ParamKey::SubThreshold:
        return QCoreApplication::translate("ParamName", "Sub threshold");
    case ParamKey::NoiseGateOn:
        return QCoreApplication::translate("ParamName", "Noise gate switch");
    case ParamKey::NoiseThreshold:
        return QCoreApplication::translate("ParamName", "Noise gate threshold");
    case ParamKey::NoiseAttack:
        return QCoreApplication::translate("ParamName", "Noise gate attack");
    case ParamKey::NoiseDelay:
        return QCoreApplication::translate("ParamName", "Noise gate delay");
    case ParamKey::InputMasterLevel:
        return QCoreApplication::translate("ParamName", "Input master level");
    case ParamKey::InputMasterOn:
        return QCoreApplication::translate("ParamName", "Input master mute");
    case ParamKey::OutputMasterLevel:
        return QCoreApplication::translate("ParamName", "Output master level");
    case ParamKey::OutputMasterOn:
        return QCoreApplication::translate("ParamName", "Output master mute");
    default:
        return QString();
    }
}
