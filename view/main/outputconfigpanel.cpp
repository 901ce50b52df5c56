/*
 * Builds one output strip and keeps its widgets and the model in step. An edit runs from the
 * widget through its binding into the model; the strip's own slots then follow up by reporting the
 * level change, selecting the channel or greying the controls. Changes in the model come back as
 * signals that redraw the strip. The order in the constructor matters: the speaker list is filled
 * before it is bound, and the slots are connected after the bindings they depend on.
 */
#include "outputconfigpanel.h"

#include "combobox.h"
#include "datamanager.h"
#include "dspinbox.h"
#include "explain.h"
#include "linkbtn.h"
#include "outputchannel.h"
#include "parambinding.h"
#include "speakerrolelist.h"
#include "uiscale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>

namespace {

// The speaker types offered, in the order of the list (grouped as SpeakerRoleList shows them:
// front, rear with the D-pillars, center, subwoofers). Their codes are found by name in the
// speaker type table: its code order differs, and its "STW L" / "STW R" are not offered (a
// channel holding one of them shows item 0).
const char* const kSpeakerItems[] = {
    QT_TRANSLATE_NOOP("OutputConfigPanel", "NOTUSED"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front L FULL"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front R FULL"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front L High"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front R High"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front L Mid"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front R Mid"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front L Low"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front R Low"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear L Full"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear R Full"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear L High"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear R High"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear L Mid"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear R Mid"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear L Low"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Rear R Low"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "D-pillar L"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "D-pillar R"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front Center Full"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front Center High"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front Center Mid"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Front Center Low"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Subwoofer_1"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Subwoofer_2"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Subwoofer_3"),
    QT_TRANSLATE_NOOP("OutputConfigPanel", "Subwoofer_4"),
};

QFont stripFont(int designPx, QFont::Weight weight)
{
    QFont f = UiScale::scaledFont(designPx);
    f.setWeight(weight);
    return f;
}

} // namespace

OutputConfigPanel::OutputConfigPanel(int index, QWidget* parent)
    : QFrame(parent)
    , m_index(index)
    , m_outputBtn(new QPushButton(this))
    , m_dbEnableBtn(new QPushButton(this))
    , m_linkBtn(new LinkBtn(this))
    , m_dbSlider(new QSlider(Qt::Horizontal, this))
    , m_dbSpinBox(new DSpinBox(this))
    , m_speakerBox(new ComboBox(this))
{
    m_outputBtn->setObjectName(QStringLiteral("outputBtn"));
    m_outputBtn->setCheckable(true);
    m_dbEnableBtn->setObjectName(QStringLiteral("dbEnableBtn"));
    m_dbEnableBtn->setCheckable(true);
    m_linkBtn->setObjectName(QStringLiteral("linkBtn"));
    m_linkBtn->setGroup(index / 2 + 1); // pairs share a group: 0/1 -> 1, 2/3 -> 2, ...

    // Levels -20.0 .. +6.0 dB in 0.5 dB steps; the slider counts tenths of a dB. The bindings
    // set the same limits from the model.
    m_dbSlider->setObjectName(QStringLiteral("dbSlider"));
    m_dbSlider->setRange(-200, 60);
    // Ten slider units make 1 dB, so 5 units per key or page step match the 0.5 dB step of the
    // box.
    m_dbSlider->setSingleStep(5);
    m_dbSlider->setPageStep(5);
    // Lets eventFilter see the slider's focus changes, which the strip has to paint itself.
    m_dbSlider->installEventFilter(this);
    m_dbSpinBox->setObjectName(QStringLiteral("dbSpinBox"));
    m_dbSpinBox->setDecimals(1);
    m_dbSpinBox->setRange(-20.0, 6.0);
    m_dbSpinBox->setSingleStep(0.5);
    m_dbSpinBox->setSuffix(QStringLiteral("dB"));
    m_dbSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dbSpinBox->setAlignment(Qt::AlignCenter);

    m_speakerBox->setObjectName(QStringLiteral("speakerType"));
    m_speakerBox->setMarkerVisible(true);
    m_speakerBox->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_outputBtn);
    buttons->addWidget(m_dbEnableBtn);
    buttons->addWidget(m_linkBtn);
    auto* level = new QHBoxLayout;
    level->setContentsMargins(0, 0, 0, 0);
    level->setSpacing(0);
    level->addWidget(m_dbSlider);
    level->addWidget(m_dbSpinBox);
    auto* speaker = new QHBoxLayout;
    speaker->setContentsMargins(0, 0, 0, 0);
    speaker->addWidget(m_speakerBox);
    layout->addLayout(buttons);
    layout->addLayout(level);
    layout->addLayout(speaker);

