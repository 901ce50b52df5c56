#include "mainvolpanel.h"

#include "datamanager.h"
#include "parambinding.h"
#include "paramkey.h"
#include "spinbox.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The device takes master levels from -40 to +6 dB.
constexpr int LevelMin = -40;
constexpr int LevelMax = 6;

// Master levels are shown in whole dB by dropping the fraction: -12.7 dB reads -12.
double wholeDb(double dB)
{
    return ParamBinding::towardZero(dB, 0);
}

} // namespace

MainVolPanel::MainVolPanel(QWidget* parent)
    : QWidget(parent)
    , m_data(DataManager::instance())
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MainVolPanel"));
    setWindowTitle(QStringLiteral("Form"));
    resize(296, 73);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    buildRow(m_input,
             {"horizontalLayout", "inputLabel", "inputVolSlider", "inputSpinBox", "inputEnableBtn"},
             false);
    buildRow(
        m_output,
        {"horizontalLayout_2", "outputLabel", "outputSlider", "outputSpinBox", "outputEnableBtn"},
        true);

    // Connected after the bindings: these run once the edit has reached the model.
    connect(m_input.slider, &QSlider::valueChanged, this, &MainVolPanel::doInputSliderChanged);
    connect(m_output.slider, &QSlider::valueChanged, this, &MainVolPanel::doOutputSliderChanged);
    connect(m_input.box, &SpinBox::valueChanged, this, &MainVolPanel::doInputSpinChanged);
    connect(m_output.box, &SpinBox::valueChanged, this, &MainVolPanel::doOutputSpinChanged);
    connect(m_input.mute, &QToolButton::clicked, this, &MainVolPanel::doInputEnableBtnClicked);
    connect(m_output.mute, &QToolButton::clicked, this, &MainVolPanel::doOutputEnableBtnClicked);
    if (m_data) {
        connect(m_data, &DataManager::dspParamLoaded, this, &MainVolPanel::syncDisplay);
        // A mute that changes without a click (another page, the accessibility toggle, a load)
        // greys the level controls as well; the button's binding has shown it by now.
        connect(m_data, &DataManager::paramChanged, this, [this](const ParamKey& changed) {
            if (ParamKey::global(ParamKey::InputMasterOn).matches(changed))
                setLevelEnabled(m_input, !m_input.mute->isChecked());
            if (ParamKey::global(ParamKey::OutputMasterOn).matches(changed))
                setLevelEnabled(m_output, !m_output.mute->isChecked());
        });
    }

    retranslate();
    syncDisplay();
    resizeContents();
}

void MainVolPanel::buildRow(Row& row, const Names& names, bool output)
{
    row.layout = new QHBoxLayout;
    row.layout->setObjectName(QLatin1String(names.layout));
    m_layout->addLayout(row.layout);

    row.label = new QLabel(this);
    row.label->setObjectName(QLatin1String(names.label));
    row.label->setAlignment(Qt::AlignCenter);

    row.slider = new QSlider(Qt::Horizontal, this);
    row.slider->setObjectName(QLatin1String(names.slider));
    row.slider->setRange(LevelMin, LevelMax);
    row.slider->installEventFilter(this);

    row.box = new SpinBox(this);
    row.box->setObjectName(QLatin1String(names.box));
    row.box->setRange(LevelMin, LevelMax);
    row.box->setSuffix(QStringLiteral("dB"));
    row.box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row.box->setAlignment(Qt::AlignCenter);

    row.mute = new QToolButton(this);
    row.mute->setObjectName(QLatin1String(names.mute));
    row.mute->setCheckable(true);

    row.layout->addWidget(row.label);
    row.layout->addWidget(row.slider);
    row.layout->addWidget(row.box);
    row.layout->addWidget(row.mute);

    const ParamKey level =
        ParamKey::global(output ? ParamKey::OutputMasterLevel : ParamKey::InputMasterLevel);
    const ParamKey on =
        ParamKey::global(output ? ParamKey::OutputMasterOn : ParamKey::InputMasterOn);
    row.sliderBinding = new SliderBinding(row.slider, level, 1.0, m_data);
    row.sliderBinding->setShownAs(wholeDb);
    row.boxBinding = new SpinBoxBinding(row.box, level, 1.0, m_data);
    row.boxBinding->setShownAs(wholeDb);
    // Checked = muted: the key holds 1 while the level plays.
    row.muteBinding = new CheckButtonBinding(row.mute, on, CheckButtonBinding::Inverted, m_data);
}

void MainVolPanel::doInputSliderChanged(int)
{
    m_input.boxBinding->sync();
}

void MainVolPanel::doOutputSliderChanged(int)
{
    m_output.boxBinding->sync();
}

void MainVolPanel::doInputSpinChanged(int)
{
    m_input.sliderBinding->sync();
}

void MainVolPanel::doOutputSpinChanged(int)
{
    m_output.sliderBinding->sync();
}

void MainVolPanel::doInputEnableBtnClicked(bool muted)
{
    setLevelEnabled(m_input, !muted);
}

void MainVolPanel::doOutputEnableBtnClicked(bool muted)
{
    setLevelEnabled(m_output, !muted);
}

void MainVolPanel::setLevelEnabled(const Row& row, bool enabled)
{
    // Every load comes here: only a change repaints the panel. The widgets' own setting is
    // compared, not isEnabled(), which also follows a disabled page.
    const bool changed = row.slider->testAttribute(Qt::WA_ForceDisabled) == enabled ||
                         row.box->testAttribute(Qt::WA_ForceDisabled) == enabled;
    row.slider->setEnabled(enabled);
    row.box->setEnabled(enabled);
    if (changed)
        update(); // a greyed slider loses the focus highlight
}

void MainVolPanel::syncDisplay()
{
    for (const Row* row : {&m_input, &m_output}) {
        row->sliderBinding->sync();
        row->boxBinding->sync();
        row->muteBinding->sync();
        setLevelEnabled(*row, !row->mute->isChecked());
    }
}

void MainVolPanel::resizeContents()
{
    const QFont font = UiScale::scaledFont(12);
    const QSize text(UiScale::w(75), UiScale::h(33));
    for (const Row* row : {&m_input, &m_output}) {
        row->label->setFixedSize(text);
        row->label->setFont(font);
        row->box->setFixedSize(text);
        row->box->setFont(font);
        // The groove and handle need a few pixels more than the text beside them.
        row->slider->setFixedSize(UiScale::w(270), UiScale::h(33) + 4);
        row->mute->setFixedSize(UiScale::w(30), UiScale::h(33));
        row->mute->setFont(font);
    }
    m_layout->setContentsMargins(0, 0, 0, UiScale::h(25));
}

void MainVolPanel::retranslate()
{
    m_input.label->setText(tr("Input"));
    m_output.label->setText(tr("Output"));
    m_input.slider->setAccessibleName(tr("Input master level"));
    m_input.box->setAccessibleName(tr("Input master level in dB"));
    m_input.mute->setAccessibleName(tr("Input master mute"));
    m_output.slider->setAccessibleName(tr("Output master level"));
    m_output.box->setAccessibleName(tr("Output master level in dB"));
    m_output.mute->setAccessibleName(tr("Output master mute"));
}

void MainVolPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MainVolPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The style sheet's background of the panel, then the focus mark of a level slider on it,
    // below the slider itself.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &p, this);
    for (const Row* row : {&m_input, &m_output})
        if (row->slider->hasFocus())
            p.fillRect(row->slider->geometry(), QColor(255, 255, 255, 80));
}

bool MainVolPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_input.slider || watched == m_output.slider) &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}
