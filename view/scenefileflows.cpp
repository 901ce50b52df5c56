/*
 * Moves scenes between files on disk and the slots of the unit, or the working configuration when
 * nothing is connected. Each menu command first makes sure that there is a device object and that
 * no other flow runs, then holds a Running object while one private helper does the work. The
 * helpers take their paths from FileChoice or the selector dialog, build and parse file contents
 * through SceneFile, and reach the slots through DataManager. Notices and timed pauses separate
 * the steps. Slots count from 0 in the code and from 1 in messages and file names.
 */
#include "scenefileflows.h"

#include "datamanager.h"
#include "devicefeedback.h"
#include "dialog.h"
#include "dspdevice.h"
#include "filechoice.h"
#include "namebytes.h"
#include "qeventwaiter.h"
#include "scenefile.h"
#include "scenefileselctor.h"
#include "sceneselector.h"
#include "userprompts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Number of Running objects alive, shared by the menu commands here and other users of Running
// such as the scene panel. It is a plain int without locking, so Running objects belong on one
// thread.
int s_running = 0;

// Product whose scenes move in six chunks: it needs shorter pauses after a scene write.
constexpr int ChunkedProductId = 0x0102;

void notice(const QString& text)
{
    DeviceFeedback::current()->showNotice(text);
}

// The waiting is done by a temporary that is gone at the end of the statement, so the next line of
// a flow starts only after the wait.
void pause(int ms)
{
    QEventWaiter(ms, nullptr);
}

DSPDevice* device()
{
    return DSPDevice::current();
}

bool isConnected()
{
    const DSPDevice* dev = device();
    return dev && dev->isOpen();
}

// Looks at both device models, while isConnected() asks only the current one.
bool anyModelConnected()
{
    for (int i = 0; i < 2; ++i) {
        const DSPDevice* dev = DSPDevice::model(i);
        if (dev && dev->isOpen())
            return true;
    }
    return false;
}

// The settle pause after a scene was written into a slot and before its refresh.
int settlePause()
{
    // The conditional applies to the whole && expression: product 0x0102 waits 1000 ms, while
    // another product or no device at all gives 2000 ms.
    const DSPDevice* dev = device();
    return dev && dev->productId() == ChunkedProductId ? 1000 : 2000;
}

// Turns a suffix into a dialog filter: ".dspcfg3" becomes "*.dspcfg3".
QString filterFor(const QString& suffix)
{
    return QStringLiteral("*") + suffix;
}

// Wraps one image with the channel counts of the current device. The device must exist; the menu
// commands return early without one.
QByteArray singleFile(int sceneIndex, const QByteArray& image)
{
    const DSPDevice* dev = device();
    return SceneFile::buildSingle(dev->inputCount(), dev->outputCount(), sceneIndex, image);
}

// Runs a scene file selector blocking; the chosen (slot, image) pairs and the paths per slot.
bool chooseSceneFiles(int targetSlot, const QString& title, QList<QPair<int, QByteArray>>* files,
                      QStringList* paths)
{
    // A slot number limits the choice to one scene's import; the import of many files passes -1.
    auto* selector = new SceneFileSelctor(targetSlot);
    Dialog frame(selector, title);
    // The frame lives on the stack, and the selector is still read after exec() returns, so
    // closing must not delete anything.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    // A cancelled dialog leaves both output lists as they were.
    if (frame.exec() != DialogContent::ResultOk)
        return false;
    *files = selector->chosenSceneFiles();
    // One path is added for each row, chosen or not, so the index in the list stays the row
    // number. importAllFromFiles() relies on that to match names with slots.
    for (int i = 0; i < SceneFileSelctor::Rows; ++i)
        *paths << selector->rowFilePath(i);
    return true;
}

} // namespace

// Counting instead of setting a flag lets Running objects overlap: the state ends only with the
// last of them.
SceneFileFlows::Running::Running()
{
    ++s_running;
}

// Runs on whichever return the holder takes, so the early returns in the flows need no cleanup of
// their own.
SceneFileFlows::Running::~Running()
{
    --s_running;
}

bool SceneFileFlows::isRunning()
{
    return s_running > 0;
}

