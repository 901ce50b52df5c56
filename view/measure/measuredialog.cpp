/*
 * Measures outputs of the unit through a microphone, lists the results in a table and plots the
 * selected one. The measuring buttons lead to startRun(), which gathers the choices in the boxes
 * and the calibration into settings for a MeasurementRun. The run's signals come back to
 * onMeasured() for a result and to onFinished() at the end, where the run is given up. Row n of
 * the table belongs to m_results[n], so both have to grow together and in the same order. The
 * plot, saving and the hand-over to the EQ page work on the selected row and take accepted results
 * only.
 */
#include "measuredialog.h"

#include "combobox.h"
#include "configmanger.h"
#include "datamanager.h"
#include "devicefeedback.h"
#include "dialog.h"
#include "dspdevice.h"
#include "exportfile.h"
#include "filechoice.h"
#include "measurementstore.h"
#include "paramkey.h"
#include "speakertype.h"
#include "userprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInputs = 5; // source values 0..4
// Both ends of the logarithmic frequency axis. The first and last frequency labels in paintEvent()
// are the same values and have to follow a change here.
constexpr double kPlotLowHz = 20, kPlotHighHz = 20000;
// The impulse response is drawn from 2 ms before t = 0 to 50 ms after (seconds).
constexpr double kImpulseFromS = -0.002, kImpulseToS = 0.05;

// A grid step of 1, 2 or 5 times a power of ten, at least rough.
double niceStep(double rough)
{
    // Written as a negation so that NaN is caught along with zero and negative values, for which
    // the logarithm below has no usable result. A flat curve gets here with 0.
    if (!(rough > 0))
        return 1;
    // The power of ten at or below rough. For 12 it is 10, and the loop tries 10, then returns 20.
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= rough)
            return m * decade;
    // Reached when even five times the decade is too small: 7 has the decade 1, so 1, 2 and 5 fail
    // and the step is 10.
    return 10 * decade;
}

QString verdictText(Measure::Verdict v)
{
    // Without a default label a compiler can warn about a verdict added later; until it has a case
    // it reads as rejected.
    switch (v) {
    case Measure::Verdict::Good:
        return MeasureDialog::tr("Good");
    case Measure::Verdict::Poor:
        return MeasureDialog::tr("Poor");
    case Measure::Verdict::Rejected:
        break;
    }
    return MeasureDialog::tr("Rejected");
}

// The level check: a short sweep is enough to see the level and the noise.
Measure::MeasurementPlan levelPlan(const Measure::MeasurementPlan& plan)
{
    Measure::MeasurementPlan p = plan;
    // At most 32768; a plan that is shorter already keeps its length. Only the copy is changed, so
    // the next full measurement has its own length again.
    p.sweep.length = std::min(p.sweep.length, 1 << 15);
    return p;
}

} // namespace

MeasurePlot::MeasurePlot(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(300, 160);
}

// Keeps the pointer and reads through it at each repaint, so the result has to stay alive and in
// place until the next call. With null the plot shows its grid and labels without a curve.
void MeasurePlot::show(const Measure::MeasurementResult* result, View view)
{
    m_result = result;
    m_view = view;
    update();
}

