#include "leavequestion.h"

#include "abcompare.h"
#include "answerdialog.h"
#include "datamanager.h"
#include "devicefeedback.h"
#include "dspdevice.h"
#include "scenefileflows.h"
#include "whatchangeddialog.h"

namespace {

// The slot the working configuration belongs to: the active one, else the unit's current.
int currentSlot(const DataManager* data)
{
    const int active = data->activeSceneIfStored();
    const int slot = active >= 0 ? active : data->defaultScene();
    return slot >= 0 && slot < DSPDevice::SceneCount ? slot : 0;
}

} // namespace

bool LeaveQuestion::mayLeave()
{
    DataManager* data = DataManager::instance();
    AbCompare* compare = AbCompare::instance();
    const DSPDevice* dev = DSPDevice::current();
    // An upgrade under way, or a unit in its loader, holds no settings to store.
    if (!data || !compare || !dev || !dev->isOpen() || dev->isBusy() || dev->isInLoader())
        return true;
    const int changed = int(compare->unstoredChanges().size());
    if (changed == 0)
        return true;

    const int slot = currentSlot(data);
    const QString name = data->sceneNames().value(slot).trimmed();
    // Number and name, as the scene dialog shows the slot: 2 "Golf".
    const QString preset = name.isEmpty()
                               ? QString::number(slot + 1)
                               : QStringLiteral("%1 \"%2\"").arg(QString::number(slot + 1), name);
    const QString text =
        tr("The unit runs settings that differ from its preset %1 as last stored or recalled. "
           "Store them into preset %1 before closing?")
            .arg(preset) +
        QStringLiteral("\n\n") + tr("Values changed: %1").arg(changed);
    const int answer = AnswerDialog::choose(
        text, {tr("Store"), tr("Discard"), tr("Cancel")}, tr("What changed ..."),
        [compare] { WhatChangedDialog::open(compare, WhatChangedDialog::StoredPreset); });
    if (answer == Discard)
        return true;
    if (answer != Store)
        return false;

    // The unit may have gone, or a scene flow be under way, while the question was open.
    if (DSPDevice::refuseWithoutDevice() || SceneFileFlows::refuseWhileRunning())
        return false;
    const SceneFileFlows::Running running;
    DeviceFeedback* feedback = DeviceFeedback::current();
    feedback->showNotice(tr("Storing preset %1 ...").arg(preset));
    if (!data->storeWorkingScene(slot)) {
        feedback->showNotice(
            tr("Preset %1 was not stored: the unit did not take it. The window stays open.")
                .arg(preset));
        return false;
    }
    feedback->closeNotice();
    return true;
}
