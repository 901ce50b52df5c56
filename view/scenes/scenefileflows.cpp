/*
 * Moves scenes between files and the unit or, without a unit, the working image. Each public
 * command checks for a device object, refuses while s_running is above zero, holds a Running for
 * its own length and then picks a private flow. That flow asks for slots and paths first, connects
 * a progress handler to a local PresetTransfer and only then starts it, so the steps are told
 * while the transfer call is still on the stack. The returned Result covers what the step notices
 * leave untold.
 */
#include "scenefileflows.h"

#include "datamanager.h"
#include "devicefeedback.h"
#include "dialog.h"
#include "dspdevice.h"
#include "filechoice.h"
#include "namebytes.h"
#include "presettransfer.h"
#include "qeventwaiter.h"
#include "scenefile.h"
#include "scenefileselctor.h"
#include "sceneselector.h"
#include "userprompts.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Number of live Running objects. A count rather than a flag, so that if two overlap, the end of
// the inner one does not report the outer one as finished. It is a plain int and relies on all
// flows staying on the GUI thread.
int s_running = 0;

using Pauses = PresetTransfer::Pauses;
using Stage = PresetTransfer::Stage;
using Status = PresetTransfer::Status;

void notice(const QString& text)
{
    DeviceFeedback::current()->showNotice(text);
}

// Blocks the caller for ms milliseconds while events are still handled. Menu commands can
// therefore arrive in the middle of a flow, which is why every command asks refuseWhileRunning()
// first.
void pause(int ms)
{
    QEventWaiter(ms, nullptr);
}

DSPDevice* device()
{
    return DSPDevice::current();
}

// Looks at the current device only; anyModelConnected() looks at both models.
bool isConnected()
{
    const DSPDevice* dev = device();
    return dev && dev->isOpen();
}

// True when the device object of model 0 or of model 1 is open, whichever of them is current. A
// model without an object counts as not connected.
bool anyModelConnected()
{
    for (int i = 0; i < 2; ++i) {
        const DSPDevice* dev = DSPDevice::model(i);
        if (dev && dev->isOpen())
            return true;
    }
    return false;
}

// The suffix brings its own dot: ".dspcfg3" becomes "*.dspcfg3".
QString filterFor(const QString& suffix)
{
    return QStringLiteral("*") + suffix;
}

// Tells the steps of a preset read from the unit into a file, each with the time to read it.
void showFileSteps(PresetTransfer& transfer)
{
    // A lambda connected without a receiver runs directly inside the emit, so each pause() below
    // holds up the transfer itself and keeps the notice readable before the next step replaces it.
    // The connection ends with the transfer. It must be made before the transfer starts, or the
    // first steps go untold.
    QObject::connect(&transfer, &PresetTransfer::progress, [](const PresetTransfer::Step& s) {
        // Slots count from 0 in the code and from 1 in what the user reads.
        const int n = s.slot + 1;
        switch (s.stage) {
        case Stage::ReadingPreset:
            notice(SceneFileFlows::tr("Read scene %1 ...").arg(n));
            pause(Pauses::ShowStep);
            break;
        case Stage::ReadFailed:
            notice(SceneFileFlows::tr("Read scene %1 failed !").arg(n));
            pause(Pauses::ShowFailure);
            break;
        case Stage::WritingFile:
            notice(SceneFileFlows::tr("Write scene %1 to file ...").arg(n));
            pause(Pauses::ShowStep);
            break;
        case Stage::FileWritten:
            notice(SceneFileFlows::tr("Write scene %1 to file successful !").arg(n));
            pause(Pauses::ShowFileWritten);
            break;
        case Stage::FileFailed:
            notice(SceneFileFlows::tr("Write scene %1 to file failed !").arg(n));
            pause(Pauses::ShowFailure);
            break;
        // Stages that belong to writing the unit are told by showUnitSteps() and pass silently
        // here.
        default:
            break;
        }
    });
}

// Tells the steps of presets written onto the unit; the slots not written go to failed.
void showUnitSteps(PresetTransfer& transfer, QStringList* failed)
{
    // The lambda keeps the pointer, not a copy, so the list must live until the transfer has
    // emitted its last step. The callers keep both as locals of the same function.
    QObject::connect(&transfer, &PresetTransfer::progress, [failed](const PresetTransfer::Step& s) {
        const int n = s.slot + 1;
        switch (s.stage) {
        case Stage::WritingPreset:
            notice(SceneFileFlows::tr("Write data to scene %1 ...").arg(n));
            break;
        case Stage::PresetWritten:
            notice(SceneFileFlows::tr("Write data to scene %1 success !").arg(n));
            break;
        case Stage::PresetFailed:
            *failed << QString::number(n);
            notice(SceneFileFlows::tr("Write data to scene %1 failed !").arg(n));
            break;
        // The list is complete only now, after the last slot. If slots 2 and 4 failed, it holds
        // "3" and "5" and the notice ends in "Scenes not written: 3, 5".
        case Stage::PresetsDone:
            if (failed->isEmpty())
                notice(SceneFileFlows::tr("Import scene finished !"));
            else
                notice(SceneFileFlows::tr("Import scene finished ! Scenes not written: %1")
                           .arg(failed->join(QStringLiteral(", "))));
            break;
        case Stage::Reloading:
            DeviceFeedback::current()->showNotice(SceneFileFlows::tr("Refresh parameter ..."),
                                                  QString(), false);
            break;
        default:
            break;
        }
    });
}