// Works in four steps: the curve becomes points with x from 0 to 1 and y in the shown unit, the
// points give the value range, the range gives the grid and labels, and the curve is drawn last,
// on top of them.
void MeasurePlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(20, 22, 26));
    QFont small = font();
    // At least 6 points. A font set in pixels reports a point size of -1 and ends at 6 too.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
    p.setFont(small);
    const QFontMetricsF fm(small);
    // Room for the level labels on the left and the frequency or time labels below.
    const double left = fm.horizontalAdvance(QStringLiteral("-180")) + 12;
    const double bottom = fm.height() + 8;
    const double right = fm.horizontalAdvance(QStringLiteral("20k")) / 2 + 6;
    // Labels are centred on their lines, so the topmost one needs half a text line above the plot
    // and the last frequency half its width to the right.
    const QRectF r = QRectF(rect()).adjusted(left, fm.height() / 2 + 6, -right, -bottom);
    const QColor gridColor(48, 52, 60), labelColor(150, 156, 166), frameColor(70, 74, 82);

    std::vector<QPointF> points; // x 0..1, y value
    const bool hasCurve = m_result && !m_result->impulse.isEmpty();
    if (hasCurve && m_view == Impulse) {
        const Measure::ImpulseResponse ir = m_result->impulse.slice(kImpulseFromS, kImpulseToS);
        const double span = kImpulseToS - kImpulseFromS;
        // Maps the time window to 0..1: t = 0 lies at 0.002 / 0.052, about 0.038 of the width from
        // the left.
        for (int i = 0; i < ir.size(); ++i)
            points.emplace_back((ir.timeAt(i) - kImpulseFromS) / span, ir.samples[size_t(i)]);
    } else if (hasCurve) {
        // The level as users read it, 1/6-octave smoothed; phase and group delay as measured.
        const Measure::Response resp =
            m_view == Magnitude ? Measure::smooth(m_result->response, Measure::Smoothing::octave(6))
                                : m_result->response;
        // A reference into resp, which is a local copy and so has to live as long as v is used.
        const std::vector<double>& v = m_view == Magnitude ? resp.db
                                       : m_view == Phase   ? resp.phase
                                                           : resp.groupDelay;
        const double span = std::log(kPlotHighHz / kPlotLowHz);
        // Bounded by both sizes, since the phase or group delay may hold fewer values than there
        // are frequencies.
        for (int i = 0; i < resp.size() && i < int(v.size()); ++i) {
            const double f = resp.freqs[size_t(i)];
            // Also keeps a point at 0 Hz away from the logarithm below.
            if (f < kPlotLowHz || f > kPlotHighHz)
                continue;
            // Equal ratios take equal widths: 1000 Hz lies at ln(50) / ln(1000), about 0.57. Group
            // delay goes from seconds to the milliseconds named on the axis.
            points.emplace_back(std::log(f / kPlotLowHz) / span,
                                m_view == GroupDelay ? v[size_t(i)] * 1e3 : v[size_t(i)]);
        }
    }

    // The value range: phase always +-180 degrees, the level at most 60 dB deep.
    double lo = 0, hi = 1;
    if (points.size() >= 2) {
        lo = hi = points.front().y();
        for (const QPointF& q : points) {
            lo = std::min(lo, q.y());
            hi = std::max(hi, q.y());
        }
    }
    if (m_view == Phase) {
        lo = -180;
        hi = 180;
    } else if (m_view == Magnitude && points.size() >= 2) {
        // With a peak of 5 dB and a notch at -90 dB the range starts at -55 dB, so that one deep
        // notch does not squeeze the rest of the curve flat.
        lo = std::max(lo, hi - 60);
    }
    // Aims at about five steps: for -55 to 5 dB the rough step is 12, which becomes 20, and the
    // rounding below widens the range to -60 to 20 dB. The phase has fixed lines every 90 degrees.
    const double step = m_view == Phase ? 90 : niceStep((hi - lo) / 5);
    if (m_view != Phase) {
        lo = std::floor(lo / step) * step;
        hi = std::ceil(hi / step) * step;
    }
    // A flat curve that sits exactly on a grid line has equal ends after the rounding; one step is
    // added, since yAt() divides by the difference.
    if (hi - lo < 1e-9)
        hi = lo + step;
    // Takes lo and hi by reference, so it is to be called only once the range is settled. Larger
    // values lie higher, while widget coordinates grow downwards, hence the subtraction from the
    // bottom.
    const auto yAt = [&](double v) {
        return r.bottom() - (v - lo) / (hi - lo) * r.height();
    };

    // Grid and labels: level lines with their values, and frequency (or time) lines below.
    const int lines = int(std::lround((hi - lo) / step));
    for (int k = 0; k <= lines; ++k) {
        // Counted from lo rather than summed, and a line at zero labelled "0", not 1e-17.
        double v = lo + k * step;
        if (std::abs(v) < step * 1e-6)
            v = 0;
        const double y = yAt(v);
        p.setPen(gridColor);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(labelColor);
        p.drawText(QRectF(0, y - fm.height() / 2, left - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'g', 4));
    }
    const QString unit = m_view == Magnitude    ? tr("dB")
                         : m_view == Phase      ? tr("°")
                         : m_view == GroupDelay ? tr("ms")
                                                : QString();
    struct Tick
    {
        double x; // 0..1 across the plot
        QString text;
    };
    std::vector<Tick> ticks;
    if (m_view == Impulse) {
        const double span = kImpulseToS - kImpulseFromS;
        // Starts at 0, so the 2 ms before it carry no label; the labels run from 0 to 50 in steps
        // of 10.
        for (int ms = 0; ms <= int(kImpulseToS * 1000); ms += 10)
            ticks.push_back({(ms / 1000.0 - kImpulseFromS) / span, QString::number(ms)});
    } else {
        const double span = std::log(kPlotHighHz / kPlotLowHz);
        for (double f : {20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0})
            ticks.push_back({std::log(f / kPlotLowHz) / span,
                             f >= 1000 ? QStringLiteral("%1k").arg(f / 1000) : QString::number(f)});
    }
    for (const Tick& t : ticks) {
        const double x = r.left() + t.x * r.width();
        p.setPen(gridColor);
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        p.setPen(labelColor);
        p.drawText(QRectF(x - 30, r.bottom() + 3, 60, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   t.text);
    }
    // The axes' units: the value's at the top left, Hz or ms at the bottom right.
    p.drawText(QRectF(r.left() + 4, r.top() + 2, r.width() / 2, fm.height()),
               Qt::AlignLeft | Qt::AlignTop, unit);
    p.drawText(QRectF(r.left(), r.bottom() - fm.height() - 2, r.width() - 4, fm.height()),
               Qt::AlignRight | Qt::AlignBottom, m_view == Impulse ? tr("ms") : tr("Hz"));
    p.setPen(frameColor);
    p.drawRect(r);
    // Tested only here, so that an empty plot still has its grid, units and frame.
    if (points.size() < 2)
        return;

    QPainterPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        // Values under the 60 dB window run along the bottom edge instead of leaving the plot.
        const double y = std::clamp(points[i].y(), lo, hi);
        const QPointF at(r.left() + points[i].x() * r.width(), yAt(y));
        // A phase that wraps from +180 to -180 degrees starts a new line rather than crossing
        // the plot.
        const bool wraps =
            m_view == Phase && i > 0 && std::abs(points[i].y() - points[i - 1].y()) > 180;
        if (i == 0 || wraps)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    // The clip keeps the width of the pen inside the frame where the curve touches an edge.
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 200, 250), 1.5));
    p.drawPath(path);
}

