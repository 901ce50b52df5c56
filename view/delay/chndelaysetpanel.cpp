#include "chndelaysetpanel.h"

#include "datamanager.h"
#include "delaygroupselpanel.h"
#include "delayunitconver.h"
#include "doublespinbox.h"
#include "explain.h"
#include "parambinding.h"
#include "speakertype.h"
#include "spinbox.h"
#include "textfit.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Polarity as the device may hold it: anything off zero by a thousandth counts as inverted.
constexpr double PolarityTolerance = 0.001;

QFont panelFont()
{
    return UiScale::scaledFont(12);
}

// The mute button's two icons, made once for all rows: the rows are built again when a unit
// of the other family is plugged in, and every new icon object leaves scaled pixmaps of its
// own in the style's cache.
const QIcon& muteIcon(bool muted)
{
    static const QIcon on(QStringLiteral(":/Resource/Image/volDisable.png"));
    static const QIcon off(QStringLiteral(":/Resource/Image/volEnable.png"));
    return muted ? on : off;
}

} // namespace

ChnDelaySetPanel::ChnDelaySetPanel(int chnId, QWidget* parent)
    : QWidget(parent)
    , m_chnId(chnId)
    , m_conv(DelayUnitConver::converter(chnId))
    , m_chBtn(new QPushButton(this))
    , m_groupSel(new DelayGroupSelPanel(chnId, this))
    , m_phaseBtn(new QPushButton(this))
    , m_muteBtn(new QPushButton(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_msBox(new DoubleSpinBox(this))
    , m_cmBox(new SpinBox(this))
{
    m_chBtn->setObjectName(QStringLiteral("chBtn"));
    m_chBtn->setCheckable(true);
    m_chBtn->setEnabled(false); // display only
    m_phaseBtn->setObjectName(QStringLiteral("phaseBtn"));
    m_phaseBtn->setCheckable(true);
    m_muteBtn->setObjectName(QStringLiteral("muteBtn"));
    m_muteBtn->setCheckable(true);

    // Delays 0..15 ms: the slider counts hundredths of a ms, the boxes show ms with two
    // decimals and whole cm (34 cm per ms, 0..510 cm). The bindings set the same limits.
    m_slider->setObjectName(QStringLiteral("delaySlider"));
    m_slider->setRange(0, 1500);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->installEventFilter(this);
    m_msBox->setObjectName(QStringLiteral("msBox"));
    m_msBox->setKiloNotation(false);
    m_msBox->setDecimals(2);
    m_msBox->setRange(0.0, 15.0);
    m_msBox->setSingleStep(0.01);
    m_msBox->setSuffix(QStringLiteral("ms"));
    m_msBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_msBox->setAlignment(Qt::AlignCenter);
    // Both boxes take a typed value when it is committed (Return, Enter, focus leaving): a
    // value taken at every keystroke would move the delay group through each partial number,
    // and a member clamped at 0 or 15 ms on the way would not come back.
    m_cmBox->setObjectName(QStringLiteral("cmBox"));
    m_cmBox->setRange(0, 510);
    m_cmBox->setSingleStep(1);
    m_cmBox->setSuffix(QStringLiteral("cm"));
    m_cmBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_cmBox->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_chBtn);
    top->addWidget(m_groupSel);
    top->addWidget(m_phaseBtn);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_muteBtn);
    bottom->addWidget(m_slider);
    bottom->addWidget(m_msBox);
    bottom->addWidget(m_cmBox);
    bottom->addStretch(1);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // The bindings write the model first; the panel's own slots run after them.
    const ParamKey delay = ParamKey::delay(chnId);
    m_sliderBinding = Bind::slider(m_slider, delay, 100);
    m_msBinding = Bind::spinBox(m_msBox, delay);
    m_cmBinding = Bind::spinBox(m_cmBox, delay, DelayUnitConver::CmPerMs);
    m_muteBinding =
        Bind::checkButton(m_muteBtn, ParamKey::outputOn(chnId), CheckButtonBinding::Inverted);
    m_phaseBinding = Bind::checkButton(m_phaseBtn, ParamKey::polarity(chnId));
    m_phaseBinding->setShownAs(
        [](double degrees) { return std::abs(degrees) >= PolarityTolerance ? 180.0 : 0.0; });

    connect(m_sliderBinding, &ParamBinding::edited, this, [this](double before, double requested) {
        m_delayBeforeEdit = before;
        doMsSliderValueChanged(int(std::lround(requested * 100)));
    });
    connect(m_msBinding, &ParamBinding::edited, this, [this](double before, double requested) {
        m_delayBeforeEdit = before;
        doMsSpinValueChanged(requested);
    });
    connect(m_cmBinding, &ParamBinding::edited, this, [this](double before, double requested) {
        m_delayBeforeEdit = before;
        doCmSpinValueChanged(int(std::lround(requested * DelayUnitConver::CmPerMs)));
    });
    // toggled, not clicked: the accessibility toggle calls toggle() and emits no click.
    connect(m_muteBtn, &QPushButton::toggled, this, &ChnDelaySetPanel::doMuteBtnClicked);
    connect(m_phaseBtn, &QPushButton::toggled, this, &ChnDelaySetPanel::doPhaseBtnClicked);

    if (DataManager* data = DataManager::instance()) {
        connect(data, &DataManager::outputEnableChanged, this, &ChnDelaySetPanel::syncDisplay);
        connect(data, &DataManager::dspParamLoaded, this, &ChnDelaySetPanel::syncDisplay);
        connect(data, &DataManager::speakerTypeChanged, this, &ChnDelaySetPanel::updateTexts);
        connect(data, &DataManager::phaseChanged, this, &ChnDelaySetPanel::doPhaseChanged);
    }

    retranslate();
    syncDisplay();
    resizeContents();
}

