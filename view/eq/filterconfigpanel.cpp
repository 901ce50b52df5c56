#include "filterconfigpanel.h"

#include "biquad.h"
#include "combobox.h"
#include "datamanager.h"
#include "filterenablebtn.h"
#include "imagelayout.h"
#include "lineedit.h"
#include "outputchannel.h"
#include "parambinding.h"
#include "paramkey.h"
#include "spinbox.h"
#include "uiscale.h"
#include "undogesture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int IsoCount = int(std::size(IsoThirdOctave));
constexpr int CharacteristicCount = 3; // Butterworth, Bessel, Linkwitz
constexpr int MaxOrder = 8;            // 48 dB per octave
// Orders at or below this mean "filter off" (the device keeps floats).
constexpr double OffThreshold = 0.001;
// Slope shown before the device has said anything: order 2, 12 dB per octave.
constexpr int DefaultSlopeIndex = 1;

// The names a screen reader gives the controls; both filters sit on one page, so each name
// says which one it belongs to.
struct Names
{
    const char* title;
    const char* on;
    const char* freq;
    const char* freqBox;
    const char* charac;
    const char* characList;
    const char* slope;
    const char* slopeList;
};

const Names HighPassNames{
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High Pass"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High pass on"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High pass frequency"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High pass frequency in Hz"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High pass characteristic"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High pass characteristic list"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High pass slope"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "High pass slope list"),
};

const Names LowPassNames{
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low Pass"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low pass on"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low pass frequency"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low pass frequency in Hz"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low pass characteristic"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low pass characteristic list"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low pass slope"),
    QT_TRANSLATE_NOOP("FilterConfigPanel", "Low pass slope list"),
};

// Shown next to a slope the characteristic has no filter for (a unit may hold Linkwitz with an
// odd order): what the curve draws instead.
const char* const UndefinedSlopeNote = QT_TRANSLATE_NOOP(
    "FilterConfigPanel", "Linkwitz-Riley filters have even slopes only; drawn as %1");

QString slopeText(int index)
{
    return QStringLiteral("-%1 dB/Out").arg(6 * (index + 1));
}

// The nearest slope index the characteristic has a filter for, moving on from index in the
// direction it came from (from: the index before the move).
int definedSlopeIndex(int characteristic, int index, int from)
{
    if (CurveMath::isDefinedCrossover(characteristic, index + 1))
        return index;
    const int step = index >= from ? 1 : -1;
    const int next = index + step;
    if (next >= 0 && next < MaxOrder && CurveMath::isDefinedCrossover(characteristic, next + 1))
        return next;
    return std::clamp(index - step, 0, MaxOrder - 1);
}

QString translated(const char* source)
{
    return QCoreApplication::translate("FilterConfigPanel", source);
}

// The slider position of a frequency: the last ISO centre at or below it. Below 20 Hz this is
// -1, which the slider shows as its minimum.
int isoIndexOf(int hz)
{
    const int* end = IsoThirdOctave + IsoCount;
    return int(std::upper_bound(IsoThirdOctave, end, hz) - IsoThirdOctave) - 1;
}

QLabel* rowLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("nLabel")); // the style sheet's row label
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QSlider* rowSlider(const char* name, int max, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(0, max);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return slider;
}

ComboBox* rowComboBox(const char* name, QWidget* parent)
{
    auto* box = new ComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setMarkerVisible(false);
    box->setTextAlignment(Qt::AlignCenter);
    return box;
}

} // namespace