    // The list has to exist before its binding is created below. That binding is still null at
    // this point, so the sync at the end of the fill is skipped.
    rebuildSpeakerTypes();

    // The bindings read and write the model; the panel's own slots run after them.
    m_sliderBinding = Bind::slider(m_dbSlider, ParamKey::outputLevel(index), 10);
    m_spinBinding = Bind::spinBox(m_dbSpinBox, ParamKey::outputLevel(index));
    m_onBinding = Bind::checkButton(m_dbEnableBtn, ParamKey::outputOn(index));
    m_speakerBinding =
        Bind::comboBox(m_speakerBox, ParamKey::speakerType(index), ComboBoxBinding::ItemData);
    m_speakerBinding->setUnmatchedIndex(0);
    m_speakerBinding->setSettleDelay(SpeakerRoleList::SettleMs);

    // The slots take only the new level, so the level before the edit is parked in
    // m_levelBeforeEdit first; without it reportLevelEdit reports nothing. Rounding turns -12.5 dB
    // into -125 tenths, where a plain cast could lose a tenth to a product just short of the whole
    // number.
    connect(m_sliderBinding, &ParamBinding::edited, this, [this](double before, double requested) {
        m_levelBeforeEdit = before;
        doDbSliderChanged(int(std::lround(requested * 10)));
    });
    connect(m_spinBinding, &ParamBinding::edited, this, [this](double before, double requested) {
        m_levelBeforeEdit = before;
        doDbVolChanged(requested);
    });
    // toggled, not clicked: the accessibility toggle calls toggle() and emits no click.
    connect(m_dbEnableBtn, &QPushButton::toggled, this, &OutputConfigPanel::doDbEnableClicked);
    // This also fires on setChecked(), not just on a user's click, so the code that redraws this
    // button has to block its signals.
    connect(m_outputBtn, &QPushButton::toggled, this, &OutputConfigPanel::doOutputBtnClicked);
    connect(m_speakerBox, &ComboBox::selectedChanged, this,
            &OutputConfigPanel::doSpeakerBoxSelected);
    // Both link signals are passed on without a channel number, so a receiver has to find the
    // strip through sender().
    connect(m_linkBtn, &LinkBtn::linkGroupChanged, this, &OutputConfigPanel::linkGroupChanged);
    connect(m_linkBtn, &LinkBtn::linkOnChanged, this, &OutputConfigPanel::linkOnChanged);

    if (DataManager* data = DataManager::instance()) {
        connect(data, &DataManager::speakerTypeChanged, this, &OutputConfigPanel::syncDisplay);
        connect(data, &DataManager::dspParamLoaded, this, &OutputConfigPanel::syncDisplay);
        connect(data, &DataManager::outputEnableChanged, this, &OutputConfigPanel::syncDisplay);
        connect(data, &DataManager::selectedChannelChanged, this,
                &OutputConfigPanel::doSelectedChnChanged);
        connect(data, &DataManager::chnVolumeChanged, this, &OutputConfigPanel::doChnVolumeChanged);
        // The signal tells of later changes only; the channel selected by now is fetched here
        // once. A null channel is ignored by the slot.
        doSelectedChnChanged(data->selectedChannel());
    }

    retranslate();
    syncDisplay();
    resizeContents();
}

