/*
 * Runs the automatic fit for one channel and shows it as curves, a summary and a band table. The
 * paths meet in refit(): changes of range or boost arrive through m_refitTimer, a new target or a
 * new measurement directly. refit() reads the controls, the equalizer limits and the crossover
 * bands, and stores the outcome in m_result, from which showResult() fills the widgets.
 * doApplyClicked() sends the bands of that same m_result, after running a fit that is still
 * waiting, and is the one place that writes to the data manager.
 */
#include "autoeqdialog.h"

#include "datamanager.h"
#include "devicefeedback.h"
#include "dspinbox.h"
#include "filechoice.h"
#include "measurementstore.h"
#include "spinbox.h"
#include "timescale.h"
#include "undohistory.h"
#include "userprompts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DefaultLowHz = 40;
constexpr int DefaultHighHz = 16000;
// The preview spans 20 Hz .. 20 kHz and +-20 dB around the target level.
constexpr double PreviewLoHz = 20.0;
constexpr double PreviewHiHz = 20000.0;
constexpr double PreviewDbSpan = 20.0;

const QColor MeasuredColor(170, 170, 170);
const QColor TargetColor(90, 160, 255);
const QColor PredictedColor(255, 210, 60);

} // namespace

AutoEqPreview::AutoEqPreview(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(300, 140);
}

// Keeps its own copy, so painting does not depend on the caller's object. update() merely requests
// a repaint, so several results in a row can end in one.
void AutoEqPreview::setResult(const AutoEqResult& result)
{
    m_result = result;
    update();
}

void AutoEqPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(18, 18, 20));
    p.setPen(QColor(70, 70, 70));
    const double w = width();
    const double h = height();
    // Logarithmic axis: 20 Hz to 20 kHz is three decades, each a third of the width. At 300
    // pixels, 200 Hz lies at 100 and 2 kHz at 200. A frequency below 20 Hz gives a negative x and
    // falls outside the widget.
    auto x = [&](double f) {
        return w * std::log(f / PreviewLoHz) / std::log(PreviewHiHz / PreviewLoHz);
    };
    // The target level sits at half height and y grows downwards. At a height of 140 the scale is
    // 140 / 40 = 3.5 pixels per dB, so 10 dB above the level is drawn at 70 - 35 = 35.
    auto y = [&](double db) {
        return h / 2.0 - (db - m_result.level) * h / (2.0 * PreviewDbSpan);
    };
    for (double f : {100.0, 1000.0, 10000.0})
        p.drawLine(QPointF(x(f), 0), QPointF(x(f), h));
    p.drawLine(QPointF(0, h / 2.0), QPointF(w, h / 2.0));
    // Without a usable fit the grid alone is drawn.
    if (!m_result.ok)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    auto curve = [&](const QVector<double>& db, const QPen& pen) {
        QPolygonF line;
        // Stops at the shorter of the two lists, so a curve with fewer values than there are
        // frequencies is drawn as far as it goes.
        for (int k = 0; k < m_result.freqs.size() && k < db.size(); ++k)
            line << QPointF(x(m_result.freqs.at(k)), y(db.at(k)));
        p.setPen(pen);
        p.drawPolyline(line);
    };
    // Drawn from back to front: the prediction comes last and wider, so it stays visible where it
    // covers the target.
    curve(m_result.measuredDb, QPen(MeasuredColor, 1, Qt::DashLine));
    curve(m_result.targetDb, QPen(TargetColor, 1));
    curve(m_result.predictedDb, QPen(PredictedColor, 2));
}