void showRefreshFailure(const PresetTransfer::Result& result)
{
    // Every other reload outcome leaves the last step's notice standing.
    if (result.reload == PresetTransfer::Reload::RecallFailed)
        notice(SceneFileFlows::tr("Refresh parameter failed !"));
}

// Runs a scene file selector blocking; the chosen (slot, image) pairs and the paths per slot.
bool chooseSceneFiles(int targetSlot, const QString& title, QList<QPair<int, QByteArray>>* files,
                      QStringList* paths)
{
    // With targetSlot 0..9 the selector offers that one row, with -1 all of them. On anything but
    // OK the function returns false and leaves both output lists untouched. On OK, files may still
    // be empty: the user may have picked nothing, or a picked file may no longer be valid.
    auto* selector = new SceneFileSelctor(targetSlot);
    Dialog frame(selector, title);
    // The frame lives on the stack, so Qt must not delete it on closing. The selector is also read
    // after exec() has returned, while the frame still exists.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    if (frame.exec() != DialogContent::ResultOk)
        return false;
    *files = selector->chosenSceneFiles();
    // One path for each row, empty ones included, so the index in paths is the slot. files has
    // entries only for valid files and must be matched by the slot in each pair.
    for (int i = 0; i < SceneFileSelctor::Rows; ++i)
        *paths << selector->rowFilePath(i);
    return true;
}

} // namespace

SceneFileFlows::Running::Running()
{
    ++s_running;
}

// Counting down in the destructor covers every early return of a flow, such as a cancelled file
// dialog.
SceneFileFlows::Running::~Running()
{
    --s_running;
}

bool SceneFileFlows::isRunning()
{
    return s_running > 0;
}

// To be called before the caller creates its own Running; afterwards it would find that one and
// refuse the caller itself.
bool SceneFileFlows::refuseWhileRunning()
{
    if (!isRunning())
        return false;
    notice(tr("Another scene operation is still running. Please wait until it has finished."));
    return true;
}

// --- Menu commands --------------------------------------------------------------------------

void SceneFileFlows::exportScene()
{
    if (!device() || refuseWhileRunning())
        return;
    // The object needs its name: an unnamed temporary would be destroyed at the end of this line
    // and leave the rest of the flow unguarded.
    const Running running;
    // The connection is looked up once and passed on, so the choice of slot and the choice of
    // notices in exportOne() agree even if the unit goes away while the file dialog is open.
    exportOne(isConnected());
}

void SceneFileFlows::importScene()
{
    if (!device() || refuseWhileRunning())
        return;
    const Running running;
    if (isConnected())
        importOne();
    else
        importOneWithoutDevice();
}

void SceneFileFlows::exportAllScene()
{
    // The whole set lives on the unit: said before the choice of files.
    if (!device() || DSPDevice::refuseWithoutDevice(tr("Device not connected")) ||
        refuseWhileRunning())
        return;
    const Running running;
    const int choice = UserPrompts::current()->choose(
        tr("Save to a single file or multiple files?"), tr("A single file"), tr("multiple files"));
    // A dialog closed without picking either option gives another result and ends the command with
    // nothing done.
    if (choice == DialogContent::ResultOption1)
        exportAllToOneFile();
    else if (choice == DialogContent::ResultOption2)
        exportAllToFiles();
}

void SceneFileFlows::importAllScene()
{
    // The whole set lives on the unit: said before the choice of files.
    if (!device() || DSPDevice::refuseWithoutDevice(tr("Device not connected")) ||
        refuseWhileRunning())
        return;
    const Running running;
    const int choice =
        UserPrompts::current()->choose(tr("Load from a single file or multiple files?"),
                                       tr("A single file"), tr("multiple files"));
    if (choice == DialogContent::ResultOption1)
        importAllFromOneFile();
    else if (choice == DialogContent::ResultOption2)
        importAllFromFiles();
}

// --- One scene ------------------------------------------------------------------------------

