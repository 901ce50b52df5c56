#pragma once

#include "hiddevice.h"
#include "ucharbuffer.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <array>
#include <memory>

class DataTransfer;

// The protocol object of one device family: the connection to its USB device, the read
// sequence after a connection, the write queue through which every parameter write passes,
// the device identity, the ten scene names and the sub and noise-gate block. What differs
// between the families (image layout, parameter writes, scene transfers, firmware upgrade,
// factory reset) is the row of virtual operations below.
//
// One object per family exists for the whole run; one of them is the current device, on
// which every read and edit acts. A device object makes itself current when its device
// information arrives.
class DSPDevice : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 VendorId = 0x2018;
    static constexpr int DevInfoSize = 28;
    static constexpr int SubMixSize = 48;
    static constexpr int SceneNameSize = 32;
    static constexpr int SceneCount = 10;
    static constexpr int ProductModelSize = 32;

    ~DSPDevice() override;

    // The family objects: 0 the 8/12 object, 1 the 16/16 object; anything else none.
    static DSPDevice* model(int index);
    static DSPDevice* current();
    static void setCurrent(DSPDevice* device);
    // The one check of every user action that needs a unit (store, recall, delete and rename
    // a preset, back up or restore the presets, upgrade, reset, measure), made before the
    // action asks anything: when the current device is not open the user is told so at once
    // with text (empty: "No device connected") through the feedback, and true is returned.
    static bool refuseWithoutDevice(const QString& text = QString());

    // --- Device-model interface -------------------------------------------------------------
    virtual bool hasSixteenOutputs() const = 0;
    virtual QString sceneFileSuffix() const = 0;
    virtual QString allScenesFileSuffix() const = 0;
    virtual void setOutputMaster(double inputVolume, double outputVolume, bool inputOn,
                                 bool outputOn) = 0;
    virtual void setInputMaster(double inputVolume, double outputVolume, bool inputOn,
                                bool outputOn) = 0;
    virtual void setOutputLevel(int chn, double dB, bool on) = 0;
    virtual void setOutputDelay(int chn, double ms) = 0;
    virtual void setOutputPhase(int chn, double degrees) = 0;
    virtual void setOutputEqBypass(int chn, bool bypass) = 0;
    virtual void setMixerGain(int chn, int input, int source, double dB) = 0;
    virtual void setMixerGainCurrent(int chn, int input, double dB) = 0;
    virtual void setInputEnableMask(int mask) = 0;
    virtual void setMixerOnMask(int chn, int source, int mask) = 0;
    virtual void setMixerOnMaskCurrent(int chn, int mask) = 0;
    virtual void setMixerOn(int chn, int input, int source, bool on) = 0;
    virtual void setBandGain(int chn, int band, double value) = 0;
    virtual void setBandQ(int chn, int band, double q) = 0;
    virtual void setBandFreq(int chn, int band, int hz, bool send) = 0;
    virtual void setBandOrder(int chn, int band, double order) = 0;
    virtual void setBandType(int chn, int band, int type) = 0;
    virtual void setBand(int chn, int band, int hz, double gain, double q, bool send) = 0;
    virtual void setOutputSpeakerType(int chn, int type, int aux) = 0;
    virtual void selectSource(int source) = 0;
    virtual bool sceneOperation(int op, int scene) = 0;
    virtual bool setCurrentScene(int scene) = 0;
    virtual void setCabrioletScene(int scene) = 0;
    virtual void setReadCabrioletOnPair(bool read) = 0;
    virtual void setEqGroup(int chn, int group) = 0;
    virtual QString manufacturerString() const = 0;
    virtual QString productString() const = 0;
    virtual int productId() const = 0;
    virtual QString versionText() const = 0;
    virtual int productModelCode() const = 0;
    virtual QString serialNumberString() const = 0;
    virtual int productModel() const = 0;
    virtual double inputVolume() const = 0;
    virtual double outputVolume() const = 0;
    virtual bool isInputVolumeOn() const = 0;
    virtual bool isOutputVolumeOn() const = 0;
    virtual double outputLevel(int chn) const = 0;
    virtual double outputDelay(int chn) const = 0;
    virtual bool isOutputOn(int chn) const = 0;
    virtual double outputPhase(int chn) const = 0;
    virtual bool isOutputEqBypassed(int chn) const = 0;
    virtual double mixerGain(int chn, int input, int source) const = 0;
    virtual double mixerGainCurrent(int chn, int input) const = 0;
    virtual double bandGain(int chn, int band) const = 0;
    virtual double bandQ(int chn, int band) const = 0;
    virtual double bandType(int chn, int band) const = 0;
    virtual int bandFreq(int chn, int band) const = 0;
    virtual int bandTypeCode(int chn, int band) const = 0;
    virtual double bandOrder(int chn, int band) const = 0;
    virtual bool isMixerOn(int chn, int input, int source) const = 0;
    virtual bool isMixerOnCurrent(int chn, int input) const = 0;
    virtual int inputEnableMask() const = 0;
    virtual bool isInputEnabled(int input) const = 0;
    virtual QVector<bool> sceneValidFlags() const = 0;
    virtual int currentSource() const = 0;
    virtual int cabrioletSceneIfSupported() const = 0;
    virtual int outputSpeakerType(int chn) const = 0;
    virtual int outputSpeakerAux(int chn) const = 0;
    virtual int currentScene() const = 0;
    virtual int activeSceneIfStored() const = 0;
    virtual bool isOpen() const = 0;
    virtual int reservedGlobal() const = 0;
    virtual bool readScene(char* buffer, int size, int scene) = 0;
    virtual bool saveImageToScene(int scene) = 0;
    virtual bool writeScene(const char* buffer, int size, int scene) = 0;
    virtual bool factoryResetAsk() = 0;
    virtual bool factoryResetAndReload() = 0;
    virtual bool firmwareUpgrde() = 0;
    virtual bool upgradeFromFile(const QString& path, bool restoresFactory) = 0;
    virtual bool remoteUpgrade() = 0;
    virtual int eqGroup(int chn) const = 0;
    virtual int sourceInputCount() const = 0;
    virtual void openDevice() = 0;
    virtual void loadDspParam() = 0;
    virtual void handleReply(CmdCode cmd, const UCharBuffer& data) = 0;
    // After a GlobalParam read: offer the carried firmware, else read the scene.
    Q_SLOT virtual void doDspSettingLoaded() = 0;
    virtual void showProgress(CmdCode cmd, int cur, int total) = 0;
    virtual QByteArray sceneParamCopy() const = 0;
    virtual int sceneParamSize() const = 0;

    // --- Write queue ------------------------------------------------------------------------
    // No device: false. Otherwise the job is queued and sent in order, each after the previous
    // one's acknowledgement; returns at once.
    bool queueWrite(CmdCode cmd, const void* data, int size);
    // Queues like queueWrite and keeps the event loop running until the job has run; returns
    // whether the device acknowledged it.
    bool writeAndWait(CmdCode cmd, const void* data, int size);
    // Sends directly, always chunked, and waits for the result. No device: false.
    bool writeLarge(CmdCode cmd, const void* data, int size, int timeoutMs);
    int queuedWrites() const { return int(m_writeQueue.size()); }

    // --- Sub and noise gate -----------------------------------------------------------------
    void setSubChn(int chn);
    void setSubGain(float gain);
    void setSubGainEnable(float gain, bool enable);
    void setSubAttack(float ms);
    void setSubDelay(float ms);
    void setSubThreshold(float threshold);
    void setNoiseGateEnable(bool enable);
    void setNoiseThreshold(float dB);
    void setNoiseAttack(float ms);
    void setNoiseDelay(float ms);
    bool isSubGainEnabled() const;
    int subChn() const;
    float subGain() const;
    float subAttack() const;
    float subDelay() const;
    float subThreshold() const;
    bool isNoiseGateEnabled() const;
    float noiseThreshold() const;
    float noiseAttack() const;
    float noiseDelay() const;
    const std::array<unsigned char, SubMixSize>& subMixBlock() const { return m_subMix; }

    // --- Scene names ------------------------------------------------------------------------
    // Names are the bytes the unit keeps (up to 32, no fixed encoding); what they show is
    // decoded from them (NameBytes::display). An empty slot has an empty name.
    // A name the user typed: sent as UTF-8, cut at a character boundary to 32 bytes; queued.
    void setSceneName(int index, const QString& name);
    // A name as bytes (a restored one): sent and waited for; stored only when the unit took
    // it. False when the index is outside 0..9 or the unit did not take it.
    bool writeSceneNameBytes(int index, const QByteArray& name);
    QString sceneName(int index) const;
    QStringList sceneNames() const;
    QByteArray sceneNameBytes(int index) const;
    QList<QByteArray> sceneNameBytes() const { return m_sceneNames; }

    // --- Identity ---------------------------------------------------------------------------
    int outputCount() const;
    int inputCount() const;
    // The two input counts as the device information gives them (high-level, low-level).
    int highInputCount() const;
    int lowInputCount() const;
    int sceneSlotCount() const;
    bool hasCabriolet() const;
    bool hasAuxInput() const;
    bool hasBluetoothInput() const;
    bool hasSpdifInput() const;
    bool hasDsdInput() const;
    bool capabilityBit5() const;
    bool isDevInfoValid() const { return m_devInfoValid; }
    const std::array<unsigned char, DevInfoSize>& devInfo() const { return m_devInfo; }
    quint32 firmwareVersion() const;
    // First word of the device information: the product model code until a configuration
    // has arrived.
    quint32 devInfoModelWord() const;
    bool isProductModelValid() const { return m_productModelValid; }
    // The model name the device sent, up to its first zero byte.
    QString productModelName() const;
    // The unit as the window names it: its model name, or its USB product name until that
    // has arrived; empty while no device is open.
    QString unitName() const;
    // The firmware version of the device information as "2.2.76"; empty until it has
    // arrived.
    QString firmwareVersionText() const;

    bool isBusy() const { return m_busy; }
    // The open unit answers as its upgrade loader (a firmware upgrade did not finish): it
    // takes nothing but the upgrade commands until an image is installed. Found when the
    // device information read goes unanswered and an upgrade state poll is answered; cleared
    // by the next close, device information or completed upgrade.
    bool isInLoader() const { return m_inLoader; }
    DataTransfer* transfer() const { return m_transfer; }
    HidDevicePtr device() const { return m_device; }

    // Debug mode changed (either way): act as a 12-output, 8-input device and reload.
    void debugModeChanged();

