/*
 * Builds the button row and its menus and turns clicks into page changes, dialogs and calls to the
 * managers. The page buttons form an exclusive group whose toggles pass through doBtnGroupClicked
 * and leave as currPageChanged. Session signals refresh the connection state and the device line,
 * both read from the current DSPDevice where possible. Texts are set apart from construction, so a
 * language change can repeat that step, and sizes are set in layoutForRatios, which has to run
 * again whenever the ratios change.
 */
#include "menubar.h"

#include "abcompare.h"
#include "abcomparebar.h"
#include "aboutdialog.h"
#include "configmanger.h"
#include "datamanager.h"
#include "devicefeedback.h"
#include "devicesession.h"
#include "dialog.h"
#include "dspdevice.h"
#include "lineeditscenepanel.h"
#include "measuredialog.h"
#include "noisesetview.h"
#include "scenefileflows.h"
#include "subchnmixpanel.h"
#include "subsetview.h"
#include "sysmanager.h"
#include "uiscale.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
// These ids serve as button group ids and, through currPageChanged, as indexes into the window's
// page stack, so they must match the order in which MainWindow adds its pages.
constexpr int PageMain = 0;
constexpr int PageMix = 1;
constexpr int PageDelay = 2;

// The device line takes the room the buttons leave and shortens its text (at the front, the
// version stays readable) instead of pushing them.
class DeviceLabel : public QLabel
{
public:
    explicit DeviceLabel(QWidget* parent)
        : QLabel(parent)
    {
        setObjectName(QStringLiteral("deviceLabel"));
        setTextFormat(Qt::PlainText); // the model name comes from the device
        // With an ignored width hint, a long device name cannot widen the row or the window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
        setContentsMargins(0, 0, 6, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = contentsRect();
        // Shortened at each paint for the width at hand, so text() keeps the full line and a wider
        // window shows more of it again.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, r.width());
        style()->drawItemText(&painter, r, int(Qt::AlignRight | Qt::AlignVCenter), palette(),
                              isEnabled(), shown, foregroundRole());
    }
};

// Takes the title from the content, which must therefore have set its window title by the end of
// its constructor.
QWidget* makeDialog(DialogContent* content)
{
    auto* frame = new Dialog(content, content->windowTitle());
    frame->setVisible(true);
    return frame;
}
} // namespace

MenuBar::MenuBar(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_toolsRow(new QHBoxLayout)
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
    m_abBar = new AbCompareBar(AbCompare::instance(), this);
    m_deviceLabel = new DeviceLabel(this);
    m_stateBtn = makeButton("devStateBtn");
    m_stateBtn->setCheckable(true);
    // The button only displays the state: disabled, it cannot be clicked, while setChecked still
    // works from code.
    m_stateBtn->setEnabled(false);
    m_configBtn = makeButton("configurationBtn");
    m_configBtn->hide();
    m_mainBtn = makeButton("funBtn");
    m_mixBtn = makeButton("funBtn");
    m_delayBtn = makeButton("funBtn");
    for (QPushButton* b : {m_mainBtn, m_mixBtn, m_delayBtn})
        b->setCheckable(true);
    // Checked before the group's signal is connected, so startup emits no page change; the stack
    // already begins at page 0.
    m_mainBtn->setChecked(true);

    m_layout->addWidget(m_fileBtn);
    m_layout->addWidget(m_mixLabel);
    m_layout->addWidget(m_sceneBtn);
    m_layout->addWidget(m_languageBtn);
    m_layout->addWidget(m_subBtn);
    m_layout->addWidget(m_noiseBtn);
    m_layout->addWidget(m_subSetBtn);
    m_toolsRow->setContentsMargins(0, 0, 0, 0);
    m_toolsRow->addWidget(m_abBar);
    m_layout->addLayout(m_toolsRow);
    // The device line fills the stretch, glued to the state button: no spacing of its own,
    // so the buttons keep the room they had.
    auto* stateRow = new QHBoxLayout;
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(0);
    stateRow->addWidget(m_deviceLabel, 1);
    stateRow->addWidget(m_stateBtn);
    m_layout->addLayout(stateRow, 1);
    m_layout->addWidget(m_configBtn);
    m_layout->addWidget(m_mainBtn);
    m_layout->addWidget(m_mixBtn);
    m_layout->addWidget(m_delayBtn);

    m_pageGroup = new QButtonGroup(this);
    m_pageGroup->setExclusive(true);
    m_pageGroup->addButton(m_mainBtn, PageMain);
    m_pageGroup->addButton(m_mixBtn, PageMix);
    m_pageGroup->addButton(m_delayBtn, PageDelay);
    // idToggled, not idClicked: a screen reader's toggle checks a page button without a click.
    connect(m_pageGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // One switch toggles two buttons, the old one off and the new one on. Without this test
        // both would request their page.
        if (checked)
            doBtnGroupClicked(id);
    });

    // The menu objects last as long as the bar and only their actions are rebuilt, so the setMenu
    // calls are needed just once.
    m_fileMenu = new QMenu(this);
    m_fileBtn->setMenu(m_fileMenu);
    m_languageMenu = new QMenu(this);
    // The language names are shown as written, in every language.
    m_languageMenu->addAction(QStringLiteral("English"), this, &MenuBar::switchToEnglish);
    m_languageMenu->addAction(QStringLiteral("Deutsch"), this, &MenuBar::switchToDeutsch);
    m_languageMenu->addAction(QStringLiteral("中文"), this, &MenuBar::switchToChinese);
    m_languageBtn->setMenu(m_languageMenu);
    m_configMenu = new QMenu(this);
    m_configBtn->setMenu(m_configMenu);

    connect(m_sceneBtn, &QPushButton::clicked, this, &MenuBar::doSceneBtnClicked);
    connect(m_subBtn, &QPushButton::clicked, this, &MenuBar::doSubBtnClicked);
    connect(m_noiseBtn, &QPushButton::clicked, this, &MenuBar::doNoiseBtnClicked);
    connect(m_subSetBtn, &QPushButton::clicked, this, &MenuBar::doSubSetBtnClicked);

    connect(ConfigManger::instance(), &ConfigManger::debugModeChanged, this,
            &MenuBar::doDebugModeChanged);
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::connectStateChanged, this, &MenuBar::updateConnectState);
        connect(session, &DeviceSession::dspParamLoaded, this, &MenuBar::doDspParamLoaded);
        // The current device changes with a device's information; its model name
        // arrives after the parameters.
        connect(session, &DeviceSession::devInfoLoaded, this, &MenuBar::updateDeviceLine);
        connect(session, &DeviceSession::modeInfoLoaded, this, &MenuBar::updateDeviceLine);
    }

    // These calls touch the widgets and menus created above, so they stay last. They also give the
    // bar its first texts and state without waiting for a signal.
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
    // A click must not take the keyboard focus, so typed letters keep going to the widget that had
    // it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void MenuBar::addTools(QWidget* tools)
{
    tools->setParent(this);
    // Index 0 puts the tools ahead of the A/B bar; tools added by a later call would land before
    // the earlier ones.
    m_toolsRow->insertWidget(0, tools);
}