void OutputConfigPanel::resizeContents()
{
    // At design size the slider (63) and the box (52) fill 115 of the 116 units of width, which
    // leaves no room for spacing in the level row. Widening one means narrowing the other. The
    // button row uses 70 + 12 + 14 = 96 and has 20 units left for its two gaps.
    setFixedSize(UiScale::w(116), UiScale::h(105));
    m_outputBtn->setFixedSize(UiScale::w(70), UiScale::h(24));
    m_outputBtn->setFont(stripFont(13, QFont::Bold));
    m_dbEnableBtn->setFixedSize(UiScale::w(12), UiScale::h(12));
    m_linkBtn->setFixedSize(UiScale::w(14), UiScale::h(18));
    // The box holds "-12.5dB" whole at the smallest window; the slider gives up the room.
    m_dbSlider->setFixedSize(UiScale::w(63), UiScale::h(24) + 4);
    m_dbSpinBox->setFixedSize(UiScale::w(52), UiScale::h(24));
    m_dbSpinBox->setFont(stripFont(11, QFont::Normal));
    m_speakerBox->setFixedSize(UiScale::w(116), UiScale::h(24));
    m_speakerBox->setFont(stripFont(11, QFont::Bold));
}

// The speaker box needs no sync of its own here, since rebuildSpeakerTypes ends with one.
void OutputConfigPanel::syncDisplay()
{
    m_sliderBinding->sync();
    m_spinBinding->sync();
    m_onBinding->sync();
    DataManager* data = DataManager::instance();
    // Set directly because a redraw with blocked signals does not reach doDbEnableClicked. Without
    // a model the controls are greyed.
    setLevelControlsEnabled(data && data->isChnEnabled(m_index));
    rebuildSpeakerTypes();
}

void OutputConfigPanel::doDbEnableClicked(bool on)
{
    setLevelControlsEnabled(on);
}

void OutputConfigPanel::doSpeakerTypeChanged(int index)
{
    // Accepts 0 to count() - 1; any other index leaves the current choice as it is.
    if (index >= 0 && index < m_speakerBox->count())
        m_speakerBox->setCurrentIndex(index);
}

void OutputConfigPanel::doSpeakerBoxSelected(bool selected)
{
    DataManager* data = DataManager::instance();
    // Only a marker being set selects the channel; one being cleared leaves the model's selection
    // alone.
    if (selected && data)
        data->setSelectedChannel(data->channel(m_index));
}

void OutputConfigPanel::doDbSliderChanged(int tenths)
{
    // The divisor is a double on purpose: -125 / 10.0 gives -12.5, while integer division would
    // give -12 and the linked strips would be told a wrong change.
    reportLevelEdit(tenths / 10.0);
}

void OutputConfigPanel::doDbVolChanged(double dB)
{
    reportLevelEdit(dB);
}

// Turns an edit into a relative change: from -10.0 dB to a requested -7.5 dB it reports +2.5. The
// difference is taken from the level that was asked for, without reading the model back.
void OutputConfigPanel::reportLevelEdit(double requested)
{
    // Only right after a binding's edit: a call without one has nothing to report.
    if (!m_levelBeforeEdit)
        return;
    const double before = *m_levelBeforeEdit;
    // Emptied before the signal goes out. Should a receiver lead back into these slots, they find
    // nothing to report, and one edit is not announced twice.
    m_levelBeforeEdit.reset();
    emit volChanged(m_index, float(requested - before));
}

// The button is checkable and belongs to no exclusive group, so a click on a checked one unchecks
// it. That is why the unchecked case has to be undone below, while the checked case asks the model
// to select this channel.
void OutputConfigPanel::doOutputBtnClicked(bool checked)
{
    DataManager* data = DataManager::instance();
    if (checked) {
        if (data)
            data->setSelectedChannel(data->channel(m_index));
        return;
    }
    // A click on the selected strip: it stays selected.
    const QSignalBlocker blocker(m_outputBtn);
    // The blocker keeps this from emitting toggled(true), which would select the channel a second
    // time.
    m_outputBtn->setChecked(true);
}

