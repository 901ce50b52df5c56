#pragma once

#include <QCoreApplication>

class QComboBox;

// The pick list of speaker roles that the main page's strips and the I/O page share: the
// roles in the panel's order, under group headers that cannot be chosen ("Front", "Rear",
// "Center", "Subwoofer"), so the list reads as the car is laid out. Each role item carries
// its speaker type code; a header carries HeaderData and is disabled, so the keys and the
// wheel step over it and a click on it picks nothing.
class SpeakerRoleList
{
    Q_DECLARE_TR_FUNCTIONS(SpeakerRoleList)
public:
    static constexpr int HeaderData = -1;
    // How long a role stepped to with the keys or the wheel waits before it is applied (ms):
    // long enough for the next step of a user walking the list, short enough to hear the
    // result at once.
    static constexpr int SettleMs = 500;

    enum Group
    {
        NoGroup, // "NOTUSED" stands alone at the top
        Front,
        Rear, // the D-pillars included: they sit at the back of the cabin
        Center,
        Sub
    };
    static Group groupOf(int code);
    // The translated header of a group (empty for NoGroup).
    static QString groupName(Group group);

    // Clears box and fills it with the roles named by the source texts names[0..count-1],
    // translated in context, a header before each group. Signals are blocked meanwhile.
    static void fill(QComboBox* box, const char* context, const char* const* names, int count);
    static bool isHeader(const QComboBox* box, int index);
    // The code whose untranslated name is sourceText (0 when none is).
    static int codeOfSourceText(const char* sourceText);
};
