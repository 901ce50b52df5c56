/*
 * Runs preset transfers as blocking sequences between the unit, reached through DataManager and
 * DSPDevice, and the byte formats that SceneFile builds and checks. Each public transfer fills a
 * Result and returns it early when a precondition or step fails, so later steps can rely on the
 * earlier checks. tell() turns each step into a progress signal and pause() spaces the writes.
 * importPreset() and restorePresets() both end in recallAndReload(), which brings the working
 * image back in line with a slot just written.
 */
#include "presettransfer.h"

#include "datamanager.h"
#include "dspdevice.h"
#include "qeventwaiter.h"
#include "scenefile.h"

#include <QSaveFile>

namespace {

// Product whose presets move in six chunks: it settles sooner after a preset write.
constexpr int ChunkedProductId = 0x0102;

void pause(int ms)
{
    // The waiter is an unnamed temporary, built and destroyed within this statement, so nothing
    // outlives the call.
    QEventWaiter(ms, nullptr);
}

// Slot numbers count from 0 and come out ascending: flags true, false, true give 0 and 2. backup()
// depends on that order, because parseWholeSet() assigns the images in a file to the mask bits
// from the lowest up.
QList<int> storedSlots(const DataManager* data)
{
    const QVector<bool> stored = data->storedScenes();
    QList<int> presets;
    for (int j = 0; j < SceneFile::SlotCount && j < stored.size(); ++j)
        if (stored.at(j))
            presets << j;
    return presets;
}

} // namespace

QString PresetTransfer::Step::text() const
{
    // Slots count from 0 but are shown from 1, so slot 2 reads "preset 3".
    const QString n = QString::number(slot + 1);
    switch (stage) {
    case Stage::ReadingPreset:
        return QStringLiteral("reading preset %1").arg(n);
    case Stage::ReadFailed:
        return QStringLiteral("reading preset %1 failed").arg(n);
    case Stage::WritingFile:
        return QStringLiteral("writing %1").arg(path);
    case Stage::FileWritten:
        return QStringLiteral("saved %1").arg(path);
    case Stage::FileFailed:
        return QStringLiteral("cannot write %1").arg(path);
    case Stage::WritingPreset:
        return QStringLiteral("writing preset %1").arg(n);
    case Stage::PresetWritten:
        return QStringLiteral("preset %1 written").arg(n);
    case Stage::PresetFailed:
        return QStringLiteral("preset %1 not written").arg(n);
    case Stage::PresetsDone:
        return QString();
    case Stage::Reloading:
        return QStringLiteral("reloading");
    }
    // The switch has no default, which lets a compiler warn about a stage left out; this line only
    // serves a value outside the enumeration.
    return QString();
}

PresetTransfer::PresetTransfer(DataManager* data, DSPDevice* dev, QObject* parent)
    : QObject(parent)
    , m_data(data)
    , m_dev(dev)
{
    // Captures the data pointer, not this, so data has to stay alive as long as a recall can
    // happen.
    m_reload = [data] {
        data->loadDspConfigs();
    };
}

void PresetTransfer::setReload(std::function<void()> reload)
{
    // Has to be callable: recallAndReload() invokes it untested, and an empty std::function throws
    // when called.
    m_reload = std::move(reload);
}

int PresetTransfer::settlePause() const
{
    // Without a device the longer pause applies.
    return m_dev && m_dev->productId() == ChunkedProductId ? Pauses::SettleChunked : Pauses::Settle;
}

void PresetTransfer::tell(Stage stage, int slot, int done, int total, const QString& path)
{
    Step step;
    step.stage = stage;
    step.slot = slot;
    step.done = done;
    step.total = total;
    step.path = path;
    emit progress(step);
}

bool PresetTransfer::connected() const
{
    // The null test comes first, so a transfer built without a device reports NoDevice instead of
    // dereferencing null.
    return m_dev && m_dev->isOpen();
}

PresetTransfer::Reload PresetTransfer::recallAndReload(int slot, int pauseMs)
{
    // A refused recall returns before the step, the pause and the reload, so the working image is
    // not read again for a preset the unit did not take up.
    if (!m_data->recallScene(slot))
        return Reload::RecallFailed;
    tell(Stage::Reloading, slot, 0, 0);
    pause(pauseMs);
    m_reload();
    return Reload::Done;
}

// --- One preset -----------------------------------------------------------------------------