FilterConfigPanel::FilterConfigPanel(bool lowPass, QWidget* parent)
    : QFrame(parent)
    , m_band(lowPass ? ParamKey::LpfBand : ParamKey::HpfBand)
    , m_data(DataManager::instance())
    , m_titleLayout(new QHBoxLayout)
    , m_grid(new QGridLayout)
    , m_title(new QLabel(this))
    , m_enableBtn(new FilterEnableBtn(this))
    , m_freqLabel(rowLabel(this))
    , m_freqSlider(rowSlider("freqSlider", IsoCount - 1, this))
    , m_freqSpinBox(new SpinBox(this))
    , m_characLabel(rowLabel(this))
    , m_typeSlider(rowSlider("typeSlider", CharacteristicCount - 1, this))
    , m_typeComboBox(rowComboBox("typeComboBox", this))
    , m_slopeLabel(rowLabel(this))
    , m_slopeSlider(rowSlider("slopeSlider", MaxOrder - 1, this))
    , m_slopeComboBox(rowComboBox("slopeComboBox", this))
{
    setObjectName(QStringLiteral("FilterConfigPanel"));
    resize(437, 146);

    m_title->setObjectName(QStringLiteral("title"));
    m_enableBtn->setObjectName(QStringLiteral("enableBtn"));
    m_enableBtn->setCheckable(true);

    m_freqSpinBox->setObjectName(QStringLiteral("freqSpinBox"));
    m_freqSpinBox->setRange(IsoThirdOctave[0], IsoThirdOctave[IsoCount - 1]);
    m_freqSpinBox->setSuffix(QStringLiteral("Hz"));
    m_freqSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_freqSpinBox->setAlignment(Qt::AlignCenter);

    // Names of the characteristics and slopes are the same in every language.
    m_typeComboBox->addItems(
        {QStringLiteral("Butterworth"), QStringLiteral("Bessel"), QStringLiteral("Linkwitz")});
    for (int index = 0; index < MaxOrder; ++index)
        m_slopeComboBox->addItem(slopeText(index));
    m_slopeComboBox->setCurrentIndex(DefaultSlopeIndex);
    m_slopeSlider->setValue(DefaultSlopeIndex);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_titleLayout->addWidget(m_title);
    m_titleLayout->addStretch(1);
    m_titleLayout->addWidget(m_enableBtn);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->addWidget(m_freqLabel, 0, 0);
    m_grid->addWidget(m_freqSlider, 0, 1);
    m_grid->addWidget(m_freqSpinBox, 0, 2);
    m_grid->addWidget(m_characLabel, 1, 0);
    m_grid->addWidget(m_typeSlider, 1, 1);
    m_grid->addWidget(m_typeComboBox, 1, 2);
    m_grid->addWidget(m_slopeLabel, 2, 0);
    m_grid->addWidget(m_slopeSlider, 2, 1);
    m_grid->addWidget(m_slopeComboBox, 2, 2);
    m_grid->setColumnStretch(1, 1);
    layout->addLayout(m_titleLayout);
    layout->addLayout(m_grid);
    layout->addStretch(1);

    // Keys of the selected channel's band, asked again on every redraw and edit.
    const int band = m_band;
    const auto key = [band](ParamKey (*make)(int, int)) {
        return [band, make] {
            const DataManager* data = DataManager::instance();
            return make(data ? data->selectedChannelId() : -1, band);
        };
    };
    // A Q far above the three characteristics (a device image from elsewhere) shows the last.
    const auto characteristic = [](double t) {
        return std::clamp(t, 0.0, double(CharacteristicCount - 1));
    };
    if (m_data) {
        m_freqBinding = Bind::spinBox(m_freqSpinBox, key(&ParamKey::bandFreq));
        m_typeSliderBinding = Bind::slider(m_typeSlider, key(&ParamKey::filterCharacteristic));
        m_typeSliderBinding->setShownAs(characteristic);
        m_typeBoxBinding = Bind::comboBox(m_typeComboBox, key(&ParamKey::filterCharacteristic));
        m_typeBoxBinding->setShownAs(characteristic);
    }

    // Connected after the bindings: these run once a bound edit has reached the model.
    for (QSlider* s : {m_freqSlider, m_typeSlider, m_slopeSlider})
        UndoGesture::followSlider(s);
    connect(m_freqSlider, &QSlider::valueChanged, this, &FilterConfigPanel::doFreqSliderChanged);
    connect(m_freqSpinBox, &SpinBox::valueChanged, this, &FilterConfigPanel::doFreqSpinBoxChanged);
    connect(m_typeSlider, &QSlider::valueChanged, this, &FilterConfigPanel::doTypeSliderChanged);
    connect(m_typeComboBox, &QComboBox::currentIndexChanged, this,
            &FilterConfigPanel::doTypeComboBoxChanged);
    connect(m_slopeSlider, &QSlider::valueChanged, this, &FilterConfigPanel::doSlopeSliderChanged);
    connect(m_slopeComboBox, &QComboBox::currentIndexChanged, this,
            &FilterConfigPanel::doSlopeComboBoxChanged);
    // toggled, not clicked: the accessibility toggle calls toggle() and emits no click.
    connect(m_enableBtn, &FilterEnableBtn::toggled, this, &FilterConfigPanel::doEnableClicked);

    if (m_data) {
        connect(m_data, &DataManager::eqParamChanged, this, &FilterConfigPanel::syncDisplay);
        connect(m_data, &DataManager::dspParamLoaded, this, &FilterConfigPanel::syncDisplay);
        connect(m_data, &DataManager::selectedChannelChanged, this,
                &FilterConfigPanel::doSelectedChannelChanged);
    }

    retranslate();
    syncDisplay();
    resizeContents();
}

