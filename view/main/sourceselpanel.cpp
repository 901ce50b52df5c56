/*
 * Offers the main source as a group of exclusive buttons and keeps the sub source in the other
 * class. A button's change goes through the binding, which writes the parameter and then reports
 * the edit to doButtonGroupClicked(), where the sub source is moved if need be. In the other
 * direction syncDisplay() runs after parameters or device information were loaded and brings the
 * checked button, the visible buttons and the texts in line with the model.
 */
#include "sourceselpanel.h"

#include "datamanager.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "parambinding.h"
#include "sourceinputs.h"
#include "uiscale.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace SourceInputs;

namespace {

QPushButton* sourceButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    return b;
}

} // namespace

SourceSelPanel::SourceSelPanel(QWidget* parent)
    : QWidget(parent)
    , m_data(DataManager::instance())
    , m_layout(new QVBoxLayout(this))
    , m_buttonRow(new QHBoxLayout)
    , m_title(new QLabel(this))
    , m_lowBtn(sourceButton(this, "lowBtn"))
    , m_highBtn(sourceButton(this, "highBtn"))
    , m_spdifBtn(sourceButton(this, "spdifBtn"))
    , m_btBtn(sourceButton(this, "btBtn"))
    , m_dsdBtn(sourceButton(this, "dsdBtn"))
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("SourceSelPanel"));
    setWindowTitle(QStringLiteral("Form"));
    resize(509, 69);

    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_title);
    m_layout->addLayout(m_buttonRow);
    for (QPushButton* b : {m_lowBtn, m_highBtn, m_spdifBtn, m_btBtn, m_dsdBtn})
        m_buttonRow->addWidget(b);
    m_buttonRow->addStretch();

    m_group->setExclusive(true);
    m_group->addButton(m_highBtn, HighIn);
    m_group->addButton(m_lowBtn, LowIn);
    m_group->addButton(m_btBtn, Bluetooth);
    m_group->addButton(m_spdifBtn, Spdif);
    m_group->addButton(m_dsdBtn, Dsd);
    // Has to exist before syncDisplay() is called below, which uses the binding without a check.
    m_binding = new ButtonGroupBinding(m_group, this, ParamKey::global(ParamKey::Source), m_data);
    // After the binding has written the source.
    connect(m_binding, &ParamBinding::edited, this, [this](double, double requested) {
        doButtonGroupClicked(int(std::lround(requested)));
    });

    if (m_data)
        connect(m_data, &DataManager::dspParamLoaded, this, &SourceSelPanel::syncDisplay);
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::devInfoLoaded, this, &SourceSelPanel::syncDisplay);
    }

    syncDisplay();
    resizeContents();
}

void SourceSelPanel::syncDisplay()
{
    m_binding->sync();
    const Present in = ofCurrentDevice();
    m_spdifBtn->setVisible(in.spdif);
    m_btBtn->setVisible(in.bluetooth);
    m_dsdBtn->setVisible(in.dsd);
    // The text of the low input depends on the device, so the texts are set here as well as on a
    // language change.
    retranslate();
}

void SourceSelPanel::doButtonGroupClicked(int id)
{
    if (!m_data || !(isAnalogue(id) || isDigital(id)))
        return;
    if (m_data->source() != id)
        m_data->setSource(id); // called directly, not through a button
    if (m_data->source() != id)
        return; // not taken: the sub source stays where it belongs

    // Remembered before anything is moved. With BT (2) as main and HIGH-IN (0) as sub source,
    // choosing LOW-IN (1) stores 0 as the last analogue source and, since the sub source is not
    // digital, moves it to m_lastDigital, at first 2. Going from BT to SPDIF (3) instead leaves
    // the sub source at 0.
    const int sub = m_data->subChn();
    if (isDigital(sub))
        m_lastDigital = sub;
    else if (isAnalogue(sub))
        m_lastAnalogue = sub;
    // A sub source the device gave outside 0..4 belongs to neither class: it is moved as well.
    if (isAnalogue(id) && !isDigital(sub))
        m_data->setSubChn(m_lastDigital);
    else if (isDigital(id) && !isAnalogue(sub))
        m_data->setSubChn(m_lastAnalogue);
}

void SourceSelPanel::resizeContents()
{
    QFont font = UiScale::scaledFont(12);
    for (QPushButton* b : {m_lowBtn, m_highBtn, m_spdifBtn, m_btBtn, m_dsdBtn}) {
        b->setFixedSize(UiScale::w(62), UiScale::h(31));
        b->setFont(font);
    }
    // Set after the loop: the buttons already have their own copies of the font, so only the title
    // turns bold.
    font.setBold(true);
    m_title->setFont(font);
    m_title->setFixedHeight(UiScale::h(31));
    m_layout->setContentsMargins(0, 0, 0, UiScale::h(20));
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
}

void SourceSelPanel::retranslate()
{
    m_title->setText(tr("SOURCE"));
    m_lowBtn->setText(ofCurrentDevice().aux ? tr("AUX") : tr("LOW-IN"));
    m_highBtn->setText(tr("HIGH-IN"));
    m_spdifBtn->setText(tr("SPDIF"));
    m_btBtn->setText(tr("BT"));
    m_dsdBtn->setText(tr("DSD"));
    // The buttons are named by their text; the description says what they choose.
    for (QPushButton* b : {m_lowBtn, m_highBtn, m_spdifBtn, m_btBtn, m_dsdBtn})
        b->setAccessibleDescription(tr("Source"));
}

void SourceSelPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