MeasureDialog::MeasureDialog(AudioSystem* audio, QWidget* parent)
    : DialogContent(parent)
    , m_playCombo(new ComboBox(this))
    , m_micCombo(new ComboBox(this))
    , m_inputCombo(new ComboBox(this))
    , m_refCombo(new ComboBox(this))
    , m_outputCombo(new ComboBox(this))
    , m_bypassCheck(new QCheckBox(this))
    , m_levelBtn(new QPushButton(this))
    , m_measureBtn(new QPushButton(this))
    , m_measureAllBtn(new QPushButton(this))
    , m_stopBtn(new QPushButton(this))
    , m_saveBtn(new QPushButton(this))
    , m_useBtn(new QPushButton(this))
    , m_table(new QTableWidget(0, 4, this))
    , m_viewCombo(new ComboBox(this))
    , m_plot(new MeasurePlot(this))
    , m_status(new QLabel(this))
    , m_calBtn(new QPushButton(this))
    , m_calClearBtn(new QPushButton(this))
    , m_calLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("measureDialog"));
    // An audio system passed in stays the caller's and has to outlive the dialog. Without one, as
    // in open(), the dialog makes its own and keeps it for its lifetime.
    if (!audio) {
        m_ownAudio = std::make_unique<AudioSystem>();
        audio = m_ownAudio.get();
    }
    m_audio = audio;
    for (QLabel*& l : m_labels)
        l = new QLabel(this);
    auto* grid = new QGridLayout;
    // In the order of m_labels and of the two arrays in retranslate(), which pair labels and
    // fields by index. The first five go into the grid, the sixth stands above the plot.
    QWidget* fields[] = {m_playCombo, m_micCombo,    m_inputCombo,
                         m_refCombo,  m_outputCombo, m_viewCombo};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(m_labels[i], i, 0);
        grid->addWidget(fields[i], i, 1);
        m_labels[i]->setBuddy(fields[i]);
    }
    grid->addWidget(m_bypassCheck, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_levelBtn, m_measureBtn, m_measureAllBtn, m_stopBtn})
        buttons->addWidget(b);
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(m_labels[5]);
    viewRow->addWidget(m_viewCombo, 1);
    m_labels[5]->setBuddy(m_viewCombo);
    auto* resultButtons = new QHBoxLayout;
    resultButtons->addWidget(m_saveBtn);
    resultButtons->addWidget(m_useBtn);
    auto* calRow = new QHBoxLayout;
    calRow->addWidget(m_calLabel, 1);
    calRow->addWidget(m_calBtn);
    calRow->addWidget(m_calClearBtn);
    m_calLabel->setWordWrap(true);
    // The label shows header lines read from the calibration file, which are not to be taken as
    // rich text.
    m_calLabel->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(calRow);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->addWidget(m_table, 1);
    layout->addLayout(viewRow);
    layout->addWidget(m_plot, 2);
    layout->addLayout(resultButtons);

    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Added without text, which retranslate() fills in. The item data is the source value that
    // startRun() passes on.
    for (int i = 0; i < kInputs; ++i)
        m_inputCombo->addItem(QString(), i);
    m_inputCombo->setCurrentIndex(2);
    // The index of an item is cast to MeasurePlot::View in showSelected(), so the names in
    // retranslate() have to follow the order of that enum.
    for (int i = 0; i < 4; ++i)
        m_viewCombo->addItem(QString(), i);
    m_status->setWordWrap(true);

    connect(m_levelBtn, &QPushButton::clicked, this, &MeasureDialog::doLevelClicked);
    connect(m_measureBtn, &QPushButton::clicked, this, &MeasureDialog::doMeasureClicked);
    connect(m_measureAllBtn, &QPushButton::clicked, this, &MeasureDialog::doMeasureAllClicked);
    connect(m_stopBtn, &QPushButton::clicked, this, &MeasureDialog::doStopClicked);
    connect(m_saveBtn, &QPushButton::clicked, this, &MeasureDialog::doSaveClicked);
    connect(m_useBtn, &QPushButton::clicked, this, &MeasureDialog::doUseClicked);
    connect(m_calBtn, &QPushButton::clicked, this, &MeasureDialog::doCalibrationClicked);
    connect(m_calClearBtn, &QPushButton::clicked, this, &MeasureDialog::doClearCalibrationClicked);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        showSelected();
        updateButtons();
    });
    connect(m_viewCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { showSelected(); });
    // The order matters: retranslate() names only the output items that exist by then, and it also
    // shows the calibration, so both are loaded before it. The buttons depend on the filled lists
    // and come last.
    fillDevices();
    fillOutputs();
    loadRememberedCalibration();
    retranslate();
    updateButtons();
}