void FilterConfigPanel::resizeContents()
{
    const int rowHeight = UiScale::h(26);
    layout()->setContentsMargins(UiScale::w(8), UiScale::h(6), UiScale::w(8), UiScale::h(6));
    layout()->setSpacing(UiScale::h(8));
    m_grid->setHorizontalSpacing(UiScale::w(6));
    m_grid->setVerticalSpacing(UiScale::h(8));

    QFont titleFont = UiScale::scaledFont(16);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_enableBtn->setFixedSize(UiScale::w(64), UiScale::h(24));
    m_enableBtn->setFont(UiScale::scaledFont(12));

    const QFont font = UiScale::scaledFont(12);
    for (QLabel* label : {m_freqLabel, m_characLabel, m_slopeLabel}) {
        label->setFont(font);
        label->setFixedHeight(rowHeight);
    }
    // The groove and handle need a few pixels more than the boxes beside them.
    for (QSlider* slider : {m_freqSlider, m_typeSlider, m_slopeSlider}) {
        slider->setMinimumWidth(UiScale::w(50));
        slider->setFixedHeight(rowHeight);
    }
    // Wide enough for "20000Hz", "Butterworth" and "-48 dB/Out" in the row font.
    m_freqSpinBox->setFixedSize(UiScale::w(104), rowHeight);
    m_freqSpinBox->setFont(font);
    for (ComboBox* box : {m_typeComboBox, m_slopeComboBox}) {
        box->setFixedSize(UiScale::w(104), rowHeight);
        box->setFont(font);
    }
}

void FilterConfigPanel::syncDisplay()
{
    if (m_data)
        display(m_data->selectedChannel());
}

void FilterConfigPanel::doSelectedChannelChanged(OutputChannel* chn)
{
    display(chn);
}

void FilterConfigPanel::display(OutputChannel* chn)
{
    if (!chn)
        return;
    const QSignalBlocker b1(m_enableBtn);
    const QSignalBlocker b2(m_freqSlider);
    const QSignalBlocker b3(m_freqSpinBox);
    const QSignalBlocker b4(m_typeSlider);
    const QSignalBlocker b5(m_typeComboBox);
    const QSignalBlocker b6(m_slopeSlider);
    const QSignalBlocker b7(m_slopeComboBox);

    // The box clamps a frequency outside 20..20000 Hz for display; nothing is written back.
    if (m_freqBinding)
        m_freqBinding->sync();
    m_freqSlider->setValue(std::max(isoIndexOf(chn->freq(m_band)), m_freqSlider->minimum()));
    if (m_typeSliderBinding)
        m_typeSliderBinding->sync();
    if (m_typeBoxBinding)
        m_typeBoxBinding->sync();

    const double order = chn->filterOrder(m_band);
    const bool on = order > OffThreshold; // false for NaN as well
    m_enableBtn->setChecked(on);
    setGridEnabled(on);
    if (on) {
        // Orders above 8 show the steepest slope; halves round away from zero.
        const int n = std::clamp(int(std::round(std::min(order, double(MaxOrder)))), 1, MaxOrder);
        m_slopeSlider->setValue(n - 1);
        m_slopeComboBox->setCurrentIndex(n - 1);
    }
    updateSlopeChoices();
}

int FilterConfigPanel::characteristic() const
{
    return std::max(0, m_typeComboBox->currentIndex());
}

void FilterConfigPanel::updateSlopeChoices()
{
    // The pick list offers the slopes the characteristic has filters for; the slider steps
    // over the others (see doSlopeSliderChanged).
    const int t = characteristic();
    if (auto* model = qobject_cast<QStandardItemModel*>(m_slopeComboBox->model()))
        for (int i = 0; i < MaxOrder && i < model->rowCount(); ++i)
            model->item(i)->setEnabled(CurveMath::isDefinedCrossover(t, i + 1));

    // A slope held without a filter of its own is shown as it is, marked.
    const int shown = m_slopeComboBox->currentIndex();
    const bool undefined = shown >= 0 && !CurveMath::isDefinedCrossover(t, shown + 1);
    const QString note = undefined
                             ? translated(UndefinedSlopeNote)
                                   .arg(slopeText(CurveMath::drawnCrossoverOrder(t, shown + 1) - 1))
                             : QString();
    m_slopeComboBox->setToolTip(note);
    m_slopeComboBox->setAccessibleDescription(note);
    m_slopeSlider->setAccessibleDescription(note);
    LineEdit* text = m_slopeComboBox->innerLineEdit();
    if (text && text->property("undefined").toBool() != undefined) {
        text->setProperty("undefined", undefined); // the style sheet marks it
        text->style()->unpolish(text);
        text->style()->polish(text);
        text->update();
    }
}

bool FilterConfigPanel::isSlopeMarked() const
{
    const LineEdit* text = m_slopeComboBox->innerLineEdit();
    return text && text->property("undefined").toBool();
}

