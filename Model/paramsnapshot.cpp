#include "paramsnapshot.h"

#include "datamanager.h"
#include "paramdevice.h"
#include "paramimage.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int Sources = 5;

double onOff(bool on)
{
    return on ? 1.0 : 0.0;
}

int whole(double v)
{
    return int(std::lround(v));
}

bool isCrossover(int band)
{
    return band == ParamKey::HpfBand || band == ParamKey::LpfBand;
}

// The mixer inputs below mixInputs that a source addresses (ImageLayout::mixReaches).
QVector<int> mixInputsOf(int source, int mixInputs)
{
    QVector<int> inputs;
    for (int i = 0; i < mixInputs; ++i)
        if (ImageLayout::mixReaches(i, source))
            inputs << i;
    return inputs;
}

} // namespace

ParamSnapshot ParamSnapshot::ofImage(const ParamImage& image, int outputCount, int mixInputs)
{
    using namespace ImageRules;
    const ImageLayout& L = image.layout();
    outputCount = std::clamp(outputCount, 0, L.outputs);
    mixInputs = std::clamp(mixInputs, 0, L.mixEntries);
    ParamSnapshot s;
    s.m_values.reserve(outputCount * (6 + 4 * ImageLayout::EqBands + 6 + 4 * mixInputs + 12));
    for (int c = 0; c < outputCount; ++c) {
        s.set(ParamKey::outputLevel(c), image.chnFloat(c, L.level));
        s.set(ParamKey::outputOn(c), onOff(isOn(image.chnFloat(c, L.enable))));
        s.set(ParamKey::polarity(c), image.chnFloat(c, L.phase));
        s.set(ParamKey::speakerType(c), image.chnInt(c, L.speakerType));
        s.set(ParamKey::delay(c), image.chnFloat(c, L.delay));
        s.set(ParamKey::eqBypass(c), onOff(isOn(image.chnFloat(c, L.eqBypass))));
        for (int b = 0; b < ImageLayout::EqBands; ++b) {
            s.set(ParamKey::bandGain(c, b), image.band(c, b, BandField::Gain));
            s.set(ParamKey::bandFreq(c, b), int(image.band(c, b, BandField::Freq)));
            s.set(ParamKey::bandQ(c, b), image.band(c, b, BandField::Q));
            s.set(ParamKey::bandType(c, b), image.band(c, b, BandField::Type));
        }
        for (int b : {ImageLayout::HpfBand, ImageLayout::LpfBand}) {
            s.set(ParamKey::bandFreq(c, b), int(image.band(c, b, BandField::Freq)));
            s.set(ParamKey::filterOrder(c, b), image.band(c, b, BandField::Order));
            s.set(ParamKey::filterCharacteristic(c, b),
                  DataManager::characteristicOf(image.band(c, b, BandField::Q)));
        }
        for (int src = 0; src < Sources; ++src) {
            for (int i : mixInputsOf(src, mixInputs)) {
                s.set(ParamKey::mixGain(c, i, src), image.chnFloat(c, L.mixGainOffset(i, src)));
                s.set(ParamKey::mixOn(c, i, src),
                      onOff(isOn(image.chnFloat(c, L.mixOnOffset(i, src)))));
            }
        }
    }
    return s;
}

ParamSnapshot ParamSnapshot::ofScene(const ImageLayout& layout, const QByteArray& scene,
                                     int outputCount, int mixInputs)
{
    ParamImage image(layout);
    if (!image.setScene(reinterpret_cast<const unsigned char*>(scene.constData()),
                        int(scene.size())))
        return ParamSnapshot();
    return ofImage(image, outputCount, mixInputs);
}

ParamSnapshot ParamSnapshot::ofDevice(const DSPDevice* device)
{
    const auto* d = qobject_cast<const ParamDevice*>(device);
    if (!d)
        return ParamSnapshot();
    // As far as the device's counts reach and the image can hold.
    ParamSnapshot s = ofImage(d->image(), d->outputCount(), d->inputCount());
    const auto global = [&s](ParamKey::Kind kind, double v) {
        s.set(ParamKey::global(kind), v);
    };
    global(ParamKey::Source, d->currentSource());
    global(ParamKey::InputMasterLevel, d->inputVolume());
    global(ParamKey::InputMasterOn, onOff(d->isInputVolumeOn()));
    global(ParamKey::OutputMasterLevel, d->outputVolume());
    global(ParamKey::OutputMasterOn, onOff(d->isOutputVolumeOn()));
    global(ParamKey::SubSource, d->subChn());
    global(ParamKey::SubGain, d->subGain());
    global(ParamKey::SubGainOn, onOff(d->isSubGainEnabled()));
    global(ParamKey::SubAttack, d->subAttack());
    global(ParamKey::SubDelay, d->subDelay());
    global(ParamKey::SubThreshold, d->subThreshold());
    global(ParamKey::NoiseGateOn, onOff(d->isNoiseGateEnabled()));
    global(ParamKey::NoiseThreshold, d->noiseThreshold());
    global(ParamKey::NoiseAttack, d->noiseAttack());
    global(ParamKey::NoiseDelay, d->noiseDelay());
    return s;
}

