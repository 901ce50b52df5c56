/*
 * Runs a row of checkable buttons as a radio group that may also be empty. The constructor
 * restores the channel's group from the settings; after that a toggle goes through doBtnClicked(),
 * which updates m_group, unchecks the other buttons and stores the result.
 */
#include "delaygroupselpanel.h"

#include "configmanger.h"
#include "explain.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

DelayGroupSelPanel::DelayGroupSelPanel(int chnId, QWidget* parent)
    : QFrame(parent)
    , m_chnId(chnId)
{
    // A stored number outside 0..2, such as 3, counts as no group, so m_group is either a valid
    // button index or -1.
    const int stored = ConfigManger::instance()->delayGroup(chnId);
    m_group = stored >= 0 && stored < GroupCount ? stored : -1;

    auto* layout = new QHBoxLayout(this);
    for (int g = 0; g < GroupCount; ++g) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("tBtn%1").arg(g));
        b->setCheckable(true);
        // Checked before the signal is connected, so restoring the stored group does not run
        // doBtnClicked() and write it back.
        b->setChecked(g == m_group);
        // toggled, not clicked: the accessibility toggle action emits no click.
        connect(b, &QToolButton::toggled, this, &DelayGroupSelPanel::doBtnClicked);
        layout->addWidget(b);
        m_buttons[g] = b;
    }
    retranslate();
    resizeContents();
}

QToolButton* DelayGroupSelPanel::button(int group) const
{
    return group >= 0 && group < GroupCount ? m_buttons[group] : nullptr;
}

void DelayGroupSelPanel::resizeContents()
{
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    layout->setContentsMargins(UiScale::w(30), 0, UiScale::w(30), 0);
    for (QToolButton* b : m_buttons)
        b->setFixedSize(UiScale::w(38), UiScale::h(28));
}

void DelayGroupSelPanel::doBtnClicked(bool checked)
{
    int clicked = -1;
    for (int g = 0; g < GroupCount; ++g)
        if (sender() == m_buttons[g])
            clicked = g;
    // A call that does not come from one of the group buttons changes nothing.
    if (clicked < 0)
        return;
    if (!checked) {
        // The checked button was clicked again: the channel leaves its group.
        m_group = -1;
    } else {
        m_group = clicked;
        for (int g = 0; g < GroupCount; ++g) {
            if (g == clicked)
                continue;
            // Without the blocker, going from group 0 to 2 would re-enter this slot for button 0
            // with checked false and reset m_group to -1, and the write at the end would store -1
            // instead of 2.
            const QSignalBlocker blocker(m_buttons[g]);
            m_buttons[g]->setChecked(false);
        }
    }
    ConfigManger::instance()->setDelayGroup(m_chnId, m_group);
}

void DelayGroupSelPanel::retranslate()
{
    // The buttons show the group images A, B, C; screen readers hear the group number.
    for (int g = 0; g < GroupCount; ++g) {
        m_buttons[g]->setAccessibleName(tr("Output %1 delay group %2").arg(m_chnId + 1).arg(g + 1));
        explain(m_buttons[g], tr("Delay group %1: a delay change of one output of the group moves "
                                 "every output of it by as much; click again to leave the group")
                                  .arg(QChar(u'A' + g)));
    }
}

void DelayGroupSelPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