signals:
    void connectStateChanged();
    void dspParamLoaded();
    void mixChnLoad();
    void sceneNameLoaded();
    void devInfoLoaded();
    void modeInfoLoaded();
    void chnCntChanged();
    // The open unit turned out to be in its upgrade loader (isInLoader()).
    void loaderDetected();
    // A queued write was not acknowledged after its re-sends: the device did not take it.
    // Only for writes nobody waits for (queueWrite): a caller of writeAndWait gets the result
    // and reports the failure in its own words. Not emitted for a job cut off because the
    // device was removed while it waited (the removal is reported on its own); a job ended by
    // the program clearing its requests while the device stays connected counts, since the
    // change may not have arrived.
    void writeFailed(CmdCode cmd);
    // The write queue ran empty: every write queued so far has been sent and answered or given
    // up. Lets a caller that queued a row of writes learn when the device has them all.
    void writesDone();

public slots:
    void onDevInfoLoaded();
    void loadDspConfigs();
    void loadSubChnMix();
    void loadSceneNames();
    void loadCabriolet();
    void loadDevInfo();
    void loadProuctModel();

private slots:
    void doDataRecieved(CmdCode cmd, UCharBuffer dat);
    void doProgressChanged(CmdCode cmd, int cur, int total);
    void doUpgradeTimeout();
    void doCmdSendError(CmdCode cmd);
    void closeDevice();
    void connectDevice();
    // The transfer's device failed on its link (end of stream, hang-up, a write past its
    // deadline): closed as if it had been removed.
    void doLinkLost();
    // A read of the load sequence was given up after its re-sends: the load ends with a
    // notice that offers to start it again.
    void doRequestFailed(CmdCode cmd);