ChnDelaySetPanel::~ChnDelaySetPanel()
{
    freeze();
}

void ChnDelaySetPanel::freeze()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_slider, m_msBox, m_cmBox, m_muteBtn,
                                                      m_phaseBtn, m_groupSel})
        w->blockSignals(true);
    for (QWidget* b : m_groupSel->findChildren<QToolButton*>())
        b->blockSignals(true);
}

int ChnDelaySetPanel::delayGroup() const
{
    return m_groupSel->group();
}

void ChnDelaySetPanel::setChnBtnChecked(bool checked)
{
    m_chBtn->setChecked(checked);
}

bool ChnDelaySetPanel::isChnBtnChecked() const
{
    return m_chBtn->isChecked();
}

void ChnDelaySetPanel::resizeContents()
{
    const QSize button(UiScale::w(80), UiScale::h(35));
    const QFont font = panelFont();
    for (QPushButton* b : {m_chBtn, m_phaseBtn, m_muteBtn}) {
        b->setFixedSize(button);
        b->setFont(font);
    }
    fitChannelText();
    m_muteBtn->setIconSize(QSize(15, 12));
    m_groupSel->setFixedSize(UiScale::w(270), UiScale::h(35));
    m_groupSel->resizeContents();
    m_slider->setFixedSize(UiScale::w(180), UiScale::h(35) + 4);
    m_msBox->setFixedSize(button);
    m_msBox->setFont(font);
    m_cmBox->setFixedSize(button);
    m_cmBox->setFont(font);
}

void ChnDelaySetPanel::syncDisplay()
{
    if (DataManager* data = DataManager::instance()) {
        m_conv->setUnit(DelayUnitConver::Millisecond);
        m_conv->setValue(data->chnDelay(m_chnId));
    }
    m_sliderBinding->sync();
    m_msBinding->sync();
    m_cmBinding->sync();
    m_muteBinding->sync();
    m_phaseBinding->sync();
    updateTexts();
    update();
}

void ChnDelaySetPanel::doMuteBtnClicked(bool checked)
{
    updateTexts();
    emit muteChanged(m_chnId, !checked);
}

void ChnDelaySetPanel::doPhaseBtnClicked(bool checked)
{
    updateTexts();
    emit phaseChanged(m_chnId, checked ? 180 : 0);
}

void ChnDelaySetPanel::doMsSliderValueChanged(int value)
{
    m_conv->setUnit(DelayUnitConver::Millisecond);
    m_conv->setValue(value / 100.0);
    reportDelayEdit();
}

void ChnDelaySetPanel::doCmSpinValueChanged(int cm)
{
    m_conv->setUnit(DelayUnitConver::Centimetre);
    m_conv->setValue(cm);
    reportDelayEdit();
}