// Done in the body, before the members are destroyed, so the run can still use the audio system
// the dialog may own.
MeasureDialog::~MeasureDialog()
{
    // The run restores the unit itself when destroyed mid-way.
    m_run.reset();
}

void MeasureDialog::open()
{
    // A measurement plays through the unit and switches its outputs: nothing to do without it.
    if (DSPDevice::refuseWithoutDevice())
        return;
    auto* content = new MeasureDialog;
    auto* frame = new Dialog(content, tr("Measure"));
    frame->setVisible(true);
}

QSize MeasureDialog::contentSize() const
{
    return {760, 820};
}

bool MeasureDialog::canClose() const
{
    // The unit must get its settings back first: stop, then close.
    return !isRunning();
}

// Clearing the boxes loses their choice, so the ids of the chosen devices are read first and
// looked up again once the lists are filled.
void MeasureDialog::fillDevices()
{
    const QString play = m_playCombo->currentData().toString();
    const QString mic = m_micCombo->currentData().toString();
    m_playCombo->clear();
    m_micCombo->clear();
    for (const AudioDeviceInfo& d : m_audio->devices()) {
        QComboBox* c = d.direction == AudioDirection::Playback ? m_playCombo : m_micCombo;
        c->addItem(d.name, d.id);
        // The last match in the list wins: a virtual device listed after the default one is
        // preselected.
        if (d.isDefault || d.backend == QLatin1String("virtual"))
            c->setCurrentIndex(c->count() - 1);
    }
    // The earlier choice goes before the preselection, provided the device is still listed;
    // otherwise findData() gives -1 and the preselection stays.
    for (auto [c, id] : {std::pair{m_playCombo, play}, std::pair{m_micCombo, mic}}) {
        const int i = c->findData(id);
        if (i >= 0)
            c->setCurrentIndex(i);
    }
}

