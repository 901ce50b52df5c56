/*
 * Builds one row per output: its number in the color of its curve, a box that shows or hides that
 * curve, and a polarity button. Box toggles go to CurveManager, whose visibility list comes back
 * to the boxes; polarity goes through a binding to the model, while the panel keeps the button's
 * text in step. Redraws block signals so that they are not taken for edits. The row number is at
 * once channel id, button group id and index into the widget lists, so these have to stay in the
 * same order.
 */
#include "outputselpanel.h"

#include "channelcolor.h"
#include "curvemanager.h"
#include "datamanager.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "explain.h"
#include "outputchannel.h"
#include "parambinding.h"
#include "speakertype.h"
#include "toolbutton.h"
#include "uiscale.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Sizes at the design window size (see UiScale); font sizes in pixels.
constexpr int LabelWidth = 62;
constexpr int RowHeight = 15;
constexpr int LabelFontPx = 12;
constexpr int BoxSide = 15; // a square: both sides follow the vertical ratio
constexpr int BoxFontPx = 12;
constexpr int PolarityWidth = 26;
constexpr int PolarityFontPx = 9;
constexpr int PanelMargin = 10;

const QColor HiddenCurveColor(0, 0, 0, 255);

} // namespace

OutputSelPanel::OutputSelPanel(QWidget* parent)
    : QFrame(parent)
    , m_model(DataManager::instance())
    , m_visibleGroup(new QButtonGroup(this))
    , m_layout(new QVBoxLayout(this))
{
    // Several curves may be visible at once. The group serves only to turn a toggled box into its
    // row number.
    m_visibleGroup->setExclusive(false);
    m_layout->setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelMargin);
    m_visibleBoxes.reserve(RowCount);
    m_labels.reserve(RowCount);
    m_phaseBtns.reserve(RowCount);
    m_rows.reserve(RowCount);

    for (int row = 0; row < RowCount; ++row) {
        const QColor curve = channelColor(row);

        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        QPalette pal = label->palette();
        // Set for all color groups, so the label keeps its curve's color in an inactive window
        // too.
        pal.setColor(QPalette::All, QPalette::WindowText, curve);
        label->setPalette(pal);

        auto* box = new ToolButton(this);
        box->setCheckable(true);
        box->setColors(HiddenCurveColor, curve);
        // Black on the black page would hide an unchecked box: a grey frame shows where it is.
        box->setOutline(QColor(150, 150, 150), QColor(70, 70, 70));
        // The explicit id is what idToggled delivers later. Without it QButtonGroup would assign
        // negative ids, which match no row.
        m_visibleGroup->addButton(box, row);

        auto* polarity = new QPushButton(this);
        Bind::checkButton(polarity, ParamKey::polarity(row)); // 180° checked, 0° unchecked
        // Connected after the binding is made, since the slot relies on the binding having handled
        // the click already.
        connect(polarity, &QPushButton::clicked, this, &OutputSelPanel::doPhaseBtnClicked);

        auto* rowLayout = new QHBoxLayout;
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(label);
        rowLayout->addWidget(box);
        rowLayout->addWidget(polarity);
        m_layout->addLayout(rowLayout);

        m_labels << label;
        m_visibleBoxes << box;
        m_phaseBtns << polarity;
        m_rows << rowLayout;
    }

    // toggled, not clicked: the accessibility toggle action checks a box without a click.
    // Redraws block the group as well as the boxes, since the group forwards the toggles.
    connect(m_visibleGroup, &QButtonGroup::idToggled, this,
            [this](int id, bool) { doChnVisableChanged(id); });
    // The slot has two overloads, one for a single row and one for the whole list, so the list
    // version has to be named here.
    connect(CurveManager::instance(), &CurveManager::curvesVisableChanged, this,
            qOverload<QList<bool>>(&OutputSelPanel::doChnVisableChanged));
    if (m_model) {
        connect(m_model, &DataManager::dspParamLoaded, this, &OutputSelPanel::syncDisplay);
        connect(m_model, &DataManager::selectedChannelChanged, this,
                &OutputSelPanel::doSelectChnChanged);
        connect(m_model, &DataManager::phaseChanged, this, &OutputSelPanel::onPhaseChanged);
        connect(m_model, &DataManager::paramChanged, this, &OutputSelPanel::onParamChanged);
    }
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::chnCntChanged, this, &OutputSelPanel::doDevChanged);
    }

    retranslate();
    resizeContents();
    if (m_model)
        doSelectChnChanged(m_model->selectedChannel());
    syncDisplay();
}

void OutputSelPanel::syncDisplay()
{
    for (int row = 0; row < RowCount; ++row)
        showPolarity(row);
    doChnVisableChanged(CurveManager::instance()->curveVisible());
}

void OutputSelPanel::doChnVisableChanged(int id)
{
    // value() yields null for an id outside the list, so an unknown id is ignored. The state is
    // read from the box itself.
    if (ToolButton* box = m_visibleBoxes.value(id))
        CurveManager::instance()->setCurveVisible(id, box->isChecked());
}