// Returns true when the caller has to stop, which lets it stand in a chain of || conditions. Call
// it before creating one's own Running object, since that object would already count as a running
// operation.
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
    // The guard comes before the Running object. No connection is needed here: exportOne(false)
    // saves the working configuration.
    if (!device() || refuseWhileRunning())
        return;
    const Running running;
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
    // Any result other than the two options, such as a dismissed prompt, ends the command without
    // doing anything.
    const int choice = UserPrompts::current()->choose(
        tr("Save to a single file or multiple files?"), tr("A single file"), tr("multiple files"));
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
        // A default scene outside the slot range, for example -1, falls back to slot 0, which the
        // messages call scene 1.
        slot = data->defaultScene();
        if (slot < 0 || slot >= SceneFile::SlotCount)
            slot = 0;
    }
    const QString path = FileChoice::saveFileName(tr("Select a file to save scene ..."),
                                                  filterFor(dev->sceneFileSuffix()));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path, true))
        return;

    if (connected) {
        notice(tr("Reading scene %1 from device ...").arg(slot + 1));
        pause(1000);
        // The image comes from sceneParamCopy(), as in the branch without a connection. The slot
        // only supplies the index handed to buildSingle() and the number in the notices.
        const QByteArray file = singleFile(slot, dev->sceneParamCopy());
        notice(tr("Write scene %1 to file ...").arg(slot + 1));
        pause(1000);
        if (SceneFile::saveFile(path, file)) {
            notice(tr("Write scene %1 to file successful !").arg(slot + 1));
        } else {
            notice(tr("Write scene %1 to file failed !").arg(slot + 1));
            pause(200);
        }
        return;
    }
    const QByteArray file = singleFile(slot, dev->sceneParamCopy());
    notice(tr("Writing current scene configuration to file..."));
    pause(1000);
    if (SceneFile::saveFile(path, file)) {
        notice(tr("Save the current scene configuration to the file successfully!"));
    } else {
        notice(tr("Save the current scene configuration to the file failed!"));
        pause(200);
    }
}

void SceneFileFlows::importOne()
{
    DataManager* data = DataManager::instance();
    if (!data)
        return;
    // A negative result means that no slot was chosen, and the import ends before any file is
    // asked for.
    const int slot = SceneSelector::choose(tr("Import to scene ..."), true);
    if (slot < 0)
        return;
    QList<QPair<int, QByteArray>> files;
    QStringList paths;
    if (!chooseSceneFiles(slot, tr("Select scene file ..."), &files, &paths))
        return;
    QByteArray image;
    // The selector returns pairs of slot and image; only one for the slot chosen above counts. If
    // none matches, the image stays empty and nothing is written.
    for (const auto& file : files)
        if (file.first == slot)
            image = file.second;
    if (image.isEmpty())
        return;

    notice(tr("Write data to scene %1 ...").arg(slot + 1));
    pause(500);
    // Changes the image in place, so it has to run before the image is sent.
    SceneFile::repairCrossoverTypes(image);
    const bool written = data->writeSceneImage(image.constData(), int(image.size()), slot);
    pause(2500);
    notice(written ? tr("Write data to scene %1 success !").arg(slot + 1)
                   : tr("Write data to scene %1 failed !").arg(slot + 1));
    // Gives the unit time to settle and keeps the result on screen, also after a failed write,
    // before the next notice replaces it.
    pause(settlePause());
    if (!written)
        return;
    // The written slot is recalled first, and the parameters are loaded only if that worked and
    // after another settle pause. Loading without the recall would not show the imported scene.
    if (data->recallScene(slot)) {
        DeviceFeedback::current()->showNotice(tr("Refresh parameter ..."), QString(), false);
        pause(settlePause());
        data->loadDspConfigs();
    } else {
        notice(tr("Refresh parameter failed !"));
    }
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
    SceneFile::SingleScene scene = SceneFile::readSceneFile(path);
    // An unreadable or malformed file ends here, before the working image is touched.
    if (!scene.isValid()) {
        notice(tr("The selected file is invalid!"));
        return;
    }
    notice(tr("Importing scene file ..."));
    pause(500);
    SceneFile::repairCrossoverTypes(scene.image);
    // Slot -1: into the working image; every panel reloads.
    const bool written =
        data->writeSceneImage(scene.image.constData(), int(scene.image.size()), -1);
    pause(2500);
    notice(written ? tr("Scene file imported successfully!") : tr("Scene file imported failed!"));
}

// --- All scenes -----------------------------------------------------------------------------

