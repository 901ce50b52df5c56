#pragma once

#include <QObject>

// Closing the window while the unit runs settings that its current preset does not hold (the
// preset as last stored or recalled): the question whether to store them into that preset
// first, to discard them or to stay, with the list of what differs one click away.
//
// Nothing is asked without a unit, while it is being upgraded or in its loader, or when
// nothing differs: edits made without a unit live in the program only, and their way out is a
// preset file, not the unit.
class LeaveQuestion : public QObject
{
    Q_OBJECT
public:
    // The answers, in the order of their buttons.
    enum Answer
    {
        Store = 0,
        Discard = 1,
        Cancel = 2
    };

    // True when the window may close now: nothing to ask, "Discard", or "Store" and the unit
    // took the preset. False for "Cancel", a box closed without an answer, and a store that
    // failed or could not start (the user is told why).
    static bool mayLeave();
};
