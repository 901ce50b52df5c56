#pragma once

#include "paramkey.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVector>

class DataManager;
class DSPDevice;
class ParamImage;
struct ImageLayout;

// One value that differs between two versions of the configuration.
struct ParamChange
{
    ParamKey key;
    double oldValue = 0.0;
    double newValue = 0.0;

    friend bool operator==(const ParamChange& a, const ParamChange& b)
    {
        return a.key == b.key && a.oldValue == b.oldValue && a.newValue == b.newValue;
    }
};

// One version of the configuration as values by key (units as in ParamKey): every key the
// current device has, or the keys a scene image holds. A plain value, cheap to copy.
//
// Values come from the parameter image as stored, read with the device layer's own layout
// and accessors. A channel whose EQ is bypassed therefore keeps its band values here, where
// DataManager::value shows the flat default: two versions differ in what the device keeps,
// not only in what it plays.
class ParamSnapshot
{
public:
    ParamSnapshot() = default;

    // The working configuration of a device: every output channel, band and mixer key of its
    // output and input counts, the source, the master levels and the sub and noise-gate
    // values. Empty without a device.
    static ParamSnapshot ofDevice(const DSPDevice* device);
    // The channel part of an image (channel, band and mixer keys), for outputCount channels
    // and mixInputs inputs of the multichannel sources.
    static ParamSnapshot ofImage(const ParamImage& image, int outputCount, int mixInputs);
    // The channel part of a scene image (SceneParam, as a scene slot or a preset file holds
    // it) of the given family. Empty when the size is not the family's.
    static ParamSnapshot ofScene(const ImageLayout& layout, const QByteArray& scene,
                                 int outputCount, int mixInputs);

    bool isEmpty() const { return m_values.isEmpty(); }
    int size() const { return int(m_values.size()); }
    bool contains(const ParamKey& key) const { return m_values.contains(key); }
    double value(const ParamKey& key, double fallback = 0.0) const
    {
        return m_values.value(key, fallback);
    }
    void set(const ParamKey& key, double v) { m_values.insert(key, v); }
    QList<ParamKey> keys() const { return m_values.keys(); }
    // The values a scene slot holds: the channel, band and mixer keys of this snapshot
    // (without the source, the master levels and the sub and noise-gate values).
    ParamSnapshot sceneValues() const;

    // Every key present in both whose values differ, the old value from a and the new one
    // from b, in listing order (see lessForListing).
    static QVector<ParamChange> diff(const ParamSnapshot& a, const ParamSnapshot& b);
    // The order a list of changes is shown in: device-wide values first, then channel by
    // channel; in a channel its output values, then the bands (band by band, crossovers last),
    // then the mixer (source by source, input by input).
    static bool lessForListing(const ParamKey& a, const ParamKey& b);

    // Makes the current device hold target where the snapshot from (taken of it now) differs:
    // ParamWriter::restore. Returns the number of keys that differed.
    static int apply(DataManager* data, const ParamSnapshot& from, const ParamSnapshot& target);

private:
    QHash<ParamKey, double> m_values;
};
