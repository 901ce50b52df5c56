#include "subchnmixpanel.h"

#include "combobox.h"
#include "configmanger.h"
#include "datamanager.h"
#include "devicesession.h"
#include "doublespinbox.h"
#include "dspdevice.h"
#include "parambinding.h"
#include "sourceinputs.h"
#include "textfit.h"
#include "uiscale.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

using namespace SourceInputs;

namespace {

// Rows 0 and 1 (sub source, sub gain) are always shown, the rest only in debug mode.
constexpr int AlwaysShownRows = 2;

// Design sizes (1450 x 890 main window).
constexpr int ContentWidth = 280;
constexpr int InputWidth = 90;
constexpr int InputHeight = 30;
constexpr int FontPx = 15;
constexpr int MarginH = 25;
constexpr int MarginV = 15;

} // namespace

SubChnMixPanel::SubChnMixPanel(QWidget* parent)
    : DialogContent(parent)
    , m_data(DataManager::instance())
    , m_layout(new QGridLayout(this))
    , m_chnSelBox(new ComboBox(this))
    , m_noiseEnableBtn(new QPushButton(this))
{
    setObjectName(QStringLiteral("SubChnMixPanel"));
    resize(236, 321);
    m_layout->setObjectName(QStringLiteral("gridLayout"));

    m_chnSelBox->setObjectName(QStringLiteral("chnSelBox"));
    m_rows.append({new QLabel(this), m_chnSelBox});
    m_layout->addWidget(m_rows.last().label, 0, 0);
    m_layout->addWidget(m_chnSelBox, 0, 1);

    // Level and threshold in percent of the device's 0.0..1.0.
    DoubleSpinBox* gain = addBox(1, "subChnGain", 0, 100);
    gain->setSuffix(QStringLiteral("%"));
    Bind::spinBox(gain, ParamKey::global(ParamKey::SubGain), 100);
    Bind::spinBox(addBox(2, "attackTime", 0, 1000), ParamKey::global(ParamKey::SubAttack));
    Bind::spinBox(addBox(3, "delayTime", 0, 3000), ParamKey::global(ParamKey::SubDelay));
    Bind::spinBox(addBox(4, "thresholdBox", 0, 100), ParamKey::global(ParamKey::SubThreshold), 100);

    m_noiseEnableBtn->setObjectName(QStringLiteral("noiseEnableBtn"));
    // Return commits a box; in a dialog frame it would also press the first button and
    // switch the gate.
    m_noiseEnableBtn->setAutoDefault(false);
    m_rows.append({new QLabel(this), m_noiseEnableBtn});
    m_layout->addWidget(m_rows.last().label, 5, 0);
    m_layout->addWidget(m_noiseEnableBtn, 5, 1);
    Bind::checkButton(m_noiseEnableBtn, ParamKey::global(ParamKey::NoiseGateOn));
    // toggled, not clicked: the accessibility toggle calls toggle() and emits no click.
    connect(m_noiseEnableBtn, &QPushButton::toggled, this, &SubChnMixPanel::doNoiseBtnClicked);

    DoubleSpinBox* noiseThreshold = addBox(6, "noiseThresholdBox", -100, 0);
    noiseThreshold->setSuffix(QStringLiteral("dB"));
    Bind::spinBox(noiseThreshold, ParamKey::global(ParamKey::NoiseThreshold));
    Bind::spinBox(addBox(7, "noiseAttackMsBox", 50, 3000), ParamKey::global(ParamKey::NoiseAttack));
    Bind::spinBox(addBox(8, "noiseDelayMsBox", 50, 3000), ParamKey::global(ParamKey::NoiseDelay));

    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i).label->setBuddy(m_rows.at(i).input);

    connect(m_chnSelBox, &QComboBox::currentTextChanged, this, &SubChnMixPanel::doChnSelChanged);
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::mixChnLoad, this, &SubChnMixPanel::syncDisplay);
    }
    if (m_data) {
        // The list follows the main source's class and the sub source set elsewhere.
        connect(m_data, &DataManager::sourceChanged, this, &SubChnMixPanel::syncDisplay);
        connect(m_data, &DataManager::subChnChanged, this, &SubChnMixPanel::syncDisplay);
    }
    connect(ConfigManger::instance(), &ConfigManger::debugModeChanged, this,
            &SubChnMixPanel::syncDisplay);
    connect(UiScale::instance(), &UiScale::windowRatioChanged, this,
            &SubChnMixPanel::resizeContents);

    syncDisplay();
    resizeContents();
}

DoubleSpinBox* SubChnMixPanel::addBox(int row, const char* objectName, double min, double max)
{
    auto* box = new DoubleSpinBox(this);
    box->setObjectName(QLatin1String(objectName));
    box->setKiloNotation(false);
    box->setDecimals(0);
    box->setRange(min, max);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    m_rows.append({new QLabel(this), box});
    m_layout->addWidget(m_rows.last().label, row, 0);
    m_layout->addWidget(box, row, 1);
    return box;
}

QSize SubChnMixPanel::sizeHint() const
{
    return ConfigManger::instance()->isDebugMode() ? QSize(ContentWidth, 450)
                                                   : QSize(ContentWidth, 150);
}

QSize SubChnMixPanel::contentSize() const
{
    return sizeHint();
}

