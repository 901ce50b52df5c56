/*
 * Turns untranslated role names into combo box items grouped under headers. fill() looks up the
 * code of each name, derives the group from it and starts a header where the group changes. The
 * finished item list is compared with the box, which is rebuilt only on a difference.
 */
#include "speakerrolelist.h"

#include "speakertype.h"

#include <QComboBox>
#include <QFont>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVector>

// The groups are not contiguous: 23 and 24 belong to Rear although 19 to 22 are Center. Codes
// outside the ranges, such as 17 and 18, are left to isSubwooferType().
SpeakerRoleList::Group SpeakerRoleList::groupOf(int code)
{
    if (code >= 1 && code <= 8)
        return Front;
    if ((code >= 9 && code <= 16) || code == 23 || code == 24)
        return Rear;
    if (code >= 19 && code <= 22)
        return Center;
    if (isSubwooferType(code))
        return Sub;
    return NoGroup;
}

QString SpeakerRoleList::groupName(Group group)
{
    switch (group) {
    case Front:
        return tr("Front");
    case Rear:
        return tr("Rear");
    case Center:
        return tr("Center");
    case Sub:
        return tr("Subwoofer");
    case NoGroup:
        break;
    }
    return QString();
}

int SpeakerRoleList::codeOfSourceText(const char* sourceText)
{
    const QLatin1String name(sourceText);
    for (int code = 0; code < SpeakerTypeCount; ++code)
        if (speakerTypeSourceText(code) == name)
            return code;
    // An unknown name gives the same result as the name of code 0, so callers cannot tell the two
    // apart.
    return 0;
}

void SpeakerRoleList::fill(QComboBox* box, const char* context, const char* const* names, int count)
{
    // The items as they should be: a header before each group.
    QVector<QPair<QString, int>> items;
    Group last = NoGroup;
    for (int i = 0; i < count; ++i) {
        const int code = codeOfSourceText(names[i]);
        const Group group = groupOf(code);
        // Codes 1, 2, 9 become five items: Front header, 1, 2, Rear header, 9. Names of one group
        // must stand together, or its header appears again.
        if (group != last && group != NoGroup)
            items.append({groupName(group), HeaderData});
        last = group;
        items.append({QCoreApplication::translate(context, names[i]), code});
    }
    // Every load comes here: a list that already holds these items stays, so that a load
    // repaints the box only when its shown role changes.
    bool same = box->count() == items.size();
    for (int i = 0; same && i < box->count(); ++i)
        same =
            box->itemText(i) == items.at(i).first && box->itemData(i).toInt() == items.at(i).second;
    if (same)
        return;

    // Clearing drops the current item and the blocked signals announce nothing, so the caller has
    // to select the role again after a rebuild.
    const QSignalBlocker blocker(box);
    box->clear();
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    for (const auto& [text, code] : std::as_const(items)) {
        if (code == HeaderData) {
            box->addItem(text, HeaderData);
            if (QStandardItem* header = model ? model->item(box->count() - 1) : nullptr) {
                // Only the weight: size and face stay the list's own.
                QFont bold;
                bold.setBold(true);
                header->setFont(bold);
                header->setFlags(Qt::NoItemFlags);
            }
        } else {
            box->addItem(text, code);
        }
    }
}

// An index of -1, as in a box without a current item, is no header.
bool SpeakerRoleList::isHeader(const QComboBox* box, int index)
{
    return index >= 0 && index < box->count() && box->itemData(index).toInt() == HeaderData;
}
