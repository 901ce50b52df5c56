#pragma once

#include "undohistory.h"

#include <QObject>
#include <QPointer>
#include <memory>

class AbCompare;

// Gives each version of the A/B comparison its own undo history: undo takes back the last
// edit of the version being heard. A switch keeps the history of the version it leaves and
// brings back the one of the version it makes live; the values a switch sends are no edit and
// are not recorded. Copying A to B drops B's history (B's earlier contents are gone); a
// restart of the comparison (a load) drops both, as the history itself starts anew then.
class AbUndoHistories : public QObject
{
    Q_OBJECT
public:
    AbUndoHistories(AbCompare* ab, UndoHistory* history, QObject* parent = nullptr);
    ~AbUndoHistories() override;

private slots:
    void doSwitching(int toVersion);
    void doValuesSent();
    void doCopied();
    void doRestarted();

private:
    QPointer<AbCompare> m_ab;
    QPointer<UndoHistory> m_history;
    UndoHistory::State m_kept;    // the history of the version that is not live
    UndoHistory::State m_leaving; // during a switch: the history of the version it leaves
    bool m_toggling = false;      // the switch changes the live version (not a copy into B)
    std::unique_ptr<UndoHistory::Pause> m_pause;
};
