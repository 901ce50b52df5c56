/*
 * Keeps the program's settings in one QSettings store, next to a debug flag and a table of upgrade
 * images that live in memory only. Getters convert the stored variant and fall back to a default
 * when the key is absent or its value does not convert, so a damaged entry reads like an unset
 * one. Setters for a single key go through writeAndFlush(), while those that touch several keys
 * write them all and sync once. Keys for channels and slots are a prefix plus a number, and keys
 * for a device go through distanceSerialKey(). The first object constructed becomes the one
 * instance() returns.
 */
#include "configmanger.h"

#include <QPointer>
#include <cmath>

namespace {

// A QPointer turns null when its object is destroyed, so instance() then creates a new object
// instead of returning a dangling pointer.
QPointer<ConfigManger> g_instance;

const char kLanguageKey[] = "Start/Language";
const char kWindowGeometryKey[] = "Window/Geometry";
const char kWindowMaximizedKey[] = "Window/Maximized";
// The %1 is filled by QString::arg(); the other numbered keys are plain prefixes for numbered().
const char kLinkGroupKey[] = "Link/EQGroup/CH%1";
const char kEqChannelsKey[] = "eqChns";
// The spelling is part of the storage format: with a corrected key, values already stored would no
// longer be found.
const char kCurveVisibleKey[] = "curveVisable";
const char kSceneNameKey[] = "nScene";
const char kDelayGroupKey[] = "Group";
const char kLastSelectedKey[] = "lastSelectedChn";
const char kLastFolderKey[] = "File/LastFolder";
const char kMicCalibrationKey[] = "Measure/MicCalibration";
const char kDistancesGroup[] = "DelayDistances";
const char kDistanceUnitKey[] = "unit";
const char kDistanceChnKey[] = "CH";
const char kDistanceTemperatureKey[] = "temperature";
// The cabin temperatures the distances dialog offers, degrees Celsius.
constexpr double kMinCabinCelsius = -30.0;
constexpr double kMaxCabinCelsius = 70.0;
constexpr int DistanceUnitCm = 1;
constexpr int DistanceUnitInch = 2;
const char kGuardWordKey[] = "Upgrade/GuardWord";
const char kRemoteGuardWordKey[] = "Upgrade/RemoteGuardWord";

// Appends the number in decimal: numbered("CH", 3) gives "CH3".
QString numbered(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// A missing key, or one whose value is not a number, reads as the fallback.
int readInt(const QSettings& settings, const QString& key, int fallback)
{
    bool ok = false;
    const int v = settings.value(key).toInt(&ok);
    return ok ? v : fallback;
}

// Depending on the store, a flag comes back as a real bool, a number or text. Numbers and text are
// compared as trimmed lower-case text, so 1, "1" and " True " read as true, while any other text,
// such as "yes", gives the fallback.
bool readBool(const QSettings& settings, const QString& key, bool fallback)
{
    const QVariant v = settings.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

} // namespace

ConfigManger::ConfigManger(QObject* parent)
    : QObject(parent)
    // Per-user scope in the default format, which is the native store unless a test
    // redirects it with QSettings::setDefaultFormat().
    , m_settings(QStringLiteral("mavo"), QStringLiteral("kelt"))
{
    // A later object works on the same store but does not replace the published one.
    if (!g_instance)
        g_instance = this;
}

ConfigManger::~ConfigManger()
{
    m_settings.sync();
}

ConfigManger* ConfigManger::instance()
{
    if (!g_instance)
        new ConfigManger; // publishes itself; lives until the program ends
    return g_instance;
}

// For setters of one key. sync() writes the change out at once and also picks up what another
// process has changed in the store.
void ConfigManger::writeAndFlush(const QString& key, const QVariant& value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

int ConfigManger::language() const
{
    return readInt(m_settings, QLatin1String(kLanguageKey), 0);
}

void ConfigManger::setLanguage(int index)
{
    writeAndFlush(QLatin1String(kLanguageKey), index);
}

QRect ConfigManger::windowGeometry() const
{
    // A value that cannot become a rectangle gives a default QRect, which isValid() reports as
    // false.
    const QVariant v = m_settings.value(QLatin1String(kWindowGeometryKey));
    return v.canConvert<QRect>() ? v.toRect() : QRect();
}

bool ConfigManger::windowMaximized() const
{
    return readBool(m_settings, QLatin1String(kWindowMaximizedKey), false);
}

void ConfigManger::setWindowState(const QRect& normalGeometry, bool maximized)
{
    m_settings.setValue(QLatin1String(kWindowGeometryKey), normalGeometry);
    m_settings.setValue(QLatin1String(kWindowMaximizedKey), maximized);
    m_settings.sync();
}

int ConfigManger::linkGroup(int chn) const
{
    // Integer division pairs the channels by default: 2 and 3 give group 2, 14 and 15 give group
    // 8.
    return readInt(m_settings, QString::fromLatin1(kLinkGroupKey).arg(chn), chn / 2 + 1);
}

bool ConfigManger::hasLinkGroup(int chn) const
{
    return m_settings.contains(QString::fromLatin1(kLinkGroupKey).arg(chn));
}

void ConfigManger::setLinkGroup(int chn, int group)
{
    writeAndFlush(QString::fromLatin1(kLinkGroupKey).arg(chn), group);
}

// Writes a comma after each id, the last one included: {0, 3} becomes "0,3,". parseEqChannels()
// skips the empty part behind the last comma, so the list survives the round trip.
QString ConfigManger::formatEqChannels(const QList<int>& chnIds)
{
    QString text;
    for (int id : chnIds)
        text += QString::number(id) + QLatin1Char(',');
    return text;
}

// Keeps the order and any repeats: "3,3,16," gives {3, 3}, because 16 lies outside 0..15.
QList<int> ConfigManger::parseEqChannels(const QString& text)
{
    QList<int> ids;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const int id = part.toInt(); // base 10; anything that is not a number reads as 0
        if (id >= 0 && id < ChannelCount)
            ids << id;
    }
    return ids;
}

QList<int> ConfigManger::eqChannels() const
{
    const QVariant v = m_settings.value(QLatin1String(kEqChannelsKey));
    // An unquoted "0,1," in an INI store reads back as a string list.
    if (v.typeId() == QMetaType::QStringList)
        return parseEqChannels(v.toStringList().join(QLatin1Char(',')));
    return parseEqChannels(v.toString());
}

void ConfigManger::setEqChannels(const QList<int>& chnIds)
{
    writeAndFlush(QLatin1String(kEqChannelsKey), formatEqChannels(chnIds));
}

QList<bool> ConfigManger::curveVisibility() const
{
    QList<bool> visible;
    for (int id = 0; id < ChannelCount; ++id)
        visible << readBool(m_settings, numbered(kCurveVisibleKey, id), false);
    return visible;
}

void ConfigManger::setCurveVisibility(const QList<bool>& visible)
{
    // Always all 16 keys; a short list hides the channels it does not name.
    for (int id = 0; id < ChannelCount; ++id)
        m_settings.setValue(numbered(kCurveVisibleKey, id), id < visible.size() && visible.at(id));
    m_settings.sync();
}

QStringList ConfigManger::localSceneNames() const
{
    QStringList names;
    for (int slot = 0; slot < LocalSceneCount; ++slot) {
        const QString fallback = QStringLiteral("POS") + QString::number(slot + 1);
        names << m_settings.value(numbered(kSceneNameKey, slot), fallback).toString();
    }
    return names;
}

void ConfigManger::resetLocalSceneNames()
{
    // Stores a value for every slot, so the fallback names in localSceneNames() no longer apply
    // afterwards.
    for (int slot = 0; slot < LocalSceneCount; ++slot)
        m_settings.setValue(numbered(kSceneNameKey, slot), QStringLiteral("Pos%1").arg(slot));
    m_settings.sync();
}

int ConfigManger::delayGroup(int n) const
{
    return readInt(m_settings, numbered(kDelayGroupKey, n), -1);
}

void ConfigManger::setDelayGroup(int n, int value)
{
    writeAndFlush(numbered(kDelayGroupKey, n), value);
}

// Hex keeps the serial free of "/", which QSettings would take as a group separator, and keeps "a"
// (61) and "A" (41) apart even in a store that ignores case. Example: "A1" becomes "S4131".
QString ConfigManger::distanceSerialKey(const QString& serial)
{
    return QLatin1Char('S') + QString::fromLatin1(serial.toUtf8().toHex().toUpper());
}

ConfigManger::DelayDistances ConfigManger::delayDistances(const QString& serial) const
{
    DelayDistances values;
    // An open group prefixes every key used on m_settings, so both groups must be closed before
    // returning, or later reads would look below this device. beginGroup() is not const, which is
    // why this const method needs m_settings to be mutable.
    m_settings.beginGroup(QLatin1String(kDistancesGroup));
    m_settings.beginGroup(distanceSerialKey(serial));
    const int unit = readInt(m_settings, QLatin1String(kDistanceUnitKey), DistanceUnitCm);
    // Any stored unit other than 2 reads as centimetres.
    values.unit = unit == DistanceUnitInch ? DistanceUnitInch : DistanceUnitCm;
    // An absent, non-numeric or out-of-range temperature leaves the default of the struct in
    // place; NaN fails both comparisons.
    bool tempOk = false;
    const double temperature =
        m_settings.value(QLatin1String(kDistanceTemperatureKey)).toDouble(&tempOk);
    // Only what the dialog could have stored: a cabin's temperature.
    if (tempOk && temperature >= kMinCabinCelsius && temperature <= kMaxCabinCelsius)
        values.temperature = temperature;
    // Channels without a usable value stay out of the map, so a caller can tell "not set" from a
    // distance of 0.
    for (int chn = 0; chn < ChannelCount; ++chn) {
        bool ok = false;
        const double d = m_settings.value(numbered(kDistanceChnKey, chn)).toDouble(&ok);
        // Only what the dialog could have stored: a finite, non-negative number.
        if (ok && std::isfinite(d) && d >= 0.0)
            values.distances.insert(chn, d);
    }
    m_settings.endGroup();
    m_settings.endGroup();
    return values;
}

void ConfigManger::setDelayDistances(const QString& serial, const DelayDistances& values)
{
    m_settings.beginGroup(QLatin1String(kDistancesGroup));
    m_settings.beginGroup(distanceSerialKey(serial));
    // Has to come before the writes below, which it would otherwise erase.
    m_settings.remove(QString()); // the whole group: outputs no longer listed go
    m_settings.setValue(QLatin1String(kDistanceUnitKey), values.unit);
    m_settings.setValue(QLatin1String(kDistanceTemperatureKey), values.temperature);
    // Channel ids are checked here; the unit, the temperature and the distances are stored as
    // given and checked when delayDistances() reads them.
    for (auto it = values.distances.cbegin(); it != values.distances.cend(); ++it)
        if (it.key() >= 0 && it.key() < ChannelCount)
            m_settings.setValue(numbered(kDistanceChnKey, it.key()), it.value());
    m_settings.endGroup();
    m_settings.endGroup();
    m_settings.sync();
}

QString ConfigManger::lastFileFolder() const
{
    return m_settings.value(QLatin1String(kLastFolderKey)).toString();
}

void ConfigManger::setLastFileFolder(const QString& folder)
{
    // An empty folder leaves the remembered one alone, and an unchanged one costs no flush.
    if (folder.isEmpty() || folder == lastFileFolder())
        return;
    writeAndFlush(QLatin1String(kLastFolderKey), folder);
}

QString ConfigManger::micCalibrationFile() const
{
    return m_settings.value(QLatin1String(kMicCalibrationKey)).toString();
}

void ConfigManger::setMicCalibrationFile(const QString& path)
{
    // Unlike the folder above, an empty path is stored: it clears the calibration.
    if (path == micCalibrationFile())
        return;
    writeAndFlush(QLatin1String(kMicCalibrationKey), path);
}

bool ConfigManger::isUpgradeUnfinished(const QString& serial) const
{
    return readBool(m_settings, QStringLiteral("UnfinishedUpgrade/") + distanceSerialKey(serial),
                    false);
}

// The key exists only while an upgrade is open. Finishing removes it instead of storing false, so
// the store does not collect an entry for each unit ever upgraded.
void ConfigManger::setUpgradeUnfinished(const QString& serial, bool unfinished)
{
    const QString key = QStringLiteral("UnfinishedUpgrade/") + distanceSerialKey(serial);
    if (unfinished)
        m_settings.setValue(key, true);
    else
        m_settings.remove(key);
    m_settings.sync();
}

void ConfigManger::setLastSelectedChn(int id)
{
    // Ids 0..16 are stored as the main panel hands them over; anything else is ignored.
    if (id < 0 || id > ChannelCount)
        return;
    writeAndFlush(QLatin1String(kLastSelectedKey), id);
}

void ConfigManger::setDebugMode(bool on)
{
    m_debugMode = on;
    emit debugModeChanged();
}

bool ConfigManger::hasUpgradeImage(quint32 productModel) const
{
    return m_upgradeImages.contains(productModel);
}

QString ConfigManger::upgradeImagePath(quint32 productModel) const
{
    // value() returns a default entry for an unknown model, so the path is empty and, below, the
    // version is 0.
    return m_upgradeImages.value(productModel).path;
}

quint32 ConfigManger::upgradeImageVersion(quint32 productModel) const
{
    return m_upgradeImages.value(productModel).version;
}

void ConfigManger::setUpgradeImage(quint32 productModel, const QString& path, quint32 version)
{
    // Replaces an entry the model already has.
    m_upgradeImages.insert(productModel, UpgradeImage{path, version});
}

void ConfigManger::removeUpgradeImage(quint32 productModel)
{
    m_upgradeImages.remove(productModel);
}

// Reads the value as unsigned, because a 32-bit word with its top bit set would not fit the int of
// readInt(). An absent or unconvertible value gives the fallback.
quint32 ConfigManger::readWord(const QString& key, quint32 fallback) const
{
    bool ok = false;
    const quint32 word = m_settings.value(key).toUInt(&ok);
    return ok ? word : fallback;
}

quint32 ConfigManger::upgradeGuardWord() const
{
    return readWord(QLatin1String(kGuardWordKey), DefaultUpgradeGuardWord);
}

void ConfigManger::setUpgradeGuardWord(quint32 word)
{
    writeAndFlush(QLatin1String(kGuardWordKey), word);
}

quint32 ConfigManger::remoteUpgradeGuardWord() const
{
    return readWord(QLatin1String(kRemoteGuardWordKey), DefaultRemoteUpgradeGuardWord);
}

void ConfigManger::setRemoteUpgradeGuardWord(quint32 word)
{
    writeAndFlush(QLatin1String(kRemoteGuardWordKey), word);
}
