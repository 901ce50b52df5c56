#pragma once

#include "filtercurve.h"
#include "filtertext.h"
#include "paramkey.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>

class ChannelLinks;
class DSPDevice;
class FollowUpReads;
class OutputChannel;

// The one model object between the editing panels and the device. Panels call its
// operations; it checks or clamps the value, forwards it to the current device and emits a
// change signal on which every panel redraws. It stores no parameter values of its own, only
// the editing context: the sixteen channel handles, the selected channel, the EQ group (the
// channels an EQ edit applies to together) and the EQ limits.
//
// Every editable value is also reachable by its ParamKey: value(), setValue() and range(),
// as the kind's row in ParamCatalog reads, writes and limits it. setValue() routes to the
// named operation below (same checks, clamps, group rules and packets); the named operations
// stay the public face the panels call. Sets of values go through ParamWriter.
//
// paramChanged(key, oldValue) is emitted once for every value that changed, whatever caused
// it, after the value is in the image and before the older, coarser signals:
// - an edit (named operation or setValue): one signal per key whose value() differs from
//   before, with the value it had; a group EQ edit therefore emits one per member key;
// - a whole-image load (configuration read, scene recall, a scene written into the working
//   image, debug-mode reload): one signal with the wildcard ParamKey::all(), oldValue NaN;
// - the sub and noise-gate block read: one signal per sub and noise-gate key, oldValue NaN.
// A change of a channel's EQ bypass changes what that channel's band keys read (bypassed bands
// read flat); it is announced as EqBypass only, and ParamKey::matches() lets band keys of the
// channel follow it.
//
// EQ bands by key: a key whose channel belongs to the EQ group edits the whole group, relative
// to the key's channel (for the selected channel exactly what setEqGain, setEqQ, setEqFreq,
// setFilterType and setFilterOrder do); a key whose channel is outside the group, or a write
// with EqScope::Channel, edits that one channel alone under the same limits.
//
// Channel links (ChannelLinks, owned here) are applied by the operations of the "Links"
// section: the strips, `ruvoctl set` and the sub setup go through them. Restores (undo and
// redo, the A/B switch) write exact values and apply no link: the partners' values are part
// of what they put back.
class DataManager : public QObject, public CurveSource
{
    Q_OBJECT
public:
    static constexpr int ChannelCount = 16;
    static constexpr int EqBands = 31;
    static constexpr int HpfBand = 31;
    static constexpr int LpfBand = 32;

    // Who a band write by key reaches (see above).
    enum class EqScope
    {
        Group,   // the EQ group when the key's channel is a member, else the channel alone
        Channel, // the key's channel alone
        Linked   // the key's channel and its link partners (ChannelLinks::eqGroupFor)
    };

    explicit DataManager(QObject* parent = nullptr);
    ~DataManager() override;
    static DataManager* instance();

    // --- Values by key -----------------------------------------------------------------------
    // The value as the current device holds it (units in ParamKey); 0 for keys that name
    // nothing.
    double value(const ParamKey& key) const;
    // Writes through the named operation of the key's kind. Keys that name nothing are ignored.
    void setValue(const ParamKey& key, double v, EqScope scope = EqScope::Group);
    // Limits, step and decimals a control should use for the key.
    ParamRange range(const ParamKey& key) const;
    // Whether the key names a value (kind known, channel 0..15, band, input and source in
    // range for the kind).
    static bool isKnown(const ParamKey& key);
    // The crossover characteristic (FilterCharacteristic) a filter's Q carries, and the Q that
    // carries characteristic t (0..2).
    static double characteristicOf(double q);
    static double characteristicQ(int t);

    // --- Selection and EQ group -------------------------------------------------------------
    OutputChannel* channel(int index) const;
    OutputChannel* selectedChannel() const { return m_selectedChannel; }
    // The selected channel's id, -1 when none is selected (keys with it name nothing).
    int selectedChannelId() const;
    QList<OutputChannel*> eqChannels() const { return m_eqChannels; }
    void setSelectedChannel(OutputChannel* chn);
    void setEqChannels(const QList<OutputChannel*>& channels);
    // The saved EQ group ("eqChns") becomes the EQ group, then channel 0 is selected; and
    // the EQ group and the selected channel are saved. The main page calls them when it
    // opens and closes.
    void restoreEqGroup();
    void saveEqGroup() const;

