#include "datamanager.h"

#include "configmanger.h"
#include "dspdevice.h"
#include "imagelayout.h"
#include "outputchannel.h"
#include "speakertype.h"
#include "timescale.h"

#include <QDebug>
#include <QTimer>
#include <algorithm>

namespace {
DataManager* s_instance = nullptr;

constexpr double ChnVolumeMin = -20.0;
constexpr double ChnVolumeMax = 6.0;
constexpr double MasterVolumeMin = -40.0;
constexpr double MasterVolumeMax = 6.0;
constexpr double MixGainMin = -40.0;
constexpr double MixGainMax = 0.0;
constexpr double CrossoverGainMin = -48.0;
constexpr double CrossoverGainMax = 0.0;
// Q of a reset band: the single-precision 5.8, widened.
constexpr double ResetQ = double(5.8f);
constexpr double ButterworthQ = 0.70710677;
constexpr double CrossoverGain = -3.0;
constexpr double DefaultSlopeOrder = 2.0; // 12 dB per octave

enum SceneOp
{
    Store = 0,
    Recall = 1,
    Delete = 2,
    CabrioletRecall = 3
};
} // namespace

DataManager::DataManager(QObject* parent)
    : QObject(parent)
{
    s_instance = this;
    for (int id = 0; id < ChannelCount; ++id)
        m_channels.append(new OutputChannel(id, this));
    connectDevice(DSPDevice::model(0));
    connectDevice(DSPDevice::model(1));
    if (ConfigManger* config = ConfigManger::instance())
        connect(config, &ConfigManger::debugModeChanged, this, &DataManager::onDebugModeChanged);
}

DataManager::~DataManager()
{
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
}

DSPDevice* DataManager::dev() const
{
    return DSPDevice::current();
}

double DataManager::clamp(double v, double lo, double hi)
{
    return std::min(std::max(v, lo), hi);
}

// --- Selection and EQ group ---------------------------------------------------------------

OutputChannel* DataManager::channel(int index) const
{
    return index >= 0 && index < ChannelCount ? m_channels.at(index) : nullptr;
}

void DataManager::setSelectedChannel(OutputChannel* chn)
{
    if (chn == m_selectedChannel)
        return;
    m_selectedChannel = chn;
    QList<OutputChannel*> group = m_eqChannels;
    if (group.contains(chn)) {
        group.removeOne(chn);
        group.append(chn);
        setEqChannels(group);
    } else {
        setEqChannels({chn});
    }
    emit selectedChannelChanged(chn);
}

void DataManager::setEqChannels(const QList<OutputChannel*>& channels)
{
    m_eqChannels = channels;
    // The selected channel always sits last.
    if (m_selectedChannel && m_eqChannels.removeOne(m_selectedChannel))
        m_eqChannels.append(m_selectedChannel);
    emit eqChannelChanged();
}

// --- EQ editing ---------------------------------------------------------------------------

void DataManager::setEqGain(int band, double dB)
{
    DSPDevice* d = dev();
    if (!d || !m_selectedChannel || m_eqChannels.isEmpty())
        return;
    const double delta = dB - m_selectedChannel->gain(band);
    const int f = m_selectedChannel->freq(band);
    const bool xover = band == HpfBand || band == LpfBand;
    const double lo = xover ? CrossoverGainMin : m_eqGainMin;
    const double hi = xover ? CrossoverGainMax : m_eqGainMax;
    for (OutputChannel* m : std::as_const(m_eqChannels))
        d->setBand(m->id(), band, f, clamp(m->gain(band) + delta, lo, hi), m->q(band), true);
    emit eqParamChanged();
}

void DataManager::setEqQ(int band, double q)
{
    DSPDevice* d = dev();
    if (!d || !m_selectedChannel || m_eqChannels.isEmpty())
        return;
    const double delta = q - m_selectedChannel->q(band);
    const int f = m_selectedChannel->freq(band);
    for (OutputChannel* m : std::as_const(m_eqChannels))
        d->setBand(m->id(), band, f, m->gain(band), clamp(m->q(band) + delta, m_eqQMin, m_eqQMax),
                   true);
    emit eqParamChanged();
}

void DataManager::setEqFreq(int band, int hz, bool send)
{
    DSPDevice* d = dev();
    if (!d || m_eqChannels.isEmpty())
        return;
    const int f = int(clamp(hz, m_eqFreqMin, m_eqFreqMax));
    for (OutputChannel* m : std::as_const(m_eqChannels))
        d->setBandFreq(m->id(), band, f, send);
    emit eqParamChanged();
}

