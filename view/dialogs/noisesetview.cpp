#include "noisesetview.h"

#include "datamanager.h"
#include "devicesession.h"
#include "doublespinbox.h"
#include "dspdevice.h"
#include "filterenablebtn.h"
#include "parambinding.h"
#include "uiscale.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Design sizes (1450 x 890 main window).
constexpr int LabelFontPx = 14;
constexpr int InputWidth = 105;
constexpr int InputHeight = 35;

// The threshold is set in half dB; the device keeps the float as sent.
constexpr double ThresholdStepDb = 0.5;

DoubleSpinBox* makeBox(QWidget* parent, const char* objectName)
{
    auto* box = new DoubleSpinBox(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setKiloNotation(false);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

} // namespace

NoiseSetView::NoiseSetView(QWidget* parent)
    : DialogContent(parent)
    , m_data(DataManager::instance())
    , m_layout(new QGridLayout(this))
    , m_title(new QLabel(this))
    , m_line(new QFrame(this))
    , m_switchLabel(new QLabel(this))
    , m_switchBtn(new FilterEnableBtn(this))
    , m_levelLabel(new QLabel(this))
    , m_levelSpin(makeBox(this, "level_spin"))
    , m_attackLabel(new QLabel(this))
    , m_attackSpin(makeBox(this, "attack_spin"))
{
    setObjectName(QStringLiteral("NoiseSetView"));
    resize(266, 104);
    m_layout->setObjectName(QStringLiteral("gridLayout"));
    m_title->setObjectName(QStringLiteral("title"));
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_switchLabel->setObjectName(QStringLiteral("switch_lb"));
    m_switchBtn->setObjectName(QStringLiteral("switch_btn"));
    m_switchBtn->setCheckable(true);
    // Return commits a box; in a dialog frame it would also press the switch.
    m_switchBtn->setAutoDefault(false);
    m_levelLabel->setObjectName(QStringLiteral("level_lb"));
    m_attackLabel->setObjectName(QStringLiteral("attack_lb"));
    m_switchLabel->setBuddy(m_switchBtn);
    m_levelLabel->setBuddy(m_levelSpin);
    m_attackLabel->setBuddy(m_attackSpin);

    m_levelSpin->setSuffix(QStringLiteral("dB"));
    m_attackSpin->setDecimals(0);
    m_attackSpin->setRange(50.0, 3000.0);
    m_attackSpin->setSingleStep(1.0);
    m_attackSpin->setSuffix(QStringLiteral("ms"));

    m_layout->addWidget(m_title, 0, 0);
    m_layout->addWidget(m_line, 1, 0, 1, 2);
    m_layout->addWidget(m_switchLabel, 2, 0);
    m_layout->addWidget(m_switchBtn, 2, 1);
    m_layout->addWidget(m_levelLabel, 3, 0);
    m_layout->addWidget(m_levelSpin, 3, 1);
    m_layout->addWidget(m_attackLabel, 4, 0);
    m_layout->addWidget(m_attackSpin, 4, 1);

    Bind::checkButton(m_switchBtn, ParamKey::global(ParamKey::NoiseGateOn));
    // The box keeps its finer step and one decimal: the model's whole-dB range would round
    // the half steps away. Its limits are set once the binding no longer sets them.
    ParamBinding* level = Bind::spinBox(m_levelSpin, ParamKey::global(ParamKey::NoiseThreshold));
    level->setTakesRange(false);
    {
        const QSignalBlocker blocker(m_levelSpin);
        m_levelSpin->setDecimals(1);
        m_levelSpin->setRange(-100.0, 0.0);
        m_levelSpin->setSingleStep(ThresholdStepDb);
    }
    level->sync();
    Bind::spinBox(m_attackSpin, ParamKey::global(ParamKey::NoiseAttack));

    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::mixChnLoad, this, &NoiseSetView::syncDisplay);
    }
    connect(UiScale::instance(), &UiScale::windowRatioChanged, this, &NoiseSetView::resizeContents);

    retranslate();
    resizeContents();
}

QSize NoiseSetView::sizeHint() const
{
    return QSize(320, 225);
}

QSize NoiseSetView::contentSize() const
{
    return sizeHint();
}

void NoiseSetView::syncDisplay()
{
    for (ParamBinding* binding : findChildren<ParamBinding*>())
        binding->sync();
}

void NoiseSetView::resizeContents()
{
    const QFont font = UiScale::scaledFont(LabelFontPx);
    for (QLabel* label : {m_title, m_switchLabel, m_levelLabel, m_attackLabel})
        label->setFont(font);
    const QSize input(UiScale::w(InputWidth), UiScale::h(InputHeight));
    m_switchBtn->setFixedSize(input);
    m_switchBtn->setFont(font);
    for (DoubleSpinBox* box : {m_levelSpin, m_attackSpin}) {
        box->setFixedSize(input);
        box->setFont(font);
    }
}

void NoiseSetView::retranslate()
{
    setWindowTitle(tr("Noise Gate"));
    m_title->setText(tr("Noise Gate Set"));
    m_switchLabel->setText(tr("Gate Switch"));
    m_levelLabel->setText(tr("Threshold Level"));
    m_attackLabel->setText(tr("Threshold Trigger Time"));
    m_switchBtn->setAccessibleName(tr("Noise gate on"));
    m_levelSpin->setAccessibleName(tr("Noise gate threshold in dB"));
    m_attackSpin->setAccessibleName(tr("Noise gate trigger time in ms"));
}

void NoiseSetView::showEvent(QShowEvent* event)
{
    syncDisplay();
    DialogContent::showEvent(event);
}

void NoiseSetView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    DialogContent::changeEvent(event);
}