bool ParamSnapshot::lessForListing(const ParamKey& a, const ParamKey& b)
{
    const auto rank = [](const ParamKey& k) {
        const int section = k.isBandKind() ? 1 : k.isMixKind() ? 2 : 0;
        const int major = section == 2 ? k.source : k.index;
        const int minor = section == 2 ? k.index : k.source;
        return std::make_tuple(int(k.channel), section, major, minor, int(k.kind));
    };
    return rank(a) < rank(b);
}

ParamSnapshot ParamSnapshot::sceneValues() const
{
    ParamSnapshot out;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (it.key().isChannelKind())
            out.m_values.insert(it.key(), it.value());
    return out;
}

QVector<ParamChange> ParamSnapshot::diff(const ParamSnapshot& a, const ParamSnapshot& b)
{
    QVector<ParamChange> changes;
    for (auto it = a.m_values.cbegin(); it != a.m_values.cend(); ++it) {
        const auto other = b.m_values.constFind(it.key());
        if (other != b.m_values.cend() && other.value() != it.value())
            changes.append({it.key(), it.value(), other.value()});
    }
    std::sort(changes.begin(), changes.end(), [](const ParamChange& x, const ParamChange& y) {
        return lessForListing(x.key, y.key);
    });
    return changes;
}

int ParamSnapshot::apply(DataManager* data, const ParamSnapshot& from, const ParamSnapshot& target)
{
    const QVector<ParamChange> changes = diff(from, target);
    if (!data || changes.isEmpty())
        return int(changes.size());
    QSet<ParamKey> changed;
    for (const ParamChange& c : changes)
        changed.insert(c.key);
    const auto targetOf = [&](const ParamKey& key) {
        return target.contains(key) ? target.value(key) : data->value(key);
    };

    // 1. Speaker types alone: the default crossover of a type would only be overwritten.
    for (const ParamChange& c : changes)
        if (c.key.kind == ParamKey::SpeakerType)
            data->setSpeakerType(c.key.channel, whole(c.newValue));

    // 2. Bands, each as one record, in one batch.
    QVector<DataManager::BandRecord> records;
    QSet<QPair<int, int>> bandsDone;
    for (const ParamChange& c : changes) {
        if (!c.key.isBandKind())
            continue;
        const int chn = c.key.channel;
        const int band = c.key.index;
        if (bandsDone.contains({chn, band}))
            continue;
        bandsDone.insert({chn, band});
        DataManager::BandRecord r;
        r.chn = chn;
        r.band = band;
        r.freq = whole(targetOf(ParamKey::bandFreq(chn, band)));
        if (isCrossover(band)) {
            r.order = whole(targetOf(ParamKey::filterOrder(chn, band)));
            r.characteristic = whole(targetOf(ParamKey::filterCharacteristic(chn, band)));
        } else {
            r.gain = targetOf(ParamKey::bandGain(chn, band));
            r.q = targetOf(ParamKey::bandQ(chn, band));
            r.type = whole(targetOf(ParamKey::bandType(chn, band)));
        }
        records.append(r);
    }
    data->setBandRecords(records);

    // 3. Everything else; values that share a write go together.
    const auto on = [&](const ParamKey& key) {
        return targetOf(key) != 0.0;
    };
    for (const ParamChange& c : changes) {
        const ParamKey& k = c.key;
        const int chn = k.channel;
        switch (k.kind) {
        case ParamKey::SpeakerType:
            break; // step 1
        case ParamKey::OutputLevel:
            data->setChnVolume(chn, c.newValue, on(ParamKey::outputOn(chn)));
            break;
        case ParamKey::OutputOn:
            if (!changed.contains(ParamKey::outputLevel(chn)))
                data->setValue(k, c.newValue, DataManager::EqScope::Channel);
            break;
        case ParamKey::InputMasterLevel:
            data->setInputMasterVol(c.newValue, on(ParamKey::global(ParamKey::InputMasterOn)));
            break;
        case ParamKey::InputMasterOn:
            if (!changed.contains(ParamKey::global(ParamKey::InputMasterLevel)))
                data->setValue(k, c.newValue, DataManager::EqScope::Channel);
            break;
        case ParamKey::OutputMasterLevel:
            data->setOutputMasterVol(c.newValue, on(ParamKey::global(ParamKey::OutputMasterOn)));
            break;
        case ParamKey::OutputMasterOn:
            if (!changed.contains(ParamKey::global(ParamKey::OutputMasterLevel)))
                data->setValue(k, c.newValue, DataManager::EqScope::Channel);
            break;
        case ParamKey::SubGain:
            data->setSubGainEnable(float(c.newValue), on(ParamKey::global(ParamKey::SubGainOn)));
            break;
        case ParamKey::SubGainOn:
            if (!changed.contains(ParamKey::global(ParamKey::SubGain)))
                data->setValue(k, c.newValue, DataManager::EqScope::Channel);
            break;
        default:
            if (!k.isBandKind()) // step 2
                data->setValue(k, c.newValue, DataManager::EqScope::Channel);
            break;
        }
    }
    return int(changes.size());
}
