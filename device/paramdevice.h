#pragma once

#include "dspdevice.h"
#include "paramimage.h"

// The device-model interface over a parameter image. Both device families are this one
// implementation with their own image layout and product ids; the family classes only
// supply those.
class ParamDevice : public DSPDevice
{
    Q_OBJECT
public:
    struct Family
    {
        int index; // 0: 8/12 object, 1: 16/16 object
        const ImageLayout* layout;
        QList<quint16> productIds; // in open order
    };

    static constexpr quint16 ProductI8O12 = 0x0101;
    static constexpr quint16 ProductI8O12Chunked = 0x0102; // scenes move in six chunks
    static constexpr quint16 ProductI16O16 = 0x0103;
    static constexpr int ChunkRecordSize = 24020;
    static constexpr int UpgradeRecordSize = 28;
    // Product model code whose device is called "V3-ARC" when it sends no name of its own.
    static constexpr quint32 V3ArcModelCode = 0x6800BB31;

    const ParamImage& image() const { return m_image; }
    const ParamImage& defaultImage() const { return m_defaultImage; }
    const ImageLayout& layout() const { return m_image.layout(); }
    int activeScene() const { return m_activeScene; }

    bool hasSixteenOutputs() const override;
    QString sceneFileSuffix() const override;
    QString allScenesFileSuffix() const override;
    void setOutputMaster(double inputVolume, double outputVolume, bool inputOn,
                         bool outputOn) override;
    void setInputMaster(double inputVolume, double outputVolume, bool inputOn,
                        bool outputOn) override;
    void setOutputLevel(int chn, double dB, bool on) override;
    void setOutputDelay(int chn, double ms) override;
    void setOutputPhase(int chn, double degrees) override;
    void setOutputEqBypass(int chn, bool bypass) override;
    void setMixerGain(int chn, int input, int source, double dB) override;
    void setMixerGainCurrent(int chn, int input, double dB) override;
    void setInputEnableMask(int mask) override;
    void setMixerOnMask(int chn, int source, int mask) override;
    void setMixerOnMaskCurrent(int chn, int mask) override;
    void setMixerOn(int chn, int input, int source, bool on) override;
    void setBandGain(int chn, int band, double value) override;
    void setBandQ(int chn, int band, double q) override;
    void setBandFreq(int chn, int band, int hz, bool send) override;
    void setBandOrder(int chn, int band, double order) override;
    void setBandType(int chn, int band, int type) override;
    void setBand(int chn, int band, int hz, double gain, double q, bool send) override;
    void setOutputSpeakerType(int chn, int type, int aux) override;
    void selectSource(int source) override;
    bool sceneOperation(int op, int scene) override;
    bool setCurrentScene(int scene) override;
    void setCabrioletScene(int scene) override;
    void setReadCabrioletOnPair(bool read) override;
    void setEqGroup(int chn, int group) override;
    QString manufacturerString() const override;
    QString productString() const override;
    int productId() const override;
    QString versionText() const override;
    int productModelCode() const override;
    QString serialNumberString() const override;
    int productModel() const override;
    double inputVolume() const override;
    double outputVolume() const override;
    bool isInputVolumeOn() const override;
    bool isOutputVolumeOn() const override;
    double outputLevel(int chn) const override;
    double outputDelay(int chn) const override;
    bool isOutputOn(int chn) const override;
    double outputPhase(int chn) const override;
    bool isOutputEqBypassed(int chn) const override;
    double mixerGain(int chn, int input, int source) const override;
    double mixerGainCurrent(int chn, int input) const override;
    double bandGain(int chn, int band) const override;
    double bandQ(int chn, int band) const override;
    double bandType(int chn, int band) const override;
    int bandFreq(int chn, int band) const override;
    int bandTypeCode(int chn, int band) const override;
    double bandOrder(int chn, int band) const override;
    bool isMixerOn(int chn, int input, int source) const override;
    bool isMixerOnCurrent(int chn, int input) const override;
    int inputEnableMask() const override;
    bool isInputEnabled(int input) const override;
    QVector<bool> sceneValidFlags() const override;
    int currentSource() const override;
    int cabrioletSceneIfSupported() const override;
    int outputSpeakerType(int chn) const override;
    int outputSpeakerAux(int chn) const override;
    int currentScene() const override;
    int activeSceneIfStored() const override;
    bool isOpen() const override;
    int reservedGlobal() const override;
    bool readScene(char* buffer, int size, int scene) override;
    bool saveImageToScene(int scene) override;
    bool writeScene(const char* buffer, int size, int scene) override;
    bool factoryResetAsk() override;
    bool factoryResetAndReload() override;
    bool firmwareUpgrde() override;
    bool upgradeFromFile(const QString& path, bool restoresFactory) override;
    bool remoteUpgrade() override;
    int eqGroup(int chn) const override;
    int sourceInputCount() const override;
    void openDevice() override;
    void loadDspParam() override;
    void handleReply(CmdCode cmd, const UCharBuffer& data) override;
    void doDspSettingLoaded() override;
    void showProgress(CmdCode cmd, int cur, int total) override;
    QByteArray sceneParamCopy() const override;
    int sceneParamSize() const override;