void SceneFileFlows::exportOne(bool connected)
{
    DataManager* data = DataManager::instance();
    DSPDevice* dev = device();
    if (!data)
        return;
    int slot = 0; // the running configuration without a device
    if (connected) {
        slot = data->defaultScene();
        // A default scene outside the slot range falls back to the first slot: -1 is saved as slot
        // 0 and told as scene 1.
        if (slot < 0 || slot >= SceneFile::SlotCount)
            slot = 0;
    }
    const QString path = FileChoice::saveFileName(tr("Select a file to save scene ..."),
                                                  filterFor(dev->sceneFileSuffix()));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path, true))
        return;

    PresetTransfer transfer(data, dev);
    if (connected) {
        // The working image is what the unit plays from this slot.
        notice(tr("Reading scene %1 from device ...").arg(slot + 1));
        pause(Pauses::ShowStep);
        showFileSteps(transfer);
        // The result is not looked at, because success and failure both reach the user through the
        // steps connected above.
        transfer.saveWorkingImage(slot, path);
        return;
    }
    // Without a unit the slot is just the 0 set above, so these notices speak of the current
    // configuration and leave out the scene number that showFileSteps() would print.
    connect(&transfer, &PresetTransfer::progress, [](const PresetTransfer::Step& s) {
        if (s.stage == Stage::WritingFile) {
            notice(tr("Writing current scene configuration to file..."));
            pause(Pauses::ShowStep);
        } else if (s.stage == Stage::FileWritten) {
            notice(tr("Save the current scene configuration to the file successfully!"));
        } else if (s.stage == Stage::FileFailed) {
            notice(tr("Save the current scene configuration to the file failed!"));
            pause(Pauses::ShowFailure);
        }
    });
    transfer.saveWorkingImage(slot, path);
}

void SceneFileFlows::importOne()
{
    DataManager* data = DataManager::instance();
    if (!data)
        return;
    // true lists the empty slots too, since a scene may be imported into a slot that holds nothing
    // yet. Cancelling gives -1.
    const int slot = SceneSelector::choose(tr("Import to scene ..."), true);
    if (slot < 0)
        return;
    QList<QPair<int, QByteArray>> files;
    QStringList paths;
    if (!chooseSceneFiles(slot, tr("Select scene file ..."), &files, &paths))
        return;
    // Only the target slot's row was on offer, so files has at most one entry. The image stays
    // empty when OK was pressed without a valid file, and then the flow ends before the unit is
    // touched.
    QByteArray image;
    for (const auto& file : files)
        if (file.first == slot)
            image = file.second;
    if (image.isEmpty())
        return;

    PresetTransfer transfer(data, device());
    QStringList failed;
    showUnitSteps(transfer, &failed);
    // The import runs first, as the argument, and tells its steps; a failed refresh is then
    // reported over the last of them.
    showRefreshFailure(transfer.importPreset(image, slot));
}

void SceneFileFlows::importOneWithoutDevice()
{
    DataManager* data = DataManager::instance();
    DSPDevice* dev = device();
    if (!data)
        return;
    const QString path = FileChoice::openFileName(tr("Select a scene file to import ..."),
                                                  filterFor(dev->sceneFileSuffix()));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    // No selector is involved on this path, so the file's validity is checked here before its
    // image goes into the working configuration.
    const SceneFile::SingleScene scene = SceneFile::readSceneFile(path);
    if (!scene.isValid()) {
        notice(tr("The selected file is invalid!"));
        return;
    }
    PresetTransfer transfer(data, dev);
    connect(&transfer, &PresetTransfer::progress, [](const PresetTransfer::Step& s) {
        if (s.stage == Stage::WritingPreset)
            notice(tr("Importing scene file ..."));
    });
    // Slot -1: into the working image; every panel reloads.
    const PresetTransfer::Result result = transfer.importPreset(scene.image, -1);
    // The steps tell only the start of the import, so the outcome has to come from the result.
    notice(result.ok() ? tr("Scene file imported successfully!")
                       : tr("Scene file imported failed!"));
}

// --- All scenes -----------------------------------------------------------------------------