void FilterConfigPanel::doSlopeComboBoxChanged(int index)
{
    if (index < 0)
        return;
    // The list offers no undefined slope; one set another way moves on to a defined one.
    chooseSlope(definedSlopeIndex(characteristic(), index, m_slopeSlider->value()));
}

void FilterConfigPanel::doSlopeSliderChanged(int index)
{
    if (index < 0)
        return;
    // Linkwitz: a step onto an odd order goes on to the next even one in the same direction.
    chooseSlope(definedSlopeIndex(characteristic(), index, m_slopeComboBox->currentIndex()));
}

void FilterConfigPanel::chooseSlope(int index)
{
    {
        const QSignalBlocker b1(m_slopeSlider);
        const QSignalBlocker b2(m_slopeComboBox);
        m_slopeSlider->setValue(index);
        m_slopeComboBox->setCurrentIndex(index);
    }
    updateSlopeChoices();
    // While the filter is off the choice waits for the switch.
    if (m_enableBtn->isChecked() && m_data)
        m_data->setFilterOrder(m_band, index + 1);
}

void FilterConfigPanel::doTypeComboBoxChanged(int index)
{
    if (index < 0)
        return;
    {
        const QSignalBlocker blocker(m_typeSlider);
        if (m_typeSliderBinding)
            m_typeSliderBinding->sync();
    }
    characteristicChosen();
}

void FilterConfigPanel::doTypeSliderChanged(int index)
{
    if (index < 0)
        return;
    {
        const QSignalBlocker blocker(m_typeComboBox);
        if (m_typeBoxBinding)
            m_typeBoxBinding->sync();
    }
    characteristicChosen();
}

void FilterConfigPanel::characteristicChosen()
{
    // The user chose Linkwitz for an odd slope: the filter takes the even slope the curve
    // draws for it, so what is heard is what is shown.
    const int shown = m_slopeComboBox->currentIndex();
    const int t = characteristic();
    if (shown >= 0 && !CurveMath::isDefinedCrossover(t, shown + 1))
        chooseSlope(CurveMath::drawnCrossoverOrder(t, shown + 1) - 1);
    else
        updateSlopeChoices();
}

void FilterConfigPanel::doFreqSpinBoxChanged(int hz)
{
    const QSignalBlocker blocker(m_freqSlider);
    m_freqSlider->setValue(std::max(isoIndexOf(hz), m_freqSlider->minimum()));
}

void FilterConfigPanel::doFreqSliderChanged(int index)
{
    if (!m_data || index < 0 || index >= IsoCount)
        return;
    m_data->setEqFreq(m_band, IsoThirdOctave[index], true);
}

void FilterConfigPanel::doEnableClicked(bool on)
{
    setGridEnabled(on);
    if (!m_data)
        return;
    // Switching on sends the slope shown, not the order the filter had before it went off.
    const int index = std::max(0, m_slopeComboBox->currentIndex());
    m_data->setFilterOrder(m_band, on ? index + 1 : 0);
}

void FilterConfigPanel::setGridEnabled(bool on)
{
    const QList<QWidget*> grid{m_freqLabel,   m_freqSlider,  m_freqSpinBox,
                               m_characLabel, m_typeSlider,  m_typeComboBox,
                               m_slopeLabel,  m_slopeSlider, m_slopeComboBox};
    bool changed = false;
    for (QWidget* w : grid) {
        changed = changed || w->isEnabled() != on;
        w->setEnabled(on);
    }
    if (changed)
        update(); // the slider backgrounds change colour
}

void FilterConfigPanel::retranslate()
{
    updateSlopeChoices(); // the note
    const Names& names = m_band == ParamKey::LpfBand ? LowPassNames : HighPassNames;
    m_title->setText(translated(names.title));
    m_freqLabel->setText(tr("Frequency"));
    m_characLabel->setText(tr("Characteristic"));
    m_slopeLabel->setText(tr("Slope"));
    m_enableBtn->setAccessibleName(translated(names.on));
    m_freqSlider->setAccessibleName(translated(names.freq));
    m_freqSpinBox->setAccessibleName(translated(names.freqBox));
    m_typeSlider->setAccessibleName(translated(names.charac));
    m_typeComboBox->setAccessibleName(translated(names.characList));
    m_slopeSlider->setAccessibleName(translated(names.slope));
    m_slopeComboBox->setAccessibleName(translated(names.slopeList));
}

void FilterConfigPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void FilterConfigPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // A plate behind each slider: light while the filter is on, dark while it is off.
    QPainter painter(this);
    for (QSlider* slider : {m_freqSlider, m_typeSlider, m_slopeSlider})
        painter.fillRect(slider->geometry(),
                         slider->isEnabled() ? QColor(255, 255, 255, 80) : QColor(45, 45, 60));
}