void MeasureDialog::fillOutputs()
{
    // Without a device both lists stay empty, and updateButtons() then keeps the measuring buttons
    // disabled. The item data counts outputs from 0, the shown names from 1.
    const DSPDevice* dev = DSPDevice::current();
    const int n = dev ? dev->outputCount() : 0;
    for (QComboBox* c : {m_refCombo, m_outputCombo}) {
        c->clear();
        for (int i = 0; i < n; ++i)
            c->addItem(QString(), i);
    }
}

void MeasureDialog::retranslate()
{
    // QT_TR_NOOP only marks the texts for the translation tools; they are translated in the loop
    // below, once as label and once as accessible name.
    const char* labels[] = {QT_TR_NOOP("Playback device"),   QT_TR_NOOP("Microphone"),
                            QT_TR_NOOP("DSP input"),         QT_TR_NOOP("Reference output"),
                            QT_TR_NOOP("Output to measure"), QT_TR_NOOP("Curve")};
    QWidget* fields[] = {m_playCombo, m_micCombo,    m_inputCombo,
                         m_refCombo,  m_outputCombo, m_viewCombo};
    for (int i = 0; i < 6; ++i) {
        m_labels[i]->setText(tr(labels[i]));
        fields[i]->setAccessibleName(tr(labels[i]));
    }
    const QString inputs[kInputs] = {tr("High-level input"), tr("Low-level input (AUX)"),
                                     tr("Bluetooth / AUX"), tr("SPDIF (optical)"), tr("Coaxial")};
    for (int i = 0; i < kInputs; ++i)
        m_inputCombo->setItemText(i, inputs[i]);
    const QString views[4] = {tr("Magnitude"), tr("Phase"), tr("Group delay"), tr("Impulse")};
    for (int i = 0; i < 4; ++i)
        m_viewCombo->setItemText(i, views[i]);
    for (QComboBox* c : {m_refCombo, m_outputCombo})
        for (int i = 0; i < c->count(); ++i)
            c->setItemText(i, tr("Output %1").arg(i + 1));
    m_bypassCheck->setText(tr("Measure without the output's EQ, delay and polarity"));
    m_levelBtn->setText(tr("Level check"));
    m_measureBtn->setText(tr("Measure"));
    m_measureAllBtn->setText(tr("Measure all"));
    m_stopBtn->setText(tr("Stop"));
    m_saveBtn->setText(tr("Save..."));
    m_useBtn->setText(tr("Use on the EQ page"));
    m_calBtn->setText(tr("Microphone calibration..."));
    m_calClearBtn->setText(tr("Clear calibration"));
    // Runs after the texts are set, since it copies them. The cast holds because each widget
    // listed is a check box or push button; another kind of widget must not be added here.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_bypassCheck, m_levelBtn, m_measureBtn, m_measureAllBtn,
                                         m_stopBtn, m_saveBtn, m_useBtn, m_calBtn, m_calClearBtn})
        w->setAccessibleName(static_cast<QAbstractButton*>(w)->text());
    m_table->setHorizontalHeaderLabels(
        {tr("Output"), tr("Result"), tr("Arrival (ms)"), tr("SNR (dB)")});
    m_table->setAccessibleName(tr("Results"));
    m_plot->setAccessibleName(tr("Measured curve"));
    m_calLabel->setAccessibleName(tr("Calibration in use"));
    // The calibration text is put together from translated parts and has to be built anew for the
    // new language.
    showCalibration();
}

void MeasureDialog::loadRememberedCalibration()
{
    ConfigManger* settings = ConfigManger::instance();
    const QString path = settings ? settings->micCalibrationFile() : QString();
    if (path.isEmpty())
        return;
    // Kept in the settings: the file may be back (a card put in again) when the dialog opens
    // the next time.
    Measure::MicCalibration cal;
    QString error = DeviceFeedback::specialFileText(path);
    // A missing file gets its own message in place of whatever the check above gave. The file is
    // loaded only if it exists and that check had no objection.
    if (!QFileInfo::exists(path))
        error = tr("The microphone calibration file %1 is missing; measuring without it.")
                    .arg(QDir::toNativeSeparators(path));
    else if (error.isEmpty() && !cal.load(path, &error))
        error = tr("%1\nMeasuring without a calibration.").arg(error);
    if (!error.isEmpty()) {
        m_status->setText(error);
        return;
    }
    // Set together and only on success: the rest of the dialog takes an empty m_calPath as no
    // calibration.
    m_calibration = cal;
    m_calPath = path;
}

