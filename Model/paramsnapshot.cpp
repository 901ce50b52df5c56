#include "paramsnapshot.h"

#include "datamanager.h"
#include "paramdevice.h"
#include "paramimage.h"
#include "paramwriter.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int Sources = 5;

double onOff(bool on)
{
    return on ? 1.0 : 0.0;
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
    return ParamWriter::restore(data, from, target);
}