QPushButton* MenuBar::pageButton(int id) const
{
    // An unknown id gives nullptr, since the group finds no button and the cast passes null
    // through.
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
    m_abBar->layoutForRatios();
    m_layout->setSpacing(UiScale::w(32));
    m_toolsRow->setSpacing(UiScale::w(10));
    m_layout->setContentsMargins(UiScale::w(15), 0, 0, 0);

    QFont normal = UiScale::instance()->baseFont();
    // Qt accepts only pixel sizes above zero, and a very small window could scale the font down to
    // 0.
    normal.setPixelSize(qMax(1, UiScale::font(14)));
    normal.setWeight(QFont::Normal);
    QFont bold = UiScale::instance()->baseFont();
    bold.setPixelSize(qMax(1, UiScale::font(15)));
    bold.setWeight(QFont::Bold);
    // The search is recursive, so push buttons nested in the A/B bar or in added tools get the
    // normal font as well; only the state button is bold.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFont(b == m_stateBtn ? bold : normal);
    QFont small = UiScale::instance()->baseFont();
    small.setPixelSize(qMax(1, UiScale::font(13)));
    m_deviceLabel->setFont(small);
    m_deviceLabel->setFixedHeight(UiScale::h(42));
}

// Covers the fixed button captions. Menu entries and the state text are made elsewhere, which is
// why changeEvent calls more than this.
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

// Disables no widget: the flag decides which File entries are visible, and the rebuild applies it.
void MenuBar::setMenuEnabled(bool enabled)
{
    m_menuEnabled = enabled;
    rebuildFileMenu();
}

void MenuBar::rebuildFileMenu()
{
    // Clearing deletes the actions this menu owns along with their connections, so no pointer to
    // an entry may be kept across a rebuild.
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
        // The first entry stays visible whatever the flag says, so the order of the table matters:
        // while the menu is not enabled, Firmware Upgrade is the only one of the eight on show.
        action->setVisible(first || m_menuEnabled);
        first = false;
    }
}

void MenuBar::rebuildConfigurationMenu()
{
    m_configMenu->clear();
    m_configMenu->addAction(tr("Load Whole Scene"), this, &MenuBar::importAllScene);
    m_configMenu->addAction(tr("Save Whole Scene"), this, &MenuBar::exportAllScene);
    m_configMenu->addSeparator();
    // MeasureDialog::open does not run on this object; passing the bar only ties the connection to
    // its lifetime.
    m_configMenu->addAction(tr("Measure..."), this, &MeasureDialog::open);
}

