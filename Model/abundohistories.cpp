#include "abundohistories.h"

#include "abcompare.h"

AbUndoHistories::AbUndoHistories(AbCompare* ab, UndoHistory* history, QObject* parent)
    : QObject(parent)
    , m_ab(ab)
    , m_history(history)
{
    if (!ab || !history)
        return;
    connect(ab, &AbCompare::switching, this, &AbUndoHistories::doSwitching);
    connect(ab, &AbCompare::valuesSent, this, &AbUndoHistories::doValuesSent);
    connect(ab, &AbCompare::copied, this, &AbUndoHistories::doCopied);
    connect(ab, &AbCompare::restarted, this, &AbUndoHistories::doRestarted);
}

AbUndoHistories::~AbUndoHistories() = default;

void AbUndoHistories::doSwitching(int toVersion)
{
    if (!m_history || !m_ab)
        return;
    m_toggling = toVersion != m_ab->liveVersion();
    // What the switch leaves: kept for a return to that version; after a copy into the live
    // B there is nothing to return to.
    m_leaving = m_history->takeState();
    if (!m_toggling)
        m_leaving = UndoHistory::State();
    m_pause = std::make_unique<UndoHistory::Pause>(m_history);
}

void AbUndoHistories::doValuesSent()
{
    m_pause.reset();
    if (!m_history)
        return;
    if (m_toggling) {
        UndoHistory::State coming = std::move(m_kept);
        m_kept = std::move(m_leaving);
        m_history->restoreState(std::move(coming));
    }
    m_leaving = UndoHistory::State();
}

void AbUndoHistories::doCopied()
{
    // While A is live the copy only replaces the kept B; while B is live the switch that
    // follows clears the live history (doSwitching).
    if (m_ab && m_ab->liveVersion() == AbCompare::A)
        m_kept = UndoHistory::State();
}

void AbUndoHistories::doRestarted()
{
    m_kept = UndoHistory::State();
}