AutoEqDialog::AutoEqDialog(int chnId, QWidget* parent)
    : DialogContent(parent)
    , m_chnId(chnId)
    , m_lowSpin(new SpinBox(this))
    , m_highSpin(new SpinBox(this))
    , m_boostSpin(new DSpinBox(this))
    , m_targetCombo(new QComboBox(this))
    , m_preview(new AutoEqPreview(this))
    , m_bandTable(new QTableWidget(0, 4, this))
    , m_lowLabel(new QLabel(this))
    , m_highLabel(new QLabel(this))
    , m_boostLabel(new QLabel(this))
    , m_targetLabel(new QLabel(this))
    , m_summary(new QLabel(this))
    , m_applyBtn(new QPushButton(this))
    , m_cancelBtn(new QPushButton(this))
{
    // Without a data manager the default limits apply, and the dialog still works with its own
    // ranges.
    const EqLimits limits =
        DataManager::instance() ? DataManager::instance()->eqLimits() : EqLimits();
    for (SpinBox* s : {m_lowSpin, m_highSpin}) {
        s->setRange(int(limits.freqMin), int(limits.freqMax));
        s->setSuffix(QStringLiteral(" Hz"));
    }
    // The ranges must be set before the values: setValue() clamps, so a default outside the
    // device's limits moves to the nearest one instead of being kept.
    m_lowSpin->setValue(DefaultLowHz);
    m_highSpin->setValue(DefaultHighHz);
    m_boostSpin->setRange(0.0, limits.gainMax);
    m_boostSpin->setSingleStep(0.5);
    m_boostSpin->setDecimals(1);
    m_boostSpin->setSuffix(QStringLiteral(" dB"));
    m_boostSpin->setValue(0.0);
    // Two entries without text, filled by retranslate(). doTargetChanged() relies on their
    // positions: 0 is flat, 1 is the house curve.
    m_targetCombo->addItem(QString());
    m_targetCombo->addItem(QString());
    m_bandTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bandTable->verticalHeader()->setVisible(false);
    m_bandTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_summary->setWordWrap(true);
    // Return commits a typed frequency or boost; it must not press Apply and send the bands
    // before their fit is seen.
    m_applyBtn->setAutoDefault(false);
    m_cancelBtn->setAutoDefault(false);

    // Qt's combo box is heard by its current item; the label names it.
    m_targetLabel->setBuddy(m_targetCombo);

    auto* settings = new QGridLayout;
    settings->addWidget(m_lowLabel, 0, 0);
    settings->addWidget(m_lowSpin, 0, 1);
    settings->addWidget(m_highLabel, 0, 2);
    settings->addWidget(m_highSpin, 0, 3);
    settings->addWidget(m_boostLabel, 1, 0);
    settings->addWidget(m_boostSpin, 1, 1);
    settings->addWidget(m_targetLabel, 1, 2);
    settings->addWidget(m_targetCombo, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_applyBtn);
    buttons->addSpacing(30);
    buttons->addWidget(m_cancelBtn);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(m_preview, 2);
    layout->addWidget(m_summary);
    layout->addWidget(m_bandTable, 2);
    layout->addLayout(buttons);

    m_refitTimer.setSingleShot(true);
    connect(&m_refitTimer, &QTimer::timeout, this, &AutoEqDialog::refit);
    // Connected after the starting values are set, so those do not schedule a fit; the constructor
    // runs the first one itself.
    connect(m_lowSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &AutoEqDialog::scheduleRefit);
    connect(m_highSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &AutoEqDialog::scheduleRefit);
    connect(m_boostSpin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &AutoEqDialog::scheduleRefit);
    // activated, not currentIndexChanged: picking "House curve..." again while it is chosen
    // asks for another file.
    connect(m_targetCombo, QOverload<int>::of(&QComboBox::activated), this,
            &AutoEqDialog::doTargetChanged);
    connect(m_applyBtn, &QPushButton::clicked, this, &AutoEqDialog::doApplyClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { emit closeRequest(ResultCancel); });
    // A new or cleared measurement of this channel: fit again (or nothing to apply).
    connect(MeasurementStore::instance(), &MeasurementStore::measurementChanged, this,
            [this](int id) {
                if (id == m_chnId)
                    refit();
            });

    retranslate();
    refit();
}

QSize AutoEqDialog::contentSize() const
{
    return QSize(560, 620);
}

void AutoEqDialog::scheduleRefit()
{
    // Restarts a running timer. With an unscaled pause of 150 ms, changes at 0, 100 and 200 ms
    // give a single fit at 350 ms.
    m_refitTimer.start(TimeScale::scaled(RefitPauseMs));
}

void AutoEqDialog::refit()
{
    // This fit already uses the latest controls, so a waiting one is dropped. It also makes
    // refitPending() false before fitted() is emitted.
    m_refitTimer.stop();
    AutoEqSettings s;
    DataManager* data = DataManager::instance();
    if (data)
        s.limits = data->eqLimits();
    s.freqLo = m_lowSpin->value();
    s.freqHi = m_highSpin->value();
    s.maxBoost = m_boostSpin->value();
    s.target = m_target;
    // The crossover bands are read at each fit, so the result reflects the filters as they stand
    // at that moment. Without a data manager, default bands are passed.
    const CurveBand hp = data ? data->curveBand(m_chnId, HighPassBand) : CurveBand();
    const CurveBand lp = data ? data->curveBand(m_chnId, LowPassBand) : CurveBand();
    m_result = AutoEq::fit(MeasurementStore::instance()->measurement(m_chnId), hp, lp, s);
    showResult();
    // Emitted last, so that a receiver finds both result() and the widgets up to date.
    emit fitted();
}

