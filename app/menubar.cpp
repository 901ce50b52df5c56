#include "menubar.h"

#include "configmanger.h"
#include "datamanager.h"
#include "dialog.h"
#include "dspdevice.h"
#include "lineeditscenepanel.h"
#include "scenefileflows.h"
#include "sysmanager.h"
#include "uiscale.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
constexpr int PageMain = 0;
constexpr int PageMix = 1;
constexpr int PageDelay = 2;
} // namespace

MenuBar::MenuBar(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_fileBtn = makeButton("funBtn");
    m_mixLabel = new QLabel(this);
    m_mixLabel->hide();
    m_sceneBtn = makeButton("funBtn");
    m_languageBtn = makeButton("funBtn");
    m_subBtn = makeButton("funBtn");
    m_subBtn->setVisible(ConfigManger::instance()->isDebugMode());
    m_noiseBtn = makeButton("funBtn");
    m_subSetBtn = makeButton("funBtn");
    m_stateBtn = makeButton("devStateBtn");
    m_stateBtn->setCheckable(true);
    m_stateBtn->setEnabled(false);
    m_configBtn = makeButton("configurationBtn");
    m_configBtn->hide();
    m_mainBtn = makeButton("funBtn");
    m_mixBtn = makeButton("funBtn");
    m_delayBtn = makeButton("funBtn");
    for (QPushButton* b : {m_mainBtn, m_mixBtn, m_delayBtn})
        b->setCheckable(true);
    m_mainBtn->setChecked(true);

    m_layout->addWidget(m_fileBtn);
    m_layout->addWidget(m_mixLabel);
    m_layout->addWidget(m_sceneBtn);
    m_layout->addWidget(m_languageBtn);
    m_layout->addWidget(m_subBtn);
    m_layout->addWidget(m_noiseBtn);
    m_layout->addWidget(m_subSetBtn);
    m_layout->addStretch();
    m_layout->addWidget(m_stateBtn);
    m_layout->addWidget(m_configBtn);
    m_layout->addWidget(m_mainBtn);
    m_layout->addWidget(m_mixBtn);
    m_layout->addWidget(m_delayBtn);

    m_pageGroup = new QButtonGroup(this);
    m_pageGroup->setExclusive(true);
    m_pageGroup->addButton(m_mainBtn, PageMain);
    m_pageGroup->addButton(m_mixBtn, PageMix);
    m_pageGroup->addButton(m_delayBtn, PageDelay);
    connect(m_pageGroup, &QButtonGroup::idClicked, this, &MenuBar::doBtnGroupClicked);

    m_fileMenu = new QMenu(this);
    m_fileBtn->setMenu(m_fileMenu);
    m_languageMenu = new QMenu(this);
    // The language names are shown as written, in every language.
    m_languageMenu->addAction(QStringLiteral("English"), this, &MenuBar::switchToEnglish);
    m_languageMenu->addAction(QStringLiteral("Deutsch"), this, &MenuBar::switchToDeutsch);
    m_languageBtn->setMenu(m_languageMenu);
    m_configMenu = new QMenu(this);
    m_configBtn->setMenu(m_configMenu);

    connect(m_sceneBtn, &QPushButton::clicked, this, &MenuBar::doSceneBtnClicked);
    connect(m_subBtn, &QPushButton::clicked, this, &MenuBar::doSubBtnClicked);
    connect(m_noiseBtn, &QPushButton::clicked, this, &MenuBar::doNoiseBtnClicked);
    connect(m_subSetBtn, &QPushButton::clicked, this, &MenuBar::doSubSetBtnClicked);

    connect(ConfigManger::instance(), &ConfigManger::debugModeChanged, this,
            &MenuBar::doDebugModeChanged);
    for (int i = 0; i < 2; ++i) {
        if (DSPDevice* dev = DSPDevice::model(i)) {
            connect(dev, &DSPDevice::connectStateChanged, this, &MenuBar::updateConnectState);
            connect(dev, &DSPDevice::dspParamLoaded, this, &MenuBar::doDspParamLoaded);
        }
    }

    retranslate();
    rebuildFileMenu();
    rebuildConfigurationMenu();
    updateConnectState();
    layoutForRatios();
}

QPushButton* MenuBar::makeButton(const char* objectName)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(objectName));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* MenuBar::pageButton(int id) const
{
    return qobject_cast<QPushButton*>(m_pageGroup->button(id));
}

void MenuBar::layoutForRatios()
{
    const QSize button(UiScale::w(83), UiScale::h(42));
    for (QPushButton* b : {m_fileBtn, m_sceneBtn, m_languageBtn, m_mainBtn, m_mixBtn, m_delayBtn,
                           m_noiseBtn, m_subBtn, m_subSetBtn})
        b->setFixedSize(button);
    m_mixLabel->setFixedSize(UiScale::w(360), UiScale::h(42));
    m_stateBtn->setFixedSize(UiScale::w(180), UiScale::h(42));
    m_configBtn->setFixedSize(UiScale::w(208), UiScale::h(42));
    m_layout->setSpacing(UiScale::w(32));
    m_layout->setContentsMargins(UiScale::w(15), 0, 0, 0);

    QFont normal = UiScale::instance()->baseFont();
    normal.setPixelSize(qMax(1, UiScale::font(14)));
    normal.setWeight(QFont::Normal);
    QFont bold = UiScale::instance()->baseFont();
    bold.setPixelSize(qMax(1, UiScale::font(15)));
    bold.setWeight(QFont::Bold);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFont(b == m_stateBtn ? bold : normal);
}