    // --- Links ------------------------------------------------------------------------------
    ChannelLinks* links() const { return m_links; }
    // Switches a channel's link. Linked into the selected channel's group, the group's
    // linked channels (and the selected one) become the EQ group; otherwise the EQ group
    // stays until the next selection.
    void setLinkOn(int chnId, bool on);
    // The sub setup's subwoofer channels: linked in the subwoofer group and made the EQ group
    // (in list order). Channels outside 0..15 are skipped; with none left the group stays.
    void linkSubwoofers(const QList<int>& chnIds);
    // The EQ group selecting chn makes: its linked channels, or chn alone.
    void applyLinkedEqGroup(OutputChannel* chn);
    // A level change of delta dB made on chnId moves its link partners by as much
    // (shiftChnVolumes); an unlinked channel moves alone.
    void shiftLinkedVolumes(int chnId, float delta);

    // The limits of the band gain, frequency and Q keys.
    double eqGainMin() const;
    double eqGainMax() const;
    double eqFreqMin() const;
    double eqFreqMax() const;
    double eqQMin() const;
    double eqQMax() const;

    // --- EQ editing (every member of the EQ group) ------------------------------------------
    void setEqGain(int band, double dB);
    void setEqQ(int band, double q);
    void setEqFreq(int band, int hz, bool send = true);
    void setFilterOrder(int band, double order);
    void setFilterType(int band, int type);
    void moveEqBand(int chnId, int band, int hz, double dB, double q, bool send = true);
    void resetEq();
    // Writes bands 0..30 of every group member at once from bands (31 entries; any other
    // count writes nothing): frequency, gain and Q clamped to the limits, each band made an
    // active peaking band. One batch: every write goes out from this one call and
    // eqParamChanged() is emitted once at the end.
    void setEqBands(const QVector<EqBandSetting>& bands);
    // The limits above as one value.
    EqLimits eqLimits() const;

    // Every value of one band of one channel, to be written at once.
    struct BandRecord
    {
        int chn = 0;
        int band = 0;           // 0..32
        int freq = 1000;        // Hz
        double gain = 0.0;      // dB, bands 0..30
        double q = 1.0;         // bands 0..30
        int type = 0;           // bands 0..30: 0 peaking, 8 all-pass
        double order = 0.0;     // crossovers: slope order 0..8, 0 off
        int characteristic = 0; // crossovers: 0 Butterworth, 1 Bessel, 2 Linkwitz
    };
    // Writes bands of single channels as a whole, outside the EQ group and whatever the
    // channel's EQ bypass: frequency, gain, Q and type of bands 0..30, or frequency,
    // characteristic and slope order of the crossovers 31 and 32. Values are clamped as
    // setValue clamps them. A band travels as one record, so each entry is one packet however
    // many of its values change. One batch: paramChanged per changed key, then
    // eqParamChanged() once.
    void setBandRecords(const QVector<BandRecord>& records);

    // --- Channels and globals ---------------------------------------------------------------
    void setChnVolume(int chnId, double dB, bool enable);
    void shiftChnVolumes(const QList<int>& chnIds, float delta);
    void setInputMasterVol(double dB, bool enable);
    void setOutputMasterVol(double dB, bool enable);
    void setChnDelay(int chnId, double ms);
    void setPhase(int chnId, double degrees);
    void setEqBypass(int chnId, bool on);
    void setSpeakerType(int chnId, int type);
    void applySpeakerType(int chnId, int type);
    void setMixEnable(int outChn, int input, int source, bool on);
    void setMixGain(int outChn, int input, int source, double dB);
    void setSource(int source);
    void setSubChn(int index);
    void setSubGain(float gain);
    void setSubGainEnable(float gain, bool enable);
    void setSubAttack(float ms);
    void setSubDelay(float ms);
    void setSubThreshold(float threshold);
    void setNoiseGateEnable(bool enable);
    void setNoiseThreshold(float dB);
    void setNoiseAttack(float ms);
    void setNoiseDelay(float ms);
    // Announces the channels the sub setup made subwoofers.
    void notifySubSpeakerTypes(const QList<int>& chnIds);

    // --- Scenes -----------------------------------------------------------------------------
    bool saveScene(int index);
    bool recallScene(int index);
    bool deleteScene(int index);
    bool loadCabrioletScene(int index);
    int defaultScene() const;
    QVector<bool> storedScenes() const;
    bool readSceneImage(char* buffer, int size, int index);
    bool writeSceneImage(const char* buffer, int size, int index);
    bool writeCurrentToScene(int index);
    // Stores the working configuration into slot index as the unit's family needs it: the
    // store command (scene operation 0), followed on the product that moves scenes in chunks
    // by the working image in six chunks. True when the unit took all of it; then
    // sceneStored(index) is emitted. Without a device (or with an unknown product) nothing is
    // stored.
    bool storeWorkingScene(int index);
    void loadDspConfigs();
    void setSceneName(int index, const QString& name);
    QStringList sceneNames() const;
    // The names as the unit keeps them (bytes, see DSPDevice), for files and restores.
    QList<QByteArray> sceneNameBytes() const;
    // Writes a name's bytes unchanged and waits for the unit; false when it did not take it.
    bool writeSceneName(int index, const QByteArray& name);
    int cabrioletSceneIfSupported() const;
    int activeSceneIfStored() const;
    void setCabrioletScene(int index);