void SubChnMixPanel::syncDisplay()
{
    // The bound boxes and the button redraw on their own when the block arrives; here they
    // are read again for the redraws that come without a change of their keys.
    for (ParamBinding* binding : findChildren<ParamBinding*>())
        binding->sync();
    const bool debug = ConfigManger::instance()->isDebugMode();
    for (int i = AlwaysShownRows; i < m_rows.size(); ++i) {
        m_rows.at(i).label->setVisible(debug);
        m_rows.at(i).input->setVisible(debug);
    }
    syncSources();
    retranslate();
}

void SubChnMixPanel::syncSources()
{
    const int source = m_data ? m_data->source() : HighIn;
    const int sub = m_data ? m_data->subChn() : -1;
    QStringList items;
    int current = -1; // a sub source of the main source's class, or none
    if (isDigital(source)) {
        items = {tr("HIGH-IN"), ofCurrentDevice().aux ? tr("AUX") : tr("LOW-IN")};
        if (isAnalogue(sub))
            current = sub;
    } else {
        items = {tr("BT"), tr("SPDIF"), tr("DSD")};
        if (isDigital(sub))
            current = sub - Bluetooth;
    }
    const QSignalBlocker blocker(m_chnSelBox);
    QStringList shown;
    for (int i = 0; i < m_chnSelBox->count(); ++i)
        shown << m_chnSelBox->itemText(i);
    // Refilled only when the items differ, so that a redraw leaves an open list alone.
    if (shown != items) {
        m_chnSelBox->clear();
        m_chnSelBox->addItems(items);
    }
    m_chnSelBox->setCurrentIndex(current);
}

void SubChnMixPanel::doChnSelChanged(const QString& text)
{
    qDebug("SubChnMixPanel::doChnSelChanged text: %s", qPrintable(text));
    if (!m_data)
        return;
    int sub = -1;
    if (text == tr("BT"))
        sub = Bluetooth;
    else if (text == tr("SPDIF"))
        sub = Spdif;
    else if (text == tr("DSD"))
        sub = Dsd;
    else if (text == tr("HIGH-IN"))
        sub = HighIn;
    else if (text == tr("LOW-IN") || text == tr("AUX"))
        sub = LowIn;
    qDebug("SubChnMixPanel::doChnSelChanged sub source: %d", sub);
    if (sub < 0)
        return; // no source of ours: the sub source stays
    m_data->setSubChn(sub);
}

void SubChnMixPanel::doNoiseBtnClicked(bool on)
{
    m_noiseEnableBtn->setText(on ? tr("enable") : tr("disable"));
}

void SubChnMixPanel::resizeContents()
{
    const QFont font = UiScale::scaledFont(FontPx);
    for (const Row& row : std::as_const(m_rows)) {
        row.input->setFixedSize(UiScale::w(InputWidth), UiScale::h(InputHeight));
        if (auto* box = qobject_cast<DoubleSpinBox*>(row.input))
            box->setFont(font);
        else if (auto* combo = qobject_cast<ComboBox*>(row.input))
            combo->setFont(font);
        else
            row.input->setFont(font);
    }
    m_layout->setContentsMargins(UiScale::w(MarginH), UiScale::h(MarginV), UiScale::w(MarginH),
                                 UiScale::h(MarginV));
    fitLabels();
}

void SubChnMixPanel::retranslate()
{
    setWindowTitle(tr("Sub Mix"));
    static const char* const labels[] = {
        QT_TR_NOOP("Sub Source"),     QT_TR_NOOP("Sub Gain"),      QT_TR_NOOP("Sub AttackTime"),
        QT_TR_NOOP("Sub DelayTime"),  QT_TR_NOOP("Sub Threshold"), QT_TR_NOOP("noiseEnable"),
        QT_TR_NOOP("noiseThreshold"), QT_TR_NOOP("noiseAttackMs"), QT_TR_NOOP("noiseDelayMs"),
    };
    // Names for screen readers, unique in the dialog and worded for people.
    static const char* const names[] = {
        QT_TR_NOOP("Sub source"),
        QT_TR_NOOP("Sub gain in percent"),
        QT_TR_NOOP("Sub attack time"),
        QT_TR_NOOP("Sub delay time"),
        QT_TR_NOOP("Sub threshold in percent"),
        QT_TR_NOOP("Noise gate on"),
        QT_TR_NOOP("Noise gate threshold in dB"),
        QT_TR_NOOP("Noise gate attack time in ms"),
        QT_TR_NOOP("Noise gate delay time in ms"),
    };
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows.at(i).label->setText(tr(labels[i]));
        m_rows.at(i).input->setAccessibleName(tr(names[i]));
    }
    doNoiseBtnClicked(m_noiseEnableBtn->isChecked());
    fitLabels();
}

void SubChnMixPanel::fitLabels()
{
    // The label column: the content's design width less both margins, the inputs and the
    // layout's spacing between the columns.
    const int room = UiScale::w(ContentWidth - 2 * MarginH - InputWidth) - m_layout->spacing();
    const QFont font = UiScale::scaledFont(FontPx);
    for (const Row& row : std::as_const(m_rows))
        row.label->setFont(
            TextFit::shrunk(font, row.label->text(), qMax(1, room), UiScale::h(InputHeight)));
}

void SubChnMixPanel::showEvent(QShowEvent* event)
{
    DialogContent::showEvent(event);
    fitLabels();
}

void SubChnMixPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        syncDisplay();
    DialogContent::changeEvent(event);
}