void OutputSelPanel::doChnVisableChanged(QList<bool> list)
{
    const QSignalBlocker groupBlocker(m_visibleGroup);
    // Only rows present on both sides are touched: a list of six sets rows 0 to 5 and leaves
    // further boxes as they are, and surplus entries are dropped.
    const int n = std::min(int(list.size()), int(m_visibleBoxes.size()));
    for (int i = 0; i < n; ++i) {
        const QSignalBlocker boxBlocker(m_visibleBoxes[i]);
        m_visibleBoxes[i]->setChecked(list[i]);
    }
}

// The selected channel's box is greyed, so its curve cannot be switched by hand while it is
// selected. The former channel is not remembered; enabling all boxes first releases its box. Check
// states stay untouched.
void OutputSelPanel::doSelectChnChanged(OutputChannel* c)
{
    if (!c)
        return;
    for (ToolButton* box : std::as_const(m_visibleBoxes))
        box->setEnabled(true);
    if (ToolButton* box = m_visibleBoxes.value(c->id()))
        box->setEnabled(false);
}

void OutputSelPanel::doPhaseBtnClicked(bool)
{
    // sender() is set only while a signal is being delivered. Called directly, the slot finds
    // null, indexOf gives -1 and nothing happens.
    const int row = m_phaseBtns.indexOf(qobject_cast<QPushButton*>(sender()));
    if (row < 0)
        return;
    // By now the binding has written the click and shows what the model kept; that state is
    // labelled, not the click's (without a device the click changes nothing).
    QPushButton* button = m_phaseBtns[row];
    button->setText(polarityText(button->isChecked()));
}

void OutputSelPanel::onPhaseChanged(int c)
{
    // showPolarity indexes its list unchecked, so a channel number beyond the rows has to be
    // stopped here.
    if (c >= 0 && c < RowCount)
        showPolarity(c);
}

// Changes of a single key are passed over; onPhaseChanged relabels one channel's button.
void OutputSelPanel::onParamChanged(const ParamKey& key)
{
    // The bindings redraw the check state on the wildcard ("every value may have changed");
    // the texts must follow, also when no dspParamLoaded comes with it.
    if (key.isWildcard())
        for (int row = 0; row < RowCount; ++row)
            showPolarity(row);
}

void OutputSelPanel::showPolarity(int row)
{
    QPushButton* button = m_phaseBtns[row];
    // A phase of exactly 0.0 counts as normal and any other value as inverted. Without a model the
    // button shows 0°.
    const bool inverted = m_model && m_model->phase(row) != 0.0;
    {
        // Keeps this redraw from being announced as a toggle to whatever listens to the button.
        const QSignalBlocker blocker(button);
        button->setChecked(inverted);
    }
    button->setText(polarityText(inverted));
}

void OutputSelPanel::doDevChanged()
{
    // Without a current device all rows stay visible. With one, the count is held between 0 and
    // RowCount: six outputs show rows 0 to 5 and hide the rest, and a larger count cannot run past
    // the lists.
    int count = RowCount;
    if (DSPDevice* dev = DSPDevice::current())
        count = std::clamp(dev->outputCount(), 0, int(RowCount));
    for (int row = 0; row < RowCount; ++row) {
        const bool shown = row < count;
        m_labels[row]->setVisible(shown);
        m_visibleBoxes[row]->setVisible(shown);
        m_phaseBtns[row]->setVisible(shown);
    }
}

void OutputSelPanel::resizeContents()
{
    const QFont labelFont = UiScale::scaledFont(LabelFontPx);
    const QFont boxFont = UiScale::scaledFont(BoxFontPx);
    const QFont polarityFont = UiScale::scaledFont(PolarityFontPx);
    for (int row = 0; row < RowCount; ++row) {
        m_labels[row]->setFixedSize(UiScale::w(LabelWidth), UiScale::h(RowHeight));
        m_labels[row]->setFont(labelFont);
        // Both sides use the vertical scale; taking the width from w() would stretch the box when
        // the window's proportions change.
        m_visibleBoxes[row]->setFixedSize(UiScale::h(BoxSide), UiScale::h(BoxSide));
        m_visibleBoxes[row]->setFont(boxFont);
        m_phaseBtns[row]->setFixedSize(UiScale::w(PolarityWidth), UiScale::h(RowHeight));
        m_phaseBtns[row]->setFont(polarityFont);
    }
}

QString OutputSelPanel::polarityText(bool inverted)
{
    return inverted ? tr("180°") : tr("0°");
}

void OutputSelPanel::retranslate()
{
    for (int row = 0; row < RowCount; ++row) {
        m_labels[row]->setText(tr("Output ") + QString::number(row + 1));
        m_visibleBoxes[row]->setAccessibleName(tr("Output %1 visible").arg(row + 1));
        explain(m_visibleBoxes[row],
                tr("Shows or hides the curve of output %1 in the EQ view").arg(row + 1));
        m_phaseBtns[row]->setAccessibleName(tr("Output %1 polarity").arg(row + 1));
        // The text follows the button's own check state, so a language change needs no look at the
        // model. In the constructor this runs before syncDisplay, which then sets the state and
        // text from the model.
        m_phaseBtns[row]->setText(polarityText(m_phaseBtns[row]->isChecked()));
    }
}

void OutputSelPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