void MeasureDialog::showCalibration()
{
    if (m_calPath.isEmpty()) {
        m_calLabel->setText(tr("No microphone calibration: the microphone's own response "
                               "stays in the measurements."));
        return;
    }
    const QString angle = m_calibration.angle() == Measure::MicCalibration::Angle::Ninety
                              ? tr("90°: microphone pointing up")
                              : tr("0°: microphone pointing at the speaker");
    QString text = tr("Calibration: %1 (%2)").arg(QFileInfo(m_calPath).fileName(), angle);
    // The header lines of the file follow on lines of their own, so the user can tell which
    // calibration was read.
    for (const QString& line : m_calibration.header())
        text += QLatin1Char('\n') + line;
    m_calLabel->setText(text);
}

void MeasureDialog::doCalibrationClicked()
{
    if (isRunning())
        return;
    const QString path = FileChoice::openFileName(
        tr("Microphone Calibration"), tr("Calibration file (*.txt *.cal *.frd);;All files (*)"));
    // Ends here for a cancelled choice, which gives an empty path, and for a file that was
    // refused.
    if (path.isEmpty() || DeviceFeedback::refuseUnlessRegular(path))
        return;
    // Loaded into a local object, so that a file that fails half-way cannot damage the calibration
    // in use.
    Measure::MicCalibration cal;
    QString error;
    if (!cal.load(path, &error)) {
        // The calibration in use stays.
        m_status->setText(tr("%1\nThe calibration in use is kept.").arg(error));
        return;
    }
    // Takes effect with the next startRun(), which passes the calibration on with the settings.
    // Results already in the table stay as they are.
    m_calibration = cal;
    m_calPath = path;
    if (ConfigManger* settings = ConfigManger::instance())
        settings->setMicCalibrationFile(path);
    showCalibration();
    m_status->setText(tr("The next measurements take %1 out.").arg(QFileInfo(path).fileName()));
    updateButtons();
}

void MeasureDialog::doClearCalibrationClicked()
{
    // Object, path and setting are cleared together. The empty setting makes
    // loadRememberedCalibration() return early the next time the dialog opens.
    m_calibration = Measure::MicCalibration();
    m_calPath.clear();
    if (ConfigManger* settings = ConfigManger::instance())
        settings->setMicCalibrationFile(QString());
    showCalibration();
    updateButtons();
}

void MeasureDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}

// The common way into a measurement for the level check, one output and all outputs. Returns false
// if nothing was started; the status line gives the reason when the run itself refuses.
bool MeasureDialog::startRun(const QList<int>& outputs, bool levelCheck)
{
    if (isRunning() || outputs.isEmpty())
        return false;
    MeasurementRun::Settings s;
    s.playbackDevice = m_playCombo->currentData().toString();
    s.captureDevice = m_micCombo->currentData().toString();
    // The level check differs only in this plan and in m_levelCheck, which decides how the results
    // are shown.
    s.plan = levelCheck ? levelPlan(m_plan) : m_plan;
    s.routing.reference = m_refCombo->currentData().toInt();
    s.routing.source = m_inputCombo->currentData().toInt();
    s.routing.bypassOwnSettings = m_bypassCheck->isChecked();
    s.analysis.calibration = m_calibration;
    // Stored in m_run before start() is called, because onFinished() takes the run out of it.
    m_run = std::make_unique<MeasurementRun>(m_audio, DataManager::instance());
    connect(m_run.get(), &MeasurementRun::outputStarted, this, [this](int output) {
        m_status->setText(m_levelCheck ? tr("Level check on output %1 ...").arg(output + 1)
                                       : tr("Measuring output %1 ...").arg(output + 1));
    });
    connect(m_run.get(), &MeasurementRun::outputMeasured, this, &MeasureDialog::onMeasured);
    connect(m_run.get(), &MeasurementRun::finished, this, &MeasureDialog::onFinished);
    // Set before start(), since the handlers connected above read it and may be called from within
    // that call.
    m_levelCheck = levelCheck;
    QString error;
    if (!m_run->start(s, outputs, &error)) {
        m_status->setText(error);
        m_run.reset();
        return false;
    }
    updateButtons();
    emit stateChanged();
    return true;
}