void SceneFileFlows::exportAllToOneFile()
{
    DataManager* data = DataManager::instance();
    DSPDevice* dev = device();
    if (!data)
        return;
    if (!anyModelConnected()) {
        notice(tr("Device not connected"));
        return;
    }
    const QVector<bool> stored = data->storedScenes();
    // Bit j of the mask stands for slot j. With slots 0 and 2 stored the mask is 1 + 4 = 5. The
    // second loop bound guards against a list shorter than SlotCount.
    quint32 mask = 0;
    for (int j = 0; j < SceneFile::SlotCount && j < stored.size(); ++j)
        if (stored.at(j))
            mask |= 1u << j;
    if (mask == 0) {
        notice(tr("No valid scene !"));
        return;
    }
    const QString path =
        FileChoice::saveFileName(tr("Save Scenes ..."), filterFor(dev->allScenesFileSuffix()));
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path, true))
        return;

    // Serves as the length of each read buffer and of each image in the file, and goes into the
    // header too, so it must stay the same for the whole export.
    const int size = dev->sceneParamSize();
    const int cabriolet = data->cabrioletSceneIfSupported();
    const QList<QByteArray> names = data->sceneNameBytes();
    // Builds the header for a given set of slots, taking the scene count from the set bits: mask 5
    // gives a count of 2. It is used once for the expected set and again if some slots could not
    // be read.
    auto header = [&](quint32 inFile) {
        int count = 0;
        for (int j = 0; j < SceneFile::SlotCount; ++j)
            count += (inFile >> j) & 1u;
        return SceneFile::buildWholeSetHeaderRaw(inFile, size, count, cabriolet, names);
    };
    // Everything goes into a temporary file that replaces the old one only when complete.
    QSaveFile file(path);
    // The header comes first in the file, so it is written with the expected mask before any image
    // is known to be readable. Flushing brings a write error, such as a full disk, to light here
    // instead of at the end.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(header(mask)) != SceneFile::WholeHeaderSize || !file.flush()) {
        file.cancelWriting();
        notice(tr("Write scene failed !"));
        return;
    }
    quint32 written = 0;
    for (int j = 0; j < SceneFile::SlotCount; ++j) {
        if (!(mask & (1u << j)))
            continue;
        notice(tr("Read scene %1 ...").arg(j + 1));
        pause(1000);
        // readSceneImage() fills this memory directly, so the array must already have its full
        // length.
        QByteArray image(size, '\0');
        if (!data->readSceneImage(image.data(), size, j)) {
            notice(tr("Read scene %1 failed !").arg(j + 1));
            pause(200);
            // The slot's bit stays clear in written and no bytes are added, so the next image
            // follows the previous one without a gap.
            continue;
        }
        notice(tr("Write scene %1 to file ...").arg(j + 1));
        pause(1000);
        if (file.write(image) != size || !file.flush()) {
            // The file cannot be completed: the old one stays.
            file.cancelWriting();
            notice(tr("Write scene %1 to file failed !").arg(j + 1));
            pause(200);
            return;
        }
        written |= 1u << j;
        notice(tr("Write scene %1 to file successful !").arg(j + 1));
        pause(1500);
    }
    // A slot that could not be read is left out: the header names exactly the images present.
    if (written != mask) {
        // The header has a fixed length, so it can be overwritten without moving the images behind
        // it. For example, mask 5 with slot 2 unreadable leaves written at 1, and the new header
        // counts one scene. The position then returns to the end of the data.
        const qint64 end = file.pos();
        if (!file.seek(0) || file.write(header(written)) != SceneFile::WholeHeaderSize ||
            !file.seek(end)) {
            file.cancelWriting();
            notice(tr("Write scene failed !"));
            return;
        }
    }
    // The target file is replaced only at this point, so success may be reported only after
    // commit() has returned true.
    if (!file.commit()) {
        notice(tr("Write scene failed !"));
        return;
    }
    notice(tr("Export scene finished !"));
}