// Each strip receives the signal and compares the channel's id with its own index, so the newly
// selected strip lights up and the former one goes dark without the strips knowing of each other.
// Null leaves the display unchanged.
void OutputConfigPanel::doSelectedChnChanged(OutputChannel* chn)
{
    if (!chn)
        return;
    const bool selected = chn->id() == m_index;
    // Without the blocker, unchecking the former strip would emit toggled(false),
    // doOutputBtnClicked would check it again, and two strips would look selected.
    const QSignalBlocker blocker(m_outputBtn);
    m_outputBtn->setChecked(selected);
    m_speakerBox->setMarkerChecked(selected);
}

void OutputConfigPanel::doChnVolumeChanged(int chnId)
{
    // The signal carries a channel number and reaches the strips of other channels too. Slider and
    // box are bound to the same level key, so both are redrawn.
    if (chnId != m_index)
        return;
    m_sliderBinding->sync();
    m_spinBinding->sync();
}

// The on/off button, the output button and the link button are left out, so a switched-off output
// can still be selected, linked and switched on again.
void OutputConfigPanel::setLevelControlsEnabled(bool on)
{
    m_dbSlider->setEnabled(on);
    m_dbSpinBox->setEnabled(on);
    m_speakerBox->setEnabled(on);
}

// Refills the list in the current language and then lets the binding pick the entry for the
// model's code. The sync has to come last, because it searches the list as just filled.
void OutputConfigPanel::rebuildSpeakerTypes()
{
    SpeakerRoleList::fill(m_speakerBox, "OutputConfigPanel", kSpeakerItems,
                          int(std::size(kSpeakerItems)));
    // Indexes count from 0 and the shown numbers from 1: index 0 reads "Output 1".
    m_outputBtn->setText(QStringLiteral("Output %1").arg(m_index + 1));
    if (m_speakerBinding)
        m_speakerBinding->sync();
}

// Covers only the accessible names and the explanations. The list entries and the output button's
// text come from rebuildSpeakerTypes, so a language change has to run both.
void OutputConfigPanel::retranslate()
{
    const int n = m_index + 1;
    // Names unique on the page, for screen readers; the output button is named by its text.
    m_dbSlider->setAccessibleName(tr("Output %1 level").arg(n));
    m_dbSpinBox->setAccessibleName(tr("Output %1 level in dB").arg(n));
    m_dbEnableBtn->setAccessibleName(tr("Output %1 on").arg(n));
    m_linkBtn->groupButton()->setAccessibleName(tr("Output %1 link group").arg(n));
    m_linkBtn->linkOnButton()->setAccessibleName(tr("Output %1 link").arg(n));
    m_speakerBox->setAccessibleName(tr("Output %1 speaker type").arg(n));
    m_speakerBox->marker()->setAccessibleName(tr("Output %1 select").arg(n));
    explain(m_dbEnableBtn,
            tr("Switches output %1 on or off (off: muted, its level is kept)").arg(n));
    explain(m_speakerBox, tr("Speaker role of output %1: click for the list; a new role brings "
                             "its default crossover")
                              .arg(n));
    explain(m_speakerBox->marker(), tr("Selects output %1 for EQ editing").arg(n));
}

void OutputConfigPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        rebuildSpeakerTypes();
        retranslate();
    }
    QFrame::changeEvent(event);
}

bool OutputConfigPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The focus mark of the slider is painted by the strip.
    if (watched == m_dbSlider &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The filter only watches: the event still goes on to the slider, which needs it for its own
    // focus handling.
    return QFrame::eventFilter(watched, event);
}

void OutputConfigPanel::paintEvent(QPaintEvent* event)
{
    // The frame is drawn first so that the highlight lies on top of it. Child widgets paint after
    // their parent, so the slider then appears above the highlight.
    QFrame::paintEvent(event);
    if (!m_dbSlider->hasFocus())
        return;
    QPainter painter(this);
    // An alpha of 80 out of 255 is about 31 percent white, so the strip's background still shows
    // through.
    painter.fillRect(m_dbSlider->geometry(), QColor(255, 255, 255, 80));
}