PresetTransfer::Result PresetTransfer::exportPreset(int slot, const QString& path)
{
    Result r;
    r.path = path;
    if (!connected()) {
        r.status = Status::NoDevice;
        return r;
    }
    // value() yields false for an index outside the list, so a negative or too large slot also
    // ends as NotStored.
    if (!m_data->storedScenes().value(slot)) {
        r.status = Status::NotStored;
        r.failedSlot = slot;
        return r;
    }
    const int size = m_dev->sceneParamSize();
    tell(Stage::ReadingPreset, slot, 0, 1);
    // Sized before the read, because readSceneImage() gets only a raw pointer and a length to
    // fill.
    QByteArray image(size, '\0');
    if (!m_data->readSceneImage(image.data(), size, slot)) {
        tell(Stage::ReadFailed, slot, 0, 1);
        r.status = Status::ReadFailed;
        r.failedSlot = slot;
        return r;
    }
    tell(Stage::WritingFile, slot, 0, 1, path);
    const QByteArray file =
        SceneFile::buildSingle(m_dev->inputCount(), m_dev->outputCount(), slot, image);
    if (!SceneFile::saveFile(path, file)) {
        tell(Stage::FileFailed, slot, 0, 1, path);
        r.status = Status::FileError;
        return r;
    }
    r.presetCount = 1;
    tell(Stage::FileWritten, slot, 1, 1, path);
    return r;
}

PresetTransfer::Result PresetTransfer::saveWorkingImage(int sceneIndex, const QString& path)
{
    Result r;
    r.path = path;
    // Only the device object is required here, not an open connection as in exportPreset(), since
    // the image comes from the object's own copy.
    if (!m_dev) {
        r.status = Status::NoDevice;
        return r;
    }
    const QByteArray file = SceneFile::buildSingle(m_dev->inputCount(), m_dev->outputCount(),
                                                   sceneIndex, m_dev->sceneParamCopy());
    tell(Stage::WritingFile, sceneIndex, 0, 1, path);
    if (!SceneFile::saveFile(path, file)) {
        tell(Stage::FileFailed, sceneIndex, 0, 1, path);
        r.status = Status::FileError;
        return r;
    }
    r.presetCount = 1;
    tell(Stage::FileWritten, sceneIndex, 1, 1, path);
    return r;
}

// The image is taken by value because the crossover repair changes it in place; the caller's bytes
// stay as they were.
PresetTransfer::Result PresetTransfer::importPreset(QByteArray image, int slot)
{
    Result r;
    // A real slot needs an open unit, while a negative slot needs only the device object.
    if (!m_dev || (slot >= 0 && !connected())) {
        r.status = Status::NoDevice;
        return r;
    }
    // Checked before the first step is told, so an image of the wrong size costs no pause and
    // reaches no write.
    if (image.size() != m_dev->sceneParamSize()) {
        r.status = Status::InvalidFile;
        return r;
    }
    r.presetCount = 1;
    tell(Stage::WritingPreset, slot, 0, 1);
    pause(Pauses::BeforeImageWrite);
    // Files of older program versions may carry peaking types in the crossover bands.
    SceneFile::repairCrossoverTypes(image);
    const bool written = m_data->writeSceneImage(image.constData(), int(image.size()), slot);
    // Waited out after a failed write too, before the result is looked at.
    pause(Pauses::AfterImageWrite);
    if (!written) {
        r.status = Status::PresetsFailed;
        r.notWritten << slot;
        tell(Stage::PresetFailed, slot, 1, 1);
        return r;
    }
    r.written << slot;
    tell(Stage::PresetWritten, slot, 1, 1);
    if (slot < 0)
        return r; // the working image itself: every panel reloads from it already
    // Two settle pauses follow a slot write: this one before the recall, and one inside
    // recallAndReload() between recall and reload. With the waits around the write, the longer
    // case adds up to 500 + 2500 + 2000 + 2000 = 7000 ms before time scaling.
    pause(settlePause());
    r.reload = recallAndReload(slot, settlePause());
    return r;
}

PresetTransfer::Result PresetTransfer::importPresetFile(const QString& path, int slot)
{
    Result r;
    r.path = path;
    if (!m_dev) {
        r.status = Status::NoDevice;
        return r;
    }
    const SceneFile::SingleScene scene = SceneFile::readSceneFile(path, m_dev->sceneParamSize());
    if (!scene.isValid()) {
        r.status = Status::InvalidFile;
        return r;
    }
    r = importPreset(scene.image, slot);
    // The assignment above replaced the whole Result, and importPreset() knows no path, so it is
    // set again.
    r.path = path;
    return r;
}

// --- The whole set --------------------------------------------------------------------------