protected:
    DSPDevice(int index, int outputCount, int inputCount, QObject* parent);

    // The common open step of both families: open the USB device with the family's product
    // ids, hand it to the transfer, start the load sequence.
    void openWithProductIds(const QList<quint16>& productIds);
    void customEvent(QEvent* event) override;

    void setBusy(bool busy) { m_busy = busy; }
    // (Re)starts the 15 s upgrade watchdog.
    void restartUpgradeWatchdog();
    void stopDevInfoTimer() { m_devInfoTimer.stop(); }
    // A configuration read is under way: from the request until the image (and on product
    // 0x0102 the scene after the device-wide part) has arrived or the read was given up.
    // A removal in that time is reported to the user.
    void setLoadInProgress(bool on);
    bool isLoadInProgress() const { return m_loadInProgress; }
    // The last load was cut short by a removal that has been reported; the failure notices
    // of the steps it cut off would only repeat it. Cleared by the next open or load.
    bool loadStoppedByRemoval() const { return m_loadStoppedByRemoval; }
    void setInLoader(bool inLoader) { m_inLoader = inLoader; }
    int m_activeScene = -1;
    quint32 m_cabrioletFlags = 0;
    int m_cabrioletValue = -1;
    bool m_cabrioletReadPending = true;
    bool m_sceneReadPending = false;
    bool m_upgradeTimedOut = false;
    QTimer m_upgradeTimer;