void MeasureDialog::doLevelClicked()
{
    // A list of one: the chosen output, counted from 0. The check boxes and lists are read in
    // startRun().
    startRun({m_outputCombo->currentData().toInt()}, true);
}

void MeasureDialog::doMeasureClicked()
{
    startRun({m_outputCombo->currentData().toInt()}, false);
}

void MeasureDialog::doMeasureAllClicked()
{
    QList<int> outputs;
    DataManager* data = DataManager::instance();
    // Output i takes part if its speaker type, rounded to a whole number, is not 0: the types 1, 0
    // and 3 give the outputs 0 and 2. Without a data manager the list stays empty and the message
    // below appears.
    for (int i = 0; data && i < m_outputCombo->count(); ++i)
        if (int(std::lround(data->value(ParamKey::speakerType(i)))) != 0)
            outputs << i;
    if (outputs.isEmpty()) {
        m_status->setText(tr("No output has a speaker type."));
        return;
    }
    startRun(outputs, false);
}

void MeasureDialog::doStopClicked()
{
    // The run is not dropped here. onFinished() does that, and it shows an end without an error
    // text as stopped.
    if (m_run)
        m_run->cancel();
}

void MeasureDialog::onMeasured(int output, const Measure::MeasurementResult& result)
{
    // A level check only reports in the status line; it adds no row and leaves an earlier
    // measurement of the same output alone.
    if (m_levelCheck) {
        QString text = tr("Output %1: microphone peak %2 dBFS, SNR %3 dB.")
                           .arg(output + 1)
                           .arg(result.recordingPeakDbfs, 0, 'f', 1)
                           .arg(result.snrDb, 0, 'f', 1);
        if (!result.messages.isEmpty())
            text += QLatin1Char('\n') + result.messages.join(QLatin1Char('\n'));
        m_status->setText(text);
        return;
    }
    // A new measurement of an output replaces the one listed.
    auto it =
        std::find_if(m_results.begin(), m_results.end(),
                     [output](const MeasurementRun::Result& r) { return r.output == output; });
    int row;
    if (it != m_results.end()) {
        // The index in m_results is also the table row, so the old row is written over and the
        // order stays.
        row = int(it - m_results.begin());
        it->result = result;
    } else {
        // Result and row are added together to keep the indices equal. Adding may move the stored
        // results while the plot still points at one; selecting the new row below hands it a valid
        // pointer before it paints again.
        row = int(m_results.size());
        m_results.push_back({output, result});
        m_table->insertRow(row);
    }
    // The arrival is kept in seconds and shown in ms: 0.00512 becomes 5.120. A rejected result
    // leaves both number cells empty, so that nobody relies on them.
    const QString cells[4] = {
        tr("Output %1").arg(output + 1), verdictText(result.verdict),
        result.accepted() ? QString::number(result.peakArrival * 1e3, 'f', 3) : QString(),
        result.accepted() ? QString::number(result.snrDb, 'f', 1) : QString()};
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // The messages that explain the verdict hang on the result cell.
        if (c == 1 && !result.messages.isEmpty())
            item->setToolTip(result.messages.join(QLatin1Char('\n')));
        // The table takes ownership of the item and deletes the one it replaces.
        m_table->setItem(row, c, item);
    }
    m_table->selectRow(row);
}

void MeasureDialog::onFinished(bool ok, const QString& error)
{
    // A level check that went well keeps its reading in the status line. Otherwise there are three
    // endings: done, stopped when there is no error text, or the error itself.
    if (!m_levelCheck || !ok)
        m_status->setText(ok                ? tr("Done. The DSP has its settings back.")
                          : error.isEmpty() ? tr("Stopped. The DSP has its settings back.")
                                            : tr("%1\nThe DSP has its settings back.").arg(error));
    // Deleted later: the run is still inside its own signal.
    m_run.release()->deleteLater();
    updateButtons();
    emit stateChanged();
    emit runFinished();
}

