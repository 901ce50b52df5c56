#include "alloutputconfigpanel.h"

#include "configmanger.h"
#include "datamanager.h"
#include "dspdevice.h"
#include "explain.h"
#include "linkbtn.h"
#include "outputchannel.h"
#include "outputconfigpanel.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The link group the sub setup puts its subwoofer channels into.
constexpr int SubwooferGroup = 9;
// Link groups with an image: 1..9 (0 = unlinked).
constexpr int MaxLinkGroup = 9;

// Where link states are stored: through the device objects, which keep them in the settings
// (the same for both families).
DSPDevice* linkStore()
{
    if (DSPDevice* d = DSPDevice::current())
        return d;
    if (DSPDevice* d = DSPDevice::model(1))
        return d;
    return DSPDevice::model(0);
}

} // namespace

AllOutputConfigPanel::AllOutputConfigPanel(QWidget* parent)
    : QFrame(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_content(new QWidget)
    , m_layout(new QHBoxLayout(m_content))
{
    m_content->setObjectName(QStringLiteral("AllOutputConfigPanel"));
    // In the scroll area before the strips are built: a subtree moved into its parent later
    // is styled once more, widget by widget.
    m_scrollArea->setWidget(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Strips keep their size; a row narrower than the panel stays at the left.
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < StripCount; ++i) {
        auto* strip = new OutputConfigPanel(i, m_content);
        m_layout->addWidget(strip);
        m_panels.append(strip);
        connect(strip, &OutputConfigPanel::volChanged, this,
                &AllOutputConfigPanel::_onVolumeDeltaChanged);
        connect(strip, &OutputConfigPanel::linkOnChanged, this,
                &AllOutputConfigPanel::_onLinkEQChanged);
        connect(strip, &OutputConfigPanel::linkGroupChanged, this,
                &AllOutputConfigPanel::_onLinkEQChanged);
    }

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // No focus stop of its own: Tab walks the strips' controls, and the area scrolls to the
    // one that takes the focus.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea);

    for (int i = 0; i < 2; ++i) {
        if (DSPDevice* d = DSPDevice::model(i)) {
            connect(d, &DSPDevice::chnCntChanged, this, &AllOutputConfigPanel::_onDevChanged);
            connect(d, &DSPDevice::dspParamLoaded, this, &AllOutputConfigPanel::_onDspParaLoaded);
        }
    }
    if (DataManager* data = DataManager::instance()) {
        connect(data, &DataManager::selectedChannelChanged, this,
                &AllOutputConfigPanel::_onSelectedChannelChanged);
        connect(data, &DataManager::subSpeakerTypeChanged, this,
                &AllOutputConfigPanel::_onSubSpeakerTypeChanged);
    }

    restoreLinks(linkStore());
    _onDevChanged();
}

void AllOutputConfigPanel::_onDevChanged()
{
    const DSPDevice* d = DSPDevice::current();
    m_shownCount = d ? std::clamp(d->outputCount(), 0, StripCount) : StripCount;
    for (int i = 0; i < StripCount; ++i)
        m_panels.at(i)->setVisible(i < m_shownCount);
    updateLinkTips();
    resizeContents();
}

void AllOutputConfigPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLinkTips();
    QFrame::changeEvent(event);
}

void AllOutputConfigPanel::_onDspParaLoaded()
{
    const auto* sendingDevice = qobject_cast<const DSPDevice*>(sender());
    restoreLinks(sendingDevice ? sendingDevice : linkStore());
}

void AllOutputConfigPanel::restoreLinks(const DSPDevice* store)
{
    if (!store)
        return;
    // The stored value is the group the strip showed, 0 for an unlinked strip, so that the
    // link state survives a restart. An unlinked strip gets its pair group back, to be linked
    // again with its partner. Values without a group image count as unlinked, and so does a
    // channel nothing was stored for: the store's default group is the pair's, and a fresh
    // store would link every pair without the user asking (an unused output would follow the
    // sub's crossover).
    ConfigManger* settings = ConfigManger::instance();
    for (OutputConfigPanel* strip : std::as_const(m_panels)) {
        const int stored = store->eqGroup(strip->index());
        const bool linked = stored > 0 && stored <= MaxLinkGroup &&
                            (!settings || settings->hasLinkGroup(strip->index()));
        LinkBtn* link = strip->linkBtn();
        link->setGroup(linked ? stored : strip->index() / 2 + 1);
        link->setLinkOn(linked);
    }
    updateLinkTips();
}