void MenuBar::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed. Menu entries and the state
    // text hold strings translated when they were made, so they are made again.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        rebuildFileMenu();
        rebuildConfigurationMenu();
        updateConnectState();
    }
    QFrame::changeEvent(event);
}

// On the mixer page the wide label replaces the Scene and Language buttons; the other two pages
// bring them back. The signal goes last, so the bar is already in its new form when the page is
// built and shown.
void MenuBar::doBtnGroupClicked(int id)
{
    const bool mixer = id == PageMix;
    m_mixLabel->setVisible(mixer);
    m_sceneBtn->setVisible(!mixer);
    m_languageBtn->setVisible(!mixer);
    emit currPageChanged(id);
}

// The three language slots only ask SysManager for the switch. The bar's own texts follow when the
// LanguageChange event reaches changeEvent.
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

void MenuBar::switchToChinese()
{
    if (SysManager* sys = SysManager::instance())
        sys->switchLanguage(SysManager::Chinese);
}

// The device check comes second, so it is not made at all without a DataManager; a true result
// means refused and ends the action. The next two slots follow the same pattern.
void MenuBar::firmwareUpgrade()
{
    DataManager* data = DataManager::instance();
    if (data && !DSPDevice::refuseWithoutDevice())
        data->firmwareUpgrde();
}

void MenuBar::remoteFirmwareUpgrade()
{
    DataManager* data = DataManager::instance();
    if (data && !DSPDevice::refuseWithoutDevice())
        data->remoteUpgrade();
}

void MenuBar::factoryReset()
{
    DataManager* data = DataManager::instance();
    if (data && !DSPDevice::refuseWithoutDevice())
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

// Serves both the File menu and the Configuration menu, as does exportAllScene.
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
    // The title uses LineEditScenePanel's tr(), so its translation is looked up under that class
    // and not under MenuBar.
    auto* frame = new Dialog(new LineEditScenePanel, LineEditScenePanel::tr("Scene"));
    frame->setVisible(true);
}

// The dialogs behind the following entries and buttons arrive with their own pages; until
// then the entries are in place and do nothing.

void MenuBar::showAbout()
{
    AboutDialog::open();
}

// The QPointer turns null once the frame is deleted, and the visibility test covers the time
// between closing and deletion, so a click in that gap can open a new dialog.
Dialog* MenuBar::subMixDialog() const
{
    // A closed frame is hidden at once and deleted on return to the event loop.
    return m_subMixDialog && m_subMixDialog->isVisible() ? m_subMixDialog.data() : nullptr;
}

// Keeps at most one Sub Mix dialog open. The Noise Gate and Sub Set buttons have no such check,
// and each click there makes another dialog.
void MenuBar::doSubBtnClicked()
{
    if (subMixDialog())
        return;
    // The downcast holds because makeDialog creates a Dialog in every case.
    m_subMixDialog = static_cast<Dialog*>(makeDialog(new SubChnMixPanel));
}

void MenuBar::doNoiseBtnClicked()
{
    makeDialog(new NoiseSetView);
}

void MenuBar::doSubSetBtnClicked()
{
    makeDialog(new SubSetView);
}

void MenuBar::setConnectState(bool state)
{
    m_stateBtn->setChecked(state);
    m_stateBtn->setText(state ? tr("Connected") : tr("Disconnected"));
    // The device line ignores the state passed in and asks the current device itself, so it can
    // stay empty while the button says connected.
    updateDeviceLine();
}

void MenuBar::updateConnectState()
{
    const DSPDevice* dev = DSPDevice::current();
    setConnectState(dev && dev->isOpen());
}

// Arrived parameters count as proof of a connection, so the device is not asked whether it is
// open.
void MenuBar::doDspParamLoaded()
{
    setConnectState(true);
}

void MenuBar::updateDeviceLine()
{
    const DSPDevice* dev = DSPDevice::current();
    QString line;
    if (dev && dev->isOpen()) {
        const QString version = dev->firmwareVersionText();
        // Name "Unit" with version "1.2" gives "Unit V1.2", and without a version just "Unit". The
        // two-argument arg() fills both places in one pass, so a "%2" inside a device name is left
        // as it is. With an empty name, trimming removes the leading space and leaves "V1.2".
        line = version.isEmpty() ? dev->unitName()
                                 : QStringLiteral("%1 V%2").arg(dev->unitName(), version);
        line = line.trimmed();
    }
    m_deviceLabel->setText(line);
    // An empty line gives an empty tip, which clears the one left from the last device. The tip
    // carries the full line even when the label shows it shortened.
    const QString tip = line.isEmpty() ? QString() : tr("Connected unit: %1").arg(line);
    m_stateBtn->setToolTip(tip);
    m_stateBtn->setAccessibleDescription(tip);
}

void MenuBar::doDebugModeChanged()
{
    // The constructor applies the same rule once; this keeps the Sub button in step when debug
    // mode changes later.
    m_subBtn->setVisible(ConfigManger::instance()->isDebugMode());
}
