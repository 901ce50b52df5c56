/*
 * Connects the channel panels, the car view and the distance dialog. An edit in a channel panel
 * arrives in one of the do...Changed() slots; a delay edit is passed on to the rest of its group,
 * and highlight() then tells the car view which channels to light. Distances take another path:
 * the dialog's signal runs applyDistances(), which sets absolute delays instead of shifting the
 * present ones. Device changes and showing the page refresh the panels through doDevChanged() and
 * syncDisplay().
 */
#include "delaypanel.h"

#include "chndelaysetpanel.h"
#include "datamanager.h"
#include "delaydistancedialog.h"
#include "delayunitconver.h"
#include "devicesession.h"
#include "dialog.h"
#include "dspdevice.h"
#include "msgbox.h"
#include "speakershowpanel.h"
#include "uiscale.h"
#include "undohistory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// A QPointer goes null when the page is destroyed, so instance() then builds a new page instead of
// returning a dangling pointer.
QPointer<DelayPanel> s_instance;
}

DelayPanel* DelayPanel::instance()
{
    if (!s_instance)
        s_instance = new DelayPanel;
    return s_instance;
}

DelayPanel::DelayPanel(QWidget* parent)
    : QWidget(parent)
    , m_left(new QVBoxLayout)
    , m_right(new QVBoxLayout)
    , m_columns(new QHBoxLayout(this))
    , m_speakerShow(new SpeakerShowPanel(this))
    , m_distancesBtn(new QPushButton(this))
{
    m_distancesBtn->setObjectName(QStringLiteral("distancesBtn"));
    for (int c = 0; c < DataManager::ChannelCount; ++c) {
        auto* p = new ChnDelaySetPanel(c, this);
        (c % 2 == 0 ? m_left : m_right)->addWidget(p);
        connect(p, &ChnDelaySetPanel::delayChanged, this, &DelayPanel::doDelayChanged);
        connect(p, &ChnDelaySetPanel::muteChanged, this, &DelayPanel::doMuteChanged);
        connect(p, &ChnDelaySetPanel::phaseChanged, this, &DelayPanel::doPhaseChanged);
        // Appended in channel order, so the index in m_panels is the channel id; channelPanel()
        // and applyDistances() look panels up that way.
        m_panels.append(p);
    }
    m_left->addStretch(1);
    m_right->addStretch(1);
    auto* centre = new QVBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_speakerShow, 0, Qt::AlignHCenter);
    centre->addWidget(m_distancesBtn, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->addLayout(m_left);
    m_columns->addLayout(centre);
    m_columns->addLayout(m_right);

    connect(this, &DelayPanel::selChnChanged, m_speakerShow, &SpeakerShowPanel::doChnSelChanged);
    connect(m_distancesBtn, &QPushButton::clicked, this, &DelayPanel::doDistancesBtnClicked);
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::chnCntChanged, this, &DelayPanel::doDevChanged);
    }
    connect(UiScale::instance(), &UiScale::windowRatioChanged, this, &DelayPanel::resizeContents);

    retranslate();
    doDevChanged();
    resizeContents();
}

DelayPanel::~DelayPanel()
{
    // The children go after this object: a box that commits its text as it loses the focus
    // then must neither reach this page nor write to the device.
    for (ChnDelaySetPanel* p : std::as_const(m_panels)) {
        p->freeze();
        disconnect(p, nullptr, this, nullptr);
    }
    // The dialog is created without this page as its parent, so it has to be deleted here. The
    // QPointer is null if it has already gone.
    if (m_distanceDialog)
        m_distanceDialog->deleteLater();
}

ChnDelaySetPanel* DelayPanel::channelPanel(int chnId) const
{
    return chnId >= 0 && chnId < m_panels.size() ? m_panels.at(chnId) : nullptr;
}

void DelayPanel::resizeContents()
{
    const int margin = 5;
    m_left->setContentsMargins(margin, margin, margin, margin);
    m_right->setContentsMargins(margin, margin, margin, margin);
    for (ChnDelaySetPanel* p : std::as_const(m_panels))
        p->resizeContents();
    m_speakerShow->resizeContents();
    m_distancesBtn->setFixedSize(UiScale::w(160), UiScale::h(35));
    m_distancesBtn->setFont(UiScale::scaledFont(12));
}

// Passes the change on as a difference, so group members keep their offsets unless one hits a
// limit. If channels 0, 2 and 5 share group 1 and channel 2 changes by 0.5, channels 0 and 5 get
// applyDelayChange(0.5) and the selection is {2, 0, 5}. With group -1, or without a DataManager,
// only the edited channel is selected.
void DelayPanel::doDelayChanged(int chnId, int group, qreal deltaDelay)
{
    QVector<int> selection{chnId};
    DataManager* data = DataManager::instance();
    const int count = data ? data->outputCount() : 0;
    for (ChnDelaySetPanel* p : std::as_const(m_panels)) {
        const int c = p->chnId();
        // Only the outputs the device has: a group may still name a channel of a larger one.
        const bool moves = group != -1 && c != chnId && c < count && p->delayGroup() == group;
        if (moves) {
            p->applyDelayChange(deltaDelay);
            selection.append(c);
        }
        p->setChnBtnChecked(moves);
    }
    // The loop has just unchecked the edited channel, because moves is false for it, so its button
    // is checked again here.
    if (ChnDelaySetPanel* edited = channelPanel(chnId))
        edited->setChnBtnChecked(true);
    highlight(selection);
}