    // --- Reads from the current device ------------------------------------------------------
    double inputMasterVol() const;
    double outputMasterVol() const;
    bool isInputMasterOn() const;
    bool isOutputMasterOn() const;
    double chnVolume(int chnId) const;
    bool isChnEnabled(int chnId) const;
    double chnDelay(int chnId) const;
    double phase(int chnId) const;
    bool isEqBypassed(int chnId) const;
    double mixGain(int outChn, int input, int source) const;
    bool isMixEnabled(int outChn, int input, int source) const;
    int speakerType(int chnId) const;
    int source() const;
    int subChn() const;
    float subGain() const;
    bool isSubGainEnabled() const;
    float subAttack() const;
    float subDelay() const;
    float subThreshold() const;
    bool isNoiseGateEnabled() const;
    float noiseThreshold() const;
    float noiseAttack() const;
    float noiseDelay() const;
    int outputCount() const;
    // Band values for the response curves, as the panels read them through OutputChannel.
    CurveBand curveBand(int chnId, int band) const override;
    bool firmwareUpgrde();
    bool remoteUpgrade();
    bool factoryReset();

signals:
    void dspParamLoaded();
    void eqChannelChanged();
    void eqParamChanged();
    void speakerTypeChanged();
    void sourceChanged();
    void paramStateChanged();
    void selectedChannelChanged(OutputChannel* pChn);
    void outputEnableChanged();
    void subChnChanged();
    void phaseChanged(int chnId);
    void chnVolumeChanged(int nChnId);
    void subSpeakerTypeChanged(QList<int> chnIds);
    void sceneNameLoaded();
    // The working configuration is now what slot index holds (storeWorkingScene).
    void sceneStored(int index);
    // The three reads after a whole-image load (sub block, scene names, product model) are
    // over, each answered or waited for up to its reply deadline: nothing of the load is on
    // the link any more.
    void followUpReadsDone();
    // See the class comment. oldValue is NaN for loads.
    void paramChanged(const ParamKey& key, double oldValue);
    // The current device did not take a write. Emitted once per burst of failures: again only
    // after the next edit made here, a (re)connection or a load.
    void writeFailed();

public slots:
    void doDspParaLoaded();
    void doMixChnLoad();
    void startLoadSceneNames();
    void startLoadDevInfo();
    void startLoadProductModel();
    void onDebugModeChanged();

private:
    // The catalogue's rows write through the group operations below.
    friend class ParamCatalog;

    DSPDevice* dev() const;
    // Runs write, then emits paramChanged for each of keys whose value changed. Every edit
    // passes here, which also re-arms the write-failure notice.
    template <typename Write>
    void changing(const QVector<ParamKey>& keys, Write&& write);
    void announceLoaded(const QVector<ParamKey>& keys);
    // One value through a device setter, for a kind without a named operation of its own
    // (the catalogue's rows use it): the setter's checks, paramChanged when the value changed.
    void writeOne(const ParamKey& key, const std::function<void(DSPDevice&)>& set);
    // One device-wide value (the sub and noise-gate fields) through the device's own setter.
    template <typename T>
    void writeGlobal(ParamKey::Kind kind, void (DSPDevice::*set)(T), T value)
    {
        writeOne(ParamKey::global(kind), [set, value](DSPDevice& d) { (d.*set)(value); });
    }
    void doWriteFailed();
    // The EQ group operations over an explicit member list; ref is the channel relative edits
    // are taken from. The named operations pass the group and the selected channel.
    QList<OutputChannel*> bandMembers(int chnId, EqScope scope) const;
    void groupGain(const QList<OutputChannel*>& members, OutputChannel* ref, int band, double dB);
    void groupQ(const QList<OutputChannel*>& members, OutputChannel* ref, int band, double q);
    void groupFreq(const QList<OutputChannel*>& members, int band, int hz, bool send);
    void groupOrder(const QList<OutputChannel*>& members, int band, double order);
    void groupType(const QList<OutputChannel*>& members, int band, int type);
    void connectDevice(DSPDevice* device);
    static double clamp(double v, double lo, double hi);

    QList<OutputChannel*> m_channels;
    QList<OutputChannel*> channelsOf(const QList<int>& ids) const;

    QList<OutputChannel*> m_eqChannels;
    OutputChannel* m_selectedChannel = nullptr;
    ChannelLinks* m_links = nullptr;
    bool m_failureArmed = true;
    FollowUpReads* m_followUps = nullptr;
};