// The pointer leads into m_results and is good only until that list changes, so callers fetch it
// anew instead of keeping it.
const MeasurementRun::Result* MeasureDialog::selected() const
{
    // Whole rows are selected, one at a time, so the first item is enough to tell the row.
    const QList<QTableWidgetItem*> items = m_table->selectedItems();
    if (items.isEmpty())
        return nullptr;
    const int row = items.first()->row();
    return row >= 0 && row < int(m_results.size()) ? &m_results[size_t(row)] : nullptr;
}

void MeasureDialog::showSelected()
{
    const MeasurementRun::Result* r = selected();
    // A rejected result is passed as null and leaves the plot without a curve, although its row
    // can be selected.
    m_plot->show(r && r->result.accepted() ? &r->result : nullptr,
                 MeasurePlot::View(m_viewCombo->currentIndex()));
}

void MeasureDialog::updateButtons()
{
    const bool running = isRunning();
    // A run needs an entry in each of the three lists, as startRun() reads the device ids and the
    // output from their current items.
    const bool hasDevices =
        m_playCombo->count() > 0 && m_micCombo->count() > 0 && m_outputCombo->count() > 0;
    // startRun() reads these boxes once at the beginning; a change during the run would not reach
    // it, so they are locked.
    for (QWidget* w : std::initializer_list<QWidget*>{m_playCombo, m_micCombo, m_inputCombo,
                                                      m_refCombo, m_outputCombo, m_bypassCheck})
        w->setEnabled(!running);
    for (QPushButton* b : {m_levelBtn, m_measureBtn, m_measureAllBtn})
        b->setEnabled(!running && hasDevices);
    m_stopBtn->setEnabled(running);
    const MeasurementRun::Result* r = selected();
    // Saving and using wait for the end of the run and need an accepted result in the selected
    // row.
    const bool usable = !running && r && r->result.accepted();
    m_saveBtn->setEnabled(usable);
    m_useBtn->setEnabled(usable);
    m_calBtn->setEnabled(!running);
    m_calClearBtn->setEnabled(!running && !m_calPath.isEmpty());
}

void MeasureDialog::doSaveClicked()
{
    const MeasurementRun::Result* r = selected();
    // Tested here too, so that the slot holds its own condition and does not depend on the state
    // of the button.
    if (!r || !r->result.accepted())
        return;
    const QString path = UserPrompts::current()->saveFileName(
        tr("Save Measurement"), tr("output%1.txt").arg(r->output + 1),
        tr("Measurement text (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    // The impulse response goes beside the text file under the same name. Only the last suffix is
    // replaced: left.front.txt gives left.front.wav.
    const QFileInfo fi(path);
    const QString wav =
        fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".wav");
    QString error;
    const QStringList notes{QStringLiteral("RUVO measurement of output %1").arg(r->output + 1)};
    // The text is written first, and the WAV file only if that worked. Either failure ends in the
    // same message line.
    if (!Measure::ExportFile::writeResponseText(path, r->result.response, notes, &error) ||
        !Measure::ExportFile::writeImpulseWav(wav, r->result.impulse, &error)) {
        m_status->setText(error);
        return;
    }
    m_status->setText(tr("Saved %1 and %2.").arg(fi.fileName(), QFileInfo(wav).fileName()));
}

void MeasureDialog::doUseClicked()
{
    const MeasurementRun::Result* r = selected();
    if (!r || !r->result.accepted())
        return;
    // The response as measured: the 1/6-octave smoothing of the magnitude plot is done on a copy
    // while painting and does not reach the EQ page.
    const Measure::Response& resp = r->result.response;
    FrequencyResponse fr;
    for (int i = 0; i < resp.size(); ++i) {
        fr.freqs << resp.freqs[size_t(i)];
        fr.db << resp.db[size_t(i)];
        // The phase may be shorter than the response, or empty; the points beyond its end are
        // passed on with frequency and level only.
        if (size_t(i) < resp.phase.size())
            fr.phase << resp.phase[size_t(i)];
    }
    // Stored under the output's number from 0, while the name shown to the user counts from 1.
    MeasurementStore::instance()->setMeasurement(r->output, fr,
                                                 tr("measured output %1").arg(r->output + 1));
    m_status->setText(tr("Output %1's measurement is on the EQ page.").arg(r->output + 1));
}
