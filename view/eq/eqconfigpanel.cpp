/*
 * Builds the EQ row and ties it to the model. The constructor creates the buttons, the menu and
 * one column per band, and connects them before it takes over the current channel and focused
 * band, sets the texts and applies the sizes. After that, signals drive the panel: a channel
 * change refreshes the bypass button, a focus change marks a column, and a language change renews
 * the texts. User actions go the other way, to the model for bypass and reset, and to the
 * measurement flows for the menu.
 */
#include "eqconfigpanel.h"

#include "curvemanager.h"
#include "datamanager.h"
#include "eqfilterconfigpanel.h"
#include "eqfunbtn.h"
#include "eqmeasureflows.h"
#include "explain.h"
#include "measuredialog.h"
#include "measurementstore.h"
#include "outputchannel.h"
#include "parambinding.h"
#include "uiscale.h"
#include "userprompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

EqConfigPanel::EqConfigPanel(QWidget* parent)
    : QFrame(parent)
    , m_bypassBtn(new EqFunBtn(this))
    , m_resetBtn(new EqFunBtn(this))
    , m_measureBtn(new EqFunBtn(this))
    , m_measureMenu(new QMenu(this))
    , m_freqLabel(new QLabel(this))
    , m_qLabel(new QLabel(this))
    , m_labels(new QWidget(this))
{
    m_bypassBtn->setObjectName(QStringLiteral("byPassEqBtn"));
    m_bypassBtn->setCheckable(true);
    m_resetBtn->setObjectName(QStringLiteral("restEqBtn"));
    m_measureBtn->setObjectName(QStringLiteral("measureEqBtn"));
    m_measureMenu->setObjectName(QStringLiteral("measureEqMenu"));
    m_measureBtn->setMenu(m_measureMenu);
    using Flow = void (*)();
    // Indexed by MeasureAction, so the order here must follow the enum, as must the texts in
    // retranslate(). Index 3, for instance, is ClearMeasurement in the enum, clearMeasurement here
    // and "Clear Measurement" there.
    const Flow flows[MeasureActionCount] = {
        &EqMeasureFlows::importFilters,   &EqMeasureFlows::exportFilters,
        &EqMeasureFlows::loadMeasurement, &EqMeasureFlows::clearMeasurement,
        &EqMeasureFlows::autoEq,          &MeasureDialog::open};
    for (int i = 0; i < MeasureActionCount; ++i) {
        // The action starts without a text; retranslate() fills it in at the end of the
        // constructor and again on a language change.
        QAction* action = m_measureMenu->addAction(QString());
        // The function pointer is copied into the lambda because flows is a local array that is
        // gone once the constructor returns.
        connect(action, &QAction::triggered, this, [flow = flows[i]] { flow(); });
        m_measureActions << action;
        // Separators after entries 1 and 4 split the menu into groups of two, three and one. They
        // are not added to m_measureActions, so its indices stay equal to the enum values.
        if (i == ExportFilters || i == AutoEq)
            m_measureMenu->addSeparator();
    }
    // Clearing needs a measurement of the selected channel.
    connect(m_measureMenu, &QMenu::aboutToShow, this, [this] {
        // Evaluated each time the menu opens, so no signal about measurements or channel changes
        // is needed to keep the entry right.
        DataManager* data = DataManager::instance();
        m_measureActions.at(ClearMeasurement)
            ->setEnabled(data &&
                         MeasurementStore::instance()->hasMeasurement(data->selectedChannelId()));
    });
    m_freqLabel->setObjectName(QStringLiteral("freqLabel"));
    m_freqLabel->setAlignment(Qt::AlignCenter);
    m_qLabel->setObjectName(QStringLiteral("qLabel"));
    m_qLabel->setAlignment(Qt::AlignCenter);

    // The button column: BYP and RES at the top, F and Q level with the columns' boxes.
    m_labels->setObjectName(QStringLiteral("labelColumn"));
    auto* left = new QVBoxLayout(m_labels);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    left->addWidget(m_bypassBtn, 0, Qt::AlignHCenter);
    left->addWidget(m_resetBtn, 0, Qt::AlignHCenter);
    left->addWidget(m_measureBtn, 0, Qt::AlignHCenter);
    // Takes the spare height, which pushes F and Q to the bottom. The columns end in two boxes of
    // the same height with the same spacing of 2, so each label sits beside its row.
    left->addStretch(1);
    left->addWidget(m_freqLabel);
    left->addWidget(m_qLabel);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This stretch and the one after the columns share the leftover width equally. At the design
    // size that is 1280 - 78 - 31 * 38 = 24 pixels, 12 on each side.
    row->addStretch(1);
    row->addWidget(m_labels);
    for (int band = 0; band < BandCount; ++band) {
        auto* column = new EqFilterConfigPanel(band, this);
        column->setObjectName(QStringLiteral("band%1").arg(band));
        // Appended in band order, so the list index is the band number; column() relies on this.
        m_columns.append(column);
        row->addWidget(column);
    }
    row->addStretch(1);

    // The key is given as a function, not a value, so it names the channel selected at the time of
    // the call. Without a model the id is -1.
    m_bypassBinding = Bind::checkButton(m_bypassBtn, [] {
        DataManager* data = DataManager::instance();
        return ParamKey::eqBypass(data ? data->selectedChannelId() : -1);
    });
    // toggled, not clicked: the accessibility toggle emits no click. The binding, connected
    // first, has written the bypass by then.
    connect(m_bypassBtn, &QAbstractButton::toggled, this, &EqConfigPanel::doByPassEqBtnClicked);
    connect(m_resetBtn, &QAbstractButton::clicked, this, &EqConfigPanel::doRestEqBtnClicked);
    connect(CurveManager::instance(), &CurveManager::focusIdChanged, this,
            &EqConfigPanel::doFocusIdChanged);
    // Signals report later changes only, so the channel already selected is taken over by a direct
    // call; the focused band is handled the same way below.
    if (DataManager* data = DataManager::instance()) {
        connect(data, &DataManager::selectedChannelChanged, this,
                &EqConfigPanel::doSelectedChnChanged);
        doSelectedChnChanged(data->selectedChannel());
    }

    doFocusIdChanged(CurveManager::instance()->focusId());
    // Must come after the menu loop: it accesses m_measureActions by index for every
    // MeasureAction.
    retranslate();
    resizeContents();
}

