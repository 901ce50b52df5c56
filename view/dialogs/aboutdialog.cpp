#include "aboutdialog.h"

#include "devicesession.h"
#include "dialog.h"
#include "dspdevice.h"
#include "ruvoversion.h"
#include "uiscale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const char* const AboutDialog::ProgramVersion = "V" RUVO_VERSION;

namespace {
AboutDialog* s_about = nullptr;

// Design sizes (1450 x 890 main window).
constexpr int LabelFontPx = 12;
constexpr int ButtonFontPx = 13;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 25;
} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : DialogContent(parent)
    , m_devVersion(new QLabel(this))
    , m_pcVersion(new QLabel(this))
    , m_okBtn(new QPushButton(this))
{
    setObjectName(QStringLiteral("AboutDialog"));
    s_about = this;

    const QFont labelFont = UiScale::scaledFont(LabelFontPx);
    m_devVersion->setObjectName(QStringLiteral("devVersion"));
    m_devVersion->setFont(labelFont);
    m_devVersion->setTextFormat(Qt::PlainText); // the model name comes from the device
    m_pcVersion->setObjectName(QStringLiteral("pcVersion"));
    m_pcVersion->setFont(labelFont);
    m_okBtn->setObjectName(QStringLiteral("okBtn"));
    m_okBtn->setFont(UiScale::scaledFont(ButtonFontPx));
    m_okBtn->setFixedSize(UiScale::w(ButtonWidth), UiScale::h(ButtonHeight));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(UiScale::w(25), UiScale::h(10), UiScale::w(25), UiScale::h(45));
    layout->addWidget(m_devVersion, 0, Qt::AlignLeft);
    layout->addWidget(m_pcVersion, 0, Qt::AlignLeft);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_okBtn);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    connect(m_okBtn, &QPushButton::clicked, this, &AboutDialog::doOkBtnClicked);
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::connectStateChanged, this, &AboutDialog::updateVersion);
        connect(session, &DeviceSession::dspParamLoaded, this, &AboutDialog::updateVersion);
        // The current device changes when a device's information arrives, and the model
        // name arrives seconds after the parameters.
        connect(session, &DeviceSession::devInfoLoaded, this, &AboutDialog::updateVersion);
        connect(session, &DeviceSession::modeInfoLoaded, this, &AboutDialog::updateVersion);
    }

    retranslate();
    updateVersion();
}

AboutDialog::~AboutDialog()
{
    if (s_about == this)
        s_about = nullptr;
}

AboutDialog* AboutDialog::instance()
{
    // A closed frame hides the dialog at once and deletes it only on return to the event
    // loop; by then a new one may be asked for. One not yet shown does not count either.
    return s_about && s_about->isVisible() ? s_about : nullptr;
}

AboutDialog* AboutDialog::open()
{
    if (AboutDialog* shown = instance())
        return shown;
    auto* about = new AboutDialog;
    auto* frame = new Dialog(about, tr("About"));
    frame->setVisible(true);
    return about;
}

QSize AboutDialog::contentSize() const
{
    return QSize(400, 210);
}

QString AboutDialog::deviceText() const
{
    return m_devVersion->text();
}

QString AboutDialog::programText() const
{
    return m_pcVersion->text();
}

void AboutDialog::doOkBtnClicked()
{
    emit closeRequest(ResultOk);
}

void AboutDialog::updateVersion()
{
    const DSPDevice* d = DSPDevice::current();
    m_devVersion->setText(d ? d->versionText()
                            : DSPDevice::tr("DSP Version: ") + DSPDevice::tr("disconnected"));
}

void AboutDialog::retranslate()
{
    m_pcVersion->setText(tr("PC SW Version: %1").arg(QLatin1String(ProgramVersion)));
    m_okBtn->setText(tr("OK"));
}

void AboutDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        updateVersion();
    }
    DialogContent::changeEvent(event);
}