void AutoEqDialog::showResult()
{
    m_preview->setResult(m_result);
    m_applyBtn->setEnabled(m_result.ok);
    // Dropping all rows deletes their items, so a failed fit leaves no bands of an earlier one on
    // display.
    m_bandTable->setRowCount(0);
    if (!m_result.ok) {
        // The range is checked first, so it is named as the cause even if the measurement is
        // missing too. Equal values count as wrong: 500 Hz to 500 Hz gets the first text.
        m_summary->setText(m_lowSpin->value() >= m_highSpin->value()
                               ? tr("The lowest frequency must lie below the highest.")
                               : tr("Output %1 has no measurement.").arg(m_chnId + 1));
        return;
    }
    // %n is filled in by tr() from usedBands, which also selects the plural form; the arg() calls
    // then fill %1 to %4 in order. Channel ids start at 0, so id 0 is shown as output 1.
    m_summary->setText(tr("Output %1: %n band(s) used; largest deviation from the target "
                          "%2 dB between %3 Hz and %4 Hz.",
                          nullptr, m_result.usedBands)
                           .arg(m_chnId + 1)
                           .arg(m_result.maxDeviation, 0, 'f', 1)
                           .arg(m_lowSpin->value())
                           .arg(m_highSpin->value()));
    for (int b = 0; b < m_result.bands.size(); ++b) {
        const EqBandSetting& s = m_result.bands.at(b);
        // Bands without gain get no row but stay in m_result.bands, which is what Apply sends. The
        // number shown is the band's own, not the row's: if only bands 0 and 4 have gain, the rows
        // read 1 and 5. A gain of 0.04 is not equal to zero and would appear as 0.0.
        if (s.gain == 0.0)
            continue;
        const int row = m_bandTable->rowCount();
        m_bandTable->insertRow(row);
        const QStringList cells = {QString::number(b + 1), QString::number(s.freq),
                                   QString::number(s.gain, 'f', 1), QString::number(s.q, 'f', 2)};
        for (int c = 0; c < cells.size(); ++c)
            m_bandTable->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
}

void AutoEqDialog::doTargetChanged(int index)
{
    if (index == 0 && m_target.isEmpty())
        return; // flat again: nothing to fit anew
    if (index == 1) {
        const QString path = FileChoice::openFileName(
            tr("House Curve"), tr("Target curve (*.txt *.frd *.csv);;All files (*)"));
        FrequencyResponse target;
        ParseError error;
        const QString refusal = DeviceFeedback::specialFileText(path);
        if (!refusal.isEmpty())
            error.message = refusal;
        // Evaluated from left to right, so a cancelled or refused path is never read. Cancelling
        // is silent; a refusal or a read error shows its text in a notice.
        if (path.isEmpty() || !refusal.isEmpty() || !ResponseFile::read(path, &target, &error, 1)) {
            if (!path.isEmpty())
                DeviceFeedback::current()->showNotice(
                    tr("The house curve was not loaded.\n%1").arg(error.message));
            // The box already stands on the house curve when activated arrives. It goes back to
            // flat if no curve was loaded before; otherwise it stays, and the earlier curve in
            // m_target remains in use.
            const QSignalBlocker blocker(m_targetCombo);
            m_targetCombo->setCurrentIndex(m_target.isEmpty() ? 0 : 1);
            return;
        }
        m_target = target;
    } else {
        // An empty response stands for the flat target; the early return above tests for the same
        // state.
        m_target = FrequencyResponse();
    }
    // Called directly, as a choice in the box is a single step and needs no pause. A change of
    // range or boost still waiting is taken along.
    refit();
}

void AutoEqDialog::doApplyClicked()
{
    if (m_refitTimer.isActive())
        refit(); // the latest settings, not the ones before the pause
    // The button was enabled by an earlier result, but the fit just made can fail, for instance
    // when the lowest frequency was moved above the highest within the pause. The dialog then
    // stays open with the reason in the summary.
    if (!m_result.ok)
        return;
    if (DataManager* data = DataManager::instance()) {
        // A named object, so it lives until the end of this block and is still in place while
        // setEqBands() runs. An unnamed temporary would be destroyed before that call.
        const UndoHistory::Step step;
        data->setEqBands(m_result.bands);
    }
    emit closeRequest(ResultOk);
}

void AutoEqDialog::retranslate()
{
    m_lowLabel->setText(tr("From"));
    m_highLabel->setText(tr("To"));
    m_boostLabel->setText(tr("Max. boost"));
    m_targetLabel->setText(tr("Target"));
    m_targetCombo->setItemText(0, tr("Flat"));
    m_targetCombo->setItemText(1, tr("House curve..."));
    // The headings follow the order in which showResult() builds its cells: band number,
    // frequency, gain, Q.
    m_bandTable->setHorizontalHeaderLabels({tr("Band"), tr("Hz"), tr("dB"), tr("Q")});
    m_applyBtn->setText(tr("Apply"));
    m_cancelBtn->setText(tr("Cancel"));
    m_lowSpin->setAccessibleName(tr("Automatic EQ lowest frequency"));
    m_highSpin->setAccessibleName(tr("Automatic EQ highest frequency"));
    m_boostSpin->setAccessibleName(tr("Automatic EQ maximum boost"));
    m_targetCombo->setAccessibleName(tr("Automatic EQ target"));
    m_preview->setAccessibleName(tr("Automatic EQ predicted response"));
    m_bandTable->setAccessibleName(tr("Automatic EQ bands"));
    m_applyBtn->setAccessibleName(tr("Apply automatic EQ"));
    m_cancelBtn->setAccessibleName(tr("Cancel automatic EQ"));
}

void AutoEqDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}
