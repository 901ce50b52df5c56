/*
 * Shows the state of an AbCompare object and passes the user's switch and copy requests to it. The
 * bar keeps no copy of the live version: syncDisplay() reads it afresh after a request, a signal
 * from the comparison or a change of language. The constructor creates the widgets and actions
 * without texts, and retranslate() fills them in before the first display. Without a comparison
 * object the bar shows A with its button and actions disabled.
 */
#include "abcomparebar.h"

#include "abcompare.h"
#include "uiscale.h"
#include "whatchangeddialog.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Design sizes (1450 x 890 main window): as high as the menu bar's buttons, narrower, so
// that the device line keeps its room.
constexpr int ButtonWidth = 64;
constexpr int ButtonHeight = 42;
constexpr int LetterWidth = 26;
constexpr int ButtonFontPx = 14;
constexpr int LetterFontPx = 22;

// A value other than B gives "A".
QString letter(int version)
{
    return version == AbCompare::B ? QStringLiteral("B") : QStringLiteral("A");
}

} // namespace

AbCompareBar::AbCompareBar(AbCompare* compare, QWidget* parent)
    : QWidget(parent)
    , m_compare(compare)
    , m_switchBtn(new QToolButton(this))
    , m_liveLabel(new QLabel(this))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("abCompareBar"));
    m_switchBtn->setObjectName(QStringLiteral("abBtn"));
    m_switchBtn->setCheckable(true);
    m_switchBtn->setFocusPolicy(Qt::NoFocus);
    // A click on the button switches; its arrow opens the menu.
    m_switchBtn->setPopupMode(QToolButton::MenuButtonPopup);
    m_switchBtn->setMenu(m_menu);
    m_menu->setToolTipsVisible(true);
    // The actions must exist before retranslate() runs, since it sets their texts and
    // syncDisplay() their enabled state.
    m_copyAction = m_menu->addAction(QString(), this, &AbCompareBar::doCopyAToB);
    m_whatChangedAction = m_menu->addAction(QString(), this, &AbCompareBar::doWhatChanged);
    m_liveLabel->setObjectName(QStringLiteral("abLiveLabel"));
    m_liveLabel->setAlignment(Qt::AlignCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_switchBtn);
    layout->addWidget(m_liveLabel);

    // toggled(), not clicked(): a toggle through the accessibility interface acts as a click.
    connect(m_switchBtn, &QToolButton::toggled, this, &AbCompareBar::doSwitchToggled);
    if (compare) {
        connect(compare, &AbCompare::switching, this, &AbCompareBar::syncDisplay);
        connect(compare, &AbCompare::switched, this, &AbCompareBar::syncDisplay);
        connect(compare, &AbCompare::restarted, this, &AbCompareBar::syncDisplay);
    }

    retranslate();
    layoutForRatios();
}

void AbCompareBar::layoutForRatios()
{
    m_switchBtn->setFixedSize(UiScale::w(ButtonWidth), UiScale::h(ButtonHeight));
    m_liveLabel->setFixedSize(UiScale::w(LetterWidth), UiScale::h(ButtonHeight));
    QFont normal = UiScale::instance()->baseFont();
    // QFont accepts only pixel sizes above 0, so a very small window ratio is held at 1.
    normal.setPixelSize(qMax(1, UiScale::font(ButtonFontPx)));
    m_switchBtn->setFont(normal);
    QFont bold = UiScale::instance()->baseFont();
    bold.setPixelSize(qMax(1, UiScale::font(LetterFontPx)));
    bold.setWeight(QFont::Bold);
    m_liveLabel->setFont(bold);
}

// Asks for a switch only if the button disagrees with the live version. With A live, a click gives
// checked = true against false for "B is live", so toggle() runs; if both already agree, nothing
// is sent. The closing syncDisplay() sets the button back to what the comparison reports, also
// when a switch was already on its way and the click was ignored.
void AbCompareBar::doSwitchToggled(bool checked)
{
    if (m_compare && !m_compare->isSwitching() &&
        checked != (m_compare->liveVersion() == AbCompare::B))
        m_compare->toggle();
    syncDisplay();
}

void AbCompareBar::doCopyAToB()
{
    if (m_compare)
        m_compare->copyAToB();
    syncDisplay();
}

// The pointer becomes null once the dialog is deleted; the visibility test covers the time between
// closing and deletion, so that doWhatChanged() can open a new dialog at once.
WhatChangedDialog* AbCompareBar::whatChangedDialog() const
{
    // A closed frame is hidden at once and deleted on return to the event loop.
    return m_whatChanged && m_whatChanged->isVisible() ? m_whatChanged.data() : nullptr;
}

void AbCompareBar::doWhatChanged()
{
    if (WhatChangedDialog* open = whatChangedDialog()) {
        // One dialog at a time: a second request brings the window holding the open one to the
        // front.
        open->window()->raise();
        return;
    }
    m_whatChanged = WhatChangedDialog::open(m_compare);
}

void AbCompareBar::syncDisplay()
{
    const int live = m_compare ? m_compare->liveVersion() : AbCompare::A;
    const bool busy = m_compare && m_compare->isSwitching();
    {
        // Without the blocker, setChecked() would emit toggled() and enter doSwitchToggled(),
        // which calls this method again.
        const QSignalBlocker blocker(m_switchBtn);
        m_switchBtn->setChecked(live == AbCompare::B);
    }
    m_switchBtn->setEnabled(m_compare && !busy);
    m_copyAction->setEnabled(m_compare && !busy);
    // Unlike switching and copying, the list of differences stays available during a switch.
    m_whatChangedAction->setEnabled(m_compare);
    m_liveLabel->setText(letter(live));
    const QString state = busy ? tr("Switching to version %1 ...").arg(letter(live))
                               : tr("Version %1 is live").arg(letter(live));
    m_switchBtn->setToolTip(tr("Switch between versions A and B of the configuration; only "
                               "the values that differ are sent. %1")
                                .arg(state));
    // Repeats the state outside the tool tip, so that assistive tools can read it too.
    m_switchBtn->setAccessibleDescription(state);
    m_liveLabel->setToolTip(state);
    m_liveLabel->setAccessibleDescription(state);
}

void AbCompareBar::retranslate()
{
    m_switchBtn->setText(tr("A/B"));
    m_switchBtn->setAccessibleName(tr("A/B comparison"));
    m_liveLabel->setAccessibleName(tr("Live version"));
    m_copyAction->setText(tr("Copy A to B"));
    m_copyAction->setToolTip(tr("Version B becomes a copy of version A"));
    m_whatChangedAction->setText(tr("What changed ..."));
    m_whatChangedAction->setToolTip(
        tr("List the values that differ from the last load, a preset file or the other version"));
    m_menu->setAccessibleName(tr("A/B comparison menu"));
    // The state sentence and the button's tool tip are translated in syncDisplay(), so a new
    // language reaches them only through this call.
    syncDisplay();
}

void AbCompareBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
