#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class DataManager;
class DSPDevice;

// Moves presets between the unit's ten slots and scene files: one preset to a file and back,
// the whole set (every stored preset with the ten names and the cabriolet preset) to one file
// and back. The window's File menu and ruvoctl both run their transfers here, so the order of
// images and names, the pauses the unit needs and the failure policy are the same for both.
//
// Failure policy:
// - a backup is all or nothing: a preset that cannot be read or a file that cannot be
//   written ends it, and no file is left behind (an older file of that name stays as it was);
// - a restore writes each image, and each name only after the unit acknowledged its image, so
//   a preset whose image failed keeps its old settings and its old name; the others go on. It
//   stops when the unit goes away, since nothing more can reach it;
// - after a restore or an import the preset the unit plays is recalled and the working image
//   read again, but only when that preset's image was written.
//
// Every step is told through progress() before it runs; the caller shows it (a notice, a
// progress bar). The calls block while processing events, like every device flow.
class PresetTransfer : public QObject
{
    Q_OBJECT
public:
    // Pauses in milliseconds (passed through the time scale by the waits). The unit stores a
    // preset in its flash after a write and needs the time before the next command.
    struct Pauses
    {
        static constexpr int BeforeImageWrite = 500;
        static constexpr int AfterImageWrite = 2500;
        static constexpr int AfterEachPreset = 1000;
        static constexpr int AfterAllPresets = 1000;
        // Before the recall and the reload that follow a single import; the product that moves
        // presets in six chunks settles sooner.
        static constexpr int SettleChunked = 1000;
        static constexpr int Settle = 2000;
        // Before the reload that follows a restore.
        static constexpr int BeforeReload = 1000;
        // How long the window leaves a step's notice up before the step runs, and after a
        // file was written or failed, so the user can read it. Not needed by the unit.
        static constexpr int ShowStep = 1000;
        static constexpr int ShowFileWritten = 1500;
        static constexpr int ShowFailure = 200;
    };

    enum class Stage
    {
        ReadingPreset, // slot: the preset is being read from the unit
        ReadFailed,    // slot: the unit did not deliver it
        WritingFile,   // slot (the header's scene index for the working image), path
        FileWritten,   // slot, path
        FileFailed,    // slot, path
        WritingPreset, // slot: its image goes to the unit
        PresetWritten, // slot: image (and name, where one goes with it) taken
        PresetFailed,  // slot: image or name not taken
        PresetsDone,   // every preset of a restore was tried
        Reloading,     // slot: recalled; the working image is read again
    };

    struct Step
    {
        Stage stage = Stage::ReadingPreset;
        int slot = -1;
        int done = 0; // presets finished so far
        int total = 0;
        QString path;
        // The step in plain English, for a terminal ("reading preset 3").
        QString text() const;
    };

    enum class Status
    {
        Done,          // everything written (a restore: see the lists for each preset)
        Declined,      // the caller's confirmation said no; nothing was changed
        NoDevice,      // no unit is connected
        NoPresets,     // a backup of a unit that holds no preset
        NotStored,     // the preset to export is not stored on the unit
        InvalidFile,   // the file is not a preset file of this unit's family
        FileError,     // the file could not be written (or read)
        ReadFailed,    // a preset could not be read from the unit (slot in failedSlot)
        PresetsFailed, // a restore or import where not every preset was written
    };

    enum class Reload
    {
        NotNeeded,    // the preset the unit plays was not written
        Done,         // recalled, and the working image was read again
        RecallFailed, // written, but the unit refused to recall it
    };

    struct Result
    {
        Status status = Status::Done;
        QString path;
        int failedSlot = -1;
        int presetCount = 0;           // presets in the file (backup, restore)
        QList<int> written;            // image and name (where one goes) taken by the unit
        QList<int> writtenWithoutName; // image taken, the name not
        QList<int> notWritten;         // image not taken: old settings and name kept
        Reload reload = Reload::NotNeeded;
        bool ok() const { return status == Status::Done; }
        // Slots whose image reached the unit.
        bool imageWritten(int slot) const
        {
            return written.contains(slot) || writtenWithoutName.contains(slot);
        }
    };

    // The slots of a restore, asked once the file was found valid; false declines it.
    using Confirm = std::function<bool(const QList<int>& presets)>;

    PresetTransfer(DataManager* data, DSPDevice* dev, QObject* parent = nullptr);

    // What reads the working image again after a recall; DataManager::loadDspConfigs unless
    // the caller waits for the whole load itself.
    void setReload(std::function<void()> reload);

    // Stored preset slot read from the unit into a single-preset file.
    Result exportPreset(int slot, const QString& path);
    // The working image into a single-preset file whose header names sceneIndex.
    Result saveWorkingImage(int sceneIndex, const QString& path);
    // A single-preset image into slot (crossover types repaired first), then slot recalled and
    // reloaded. Slot -1 replaces the working image without the unit.
    Result importPreset(QByteArray image, int slot);
    // The same from a file, which is checked first.
    Result importPresetFile(const QString& path, int slot);

    // Every stored preset, the names and the cabriolet preset into one whole-set file.
    Result backup(const QString& path);
    // A whole-set file onto the unit: the cabriolet preset, then every image with its name.
    Result restore(const QString& path, const Confirm& confirm = {});
    // (slot, image) pairs onto the unit with names[slot] each (bytes unchanged); the preset the
    // unit plays is recalled afterwards when it was written.
    Result restorePresets(const QList<QPair<int, QByteArray>>& presets,
                          const QList<QByteArray>& names);

    // The settle pause of this unit after a preset write.
    int settlePause() const;

signals:
    void progress(const PresetTransfer::Step& step);

private:
    void tell(Stage stage, int slot, int done, int total, const QString& path = QString());
    bool connected() const;
    // Recalls slot and reads the working image again after pauseMs.
    Reload recallAndReload(int slot, int pauseMs);

    DataManager* m_data;
    DSPDevice* m_dev;
    std::function<void()> m_reload;
};