void MenuBar::retranslate()
{
    m_fileBtn->setText(tr("File"));
    m_sceneBtn->setText(tr("Scene"));
    m_languageBtn->setText(tr("Language"));
    m_subBtn->setText(tr("Sub"));
    m_noiseBtn->setText(tr("Noise Gate"));
    m_subSetBtn->setText(tr("Sub Set"));
    m_configBtn->setText(tr("Configuration"));
    m_mainBtn->setText(tr("Main"));
    m_mixBtn->setText(tr("Mix"));
    m_delayBtn->setText(tr("Delay"));
}

void MenuBar::setMenuEnabled(bool enabled)
{
    m_menuEnabled = enabled;
    rebuildFileMenu();
}

void MenuBar::rebuildFileMenu()
{
    m_fileMenu->clear();
    struct Entry
    {
        QString text;
        void (MenuBar::*slot)();
    };
    const Entry entries[] = {
        {tr("Firmware Upgrade"), &MenuBar::firmwareUpgrade},
        {tr("Remote Firmware Upgrade"), &MenuBar::remoteFirmwareUpgrade},
        {tr("Factory Reset"), &MenuBar::factoryReset},
        {tr("Load Scene From File"), &MenuBar::importScene},
        {tr("Save Scene To File"), &MenuBar::exportScene},
        {tr("Load Whole Scene"), &MenuBar::importAllScene},
        {tr("Save Whole Scene"), &MenuBar::exportAllScene},
        {tr("About"), &MenuBar::showAbout},
    };
    bool first = true;
    for (const Entry& e : entries) {
        QAction* action = m_fileMenu->addAction(e.text, this, e.slot);
        action->setVisible(first || m_menuEnabled);
        first = false;
    }
}

void MenuBar::rebuildConfigurationMenu()
{
    m_configMenu->clear();
    m_configMenu->addAction(tr("Load Whole Scene"), this, &MenuBar::importAllScene);
    m_configMenu->addAction(tr("Save Whole Scene"), this, &MenuBar::exportAllScene);
}

void MenuBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        rebuildFileMenu();
        rebuildConfigurationMenu();
        updateConnectState();
    }
    QFrame::changeEvent(event);
}

void MenuBar::doBtnGroupClicked(int id)
{
    const bool mixer = id == PageMix;
    m_mixLabel->setVisible(mixer);
    m_sceneBtn->setVisible(!mixer);
    m_languageBtn->setVisible(!mixer);
    emit currPageChanged(id);
}

void MenuBar::switchToEnglish()
{
    if (SysManager* sys = SysManager::instance())
        sys->switchLanguage(SysManager::English);
}

void MenuBar::switchToDeutsch()
{
    if (SysManager* sys = SysManager::instance())
        sys->switchLanguage(SysManager::German);
}

void MenuBar::firmwareUpgrade()
{
    if (DataManager* data = DataManager::instance())
        data->firmwareUpgrde();
}

void MenuBar::remoteFirmwareUpgrade()
{
    if (DataManager* data = DataManager::instance())
        data->remoteUpgrade();
}

void MenuBar::factoryReset()
{
    if (DataManager* data = DataManager::instance())
        data->factoryReset();
}

void MenuBar::importScene()
{
    SceneFileFlows::importScene();
}

void MenuBar::exportScene()
{
    SceneFileFlows::exportScene();
}

void MenuBar::importAllScene()
{
    SceneFileFlows::importAllScene();
}

void MenuBar::exportAllScene()
{
    SceneFileFlows::exportAllScene();
}

// Every click opens another scene dialog; each frame deletes itself when closed.
void MenuBar::doSceneBtnClicked()
{
    auto* frame = new Dialog(new LineEditScenePanel, LineEditScenePanel::tr("Scene"));
    frame->setVisible(true);
}

// The dialogs behind the following entries and buttons arrive with their own pages; until
// then the entries are in place and do nothing.

void MenuBar::showAbout() {}

void MenuBar::doSubBtnClicked() {}

void MenuBar::doNoiseBtnClicked() {}

void MenuBar::doSubSetBtnClicked() {}

void MenuBar::setConnectState(bool state)
{
    m_stateBtn->setChecked(state);
    m_stateBtn->setText(state ? tr("Connected") : tr("Disconnected"));
}

void MenuBar::updateConnectState()
{
    const DSPDevice* dev = DSPDevice::current();
    setConnectState(dev && dev->isOpen());
}

void MenuBar::doDspParamLoaded()
{
    setConnectState(true);
}

void MenuBar::doDebugModeChanged()
{
    m_subBtn->setVisible(ConfigManger::instance()->isDebugMode());
}