private:
    struct WriteJob;
    // Closes the open device (if any), cancels its requests and tells the listeners.
    void closeNow();
    // After the open device went away: every family object whose device is closed tries to
    // open a unit that is plugged in now (the arrival of another unit may have come while the
    // link was taken, and found it busy).
    void reconnectPresentUnits();
    // Starts the load sequence again on the open device (the failure notice's "Retry").
    void retryLoad();
    // Tells that the unit is in its loader and offers the firmware upgrade.
    void offerLoaderUpgrade();
    // One upgrade state poll, answered only by a unit in its loader.
    void probeLoader();
    // The device information is in: the load sequence goes on.
    void devInfoArrived();
    void runWriteQueue();
    void writeSub(int offset, float value);
    static QByteArray sceneNamePayload(int index, const QByteArray& name);
    void writeNoiseGate(int offset, float value);

    int m_index;
    std::array<unsigned char, SubMixSize> m_subMix{};
    QList<QByteArray> m_sceneNames;
    std::array<unsigned char, DevInfoSize> m_devInfo{};
    std::array<unsigned char, ProductModelSize> m_productModelName{};
    bool m_devInfoValid = false;
    bool m_productModelValid = false;
    HidDevicePtr m_device;
    DataTransfer* m_transfer;
    QList<std::shared_ptr<WriteJob>> m_writeQueue;
    QTimer m_devInfoTimer;
    bool m_busy = false;
    bool m_inLoader = false;
    // Why an upgrade state poll is out: after the device information of a unit whose
    // upgrade did not finish, or after a load step went unanswered.
    enum class LoaderProbe
    {
        None,
        AfterInfo,
        AfterFailure
    };
    LoaderProbe m_loaderProbe = LoaderProbe::None;
    // Something besides the device information was answered since it arrived: a loader
    // answers nothing else.
    bool m_answeredSinceInfo = false;
    bool m_loadInProgress = false;
    bool m_loadStoppedByRemoval = false;
    // Counts closes of an open device, so a write can tell that its device went away while
    // it waited (even if it came back in the meantime).
    quint64 m_closeCount = 0;
};