void DataManager::setFilterOrder(int band, double order)
{
    DSPDevice* d = dev();
    if (!d || m_eqChannels.isEmpty())
        return;
    for (OutputChannel* m : std::as_const(m_eqChannels))
        d->setBandOrder(m->id(), band, order);
    emit eqParamChanged();
}

void DataManager::setFilterType(int band, int type)
{
    DSPDevice* d = dev();
    if (!d || m_eqChannels.isEmpty())
        return;
    for (OutputChannel* m : std::as_const(m_eqChannels))
        d->setBandType(m->id(), band, type);
    emit eqParamChanged();
}

void DataManager::moveEqBand(int chnId, int band, int hz, double dB, double q, bool send)
{
    DSPDevice* d = dev();
    OutputChannel* c = channel(chnId);
    if (!d || !c || !m_eqChannels.contains(c))
        return;
    const double dG = dB - c->gain(band);
    const double dQ = q - c->q(band);
    for (OutputChannel* m : std::as_const(m_eqChannels))
        d->setBand(m->id(), band, hz, clamp(m->gain(band) + dG, m_eqGainMin, m_eqGainMax),
                   clamp(m->q(band) + dQ, m_eqQMin, m_eqQMax), send);
    emit eqParamChanged();
}

void DataManager::resetEq()
{
    DSPDevice* d = dev();
    if (!d || m_eqChannels.isEmpty())
        return;
    for (OutputChannel* m : std::as_const(m_eqChannels))
        for (int i = 0; i < EqBands; ++i)
            d->setBand(m->id(), i, IsoThirdOctave[i], 0.0, ResetQ, true);
    emit eqParamChanged();
}

// --- Channels and globals -----------------------------------------------------------------

void DataManager::setChnVolume(int chnId, double dB, bool enable)
{
    if (dB < ChnVolumeMin || dB > ChnVolumeMax) {
        qDebug("%s, %d, error, %f", "Model/datamanager", __LINE__, dB);
        return;
    }
    if (DSPDevice* d = dev())
        d->setOutputLevel(chnId, dB, enable);
    emit outputEnableChanged();
}

void DataManager::shiftChnVolumes(const QList<int>& chnIds, float delta)
{
    DSPDevice* d = dev();
    if (!d)
        return;
    for (int id : chnIds) {
        const float v =
            std::clamp(float(d->outputLevel(id)) + delta, float(ChnVolumeMin), float(ChnVolumeMax));
        d->setOutputLevel(id, v, d->isOutputOn(id));
        emit chnVolumeChanged(id);
    }
}

void DataManager::setInputMasterVol(double dB, bool enable)
{
    DSPDevice* d = dev();
    if (!d || dB < MasterVolumeMin || dB > MasterVolumeMax)
        return;
    d->setInputMaster(dB, d->outputVolume(), enable, d->isOutputVolumeOn());
}

void DataManager::setOutputMasterVol(double dB, bool enable)
{
    DSPDevice* d = dev();
    if (!d || dB < MasterVolumeMin || dB > MasterVolumeMax)
        return;
    d->setOutputMaster(d->inputVolume(), dB, d->isInputVolumeOn(), enable);
}

void DataManager::setChnDelay(int chnId, double ms)
{
    if (DSPDevice* d = dev())
        d->setOutputDelay(chnId, ms);
}

void DataManager::setPhase(int chnId, double degrees)
{
    if (DSPDevice* d = dev())
        d->setOutputPhase(chnId, degrees);
    emit phaseChanged(chnId);
}

void DataManager::setEqBypass(int chnId, bool on)
{
    if (DSPDevice* d = dev())
        d->setOutputEqBypass(chnId, on);
    emit eqParamChanged();
}

void DataManager::setSpeakerType(int chnId, int type)
{
    if (chnId < 0 || chnId >= ChannelCount)
        return;
    if (DSPDevice* d = dev())
        d->setOutputSpeakerType(chnId, type, 0);
    emit speakerTypeChanged();
}

