#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>

// Owner of the program's per-user settings (organization "mavo", application "kelt") and of
// the program-wide debug flag. Every setter writes its value and flushes the store at once, so
// a crash never loses an edit. Missing keys read as their defaults.
class ConfigManger : public QObject
{
    Q_OBJECT
public:
    static constexpr int ChannelCount = 16;
    static constexpr int LocalSceneCount = 10;

    // Guard words at the head of the firmware upgrade record; the device's loader refuses a
    // record that does not carry its own word. Defaults for the shipped firmware.
    static constexpr quint32 DefaultUpgradeGuardWord = 0x55AA0A55;
    static constexpr quint32 DefaultRemoteUpgradeGuardWord = 0x55AA0B55;

    // Publishes itself as the instance (the first one constructed).
    explicit ConfigManger(QObject* parent = nullptr);
    ~ConfigManger() override;

    // The published instance; created without a parent on first use when none exists yet.
    static ConfigManger* instance();

    // "Start/Language": index of the interface language, 0 when unset.
    int language() const;
    void setLanguage(int index);

    // "Window/Geometry" and "Window/Maximized": the main window's last normal rectangle in
    // logical desktop pixels (invalid when unset) and whether it was maximized.
    QRect windowGeometry() const;
    bool windowMaximized() const;
    // Both written and flushed at once.
    void setWindowState(const QRect& normalGeometry, bool maximized);

    // "Link/EQGroup/CH<chn>": link group of an output channel; 0 means unlinked. Unset
    // channels default to chn / 2 + 1, so channels 0 and 1 start in group 1.
    int linkGroup(int chn) const;
    void setLinkGroup(int chn, int group);
    // Whether a link group was ever written for the channel (a fresh store has none).
    bool hasLinkGroup(int chn) const;

    // "eqChns": the EQ group as text, every id followed by ",". eqChannels() parses it and
    // drops what is not a channel id 0..15.
    QList<int> eqChannels() const;
    void setEqChannels(const QList<int>& chnIds);
    static QString formatEqChannels(const QList<int>& chnIds);
    static QList<int> parseEqChannels(const QString& text);

    // "curveVisable<id>" for ids 0..15: whether a channel's curve is shown. Written all at
    // once and flushed once.
    QList<bool> curveVisibility() const;
    void setCurveVisibility(const QList<bool>& visible);

    // "nScene<slot>" for slots 0..9: scene names kept on the PC, "POS1" .. "POS10" by default.
    QStringList localSceneNames() const;
    // Writes "Pos0" .. "Pos9" (numbered from 0, unlike the defaults).
    void resetLocalSceneNames();

    // "Group<n>": delay group of channel n, -1 when unset.
    int delayGroup(int n) const;
    void setDelayGroup(int n, int value);

    // Speaker distances to the listening position for the time alignment of one device,
    // "DelayDistances/<serial key>/unit" and ".../CH<chn>": the unit they were entered in
    // (1 cm, 2 inches, as DelayUnitConver counts units) and one value per output channel in
    // that unit; ".../temperature" the cabin temperature in degrees Celsius they were applied
    // at (20 when missing). The serial number is the device's own text: it is only ever used
    // through distanceSerialKey(), so no serial can reach another key or group.
    struct DelayDistances
    {
        int unit = 1;
        QMap<int, double> distances; // channel id 0..15 -> distance in unit
        double temperature = 20.0;   // degrees Celsius
    };
    DelayDistances delayDistances(const QString& serial) const;
    // Replaces everything stored for the serial; flushed once.
    void setDelayDistances(const QString& serial, const DelayDistances& values);
    // "S" followed by the serial's UTF-8 bytes in upper-case hex: letters and digits only.
    static QString distanceSerialKey(const QString& serial);

    // "File/LastFolder": the folder of the file last saved or opened through a file dialog,
    // where the next one opens; empty when none was used yet.
    QString lastFileFolder() const;
    void setLastFileFolder(const QString& folder);

    // "Measure/MicCalibration": the microphone calibration file the Measure dialog applies;
    // empty: none.
    QString micCalibrationFile() const;
    void setMicCalibrationFile(const QString& path);

    // "UnfinishedUpgrade/<serial key>": a firmware upgrade of the unit with that serial number
    // entered the loader and has not finished (set when the unit took the start, cleared when
    // an upgrade finished). The window and ruvoctl share it, so either can finish an upgrade
    // the other was stopped in.
    bool isUpgradeUnfinished(const QString& serial) const;
    void setUpgradeUnfinished(const QString& serial, bool unfinished);

    // "lastSelectedChn": written for ids 0..16 only; nothing reads it back.
    void setLastSelectedChn(int id);

    // Debug mode: not stored; every set emits debugModeChanged().
    bool isDebugMode() const { return m_debugMode; }
    void setDebugMode(bool on);

    // Firmware images carried by the program, keyed by product model code: the resource path
    // and the version word (major << 16 | minor << 8 | patch). Empty until filled.
    bool hasUpgradeImage(quint32 productModel) const;
    QString upgradeImagePath(quint32 productModel) const;
    quint32 upgradeImageVersion(quint32 productModel) const; // 0 without an entry
    void setUpgradeImage(quint32 productModel, const QString& path, quint32 version);
    void removeUpgradeImage(quint32 productModel);

    // "Upgrade/GuardWord" and "Upgrade/RemoteGuardWord": the upgrade record's guard words for
    // the DSP itself and for the remote unit behind it.
    quint32 upgradeGuardWord() const;
    void setUpgradeGuardWord(quint32 word);
    quint32 remoteUpgradeGuardWord() const;
    void setRemoteUpgradeGuardWord(quint32 word);

signals:
    void debugModeChanged();

private:
    void writeAndFlush(const QString& key, const QVariant& value);
    quint32 readWord(const QString& key, quint32 fallback) const;

    struct UpgradeImage
    {
        QString path;
        quint32 version = 0;
    };

    mutable QSettings m_settings;
    bool m_debugMode = false;
    QHash<quint32, UpgradeImage> m_upgradeImages;
};