void SceneFileFlows::exportAllToFiles()
{
    DataManager* data = DataManager::instance();
    DSPDevice* dev = device();
    if (!data)
        return;
    const QVector<bool> stored = data->storedScenes();
    if (!stored.contains(true)) {
        notice(tr("No valid scene !"));
        return;
    }
    const QString dir = FileChoice::existingDirectory(tr("Select a directory to save scene ..."));
    if (dir.isEmpty())
        return;
    // Slot 2 with the suffix ".dspcfg3" gives "scene-3.dspcfg3" in the chosen directory.
    // importAllFromFiles() strips the same prefix again.
    const auto pathOf = [&](int j) {
        return QDir(dir).filePath(
            QStringLiteral("scene-%1%2").arg(j + 1).arg(dev->sceneFileSuffix()));
    };
    // All target paths are collected first so that the question about replacing files comes once,
    // before the first slot is read. Refusing it leaves every file untouched.
    QStringList paths;
    for (int j = 0; j < SceneFile::SlotCount && j < stored.size(); ++j)
        if (stored.at(j))
            paths << pathOf(j);
    if (!FileChoice::mayReplace(paths))
        return;
    const int size = dev->sceneParamSize();
    for (int j = 0; j < SceneFile::SlotCount && j < stored.size(); ++j) {
        if (!stored.at(j))
            continue;
        notice(tr("Read scene %1 ...").arg(j + 1));
        pause(1000);
        QByteArray image(size, '\0');
        if (!data->readSceneImage(image.data(), size, j)) {
            notice(tr("Read scene %1 failed !").arg(j + 1));
            pause(200);
            // Each scene has a file of its own here, so a failed read or write costs only that
            // scene and the loop goes on.
            continue;
        }
        const QString path = pathOf(j);
        notice(tr("Write scene %1 to file ...").arg(j + 1));
        pause(1000);
        if (SceneFile::saveFile(path, singleFile(j, image))) {
            notice(tr("Write scene %1 to file successful !").arg(j + 1));
            pause(1500);
        } else {
            notice(tr("Write scene %1 to file failed !").arg(j + 1));
            pause(200);
        }
    }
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
    // The whole file is checked before anything is sent.
    const SceneFile::WholeSet set = SceneFile::readWholeSetFile(path, dev->sceneParamSize());
    if (!set.valid) {
        notice(tr("File is invail!"));
        return;
    }
    data->setCabrioletScene(set.cabrioletScene);
    writeScenesAndRefresh(set.scenes, set.nameBytes, data->defaultScene());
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
    // Taken before the first write, so the later comparison uses the default scene that held when
    // the import began.
    const int defaultSlot = data->defaultScene();
    // The slot's name from its file: "scene-3.dspcfg3" names it 3, "Bass boost.dspcfg2" names it
    // Bass boost.
    QList<QByteArray> names;
    // Builds one name for each slot, so that the list can be indexed by slot; a missing path
    // yields an empty name. For "scene-3.dspcfg3" the suffix is found at 7, truncating leaves
    // "scene-3", and removing the prefix leaves "3". The removal applies anywhere in the name: "My
    // scene-2" becomes "My 2".
    for (int i = 0; i < SceneFile::SlotCount; ++i) {
        QString name = QFileInfo(paths.value(i)).fileName();
        const int cut = int(name.lastIndexOf(QLatin1String(".dspcfg")));
        if (cut >= 0)
            name.truncate(cut);
        name.remove(QStringLiteral("scene-"));
        names << NameBytes::fromText(name);
    }
    writeScenesAndRefresh(files, names, defaultSlot);
}

// Common last step of both whole-set imports. The names are indexed by slot, not by position in
// the scene list; a slot beyond the list gets an empty name. A failed scene is noted and the rest
// are still written.
void SceneFileFlows::writeScenesAndRefresh(const QList<QPair<int, QByteArray>>& scenes,
                                           const QList<QByteArray>& names, int defaultSlot)
{
    DataManager* data = DataManager::instance();
    bool defaultWritten = false;
    QStringList failed;
    for (const auto& scene : scenes) {
        const int slot = scene.first;
        notice(tr("Write data to scene %1 ...").arg(slot + 1));
        pause(500);
        // Written as the file holds it: a whole set is the device's own backup. The name
        // follows the image, so a fault in between leaves the old name over the old settings
        // rather than the new name over them.
        const bool imageWritten =
            data->writeSceneImage(scene.second.constData(), int(scene.second.size()), slot);
        pause(2500);
        const bool written = imageWritten && data->writeSceneName(slot, names.value(slot));
        // Depends on the image alone: if only the name failed, the default slot still holds new
        // settings and needs the refresh below. The flag stays set for the rest of the loop.
        defaultWritten = defaultWritten || (imageWritten && slot == defaultSlot);
        // A scene counts as failed if either its image or its name was not written. Failures in
        // slots 1 and 4 are reported as "2, 5".
        if (!written)
            failed << QString::number(slot + 1);
        if (written) {
            notice(tr("Write data to scene %1 success !").arg(slot + 1));
        } else {
            notice(tr("Write data to scene %1 failed !").arg(slot + 1));
        }
        pause(1000);
    }
    pause(1000);
    if (failed.isEmpty())
        notice(tr("Import scene finished !"));
    else
        notice(tr("Import scene finished ! Scenes not written: %1")
                   .arg(failed.join(QStringLiteral(", "))));
    // Without new settings in the default slot there is nothing to recall, and the running
    // configuration stays as it is.
    if (!defaultWritten)
        return;
    if (data->recallScene(defaultSlot)) {
        DeviceFeedback::current()->showNotice(tr("Refresh parameter ..."), QString(), false);
        pause(1000);
        data->loadDspConfigs();
    } else {
        notice(tr("Refresh parameter failed !"));
    }
}