PresetTransfer::Result PresetTransfer::backup(const QString& path)
{
    Result r;
    r.path = path;
    if (!connected()) {
        r.status = Status::NoDevice;
        return r;
    }
    const QList<int> presets = storedSlots(m_data);
    if (presets.isEmpty()) {
        r.status = Status::NoPresets;
        return r;
    }
    // One bit per stored slot: slots 0 and 3 give 1 + 8 = 9. parseWholeSet() later demands that
    // the count in the header equals the number of set bits.
    quint32 mask = 0;
    for (int slot : presets)
        mask |= 1u << slot;
    const int size = m_dev->sceneParamSize();
    const int total = int(presets.size());
    r.presetCount = total;
    // Into a temporary file beside path, which replaces path only once every image is in.
    QSaveFile file(path);
    const QByteArray header = SceneFile::buildWholeSetHeaderRaw(
        mask, size, total, m_data->cabrioletSceneIfSupported(), m_data->sceneNameBytes());
    // Flushing here brings a write error to light before the first preset is read from the unit.
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size() || !file.flush()) {
        file.cancelWriting();
        r.status = Status::FileError;
        return r;
    }
    for (int i = 0; i < total; ++i) {
        const int slot = presets.at(i);
        tell(Stage::ReadingPreset, slot, i, total);
        QByteArray image(size, '\0');
        if (!m_data->readSceneImage(image.data(), size, slot)) {
            file.cancelWriting();
            tell(Stage::ReadFailed, slot, i, total);
            r.status = Status::ReadFailed;
            r.failedSlot = slot;
            return r;
        }
        tell(Stage::WritingFile, slot, i, total, path);
        if (file.write(image) != size || !file.flush()) {
            file.cancelWriting();
            tell(Stage::FileFailed, slot, i, total, path);
            r.status = Status::FileError;
            r.failedSlot = slot;
            return r;
        }
        // The last image counts as done once the file is in place.
        if (i + 1 < total)
            tell(Stage::FileWritten, slot, i + 1, total, path);
    }
    // A failure here leaves failedSlot at -1, since it belongs to the file and not to one preset.
    if (!file.commit()) {
        r.status = Status::FileError;
        return r;
    }
    tell(Stage::FileWritten, presets.last(), total, total, path);
    return r;
}

PresetTransfer::Result PresetTransfer::restore(const QString& path, const Confirm& confirm)
{
    Result r;
    r.path = path;
    if (!connected()) {
        r.status = Status::NoDevice;
        return r;
    }
    // The whole file is checked before anything is sent.
    const SceneFile::WholeSet set = SceneFile::readWholeSetFile(path, m_dev->sceneParamSize());
    if (!set.valid) {
        r.status = Status::InvalidFile;
        return r;
    }
    QList<int> presets;
    for (const auto& scene : set.scenes)
        presets << scene.first;
    // An empty Confirm counts as consent. The question comes before setCabrioletScene(), so
    // declining leaves the unit untouched.
    if (confirm && !confirm(presets)) {
        r.status = Status::Declined;
        return r;
    }
    m_data->setCabrioletScene(set.cabrioletScene);
    r = restorePresets(set.scenes, set.nameBytes);
    r.path = path;
    return r;
}

PresetTransfer::Result PresetTransfer::restorePresets(const QList<QPair<int, QByteArray>>& presets,
                                                      const QList<QByteArray>& names)
{
    Result r;
    if (!connected()) {
        r.status = Status::NoDevice;
        return r;
    }
    // Read once before the first write, so the slot recalled at the end is the one reported before
    // the restore changed anything.
    const int defaultSlot = m_data->defaultScene();
    const int total = int(presets.size());
    r.presetCount = total;
    for (int i = 0; i < total; ++i) {
        const int slot = presets.at(i).first;
        const QByteArray& image = presets.at(i).second;
        // Asked again for every preset. After a disconnect the remaining slots run through here
        // without pauses, so the lists still account for each slot and the progress count still
        // reaches total.
        if (!connected()) {
            // The unit went away: nothing more can reach it.
            r.notWritten << slot;
            tell(Stage::PresetFailed, slot, i + 1, total);
            continue;
        }
        // The fixed pauses alone take 500 + 2500 + 1000 = 4000 ms a preset, so ten presets need at
        // least 40 s before time scaling.
        tell(Stage::WritingPreset, slot, i, total);
        pause(Pauses::BeforeImageWrite);
        // Written as the file holds it: a whole set is the unit's own backup. The name follows
        // the image, so a fault in between leaves the old name over the old settings rather
        // than the new name over them.
        const bool imageWritten =
            m_data->writeSceneImage(image.constData(), int(image.size()), slot);
        pause(Pauses::AfterImageWrite);
        // The order of the tests matters: the name is sent in the second condition, which is
        // evaluated only when the image was taken. Names are looked up by slot number, not by
        // position, so a pair for slot 3 uses names[3] even if it comes second; a list too short
        // gives an empty name.
        if (!imageWritten)
            r.notWritten << slot;
        else if (!m_data->writeSceneName(slot, names.value(slot)))
            r.writtenWithoutName << slot;
        else
            r.written << slot;
        // A preset that got its image but not its name is told as failed as well.
        tell(r.written.contains(slot) ? Stage::PresetWritten : Stage::PresetFailed, slot, i + 1,
             total);
        pause(Pauses::AfterEachPreset);
    }
    // A unit lost midway also ends as PresetsFailed, because the skipped slots are in notWritten;
    // NoDevice is kept for a restore that never began.
    if (!r.notWritten.isEmpty() || !r.writtenWithoutName.isEmpty())
        r.status = Status::PresetsFailed;
    if (connected())
        pause(Pauses::AfterAllPresets);
    tell(Stage::PresetsDone, -1, total, total);
    // imageWritten() also covers a slot whose name failed, since its settings changed all the same
    // and the working image would otherwise be out of date.
    if (connected() && r.imageWritten(defaultSlot))
        r.reload = recallAndReload(defaultSlot, Pauses::BeforeReload);
    return r;
}
