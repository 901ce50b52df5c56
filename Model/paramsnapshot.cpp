/*
 * Builds value-by-key versions of the configuration from an image, from scene bytes or from a
 * device, then compares them or puts one back. Scenes and devices both go through ofImage, so
 * their channel values are read by the same catalogue accessors and can be compared directly.
 * Writing back is left to ParamWriter.
 */
#include "paramsnapshot.h"

#include "datamanager.h"
#include "paramcatalog.h"
#include "paramdevice.h"
#include "paramimage.h"
#include "paramwriter.h"

#include <algorithm>
#include <cmath>
#include <tuple>

ParamSnapshot ParamSnapshot::ofImage(const ParamImage& image, int outputCount, int mixInputs)
{
    const ImageLayout& L = image.layout();
    ParamSnapshot s;
    // As far as the image can hold.
    const QList<ParamKey> keys = ParamCatalog::keys(std::clamp(outputCount, 0, L.outputs),
                                                    std::clamp(mixInputs, 0, L.mixEntries));
    s.m_values.reserve(keys.size());
    // Kinds without an image reader are skipped, so their keys are absent rather than zero.
    for (const ParamKey& key : keys)
        if (const ParamRow* row = ParamCatalog::row(key.kind); row->readImage)
            s.set(key, row->readImage(image, key));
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
    // The cast gives null for a null device as well as for one of another class.
    if (!d)
        return ParamSnapshot();
    // As far as the device's counts reach and the image can hold.
    ParamSnapshot s = ofImage(d->image(), d->outputCount(), d->inputCount());
    // No image holds these values, so they come from the device getters.
    for (const ParamRow& row : ParamCatalog::rows())
        if (row.place == ParamPlace::Global)
            s.set(ParamKey::global(row.kind), row.read(*d, ParamKey::global(row.kind)));
    return s;
}

bool ParamSnapshot::lessForListing(const ParamKey& a, const ParamKey& b)
{
    const auto rank = [](const ParamKey& k) {
        // Device-wide keys have channel -1 and so sort first. Mixer keys compare the source before
        // the input: source 0, input 5 comes before source 1, input 0.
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
        // A key missing from b is no change, so comparing a device with a scene reports no
        // device-wide values.
        const auto other = b.m_values.constFind(it.key());
        if (other != b.m_values.cend() && other.value() != it.value())
            changes.append({it.key(), it.value(), other.value()});
    }
    // The hash iterates in no defined order, so the list needs sorting.
    std::sort(changes.begin(), changes.end(), [](const ParamChange& x, const ParamChange& y) {
        return lessForListing(x.key, y.key);
    });
    return changes;
}

int ParamSnapshot::apply(DataManager* data, const ParamSnapshot& from, const ParamSnapshot& target)
{
    return ParamWriter::restore(data, from, target);
}