// Mute and phase edits stay with their own channel: the group is not consulted, and the highlight
// shrinks to this one output.
void DelayPanel::doMuteChanged(int chnId, bool)
{
    highlight({chnId});
}

void DelayPanel::doPhaseChanged(int chnId, int)
{
    highlight({chnId});
}

void DelayPanel::highlight(const QVector<int>& chnIds)
{
    // Stored before the signal goes out, so a slot that asks selectedChannels() already gets the
    // new list.
    m_selected = chnIds;
    emit selChnChanged(m_selected);
}

void DelayPanel::doDevChanged()
{
    DataManager* data = DataManager::instance();
    // Without a DataManager all channel panels stay visible, whereas the edit paths count 0
    // outputs in that case.
    const int count = data ? data->outputCount() : DataManager::ChannelCount;
    for (ChnDelaySetPanel* p : std::as_const(m_panels))
        p->setVisible(p->chnId() < count);
    m_speakerShow->syncDisplay();
}

void DelayPanel::syncDisplay()
{
    doDevChanged();
    for (ChnDelaySetPanel* p : std::as_const(m_panels))
        p->syncDisplay();
    m_speakerShow->syncDisplay();
}

void DelayPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    syncDisplay();
}

void DelayPanel::doDistancesBtnClicked()
{
    // A second click brings the open dialog to the front, which keeps the distances being typed
    // and avoids two dialogs at once.
    if (m_distanceDialog) {
        m_distanceDialog->raise();
        m_distanceDialog->activateWindow();
        return;
    }
    DSPDevice* dev = DSPDevice::current();
    auto* content = new DelayDistanceDialog(dev ? dev->serialNumberString() : QString());
    connect(content, &DelayDistanceDialog::distancesApplied, this, &DelayPanel::applyDistances);
    m_distanceDialog = new Dialog(content, tr("Speaker distances"));
    m_distanceDialog->setVisible(true);
}

// The farthest speaker gets 0 ms and nearer ones wait for it. At 343.2 m/s sound covers 34.32 cm
// per ms, so with distances of 200 and 100 cm the nearer output gets 100 / 34.32 = 2.91 ms. A
// speed that is not finite or not above zero is replaced by the one at the default temperature, as
// it would give infinite, negative or undefined delays.
QVector<int> DelayPanel::applyDistances(const QMap<int, double>& distancesCm, double speedOfSound)
{
    // m/s is cm per 10 ms.
    const double cmPerMs = (std::isfinite(speedOfSound) && speedOfSound > 0.0
                                ? speedOfSound
                                : DelayUnitConver::speedOfSound(DelayUnitConver::DefaultCelsius)) /
                           10.0;
    QVector<int> clamped;
    DataManager* data = DataManager::instance();
    const int count = data ? data->outputCount() : 0;
    // Channels the device lacks are dropped before the maximum is taken; otherwise a large
    // distance of an absent output would delay all the real ones.
    QMap<int, double> distances;
    for (auto it = distancesCm.cbegin(); it != distancesCm.cend(); ++it)
        if (it.key() >= 0 && it.key() < count)
            distances.insert(it.key(), it.value());
    // max_element() on an empty map returns the end iterator, which must not be dereferenced.
    if (distances.isEmpty())
        return clamped;
    const double farthest = *std::max_element(distances.cbegin(), distances.cend());
    // One pass writes every output (one batch for the device's write queue), one undo step.
    const UndoHistory::Step step;
    QVector<int> selection;
    for (auto it = distances.cbegin(); it != distances.cend(); ++it) {
        const double ms = (farthest - it.value()) / cmPerMs;
        // Only notes the channel for the notice; the unclamped value still goes to setDelayMs().
        // Exactly 15 ms is not reported.
        if (ms > DelayUnitConver::MaxMs)
            clamped.append(it.key());
        m_panels.at(it.key())->setDelayMs(ms);
        selection.append(it.key());
    }
    // Outputs without a distance are unchecked here, so no mark of an earlier edit remains.
    for (ChnDelaySetPanel* p : std::as_const(m_panels))
        p->setChnBtnChecked(distances.contains(p->chnId()));
    highlight(selection);
    if (!clamped.isEmpty()) {
        QStringList outputs;
        for (int c : std::as_const(clamped))
            outputs << QString::number(c + 1);
        // The second argument is the longest path difference 15 ms can make up, 514.8 cm at 343.2
        // m/s.
        MsgBox::showNotice(tr("Limited to 15 ms: outputs %1. Their speakers are more than "
                              "%2 cm closer than the farthest one and cannot be fully "
                              "aligned.")
                               .arg(outputs.join(QStringLiteral(", ")),
                                    QLocale().toString(DelayUnitConver::MaxMs * cmPerMs, 'f', 1)));
    }
    return clamped;
}

void DelayPanel::retranslate()
{
    m_distancesBtn->setText(tr("Distances ..."));
    m_distancesBtn->setToolTip(tr("Align every output from the distances of its speaker to "
                                  "the listening position"));
}

void DelayPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
