/*
 * Reads and changes the parameters of whichever DSP device is current, and turns edits into change
 * signals. An edit lists the keys it may touch and runs its device calls inside changing(), which
 * reads those keys before and after and announces the ones that differ. EQ edits also take a
 * member list, from the EQ group or the links, and shift gain and Q by the change of a reference
 * channel. Loads and scene recalls have no old values to compare and go through announceLoaded().
 * Parameter values stay in the device; this object keeps the selection, the EQ group and the
 * failure flag.
 */
#include "datamanager.h"

#include "channellinks.h"
#include "configmanger.h"
#include "dspdevice.h"
#include "followupreads.h"
#include "imagelayout.h"
#include "outputchannel.h"
#include "paramcatalog.h"
#include "paramwriter.h"
#include "speakertype.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Set by the constructor and cleared by the destructor; a manager built later takes the place of
// an earlier one.
DataManager* s_instance = nullptr;

// Gain limits of the two crossover bands; groupGain() uses them in place of the EQ band limits.
constexpr double CrossoverGainMin = -48.0;
constexpr double CrossoverGainMax = 0.0;
constexpr double ButterworthQ = 0.70710677;
constexpr double CrossoverGain = -3.0;
constexpr double DefaultSlopeOrder = 2.0; // 12 dB per octave

bool isCrossover(int band)
{
    return band == ParamKey::HpfBand || band == ParamKey::LpfBand;
}

enum SceneOp
{
    Store = 0,
    Recall = 1,
    Delete = 2,
    CabrioletRecall = 3
};

// USB product ids: whole-scene transfers (8/12 and 16/16), and the 8/12 product that moves the
// working image into a slot in six chunks after the store.
constexpr int ProductWhole812 = 0x0101;
constexpr int ProductChunked812 = 0x0102;
constexpr int ProductWhole1616 = 0x0103;
} // namespace

DataManager::DataManager(QObject* parent)
    : QObject(parent)
    , m_links(new ChannelLinks(this))
{
    s_instance = this;
    // Appended in id order, so that m_channels.at(i) is the channel with id i, which channel()
    // relies on.
    for (int id = 0; id < ChannelCount; ++id)
        m_channels.append(new OutputChannel(id, this));
    // Both device models are connected here once, so a switch of the current one needs no
    // reconnecting; dev() looks the current one up afresh at each call.
    connectDevice(DSPDevice::model(0));
    connectDevice(DSPDevice::model(1));
    m_followUps = new FollowUpReads(this);
    connect(m_followUps, &FollowUpReads::finished, this, &DataManager::followUpReadsDone);
    if (ConfigManger* config = ConfigManger::instance())
        connect(config, &ConfigManger::debugModeChanged, this, &DataManager::onDebugModeChanged);
}

