#include "paramwriter.h"

#include "channellinks.h"
#include "datamanager.h"
#include "dspdevice.h"
#include "paramcatalog.h"
#include "paramsnapshot.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

int whole(double v)
{
    return int(std::lround(v));
}

bool isCrossover(int band)
{
    return band == ParamKey::HpfBand || band == ParamKey::LpfBand;
}

// The key of the same place as key with another kind (a level's switch).
ParamKey withKind(ParamKey key, ParamKey::Kind kind)
{
    key.kind = kind;
    return key;
}

// Link partners of key's channel whose same key is not named itself: a value given
// explicitly is not overridden by a partner's edit.
QList<int> followers(const ParamKey& key, const QList<int>& partners,
                     const QHash<ParamKey, double>& named)
{
    QList<int> ids;
    for (int chn : partners) {
        ParamKey other = key;
        other.channel = chn;
        if (!named.contains(other))
            ids.append(chn);
    }
    return ids;
}

// One value as its control edits it, with the link rules of the output strips: a level
// change moves the partners by as much, a band edit reaches the partners as a group edit
// relative to the key's channel.
void writeEdit(DataManager& data, const ParamRow* row, const ParamValue& v,
               const QHash<ParamKey, double>& named)
{
    const ChannelLinks* links = data.links();
    const ParamKey& k = v.key;
    if (row->place == ParamPlace::Band) {
        QList<int> partners = links->eqGroupFor(k.channel);
        partners.removeAll(k.channel);
        const bool alone = followers(k, partners, named).size() != partners.size();
        row->write(data, k, v.value,
                   alone ? DataManager::EqScope::Channel : DataManager::EqScope::Linked);
        return;
    }
    const double before = k.kind == ParamKey::OutputLevel ? data.chnVolume(k.channel) : 0.0;
    row->write(data, k, v.value, DataManager::EqScope::Channel);
    if (k.kind != ParamKey::OutputLevel)
        return;
    const float change = float(data.chnVolume(k.channel) - before);
    const QList<int> ids = followers(k, links->levelPartners(k.channel), named);
    if (change != 0.0f && !ids.isEmpty())
        data.shiftChnVolumes(ids, change);
}

int writeWith(DataManager* data, const QVector<ParamValue>& values, ParamWriter::Mode mode,
              const ParamSnapshot& held)
{
    if (!data)
        return 0;
    const auto heldValue = [&](const ParamKey& key) {
        return held.contains(key) ? held.value(key) : data->value(key);
    };

    // What is to be written, in write order. A key named twice keeps its last value.
    struct Item
    {
        ParamValue v;
        const ParamRow* row;
    };
    QVector<Item> items;
    QHash<ParamKey, int> at;
    for (const ParamValue& v : values) {
        const ParamRow* row = ParamCatalog::row(v.key);
        if (!row)
            continue;
        if (const auto it = at.constFind(v.key); it != at.cend()) {
            items[it.value()].v = v;
            continue;
        }
        at.insert(v.key, int(items.size()));
        items.append({v, row});
    }
    if (mode == ParamWriter::Restore)
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const Item& i) { return heldValue(i.v.key) == i.v.value; }),
                    items.end());
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.row->writeRank != b.row->writeRank)
            return a.row->writeRank < b.row->writeRank;
        return ParamSnapshot::lessForListing(a.v.key, b.v.key);
    });
    QHash<ParamKey, double> target;
    for (const Item& i : std::as_const(items))
        target.insert(i.v.key, i.v.value);
    const auto valueOf = [&](const ParamKey& key) {
        const auto it = target.constFind(key);
        return it != target.cend() ? it.value() : heldValue(key);
    };

    if (mode == ParamWriter::Edit) {
        for (const Item& i : std::as_const(items))
            writeEdit(*data, i.row, i.v, target);
        return int(items.size());
    }

    // Speaker types alone: written as a role, a type would first send its default crossover.
    for (const Item& i : std::as_const(items))
        if (i.v.key.kind == ParamKey::SpeakerType)
            data->setSpeakerType(i.v.key.channel, whole(i.v.value));

    // Bands, each as one record, in one batch.
    QVector<DataManager::BandRecord> records;
    QSet<QPair<int, int>> bandsDone;
    for (const Item& i : std::as_const(items)) {
        if (i.row->place != ParamPlace::Band)
            continue;
        const int chn = i.v.key.channel;
        const int band = i.v.key.index;
        if (bandsDone.contains({chn, band}))
            continue;
        bandsDone.insert({chn, band});
        DataManager::BandRecord r;
        r.chn = chn;
        r.band = band;
        r.freq = whole(valueOf(ParamKey::bandFreq(chn, band)));
        if (isCrossover(band)) {
            r.order = whole(valueOf(ParamKey::filterOrder(chn, band)));
            r.characteristic = whole(valueOf(ParamKey::filterCharacteristic(chn, band)));
        } else {
            r.gain = valueOf(ParamKey::bandGain(chn, band));
            r.q = valueOf(ParamKey::bandQ(chn, band));
            r.type = whole(valueOf(ParamKey::bandType(chn, band)));
        }
        records.append(r);
    }
    data->setBandRecords(records);

    // Everything else; a value and its switch go together.
    for (const Item& i : std::as_const(items)) {
        if (i.row->writeRank != ParamCatalog::ValueRank)
            continue;
        const ParamKey& k = i.v.key;
        if (i.row->writeWithSwitch) {
            const bool on = valueOf(withKind(k, i.row->pairedSwitch)) != 0.0;
            i.row->writeWithSwitch(*data, k, i.v.value, on);
            continue;
        }
        // A switch whose value is written already went with it.
        const ParamRow* paired = ParamCatalog::pairedValue(k.kind);
        if (paired && target.contains(withKind(k, paired->kind)))
            continue;
        i.row->write(*data, k, i.v.value, DataManager::EqScope::Channel);
    }
    return int(items.size());
}

} // namespace

int ParamWriter::write(DataManager* data, const QVector<ParamValue>& values, Mode mode)
{
    // Restores compare with the image as the unit keeps it (a bypassed channel keeps its bands).
    const ParamSnapshot held =
        mode == Restore ? ParamSnapshot::ofDevice(DSPDevice::current()) : ParamSnapshot();
    return writeWith(data, values, mode, held);
}

int ParamWriter::restore(DataManager* data, const ParamSnapshot& from, const ParamSnapshot& target)
{
    QVector<ParamValue> values;
    for (const ParamChange& c : ParamSnapshot::diff(from, target))
        values.append({c.key, c.newValue});
    return writeWith(data, values, Restore, from);
}