void SceneFileFlows::exportAllToOneFile()
{
    DataManager* data = DataManager::instance();
    DSPDevice* dev = device();
    if (!data)
        return;
    // Checked again although the command already did: the unit can be disconnected while the
    // question about one or several files is open.
    if (!anyModelConnected()) {
        notice(tr("Device not connected"));
        return;
    }
    if (!data->storedScenes().contains(true)) {
        notice(tr("No valid scene !"));
        return;
    }
    const QString path =
        FileChoice::saveFileName(tr("Save Scenes ..."), filterFor(dev->allScenesFileSuffix()));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path, true))
        return;

    PresetTransfer transfer(data, dev);
    showFileSteps(transfer);
    // All or nothing: a preset that cannot be read or written ends the backup, and the file
    // (or the one it would have replaced) stays as it was.
    const PresetTransfer::Result result = transfer.backup(path);
    // A read or write failure tied to a slot has been told by its step. Only a file error with no
    // slot, failedSlot below 0, would otherwise pass unnoticed.
    if (result.ok())
        notice(tr("Export scene finished !"));
    else if (result.status == Status::NoDevice)
        notice(tr("Device not connected"));
    else if (result.status == Status::NoPresets)
        notice(tr("No valid scene !"));
    else if (result.status == Status::FileError && result.failedSlot < 0)
        notice(tr("Write scene failed !"));
}

void SceneFileFlows::exportAllToFiles()
{
    DataManager* data = DataManager::instance();
    DSPDevice* dev = device();
    if (!data)
        return;
    // One snapshot serves both loops below, so the files asked about are exactly the files
    // written, even if the stored flags change while the dialogs are open.
    const QVector<bool> stored = data->storedScenes();
    if (!stored.contains(true)) {
        notice(tr("No valid scene !"));
        return;
    }
    const QString dir = FileChoice::existingDirectory(tr("Select a directory to save scene ..."));
    if (dir.isEmpty())
        return;
    // Shared by the replace question and the export, so both use the same name. With slots 0 and 2
    // stored and the suffix ".dspcfg3" the files are scene-1.dspcfg3 and scene-3.dspcfg3.
    const auto pathOf = [&](int j) {
        return QDir(dir).filePath(
            QStringLiteral("scene-%1%2").arg(j + 1).arg(dev->sceneFileSuffix()));
    };
    QStringList paths;
    for (int j = 0; j < SceneFile::SlotCount && j < stored.size(); ++j)
        if (stored.at(j))
            paths << pathOf(j);
    // Asked once for the whole set and before the first write, so a refusal leaves the directory
    // as it was.
    if (!FileChoice::mayReplace(paths))
        return;
    PresetTransfer transfer(data, dev);
    showFileSteps(transfer);
    // Each file stands alone: one that fails does not stop the others.
    for (int j = 0; j < SceneFile::SlotCount && j < stored.size(); ++j)
        if (stored.at(j))
            transfer.exportPreset(j, pathOf(j));
    notice(tr("Export scene finished !"));
}

void SceneFileFlows::importAllFromOneFile()
{
    DataManager* data = DataManager::instance();
    DSPDevice* dev = device();
    if (!data)
        return;
    if (!anyModelConnected()) {
        notice(tr("Device not connected"));
        return;
    }
    const QString path =
        FileChoice::openFileName(tr("Save Scenes ..."), filterFor(dev->allScenesFileSuffix()));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    PresetTransfer transfer(data, dev);
    QStringList failed;
    showUnitSteps(transfer, &failed);
    const PresetTransfer::Result result = transfer.restore(path);
    // These two outcomes get their text here; slots that could not be written are collected and
    // told by showUnitSteps().
    if (result.status == Status::InvalidFile)
        notice(tr("File is invail!"));
    else if (result.status == Status::NoDevice)
        notice(tr("Device not connected"));
    showRefreshFailure(result);
}

void SceneFileFlows::importAllFromFiles()
{
    DataManager* data = DataManager::instance();
    if (!data)
        return;
    QList<QPair<int, QByteArray>> files;
    QStringList paths;
    if (!chooseSceneFiles(-1, tr("Select scene files ..."), &files, &paths) || files.isEmpty())
        return;
    // The slot's name from its file: "scene-3.dspcfg3" names it 3, "Bass boost.dspcfg2" names it
    // Bass boost.
    QList<QByteArray> names;
    // Builds a name for every slot, so that names is indexed by slot while files lists only the
    // chosen ones. A row without a path gives an empty name.
    for (int i = 0; i < SceneFile::SlotCount; ++i) {
        QString name = QFileInfo(paths.value(i)).fileName();
        // Leaving the family digit out of the search makes one test fit every family. In
        // "scene-3.dspcfg3" the match is at 7, which leaves "scene-3", and removing the prefix
        // leaves "3". A file name without the suffix is kept whole.
        const int cut = int(name.lastIndexOf(QLatin1String(".dspcfg")));
        if (cut >= 0)
            name.truncate(cut);
        name.remove(QStringLiteral("scene-"));
        names << NameBytes::fromText(name);
    }
    PresetTransfer transfer(data, device());
    QStringList failed;
    showUnitSteps(transfer, &failed);
    const PresetTransfer::Result result = transfer.restorePresets(files, names);
    if (result.status == Status::NoDevice)
        notice(tr("Device not connected"));
    showRefreshFailure(result);
}