void ChnDelaySetPanel::doMsSpinValueChanged(double ms)
{
    m_conv->setUnit(DelayUnitConver::Millisecond);
    m_conv->setValue(ms);
    reportDelayEdit();
}

void ChnDelaySetPanel::reportDelayEdit()
{
    // Only right after a binding's edit: a call without one has nothing to report.
    if (!m_delayBeforeEdit)
        return;
    const double before = *m_delayBeforeEdit;
    m_delayBeforeEdit.reset();
    DataManager* data = DataManager::instance();
    // What the channel holds now, so the group moves by what this channel really moved.
    const double now = data ? data->chnDelay(m_chnId) : m_conv->ms();
    emit delayChanged(m_chnId, delayGroup(), now - before);
}

void ChnDelaySetPanel::applyDelayChange(double deltaMs)
{
    DataManager* data = DataManager::instance();
    if (!data)
        return;
    m_conv->setUnit(DelayUnitConver::Millisecond);
    m_conv->setValue(data->chnDelay(m_chnId) + deltaMs);
    writeConverter();
}

void ChnDelaySetPanel::setDelayMs(double ms)
{
    m_conv->setUnit(DelayUnitConver::Millisecond);
    m_conv->setValue(ms);
    writeConverter();
}

void ChnDelaySetPanel::writeConverter()
{
    if (DataManager* data = DataManager::instance())
        data->setValue(ParamKey::delay(m_chnId), m_conv->ms());
    // The bindings redraw on the model's change; this covers a write the device refused.
    m_sliderBinding->sync();
    m_msBinding->sync();
    m_cmBinding->sync();
}

void ChnDelaySetPanel::doPhaseChanged(int chnId)
{
    if (chnId != m_chnId)
        return;
    m_phaseBinding->sync();
    updateTexts();
}

void ChnDelaySetPanel::fitChannelText()
{
    // A long speaker role gets a smaller font on a small window rather than being cut; two
    // pixels of the button's face stay free on each side.
    const QRect room = m_chBtn->contentsRect();
    m_chBtn->setFont(
        TextFit::shrunk(panelFont(), m_chBtn->text(), room.width() - 4, room.height() - 2));
}

void ChnDelaySetPanel::updateTexts()
{
    const bool muted = m_muteBtn->isChecked();
    m_muteBtn->setText(tr("MUTE"));
    // The icon is set only when the state shown changes: texts are set again on every load.
    if (m_iconMuted != int(muted)) {
        m_iconMuted = int(muted);
        m_muteBtn->setIcon(muteIcon(muted));
    }
    m_phaseBtn->setText(m_phaseBtn->isChecked() ? tr("180°") : tr("0°"));
    DataManager* data = DataManager::instance();
    const QString speaker = speakerTypeName(data ? data->speakerType(m_chnId) : 0);
    m_chBtn->setText(QStringLiteral("%1\n%2").arg(m_chnId + 1).arg(speaker));
    fitChannelText();
    m_chBtn->setAccessibleName(tr("Output %1: %2").arg(m_chnId + 1).arg(speaker));
}

void ChnDelaySetPanel::retranslate()
{
    const int n = m_chnId + 1;
    // Names unique on the page, for screen readers.
    m_slider->setAccessibleName(tr("Output %1 delay").arg(n));
    m_msBox->setAccessibleName(tr("Output %1 delay ms").arg(n));
    m_cmBox->setAccessibleName(tr("Output %1 delay cm").arg(n));
    m_muteBtn->setAccessibleName(tr("Output %1 mute").arg(n));
    m_phaseBtn->setAccessibleName(tr("Output %1 polarity inverted").arg(n));
    explain(m_muteBtn, tr("Switches output %1 on or off, as on the main page (off: muted, its "
                          "delay is kept)")
                           .arg(n));
    updateTexts();
}

void ChnDelaySetPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

bool ChnDelaySetPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The slider's background, and its focus mark, are painted by the panel.
    if (watched == m_slider &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void ChnDelaySetPanel::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(m_slider->geometry(),
                     m_slider->hasFocus() ? QColor(255, 255, 255, 80) : QColor(45, 45, 60));
}
