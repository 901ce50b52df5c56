#include "linkbtn.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

LinkBtn::LinkBtn(QWidget* parent)
    : QWidget(parent)
    , m_linkOnBtn(new QToolButton(this))
    , m_groupBtn(new QPushButton(this))
{
    m_linkOnBtn->setObjectName(QStringLiteral("linkOn"));
    m_linkOnBtn->setCheckable(true);
    m_groupBtn->setStyleSheet(groupStyleSheet(m_shownGroup));
    m_groupBtn->raise();

    connect(m_groupBtn, &QPushButton::clicked, this, &LinkBtn::_onLinkGroupBtnClicked);
    // toggled, not clicked: the accessibility toggle action calls toggle() and emits no click.
    // The widget's own updates of the tool button are signal-blocked (setShownGroup).
    connect(m_linkOnBtn, &QToolButton::toggled, this, &LinkBtn::_onLinkOnBtnClicked);
}

QString LinkBtn::groupStyleSheet(int shownGroup)
{
    return QStringLiteral("QPushButton{color: rgb(255, 255, 255);border-image : "
                          "url(:/Resource/Image/switch-linker%1.png);}")
        .arg(shownGroup);
}

void LinkBtn::setShownGroup(int shown)
{
    // A new style sheet re-polishes the button and gives it a new palette, and every palette
    // the style draws with gets cached pixmaps of its own: set it only when the group changes
    // (a load sets the shown group of every strip again).
    if (shown != m_shownGroup) {
        m_shownGroup = shown;
        m_groupBtn->setStyleSheet(groupStyleSheet(shown));
    }
    // The tool button mirrors the link state; programmatic, so it emits nothing.
    const bool blocked = m_linkOnBtn->blockSignals(true);
    m_linkOnBtn->setChecked(shown != 0);
    m_linkOnBtn->blockSignals(blocked);
}

void LinkBtn::setGroup(int group)
{
    m_group = group;
    if (m_shownGroup != 0)
        setShownGroup(group);
}

void LinkBtn::setLinkOn(bool on)
{
    setShownGroup(on ? m_group : 0);
}

void LinkBtn::_onLinkGroupBtnClicked()
{
    setShownGroup(m_shownGroup != 0 ? 0 : m_group);
    emit linkOnChanged();
}

void LinkBtn::_onLinkOnBtnClicked(bool checked)
{
    // Keeps both buttons on the one link state, then forwards the click.
    setShownGroup(checked ? m_group : 0);
    emit linkOnChanged();
}

void LinkBtn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_linkOnBtn->setGeometry(rect());
    m_groupBtn->setGeometry(rect());
}