    // Offers the firmware image carried by the program when it is newer; true when an
    // upgrade was started.
    virtual bool _cheackAppAndUpgrade();
    // After a global-parameter read: read the scene the device plays into the working image.
    virtual void _readSceneOnPair();

    // The word sum the upgrade record carries: little-endian words of the image, a trailing
    // partial word not counted.
    static quint32 imageChecksum(const QByteArray& image);
    // Whether a firmware file name fits the device (model name prefix and minor version);
    // restoresFactory tells whether its major version differs from the device's.
    static bool acceptsFirmwareName(const QString& fileName, const QString& modelName,
                                    bool modelValid, quint32 deviceVersion, bool versionValid,
                                    bool* restoresFactory);

protected:
    ParamDevice(const Family& family, QObject* parent);

private:
    bool goodChn(int chn) const;
    bool goodInput(int input) const;
    int mixInputLimit() const;
    int enableLimit() const;
    bool bypassed(int chn) const;
    void sendChnOutput(int chn, float level, float delay, float phase, float enable, float bypass);
    void sendMaster(CmdCode cmd, double inputVolume, double outputVolume, bool inputOn,
                    bool outputOn);
    void sendBand(int chn, int band, float order, float freq, float gain, float q, float type);
    int mixGainOffset(int input, int source) const;
    int mixOnOffset(int input, int source) const;
    int mixOnMask(int chn, int source) const;
    // 0x0103 and 0x0101 move a scene's SceneParam in one transfer; 0x0102 in six chunks.
    bool transfersWholeScene() const;
    // Tells the device which slot (and chunk) the next transfer is about; notices a refusal.
    bool selectSlot(CmdCode cmd, const QByteArray& payload);
    // The failure notice of a scene transfer step, unless a reported removal explains it.
    void stepFailed(const QString& text);
    bool readSceneChunked(char* buffer, int size, int scene);
    bool writeSceneChunked(const char* buffer, int size, int scene);
    bool pollUntilReady(CmdCode stateCmd);
    // The firmware targets: the DSP's own application and the remote unit reached through it.
    struct UpgradeTarget;
    static const UpgradeTarget LocalTarget;
    static const UpgradeTarget RemoteTarget;
    // Enters the loader, sends the image, checks and finishes it, reports the outcome. The
    // file has been chosen and the user has agreed.
    bool runUpgrade(const UpgradeTarget& target, const QByteArray& image, bool restoresFactory);
    void setValidBit(int scene, bool on);

    ParamImage m_image;
    ParamImage m_defaultImage;
    QList<quint16> m_productIds;
    bool m_readCabrioletOnPair = false;
    int m_progressAccumulator = 0;
    // The progress figure shown last: a transfer of a few hundred chunks names each
    // percentage several times in a row, and the notice is told only when it changes.
    CmdCode m_shownProgressCmd = 0;
    int m_shownPercent = -1;
    int m_shownCur = -1;
};

// 8 inputs, 12 outputs: product ids 0x0101 and 0x0102.
class I8O12Param : public ParamDevice
{
    Q_OBJECT
public:
    explicit I8O12Param(QObject* parent = nullptr);
};

// 16 inputs, 16 outputs: product id 0x0103.
class I16O16Param : public ParamDevice
{
    Q_OBJECT
public:
    explicit I16O16Param(QObject* parent = nullptr);
};
