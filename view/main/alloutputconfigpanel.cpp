#include "alloutputconfigpanel.h"

#include "channellinks.h"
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
        connect(data->links(), &ChannelLinks::linksChanged, this, &AllOutputConfigPanel::syncLinks);
        // Links stored since the model was made (by another program) count from here on.
        data->links()->reload();
    }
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
    // Every load shows the stored links again.
    if (const DataManager* data = DataManager::instance())
        data->links()->reload();
}

void AllOutputConfigPanel::syncLinks()
{
    const DataManager* data = DataManager::instance();
    if (!data)
        return;
    const ChannelLinks* links = data->links();
    for (OutputConfigPanel* strip : std::as_const(m_panels)) {
        LinkBtn* link = strip->linkBtn();
        link->setGroup(links->group(strip->index()));
        link->setLinkOn(links->isLinkOn(strip->index()));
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
    if (DataManager* data = DataManager::instance())
        data->applyLinkedEqGroup(chn);
}

void AllOutputConfigPanel::_onVolumeDeltaChanged(int, float change)
{
    const OutputConfigPanel* from = senderStrip();
    if (DataManager* data = DataManager::instance(); from && data)
        data->shiftLinkedVolumes(from->index(), change);
}

void AllOutputConfigPanel::_onLinkEQChanged()
{
    const OutputConfigPanel* from = senderStrip();
    DataManager* data = DataManager::instance();
    if (!from || !data)
        return;
    data->setLinkOn(from->index(), from->linkBtn()->isLinkOn());
    syncLinks(); // also when the model kept its state
}

void AllOutputConfigPanel::_onSubSpeakerTypeChanged(QList<int> chnIds)
{
    if (DataManager* data = DataManager::instance())
        data->linkSubwoofers(chnIds);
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
