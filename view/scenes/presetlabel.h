#pragma once

#include <QString>
#include <QStringList>

// What a preset chooser calls the unit's slot (0..9): its number and the unit's name for it
// ("2 Golf"); the name kept on the PC where the unit's slot has none (no unit, an empty
// name); the bare number where both are empty. The unit's names come decoded for display.
namespace PresetLabel {

QString of(int slot, const QStringList& unitNames, const QStringList& pcNames);
// With the current unit's names (DataManager) and the PC-side names (ConfigManger).
QString of(int slot);

} // namespace PresetLabel