void DataManager::applySpeakerType(int chnId, int type)
{
    DSPDevice* d = dev();
    if (chnId < 0 || chnId >= ChannelCount || !d)
        return;
    d->setOutputSpeakerType(chnId, type, 0);
    const QPair<int, int> xover = defaultCrossover(type);
    const int cls = crossoverClass(type);
    d->setBand(chnId, HpfBand, xover.first, CrossoverGain, ButterworthQ, true);
    d->setBand(chnId, LpfBand, xover.second, CrossoverGain, ButterworthQ, true);
    const bool highPass = cls == CrossoverHighPassOnly || cls == CrossoverBoth;
    const bool lowPass = cls == CrossoverLowPassOnly || cls == CrossoverBoth;
    d->setBandOrder(chnId, HpfBand, highPass ? DefaultSlopeOrder : 0.0);
    d->setBandOrder(chnId, LpfBand, lowPass ? DefaultSlopeOrder : 0.0);
    emit speakerTypeChanged();
    emit eqParamChanged();
}

void DataManager::setMixEnable(int outChn, int input, int source, bool on)
{
    if (DSPDevice* d = dev())
        d->setMixerOn(outChn, input, source, on);
}

void DataManager::setMixGain(int outChn, int input, int source, double dB)
{
    if (dB < MixGainMin || dB > MixGainMax) {
        qDebug("%s, %d, error", "Model/datamanager", __LINE__);
        return;
    }
    if (DSPDevice* d = dev())
        d->setMixerGain(outChn, input, source, dB);
}

void DataManager::setSource(int source)
{
    if (DSPDevice* d = dev())
        d->selectSource(source);
    emit sourceChanged();
}

void DataManager::setSubChn(int index)
{
    if (DSPDevice* d = dev())
        d->setSubChn(index);
    emit subChnChanged();
}

void DataManager::setSubGain(float gain)
{
    if (DSPDevice* d = dev())
        d->setSubGain(gain);
}

void DataManager::setSubGainEnable(float gain, bool enable)
{
    if (DSPDevice* d = dev())
        d->setSubGainEnable(gain, enable);
}

void DataManager::setSubAttack(float ms)
{
    if (DSPDevice* d = dev())
        d->setSubAttack(ms);
}

void DataManager::setSubDelay(float ms)
{
    if (DSPDevice* d = dev())
        d->setSubDelay(ms);
}

void DataManager::setSubThreshold(float threshold)
{
    if (DSPDevice* d = dev())
        d->setSubThreshold(threshold);
}

void DataManager::setNoiseGateEnable(bool enable)
{
    if (DSPDevice* d = dev())
        d->setNoiseGateEnable(enable);
}

void DataManager::setNoiseThreshold(float dB)
{
    if (DSPDevice* d = dev())
        d->setNoiseThreshold(dB);
}

void DataManager::setNoiseAttack(float ms)
{
    if (DSPDevice* d = dev())
        d->setNoiseAttack(ms);
}

void DataManager::setNoiseDelay(float ms)
{
    if (DSPDevice* d = dev())
        d->setNoiseDelay(ms);
}

void DataManager::notifySubSpeakerTypes(const QList<int>& chnIds)
{
    emit subSpeakerTypeChanged(chnIds);
}

// --- Scenes -------------------------------------------------------------------------------

bool DataManager::saveScene(int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->sceneOperation(Store, index);
    emit paramStateChanged();
    return ok;
}

bool DataManager::recallScene(int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->sceneOperation(Recall, index);
    emit paramStateChanged();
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
    return ok;
}

int DataManager::defaultScene() const
{
    DSPDevice* d = dev();
    return d ? d->currentScene() : 0;
}

QVector<bool> DataManager::storedScenes() const
{
    DSPDevice* d = dev();
    return d ? d->sceneValidFlags() : QVector<bool>(DSPDevice::SceneCount, false);
}

bool DataManager::readSceneImage(char* buffer, int size, int index)
{
    DSPDevice* d = dev();
    return d && d->readScene(buffer, size, index);
}

bool DataManager::writeSceneImage(const char* buffer, int size, int index)
{
    DSPDevice* d = dev();
    const bool ok = d && d->writeScene(buffer, size, index);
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

int DataManager::cabrioletSceneIfSupported() const
{
    DSPDevice* d = dev();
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
    emit dspParamLoaded();
    emit eqParamChanged();
    emit sourceChanged();
    // Staggered so that the three follow-up reads do not overlap on the link.
    QTimer::singleShot(TimeScale::scaled(500), this, [] {
        if (DSPDevice* d = DSPDevice::current())
            d->loadSubChnMix();
    });
    QTimer::singleShot(TimeScale::scaled(1500), this, &DataManager::startLoadSceneNames);
    QTimer::singleShot(TimeScale::scaled(2500), this, &DataManager::startLoadProductModel);
}

void DataManager::doMixChnLoad() {}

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
    if (DSPDevice* d = dev())
        d->debugModeChanged();
}