// Every size is computed from design pixels, not from the current size, so repeated calls do not
// accumulate rounding. The fixed height of 20 for the labels has to match the spin boxes in
// EqFilterConfigPanel::resizeContents().
void EqConfigPanel::resizeContents()
{
    resize(UiScale::w(1280), UiScale::h(189));
    for (EqFilterConfigPanel* column : std::as_const(m_columns))
        column->resizeContents();
    // Level with the columns: as high as one, its two lower rows as high as their boxes.
    m_labels->setFixedSize(UiScale::w(78), UiScale::h(181));
    const QFont buttonFont = UiScale::scaledFont(12);
    for (EqFunBtn* b : {m_bypassBtn, m_resetBtn, m_measureBtn}) {
        b->setFixedSize(UiScale::w(64), UiScale::h(26));
        b->setFont(buttonFont);
    }
    const QFont labelFont = UiScale::scaledFont(12);
    for (QLabel* l : {m_freqLabel, m_qLabel}) {
        l->setFixedHeight(UiScale::h(20));
        l->setFont(labelFont);
    }
}

void EqConfigPanel::doRestEqBtnClicked(bool)
{
    if (!UserPrompts::current()->ask(tr("Eq Value will be reset, continue?")))
        return;
    if (DataManager* data = DataManager::instance())
        data->resetEq();
}

// Runs after the binding has handled the same toggle. The comparison with the model then finds the
// value already stored and skips a second write.
void EqConfigPanel::doByPassEqBtnClicked(bool checked)
{
    DataManager* data = DataManager::instance();
    if (!data || !data->selectedChannel())
        return;
    const int id = data->selectedChannelId();
    if (data->isEqBypassed(id) != checked)
        data->setEqBypass(id, checked);
}

// Each column ignores a call that does not change its state, so moving the focus from band 4 to
// band 7 repaints just those two.
void EqConfigPanel::doFocusIdChanged(int id)
{
    for (EqFilterConfigPanel* column : std::as_const(m_columns))
        column->setFocused(column->band() == id);
}

// Shows the channel's stored bypass. A null channel leaves the button as it was.
void EqConfigPanel::doSelectedChnChanged(OutputChannel* chn)
{
    if (!chn)
        return;
    // setChecked() emits toggled when the state changes, which would treat the display of another
    // channel's bypass as a user's edit. The blocker ends with the function.
    const QSignalBlocker blocker(m_bypassBtn);
    m_bypassBtn->setChecked(chn->isEqBypassed());
}

void EqConfigPanel::retranslate()
{
    m_bypassBtn->setText(tr("BYP"));
    m_resetBtn->setText(tr("RES"));
    m_freqLabel->setText(tr("F"));
    m_qLabel->setText(tr("Q"));
    m_bypassBtn->setAccessibleName(tr("EQ bypass"));
    m_resetBtn->setAccessibleName(tr("EQ reset"));
    m_measureBtn->setText(tr("MEAS"));
    m_measureBtn->setAccessibleName(tr("EQ measurement and filter files"));
    m_measureMenu->setAccessibleName(tr("EQ measurement menu"));
    explain(m_bypassBtn, tr("Bypass: while on, the EQ bands of the selected output are not "
                            "applied (its crossover stays)"));
    explain(m_resetBtn, tr("Reset: every EQ band of the edited outputs back to 0 dB (asks first)"));
    explain(m_measureBtn, tr("Measurement: import or export EQ filters, load or take a "
                             "measurement, automatic EQ"));
    // Same order as MeasureAction and the flows table in the constructor; a new entry has to go
    // into all three at the same position.
    const QString texts[MeasureActionCount] = {tr("Import Filters..."),   tr("Export Filters..."),
                                               tr("Load Measurement..."), tr("Clear Measurement"),
                                               tr("Automatic EQ..."),     tr("Measure...")};
    for (int i = 0; i < MeasureActionCount; ++i)
        m_measureActions.at(i)->setText(texts[i]);
}

void EqConfigPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}