void AllOutputConfigPanel::updateLinkTips()
{
    // Each button says whom its output is linked with, or whom a click links it with: the
    // shown outputs of its group whose link is on (levels and EQ follow only between those).
    for (OutputConfigPanel* strip : std::as_const(m_panels)) {
        LinkBtn* link = strip->linkBtn();
        QStringList others;
        for (int i = 0; i < m_shownCount && i < int(m_panels.size()); ++i) {
            const LinkBtn* other = m_panels.at(i)->linkBtn();
            if (m_panels.at(i) != strip && other->isLinkOn() && other->group() == link->group())
                others << QString::number(i + 1);
        }
        const QString outputs = others.join(QStringLiteral(", "));
        QString tip;
        if (link->isLinkOn()) {
            tip =
                others.isEmpty()
                    ? tr("Link on in group %1; no other output is linked there").arg(link->group())
                : others.size() == 1 ? tr("Linked with Output %1").arg(outputs)
                                     : tr("Linked with Outputs %1").arg(outputs);
        } else {
            tip = others.isEmpty()
                      ? tr("Not linked; a click links it in group %1").arg(link->group())
                  : others.size() == 1
                      ? tr("Not linked; a click links it with Output %1").arg(outputs)
                      : tr("Not linked; a click links it with Outputs %1").arg(outputs);
        }
        explain(link, tip);
        explain(link->groupButton(), tip);
        explain(link->linkOnButton(), tip);
    }
}

void AllOutputConfigPanel::_onSelectedChannelChanged(OutputChannel* chn)
{
    DataManager* data = DataManager::instance();
    if (!chn || !data || chn->id() < 0 || chn->id() >= StripCount)
        return;
    const int group = m_panels.at(chn->id())->linkBtn()->shownGroup();
    QList<OutputChannel*> members;
    if (group == 0) {
        members.append(chn);
    } else {
        for (int id : linkedChannels(group))
            members.append(data->channel(id));
    }
    data->setEqChannels(members);
}

void AllOutputConfigPanel::_onVolumeDeltaChanged(int, float change)
{
    const OutputConfigPanel* from = senderStrip();
    DataManager* data = DataManager::instance();
    if (!from || !data)
        return;
    const int group = from->linkBtn()->shownGroup();
    if (group == 0)
        return; // an unlinked strip moves alone
    QList<int> others = linkedChannels(group);
    others.removeAll(from->index());
    if (!others.isEmpty())
        data->shiftChnVolumes(others, change);
}

void AllOutputConfigPanel::_onLinkEQChanged()
{
    const OutputConfigPanel* from = senderStrip();
    if (!from)
        return;
    const int group = from->linkBtn()->shownGroup();
    // Stored is the shown group, 0 while unlinked (see restoreLinks).
    if (DSPDevice* store = linkStore())
        store->setEqGroup(from->index(), group);
    updateLinkTips();

    DataManager* data = DataManager::instance();
    OutputChannel* selected = data ? data->selectedChannel() : nullptr;
    if (!selected || group == 0 || selected->id() < 0 || selected->id() >= StripCount)
        return;
    if (m_panels.at(selected->id())->linkBtn()->shownGroup() != group)
        return; // the joint set stays until the next selection
    QList<OutputChannel*> members;
    for (int id : linkedChannels(group))
        members.append(data->channel(id));
    if (!members.contains(selected))
        members.append(selected);
    data->setEqChannels(members);
}

void AllOutputConfigPanel::_onSubSpeakerTypeChanged(QList<int> chnIds)
{
    DataManager* data = DataManager::instance();
    DSPDevice* store = linkStore();
    QList<OutputChannel*> members;
    for (int id : std::as_const(chnIds)) {
        if (id < 0 || id >= StripCount)
            continue;
        LinkBtn* link = m_panels.at(id)->linkBtn();
        link->setGroup(SubwooferGroup);
        link->setLinkOn(true);
        if (store)
            store->setEqGroup(id, SubwooferGroup);
        OutputChannel* chn = data ? data->channel(id) : nullptr;
        if (chn && !members.contains(chn))
            members.append(chn);
    }
    updateLinkTips();
    // No subwoofer channel: the joint set stays as it is rather than becoming empty.
    if (data && !members.isEmpty())
        data->setEqChannels(members);
}

void AllOutputConfigPanel::resizeContents()
{
    for (OutputConfigPanel* strip : std::as_const(m_panels))
        strip->resizeContents();
    m_layout->setSpacing(UiScale::w(2));
    m_layout->setContentsMargins(UiScale::w(5), 0, UiScale::w(5), 0);
    m_scrollArea->horizontalScrollBar()->setFixedHeight(UiScale::h(13));
    updateContentSize();
}

bool AllOutputConfigPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The row is never narrower than the scroll area's visible width.
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        updateContentSize();
    return QFrame::eventFilter(watched, event);
}

void AllOutputConfigPanel::updateContentSize()
{
    // 119 per strip: 116 of strip and the spacing; never narrower than the visible width.
    const int width = std::max(m_shownCount * UiScale::w(119), m_scrollArea->viewport()->width());
    m_content->setFixedSize(width, UiScale::h(105));
}

OutputConfigPanel* AllOutputConfigPanel::senderStrip() const
{
    auto* strip = qobject_cast<OutputConfigPanel*>(sender());
    return m_panels.contains(strip) ? strip : nullptr;
}

QList<int> AllOutputConfigPanel::linkedChannels(int group) const
{
    QList<int> ids;
    for (const OutputConfigPanel* strip : m_panels) {
        const LinkBtn* link = strip->linkBtn();
        if (link->isLinkOn() && link->shownGroup() == group)
            ids.append(strip->index());
    }
    return ids;
}
