#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

// The scene file commands of the File menu: save the current scene to a file, load a scene
// file, save all stored scenes and load them back. Each is a blocking flow on the GUI thread:
// it asks through the user prompts and the scene selectors, moves scenes through
// PresetTransfer (which keeps the order, the pauses the unit needs and the failure policy),
// tells each of its steps in the notice box and leaves the notice up for a moment
// (event-processing pauses, so the window stays live).
//
// Only one scene flow runs at a time: these four and the scene dialog's WRITE, READ and
// DELETE. A flow started while another runs is refused with a notice, since two interleaved
// flows would select one slot on the device and send another slot's image into it.
class SceneFileFlows : public QObject
{
    Q_OBJECT
public:
    // "Save Scene To File": the working image with the current slot, or the running
    // configuration when no device is connected.
    static void exportScene();
    // "Load Scene From File": into a chosen slot (repairing the crossover types), or into the
    // working image when no device is connected.
    static void importScene();
    // "Save Whole Scene": one whole-set file or one file per stored slot.
    static void exportAllScene();
    // "Load Whole Scene": from one whole-set file or from one file per slot.
    static void importAllScene();

    // Whether a scene flow is running now.
    static bool isRunning();
    // When a scene flow is running: tells the user so and returns true.
    static bool refuseWhileRunning();

    // Marks a scene flow as running for as long as it exists.
    class Running
    {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };

private:
    static void exportOne(bool connected);
    static void importOne();
    static void importOneWithoutDevice();
    static void exportAllToOneFile();
    static void exportAllToFiles();
    static void importAllFromOneFile();
    static void importAllFromFiles();
};