DataManager::~DataManager()
{
    // Cleared only while it still points here; a manager built in the meantime keeps its pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

DataManager* DataManager::instance()
{
    return s_instance;
}

void DataManager::connectDevice(DSPDevice* device)
{
    if (!device)
        return;
    connect(device, &DSPDevice::dspParamLoaded, this, &DataManager::doDspParaLoaded);
    connect(device, &DSPDevice::mixChnLoad, this, &DataManager::doMixChnLoad);
    connect(device, &DSPDevice::sceneNameLoaded, this, &DataManager::sceneNameLoaded);
    connect(device, &DSPDevice::writeFailed, this, &DataManager::doWriteFailed);
    // A (re)connection is a fresh start for the write-failure notice.
    connect(device, &DSPDevice::connectStateChanged, this, [this] { m_failureArmed = true; });
}

DSPDevice* DataManager::dev() const
{
    return DSPDevice::current();
}

double DataManager::clamp(double v, double lo, double hi)
{
    // lo must not lie above hi; if it did, the result would be hi. A NaN passes through unchanged.
    return std::min(std::max(v, lo), hi);
}

// --- Values by key ------------------------------------------------------------------------

namespace {

constexpr double CharacteristicStep = 0.013;

// Q values written with four decimals (0.7331 for Linkwitz) lie up to 0.004 steps below their
// step; a hundredth of a step keeps them on it without rounding values between steps.
constexpr double CharacteristicTolerance = 0.01;

const ParamRange& rangeOf(ParamKey::Kind kind)
{
    // The row is used without a null test, so kind must be one the catalogue holds.
    return ParamCatalog::row(kind)->range;
}

} // namespace

// The integer part of (q - 0.70710677) / 0.013 (within the tolerance), negative taken as 0.
double DataManager::characteristicOf(double q)
{
    // Q 0.7331 lies 1.9995 steps up; with the tolerance that is 2.0095, cut to 2. Without the
    // tolerance the same Q would come out as step 1.
    return std::max(0.0,
                    std::trunc((q - ButterworthQ) / CharacteristicStep + CharacteristicTolerance));
}

double DataManager::characteristicQ(int t)
{
    // t = 2 gives 0.73310677, which characteristicOf() takes back to 2. t is not limited here;
    // setBandRecords() clamps it first.
    return ButterworthQ + CharacteristicStep * t;
}

bool DataManager::isKnown(const ParamKey& key)
{
    return ParamCatalog::isKnown(key);
}

double DataManager::value(const ParamKey& key) const
{
    const ParamRow* row = ParamCatalog::row(key);
    const DSPDevice* d = dev();
    // A channel the device does not have reads as 0, as its getters answer for it.
    if (!row || !d || key.channel >= d->outputCount())
        return 0.0;
    return row->read(*d, key);
}

void DataManager::setValue(const ParamKey& key, double v, EqScope scope)
{
    // The catalogue row does the write, with this manager and the scope handed to it. An unknown
    // key is dropped without a signal.
    if (const ParamRow* row = ParamCatalog::row(key))
        row->write(*this, key, v, scope);
}

ParamRange DataManager::range(const ParamKey& key) const
{
    const ParamRow* row = ParamCatalog::row(key.kind);
    return row ? row->range : ParamRange{};
}

double DataManager::eqGainMin() const
{
    return rangeOf(ParamKey::BandGain).min;
}

double DataManager::eqGainMax() const
{
    return rangeOf(ParamKey::BandGain).max;
}

double DataManager::eqFreqMin() const
{
    return rangeOf(ParamKey::BandFreq).min;
}

double DataManager::eqFreqMax() const
{
    return rangeOf(ParamKey::BandFreq).max;
}

double DataManager::eqQMin() const
{
    return rangeOf(ParamKey::BandQ).min;
}

double DataManager::eqQMax() const
{
    return rangeOf(ParamKey::BandQ).max;
}

// --- Selection and EQ group ---------------------------------------------------------------

OutputChannel* DataManager::channel(int index) const
{
    // An index of -1, as selectedChannelId() returns it without a selection, gives nullptr like
    // the others out of range.
    return index >= 0 && index < ChannelCount ? m_channels.at(index) : nullptr;
}

int DataManager::selectedChannelId() const
{
    return m_selectedChannel ? m_selectedChannel->id() : -1;
}

void DataManager::setSelectedChannel(OutputChannel* chn)
{
    if (chn == m_selectedChannel)
        return;
    // Stored before the group is set, because setEqChannels() moves the channel held here to the
    // end of the list.
    m_selectedChannel = chn;
    QList<OutputChannel*> group = m_eqChannels;
    // Selecting a member keeps the group together: with channels 1, 2, 3 and a selection of 1 the
    // group becomes 2, 3, 1. A channel outside the group starts a new one by itself.
    if (group.contains(chn)) {
        group.removeOne(chn);
        group.append(chn);
        setEqChannels(group);
    } else {
        setEqChannels({chn});
    }
    // eqChannelChanged() has gone out before this, and its listeners already read the new
    // selection.
    emit selectedChannelChanged(chn);
}

void DataManager::setEqChannels(const QList<OutputChannel*>& channels)
{
    m_eqChannels = channels;
    // The selected channel always sits last.
    if (m_selectedChannel && m_eqChannels.removeOne(m_selectedChannel))
        m_eqChannels.append(m_selectedChannel);
    // Sent even when the list is the same as before. A list without the selected channel is taken
    // as it is.
    emit eqChannelChanged();
}

void DataManager::restoreEqGroup()
{
    const ConfigManger* settings = ConfigManger::instance();
    // The group is set first so that the selection can keep it: a saved 2, 0, 5 becomes 2, 5, 0.
    // If channel 0 is not in the saved group, selecting it leaves channel 0 alone in the group,
    // unless it was selected already; then the saved group stays.
    setEqChannels(channelsOf(settings ? settings->eqChannels() : QList<int>()));
    setSelectedChannel(channel(0));
}

void DataManager::saveEqGroup() const
{
    ConfigManger* settings = ConfigManger::instance();
    if (!settings)
        return;
    QList<int> ids;
    for (const OutputChannel* c : m_eqChannels)
        ids.append(c->id());
    // The ids are stored in group order, so the selected channel comes last when it is a member.
    settings->setEqChannels(ids);
    if (m_selectedChannel)
        settings->setLastSelectedChn(m_selectedChannel->id());
}

QList<OutputChannel*> DataManager::channelsOf(const QList<int>& ids) const
{
    QList<OutputChannel*> list;
    // Ids without a channel are left out; order and repeats are kept.
    for (int id : ids)
        if (OutputChannel* c = channel(id))
            list.append(c);
    return list;
}

// --- Links --------------------------------------------------------------------------------

void DataManager::setLinkOn(int chnId, bool on)
{
    if (!channel(chnId))
        return;
    // Switched first, so that the groups read below are those after the change.
    m_links->setLinkOn(chnId, on);
    const int group = m_links->shownGroup(chnId);
    const int selected = selectedChannelId();
    // Group 0 counts as no group. If chnId shows group 3 while the selected channel shows group 1,
    // the link changes but the EQ group does not.
    if (group == 0 || selected < 0 || m_links->shownGroup(selected) != group)
        return; // the EQ group stays until the next selection
    QList<OutputChannel*> members = channelsOf(m_links->linkedChannels(group));
    // The selected channel has to be a member, since setEqGain() and setEqQ() measure their shift
    // on it.
    if (!members.contains(m_selectedChannel))
        members.append(m_selectedChannel);
    setEqChannels(members);
}

void DataManager::linkSubwoofers(const QList<int>& chnIds)
{
    const QList<int> taken = m_links->linkSubwoofers(chnIds);
    // No subwoofer channel: the EQ group stays as it is rather than becoming empty.
    if (!taken.isEmpty())
        setEqChannels(channelsOf(taken));
}

void DataManager::applyLinkedEqGroup(OutputChannel* chn)
{
    // contains() compares pointers only, so chn is not dereferenced until it is known to be one of
    // this manager's channels.
    if (chn && m_channels.contains(chn))
        setEqChannels(channelsOf(m_links->eqGroupFor(chn->id())));
}

void DataManager::shiftLinkedVolumes(int chnId, float delta)
{
    // The shift is relative, so the partners keep their level differences until one of them meets
    // a range limit.
    const QList<int> partners = m_links->levelPartners(chnId);
    if (!partners.isEmpty())
        shiftChnVolumes(partners, delta);
}

// --- Change tracking ----------------------------------------------------------------------

template <typename Write>
void DataManager::changing(const QVector<ParamKey>& keys, Write&& write)
{
    m_failureArmed = true; // a new edit: the next failure is news again
    // The old values are compared with what the device answers afterwards, not with what was asked
    // for. A value that was refused, or clamped back to where it was, therefore gives no signal.
    // Without a device both readings are 0 and nothing is sent.
    QVector<double> before;
    before.reserve(keys.size());
    for (const ParamKey& k : keys)
        before.append(value(k));
    write();
    // The signals wait until write() is done, so a listener finds the whole edit in place. A key
    // listed twice is announced twice, with the same old value.
    for (int i = 0; i < keys.size(); ++i)
        if (value(keys.at(i)) != before.at(i))
            emit paramChanged(keys.at(i), before.at(i));
}

void DataManager::announceLoaded(const QVector<ParamKey>& keys)
{
    m_failureArmed = true;
    // NaN stands for an unknown old value. It compares unequal to every number and to itself, so a
    // listener has to test for it with isnan().
    for (const ParamKey& k : keys)
        emit paramChanged(k, std::numeric_limits<double>::quiet_NaN());
}

void DataManager::doWriteFailed()
{
    // Of a run of failures only the first is passed on. It clears the flag, which changing(),
    // announceLoaded() or a change of connection sets again, so ten failed writes in a row within
    // one edit give one signal.
    if (!m_failureArmed)
        return;
    m_failureArmed = false;
    emit writeFailed();
}

namespace {

// The keys a setBand call may change on each member.
QVector<ParamKey> bandKeys(const QList<OutputChannel*>& members, int band)
{
    // Three keys per member for an EQ band, two for a crossover band: three members give 9 or 6. A
    // crossover's Q is tracked as its characteristic and its gain not at all, so a change of that
    // gain alone reaches listeners through eqParamChanged() but not through paramChanged().
    QVector<ParamKey> keys;
    const bool xover = isCrossover(band);
    for (OutputChannel* m : members) {
        keys.append(ParamKey::bandFreq(m->id(), band));
        if (xover) {
            keys.append(ParamKey::filterCharacteristic(m->id(), band));
        } else {
            keys.append(ParamKey::bandGain(m->id(), band));
            keys.append(ParamKey::bandQ(m->id(), band));
        }
    }
    return keys;
}

QVector<ParamKey> memberKeys(const QList<OutputChannel*>& members, ParamKey::Kind kind, int band)
{
    QVector<ParamKey> keys;
    for (OutputChannel* m : members)
        keys.append(ParamKey::band(kind, m->id(), band));
    return keys;
}

} // namespace

// --- EQ editing ---------------------------------------------------------------------------

QList<OutputChannel*> DataManager::bandMembers(int chnId, EqScope scope) const
{
    // The empty list for an unknown channel makes the group functions return at once. Group scope
    // falls back to the channel alone when it is not in the EQ group, so its edit does not spread
    // to channels it is not grouped with.
    OutputChannel* c = channel(chnId);
    if (!c)
        return {};
    if (scope == EqScope::Group && m_eqChannels.contains(c))
        return m_eqChannels;
    if (scope == EqScope::Linked) {
        // The key's channel last, as the selected channel sits in the EQ group.
        QList<OutputChannel*> members = channelsOf(m_links->eqGroupFor(chnId));
        // Removing and appending also adds the channel when the links did not list it.
        members.removeOne(c);
        members.append(c);
        return members;
    }
    return {c};
}

void DataManager::groupGain(const QList<OutputChannel*>& members, OutputChannel* ref, int band,
                            double dB)
{
    DSPDevice* d = dev();
    if (!d || !ref || members.isEmpty())
        return;
    // Taken once, before the loop rewrites ref's own band. Asking for 3 dB with ref at 1 dB gives
    // a shift of 2, so a member at -4 goes to -2.
    const double delta = dB - ref->gain(band);
    // setBand() takes frequency, gain and Q together, and members get ref's frequency here, so a
    // gain edit also moves a member with another frequency onto this one.
    const int f = ref->freq(band);
    const double lo = isCrossover(band) ? CrossoverGainMin : eqGainMin();
    const double hi = isCrossover(band) ? CrossoverGainMax : eqGainMax();
    changing(bandKeys(members, band), [&] {
        // The limits apply to each member separately, and an offset cut off by them does not come
        // back: on a crossover band a shift of +6 takes -3 to 0, and a later shift of -6 then
        // gives -6.
        for (OutputChannel* m : members)
            d->setBand(m->id(), band, f, clamp(m->gain(band) + delta, lo, hi), m->q(band), true);
    });
    emit eqParamChanged();
}

void DataManager::groupQ(const QList<OutputChannel*>& members, OutputChannel* ref, int band,
                         double q)
{
    DSPDevice* d = dev();
    if (!d || !ref || members.isEmpty())
        return;
    // Relative like the gain: when ref goes from Q 2 to 3, a member at 4 goes to 5, within the
    // limits. The EQ band limits hold for crossover bands here too, and the frequency is again
    // ref's.
    const double delta = q - ref->q(band);
    const int f = ref->freq(band);
    changing(bandKeys(members, band), [&] {
        for (OutputChannel* m : members)
            d->setBand(m->id(), band, f, m->gain(band),
                       clamp(m->q(band) + delta, eqQMin(), eqQMax()), true);
    });
    emit eqParamChanged();
}

void DataManager::groupFreq(const QList<OutputChannel*>& members, int band, int hz, bool send)
{
    DSPDevice* d = dev();
    if (!d || members.isEmpty())
        return;
    // The frequency is absolute: the members all get this one value, so no reference channel is
    // needed.
    const int f = int(clamp(hz, eqFreqMin(), eqFreqMax()));
    changing(memberKeys(members, ParamKey::BandFreq, band), [&] {
        for (OutputChannel* m : members)
            d->setBandFreq(m->id(), band, f, send);
    });
    emit eqParamChanged();
}

void DataManager::groupOrder(const QList<OutputChannel*>& members, int band, double order)
{
    DSPDevice* d = dev();
    if (!d || members.isEmpty())
        return;
    // A crossover slope order is 0..8; anything else would reach the device as is.
    if (isCrossover(band))
        order = clamp(order, 0.0, rangeOf(ParamKey::FilterOrder).max);
    // Only crossover bands have an order key. For other bands the list is empty: the write still
    // takes place, but just eqParamChanged() tells of it.
    const QVector<ParamKey> keys =
        isCrossover(band) ? memberKeys(members, ParamKey::FilterOrder, band) : QVector<ParamKey>();
    changing(keys, [&] {
        for (OutputChannel* m : members)
            d->setBandOrder(m->id(), band, order);
    });
    emit eqParamChanged();
}

void DataManager::groupType(const QList<OutputChannel*>& members, int band, int type)
{
    DSPDevice* d = dev();
    if (!d || members.isEmpty())
        return;
    // The type code goes to the device as given, under the same key kind for EQ and crossover
    // bands.
    changing(memberKeys(members, ParamKey::BandType, band), [&] {
        for (OutputChannel* m : members)
            d->setBandType(m->id(), band, type);
    });
    emit eqParamChanged();
}

void DataManager::setEqGain(int band, double dB)
{
    // The selected channel is the reference for gain and Q; without a selection these two do
    // nothing, while frequency, order and type still reach the group.
    groupGain(m_eqChannels, m_selectedChannel, band, dB);
}

void DataManager::setEqQ(int band, double q)
{
    groupQ(m_eqChannels, m_selectedChannel, band, q);
}

void DataManager::setEqFreq(int band, int hz, bool send)
{
    groupFreq(m_eqChannels, band, hz, send);
}

void DataManager::setFilterOrder(int band, double order)
{
    groupOrder(m_eqChannels, band, order);
}

void DataManager::setFilterType(int band, int type)
{
    groupType(m_eqChannels, band, type);
}

void DataManager::moveEqBand(int chnId, int band, int hz, double dB, double q, bool send)
{
    DSPDevice* d = dev();
    OutputChannel* c = channel(chnId);
    if (!d || !c || !m_eqChannels.contains(c))
        return;
    // The shifts are measured on chnId, which must be in the group but need not be the selected
    // channel. Both are fixed before the loop changes that channel's own band. With dG = 2 and dQ
    // = -1, a member at -3 dB and Q 4 goes to -1 dB and Q 3.
    const double dG = dB - c->gain(band);
    const double dQ = q - c->q(band);
    changing(bandKeys(m_eqChannels, band), [&] {
        for (OutputChannel* m : std::as_const(m_eqChannels))
            d->setBand(m->id(), band, hz, clamp(m->gain(band) + dG, eqGainMin(), eqGainMax()),
                       clamp(m->q(band) + dQ, eqQMin(), eqQMax()), send);
    });
    emit eqParamChanged();
}

void DataManager::resetEq()
{
    DSPDevice* d = dev();
    if (!d || m_eqChannels.isEmpty())
        return;
    // The keys of all bands are gathered first, so the whole reset is one edit and listeners run
    // after the last band is written.
    QVector<ParamKey> keys;
    for (int i = 0; i < EqBands; ++i)
        keys += bandKeys(m_eqChannels, i);
    changing(keys, [&] {
        // Only bands 0 to EqBands - 1 are reset. Their type is not among the arguments of
        // setBand(), so it is not part of the reset.
        for (OutputChannel* m : std::as_const(m_eqChannels))
            for (int i = 0; i < EqBands; ++i)
                d->setBand(m->id(), i, IsoThirdOctave[i], 0.0, ResetBandQ, true);
    });
    emit eqParamChanged();
}

void DataManager::setEqBands(const QVector<EqBandSetting>& bands)
{
    // Bands are matched by position, so a list of any other length is refused as a whole.
    if (m_eqChannels.isEmpty() || bands.size() != EqBands)
        return;
    QVector<ParamValue> values;
    // Four values per band and channel, so two channels need 8 x EqBands entries.
    values.reserve(m_eqChannels.size() * EqBands * 4);
    for (OutputChannel* m : std::as_const(m_eqChannels)) {
        for (int i = 0; i < EqBands; ++i) {
            const EqBandSetting& b = bands.at(i);
            values << ParamValue{ParamKey::bandFreq(m->id(), i), double(b.freq)}
                   << ParamValue{ParamKey::bandGain(m->id(), i), b.gain}
                   << ParamValue{ParamKey::bandQ(m->id(), i), b.q}
                   << ParamValue{ParamKey::bandType(m->id(), i), 0.0}; // peaking
        }
    }
    ParamWriter::write(this, values, ParamWriter::Load);
}

void DataManager::setBandRecords(const QVector<BandRecord>& records)
{
    DSPDevice* d = dev();
    if (!d || records.isEmpty())
        return;
    QVector<ParamKey> keys;
    for (const BandRecord& r : records) {
        // Records with an unknown channel or band are skipped here and again in the write loop.
        // The two tests must stay alike, or a band would be written without its keys being
        // compared.
        if (OutputChannel* c = channel(r.chn); c && r.band >= 0 && r.band <= LpfBand) {
            keys += bandKeys({c}, r.band);
            keys << (isCrossover(r.band) ? ParamKey::filterOrder(r.chn, r.band)
                                         : ParamKey::bandType(r.chn, r.band));
        }
    }
    changing(keys, [&] {
        for (const BandRecord& r : records) {
            if (!channel(r.chn) || r.band < 0 || r.band > LpfBand)
                continue;
            // One write loop serves the whole list, in record order; if two records name the same
            // band, the later one is what stays.
            const int hz = int(clamp(r.freq, eqFreqMin(), eqFreqMax()));
            // Written into the image first without sending where a second setter follows;
            // the last setter sends the whole record.
            if (isCrossover(r.band)) {
                const ParamRange& types = rangeOf(ParamKey::FilterCharacteristic);
                const int t = std::clamp(r.characteristic, int(types.min), int(types.max));
                // A characteristic that stays keeps the Q the unit holds to the last digit.
                const double held = d->bandQ(r.chn, r.band);
                // A unit holding Q 0.7331 is at characteristic 2. A record with 2 keeps 0.7331
                // rather than 0.73310677, so the band does not count as changed; a record with 1
                // gets 0.72010677.
                const double q = characteristicOf(held) == t ? held : characteristicQ(t);
                const double order = clamp(r.order, 0.0, rangeOf(ParamKey::FilterOrder).max);
                // Compared as floats, so a difference too small for a float does not count as a
                // change and causes no second write.
                const bool orderChanges = float(order) != float(d->bandOrder(r.chn, r.band));
                // The gain written is the fixed -3 dB, whatever the record holds. This call sends
                // only when setBandOrder() does not follow; otherwise the band would go out twice,
                // the first time with the old order.
                d->setBand(r.chn, r.band, hz, CrossoverGain, q, !orderChanges);
                if (orderChanges)
                    d->setBandOrder(r.chn, r.band, order);
            } else {
                const double gain = clamp(r.gain, eqGainMin(), eqGainMax());
                const double q = clamp(r.q, eqQMin(), eqQMax());
                // Read before setBand(), which needs to know whether setBandType() will follow and
                // do the sending. r.type has to be a code of the kind bandTypeCode() returns.
                const bool typeChanges = r.type != d->bandTypeCode(r.chn, r.band);
                d->setBand(r.chn, r.band, hz, gain, q, !typeChanges);
                if (typeChanges)
                    d->setBandType(r.chn, r.band, r.type);
            }
        }
    });
    emit eqParamChanged();
}

EqLimits DataManager::eqLimits() const
{
    EqLimits l;
    l.gainMin = eqGainMin();
    l.gainMax = eqGainMax();
    l.freqMin = eqFreqMin();
    l.freqMax = eqFreqMax();
    l.qMin = eqQMin();
    l.qMax = eqQMax();
    return l;
}

// --- Channels and globals -----------------------------------------------------------------

void DataManager::setChnVolume(int chnId, double dB, bool enable)
{
    // A level out of range is refused, not clamped, and the on/off state passed with it is dropped
    // too.
    if (!rangeOf(ParamKey::OutputLevel).contains(dB)) {
        qDebug("%s, %d, error, %f", "Model/datamanager", __LINE__, dB);
        return;
    }
    changing({ParamKey::outputLevel(chnId), ParamKey::outputOn(chnId)}, [&] {
        if (DSPDevice* d = dev())
            d->setOutputLevel(chnId, dB, enable);
    });
    // Sent for each accepted level, whether or not anything changed.
    emit outputEnableChanged();
}

void DataManager::shiftChnVolumes(const QList<int>& chnIds, float delta)
{
    DSPDevice* d = dev();
    if (!d)
        return;
    const ParamRange& levels = rangeOf(ParamKey::OutputLevel);
    for (int id : chnIds) {
        // Each channel stops at the range limit by itself, so a shift that runs into it changes
        // the level differences between the channels.
        const float v =
            std::clamp(float(d->outputLevel(id)) + delta, float(levels.min), float(levels.max));
        // One changing() per channel, so that a channel's paramChanged() comes just before its
        // chnVolumeChanged(). The on state is read back and passed unchanged, so a muted channel
        // stays muted.
        changing({ParamKey::outputLevel(id)}, [&] { d->setOutputLevel(id, v, d->isOutputOn(id)); });
        emit chnVolumeChanged(id);
    }
}

void DataManager::setInputMasterVol(double dB, bool enable)
{
    DSPDevice* d = dev();
    if (!d || !rangeOf(ParamKey::InputMasterLevel).contains(dB))
        return;
    // The device call takes both masters, in the order input level, output level, input on, output
    // on. The output pair is read back and passed along, so only the input side changes.
    changing(
        {ParamKey::global(ParamKey::InputMasterLevel), ParamKey::global(ParamKey::InputMasterOn)},
        [&] { d->setInputMaster(dB, d->outputVolume(), enable, d->isOutputVolumeOn()); });
}

void DataManager::setOutputMasterVol(double dB, bool enable)
{
    DSPDevice* d = dev();
    if (!d || !rangeOf(ParamKey::OutputMasterLevel).contains(dB))
        return;
    // Same argument order as for the input master, this time with the input pair passed along as
    // it stands.
    changing(
        {ParamKey::global(ParamKey::OutputMasterLevel), ParamKey::global(ParamKey::OutputMasterOn)},
        [&] { d->setOutputMaster(d->inputVolume(), dB, d->isInputVolumeOn(), enable); });
}

void DataManager::setChnDelay(int chnId, double ms)
{
    changing({ParamKey::delay(chnId)}, [&] {
        if (DSPDevice* d = dev())
            d->setOutputDelay(chnId, ms);
    });
}

void DataManager::setPhase(int chnId, double degrees)
{
    changing({ParamKey::polarity(chnId)}, [&] {
        if (DSPDevice* d = dev())
            d->setOutputPhase(chnId, degrees);
    });
    // Comes even when the phase was set already, in which case there is no paramChanged().
    emit phaseChanged(chnId);
}

void DataManager::setEqBypass(int chnId, bool on)
{
    changing({ParamKey::eqBypass(chnId)}, [&] {
        if (DSPDevice* d = dev())
            d->setOutputEqBypass(chnId, on);
    });
    emit eqParamChanged();
}

void DataManager::setSpeakerType(int chnId, int type)
{
    if (chnId < 0 || chnId >= ChannelCount)
        return;
    // Writes the type alone; applySpeakerType() sets the crossovers to the type's defaults as
    // well.
    changing({ParamKey::speakerType(chnId)}, [&] {
        if (DSPDevice* d = dev())
            d->setOutputSpeakerType(chnId, type, 0);
    });
    emit speakerTypeChanged();
}

void DataManager::applySpeakerType(int chnId, int type)
{
    DSPDevice* d = dev();
    if (chnId < 0 || chnId >= ChannelCount || !d)
        return;
    // The type and both crossovers form one edit, so listeners run when all of it is written and
    // do not meet a new type with old crossover values.
    QVector<ParamKey> keys{ParamKey::speakerType(chnId)};
    for (int band : {HpfBand, LpfBand})
        keys << ParamKey::bandFreq(chnId, band) << ParamKey::filterCharacteristic(chnId, band)
             << ParamKey::filterOrder(chnId, band);
    changing(keys, [&] {
        d->setOutputSpeakerType(chnId, type, 0);
        // first is the high-pass frequency, second the low-pass frequency.
        const QPair<int, int> xover = defaultCrossover(type);
        const int cls = crossoverClass(type);
        d->setBand(chnId, HpfBand, xover.first, CrossoverGain, ButterworthQ, true);
        d->setBand(chnId, LpfBand, xover.second, CrossoverGain, ButterworthQ, true);
        // A side the class does not use gets order 0: a low-pass-only type ends with high-pass
        // order 0 and low-pass order 2. A class other than these three gives 0 on both sides. The
        // frequencies are written in each case.
        const bool highPass = cls == CrossoverHighPassOnly || cls == CrossoverBoth;
        const bool lowPass = cls == CrossoverLowPassOnly || cls == CrossoverBoth;
        d->setBandOrder(chnId, HpfBand, highPass ? DefaultSlopeOrder : 0.0);
        d->setBandOrder(chnId, LpfBand, lowPass ? DefaultSlopeOrder : 0.0);
    });
    emit speakerTypeChanged();
    emit eqParamChanged();
}

void DataManager::setMixEnable(int outChn, int input, int source, bool on)
{
    changing({ParamKey::mixOn(outChn, input, source)}, [&] {
        if (DSPDevice* d = dev())
            d->setMixerOn(outChn, input, source, on);
    });
}

void DataManager::setMixGain(int outChn, int input, int source, double dB)
{
    // Refused rather than clamped, so the mixer keeps its previous gain.
    if (!rangeOf(ParamKey::MixGain).contains(dB)) {
        qDebug("%s, %d, error", "Model/datamanager", __LINE__);
        return;
    }
    changing({ParamKey::mixGain(outChn, input, source)}, [&] {
        if (DSPDevice* d = dev())
            d->setMixerGain(outChn, input, source, dB);
    });
}

void DataManager::setSource(int source)
{
    changing({ParamKey::global(ParamKey::Source)}, [&] {
        if (DSPDevice* d = dev())
            d->selectSource(source);
    });
    // Sent on each call, even when the source was selected already.
    emit sourceChanged();
}

void DataManager::setSubChn(int index)
{
    changing({ParamKey::global(ParamKey::SubSource)}, [&] {
        if (DSPDevice* d = dev())
            d->setSubChn(index);
    });
    emit subChnChanged();
}

void DataManager::writeOne(const ParamKey& key, const std::function<void(DSPDevice&)>& set)
{
    // set runs between the two readings of key. It should change no other tracked parameter,
    // because that change would go unannounced.
    changing({key}, [&] {
        if (DSPDevice* d = dev())
            set(*d);
    });
}

void DataManager::setSubGain(float gain)
{
    // Names the gain key only; setSubGainEnable() covers the gain and its switch in one device
    // call.
    writeGlobal(ParamKey::SubGain, &DSPDevice::setSubGain, gain);
}

void DataManager::setSubAttack(float ms)
{
    writeGlobal(ParamKey::SubAttack, &DSPDevice::setSubAttack, ms);
}

void DataManager::setSubDelay(float ms)
{
    writeGlobal(ParamKey::SubDelay, &DSPDevice::setSubDelay, ms);
}

void DataManager::setSubThreshold(float threshold)
{
    writeGlobal(ParamKey::SubThreshold, &DSPDevice::setSubThreshold, threshold);
}

void DataManager::setNoiseGateEnable(bool enable)
{
    writeGlobal(ParamKey::NoiseGateOn, &DSPDevice::setNoiseGateEnable, enable);
}

void DataManager::setNoiseThreshold(float dB)
{
    writeGlobal(ParamKey::NoiseThreshold, &DSPDevice::setNoiseThreshold, dB);
}

void DataManager::setNoiseAttack(float ms)
{
    writeGlobal(ParamKey::NoiseAttack, &DSPDevice::setNoiseAttack, ms);
}

void DataManager::setNoiseDelay(float ms)
{
    writeGlobal(ParamKey::NoiseDelay, &DSPDevice::setNoiseDelay, ms);
}

void DataManager::setSubGainEnable(float gain, bool enable)
{
    // Either value may change in this one call, so both keys are compared, and paramChanged()
    // comes for each that did.
    changing({ParamKey::global(ParamKey::SubGain), ParamKey::global(ParamKey::SubGainOn)}, [&] {
        if (DSPDevice* d = dev())
            d->setSubGainEnable(gain, enable);
    });
}

void DataManager::notifySubSpeakerTypes(const QList<int>& chnIds)
{
    // Stores nothing and asks the device nothing; it only hands the list to the listeners.
    emit subSpeakerTypeChanged(chnIds);
}

// --- Scenes -------------------------------------------------------------------------------

bool DataManager::saveScene(int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->sceneOperation(Store, index);
    // Sent after a failed store as well, so a listener cannot take it as a sign of success; the
    // return value tells that.
    emit paramStateChanged();
    return ok;
}

bool DataManager::recallScene(int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->sceneOperation(Recall, index);
    emit paramStateChanged();
    // A recall may replace any parameter, so the entry for all keys is announced, with the old
    // value unknown. It follows the state signal. After a failed recall only the state signal goes
    // out.
    if (ok)
        announceLoaded({ParamKey::all()});
    return ok;
}

bool DataManager::deleteScene(int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->sceneOperation(Delete, index);
    emit paramStateChanged();
    return ok;
}

bool DataManager::loadCabrioletScene(int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->sceneOperation(CabrioletRecall, index);
    emit paramStateChanged();
    // As in recallScene(), the whole parameter set counts as replaced, but only on success.
    if (ok)
        announceLoaded({ParamKey::all()});
    return ok;
}

int DataManager::defaultScene() const
{
    DSPDevice* d = dev();
    // The 0 returned without a device cannot be told from scene 0; activeSceneIfStored() answers
    // -1 in that case.
    return d ? d->currentScene() : 0;
}

QVector<bool> DataManager::storedScenes() const
{
    DSPDevice* d = dev();
    // Without a device the list still has SceneCount entries, so a caller may index it by scene.
    return d ? d->sceneValidFlags() : QVector<bool>(DSPDevice::SceneCount, false);
}

bool DataManager::readSceneImage(char* buffer, int size, int index)
{
    DSPDevice* d = dev();
    // Without a device the result is false and buffer is left untouched.
    return d && d->readScene(buffer, size, index);
}

bool DataManager::writeSceneImage(const char* buffer, int size, int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->writeScene(buffer, size, index);
    // Unlike saveScene(), this signals only on success and only for an index of 0 or more; a write
    // with a negative index stays silent.
    if (ok && index >= 0)
        emit paramStateChanged();
    return ok;
}

bool DataManager::writeCurrentToScene(int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->saveImageToScene(index);
    if (ok && index >= 0)
        emit paramStateChanged();
    return ok;
}

bool DataManager::storeWorkingScene(int index)
{
    DSPDevice* d = dev();
    const int pid = d ? d->productId() : 0;
    bool ok = false;
    // The product id decides how many steps a store takes. On the chunked product the image
    // follows only if the store succeeded, and a failure of either step gives false. With another
    // product, or no device, no scene operation is started.
    if (pid == ProductWhole812 || pid == ProductWhole1616)
        ok = saveScene(index);
    else if (pid == ProductChunked812)
        ok = saveScene(index) && writeCurrentToScene(index);
    // Comes last, after the steps have sent their own paramStateChanged(). On the chunked product
    // that is two of them for an index of 0 or more.
    if (ok)
        emit sceneStored(index);
    return ok;
}

void DataManager::loadDspConfigs()
{
    if (DSPDevice* d = dev())
        d->loadDspConfigs();
}

void DataManager::setSceneName(int index, const QString& name)
{
    if (DSPDevice* d = dev())
        d->setSceneName(index, name);
}

QStringList DataManager::sceneNames() const
{
    DSPDevice* d = dev();
    return d ? d->sceneNames() : QStringList();
}

QList<QByteArray> DataManager::sceneNameBytes() const
{
    DSPDevice* d = dev();
    return d ? d->sceneNameBytes() : QList<QByteArray>();
}

bool DataManager::writeSceneName(int index, const QByteArray& name)
{
    DSPDevice* d = dev();
    return d && d->writeSceneNameBytes(index, name);
}

int DataManager::cabrioletSceneIfSupported() const
{
    DSPDevice* d = dev();
    // -1 stands for no scene, so it stays distinct from scene 0.
    return d ? d->cabrioletSceneIfSupported() : -1;
}

int DataManager::activeSceneIfStored() const
{
    DSPDevice* d = dev();
    return d ? d->activeSceneIfStored() : -1;
}

void DataManager::setCabrioletScene(int index)
{
    if (DSPDevice* d = dev())
        d->setCabrioletScene(index);
}

// --- Reads --------------------------------------------------------------------------------

#define RUVO_FORWARD(type, name, call, fallback)                                                   \
    type DataManager::name const                                                                   \
    {                                                                                              \
        DSPDevice* d = dev();                                                                      \
        return d ? d->call : fallback;                                                             \
    }

// Each entry becomes a const getter with its own null test for the device. The second argument
// holds the name together with its parameter list; the commas inside its parentheses do not split
// the macro arguments. Fallbacks are not all zero: without a device source() gives 1,
// noiseThreshold() -100, and noiseAttack() and noiseDelay() 50.
RUVO_FORWARD(double, inputMasterVol(), inputVolume(), 0.0)
RUVO_FORWARD(double, outputMasterVol(), outputVolume(), 0.0)
RUVO_FORWARD(bool, isInputMasterOn(), isInputVolumeOn(), false)
RUVO_FORWARD(bool, isOutputMasterOn(), isOutputVolumeOn(), false)
RUVO_FORWARD(double, chnVolume(int chnId), outputLevel(chnId), 0.0)
RUVO_FORWARD(bool, isChnEnabled(int chnId), isOutputOn(chnId), false)
RUVO_FORWARD(double, chnDelay(int chnId), outputDelay(chnId), 0.0)
RUVO_FORWARD(double, phase(int chnId), outputPhase(chnId), 0.0)
RUVO_FORWARD(bool, isEqBypassed(int chnId), isOutputEqBypassed(chnId), false)
RUVO_FORWARD(double, mixGain(int outChn, int input, int source), mixerGain(outChn, input, source),
             0.0)
RUVO_FORWARD(bool, isMixEnabled(int outChn, int input, int source),
             isMixerOn(outChn, input, source), false)
RUVO_FORWARD(int, speakerType(int chnId), outputSpeakerType(chnId), 0)
RUVO_FORWARD(int, source(), currentSource(), 1)
RUVO_FORWARD(int, subChn(), subChn(), 0)
RUVO_FORWARD(float, subGain(), subGain(), 0.0f)
RUVO_FORWARD(bool, isSubGainEnabled(), isSubGainEnabled(), false)
RUVO_FORWARD(float, subAttack(), subAttack(), 0.0f)
RUVO_FORWARD(float, subDelay(), subDelay(), 0.0f)
RUVO_FORWARD(float, subThreshold(), subThreshold(), 0.0f)
RUVO_FORWARD(bool, isNoiseGateEnabled(), isNoiseGateEnabled(), false)
RUVO_FORWARD(float, noiseThreshold(), noiseThreshold(), -100.0f)
RUVO_FORWARD(float, noiseAttack(), noiseAttack(), 50.0f)
RUVO_FORWARD(float, noiseDelay(), noiseDelay(), 50.0f)
RUVO_FORWARD(int, outputCount(), outputCount(), 0)

#undef RUVO_FORWARD

CurveBand DataManager::curveBand(int chnId, int band) const
{
    const OutputChannel* c = channel(chnId);
    const DSPDevice* d = dev();
    // Tested before anything is read, so a caller may ask for a channel the current device does
    // not have. LpfBand is included, so crossover bands can be asked for as well.
    if (!c || !d || chnId >= d->outputCount() || band < 0 || band > LpfBand)
        return CurveBand(); // contributes nothing
    CurveBand b;
    b.freq = c->freq(band);
    b.gain = c->gain(band);
    b.q = c->q(band);
    b.type = int(d->bandType(chnId, band));
    b.order = c->filterOrder(band);
    return b;
}

bool DataManager::firmwareUpgrde()
{
    DSPDevice* d = dev();
    return d && d->firmwareUpgrde();
}

bool DataManager::remoteUpgrade()
{
    DSPDevice* d = dev();
    return d && d->remoteUpgrade();
}

bool DataManager::factoryReset()
{
    DSPDevice* d = dev();
    return d && d->factoryResetAsk();
}

// --- Loading ------------------------------------------------------------------------------

void DataManager::doDspParaLoaded()
{
    // The general signals go out first, then the notice for all keys. The follow-up reads start
    // last, after the main block has been announced.
    emit dspParamLoaded();
    emit eqParamChanged();
    emit sourceChanged();
    announceLoaded({ParamKey::all()});
    // The sub block, the scene names and the product model, one after the other.
    m_followUps->start();
}

void DataManager::doMixChnLoad()
{
    QVector<ParamKey> keys;
    // Steps through the enum values, so the kinds from SubSource to NoiseDelay must stay
    // consecutive and all be global ones. A kind inserted between them is announced here too.
    for (int k = ParamKey::SubSource; k <= ParamKey::NoiseDelay; ++k)
        keys.append(ParamKey::global(ParamKey::Kind(k)));
    announceLoaded(keys);
}

void DataManager::startLoadSceneNames()
{
    if (DSPDevice* d = dev())
        d->loadSceneNames();
}

void DataManager::startLoadDevInfo()
{
    if (DSPDevice* d = dev())
        d->loadDevInfo();
}

void DataManager::startLoadProductModel()
{
    if (DSPDevice* d = dev())
        d->loadProuctModel();
}

void DataManager::onDebugModeChanged()
{
    // The device is told first, so that listeners of the notice below read it in its new mode.
    if (DSPDevice* d = dev())
        d->debugModeChanged();
    // The channel and input counts changed; the reload that follows announces itself again.
    announceLoaded({ParamKey::all()});
}
