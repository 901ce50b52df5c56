/*
 * Falls back from the unit's name to the PC's, then to the bare number; the one-argument overload
 * only fetches both lists.
 */
#include "presetlabel.h"

#include "configmanger.h"
#include "datamanager.h"

QString PresetLabel::of(int slot, const QStringList& unitNames, const QStringList& pcNames)
{
    const QString number = QString::number(slot + 1);
    // A name of blanks names nothing.
    QString name = unitNames.value(slot).trimmed();
    // value() gives an empty string past a list's end, so short lists fall through too.
    if (name.isEmpty())
        name = pcNames.value(slot).trimmed();
    return name.isEmpty() ? number : number + QLatin1Char(' ') + name;
}

QString PresetLabel::of(int slot)
{
    const DataManager* data = DataManager::instance();
    const ConfigManger* config = ConfigManger::instance();
    return of(slot, data ? data->sceneNames() : QStringList(),
              config ? config->localSceneNames() : QStringList());
}
