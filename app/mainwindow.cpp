/*
 * Builds the top-level window around a stack of pages and turns Qt's window events into program
 * state. A page request from the menu bar goes through doCurrPageChanged, which builds the page if
 * needed and then shows it; a resize becomes scaling ratios, after which the menu bar is laid out
 * again. showFitted places the window and starts following its screen, and refit answers later
 * screen changes. The geometry is stored once, by the first accepted close or else by the
 * destructor.
 */
#include "mainwindow.h"

#include "configmanger.h"
#include "delaypanel.h"
#include "devicesession.h"
#include "dspdevice.h"
#include "leavequestion.h"
#include "mainpanel.h"
#include "menubar.h"
#include "mixpanel.h"
#include "sysmanager.h"
#include "uiscale.h"
#include "undocontrols.h"
#include "undohistory.h"
#include "windowfit.h"
#include "wndtitlebar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QMutex s_instanceLock;
MainWindow* s_instance = nullptr;
} // namespace

MainWindow* MainWindow::instance()
{
    // The mutex is not recursive and stays held while the constructor runs, so nothing built there
    // may call instance() or destroy() on this thread: it would deadlock.
    QMutexLocker lock(&s_instanceLock);
    if (!s_instance)
        s_instance = new MainWindow;
    return s_instance;
}

void MainWindow::destroy()
{
    QMutexLocker lock(&s_instanceLock);
    delete s_instance;
    s_instance = nullptr;
}

MainWindow::MainWindow(QWidget* parent)
    : QFrame(parent, Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
    , m_titleBar(new WndTitleBar(this))
    , m_menuBar(new MenuBar(this))
    , m_pages(new QStackedWidget(this))
    , m_undo(new UndoControls(UndoHistory::instance(), this, m_menuBar))
{
    setWindowTitle(QStringLiteral("RUVO"));
    setFocusPolicy(Qt::StrongFocus);

    m_menuBar->addTools(m_undo);
    m_pages->addWidget(MainPanel::instance(m_pages));
    m_pages->addWidget(new QWidget(m_pages)); // the mixer page, built on first use
    m_pages->addWidget(new QWidget(m_pages)); // the delay page, built on first use

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The children's fixed sizes follow the window ratios, so they must never hold the window
    // at its current size: any size is allowed, and the contents scale to it afterwards.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_menuBar);
    layout->addWidget(m_pages);

    connect(ConfigManger::instance(), &ConfigManger::debugModeChanged, this,
            &MainWindow::updateVersion);
    connect(m_menuBar, &MenuBar::currPageChanged, this, &MainWindow::doCurrPageChanged);
    if (DeviceSession* session = DeviceSession::instance()) {
        connect(session, &DeviceSession::devInfoLoaded, this, &MainWindow::updateVersion);
        // Slots run in the order they were connected, so syncDisplay comes before updateDev.
        connect(session, &DeviceSession::dspParamLoaded, MainPanel::instance(),
                &MainPanel::syncDisplay);
        connect(session, &DeviceSession::dspParamLoaded, MainPanel::instance(),
                &MainPanel::updateDev);
    }
    updateVersion();
}

MainWindow::~MainWindow()
{
    saveWindowState();
}

void MainWindow::showFitted()
{
    ConfigManger* config = ConfigManger::instance();
    const QRect saved = config->windowGeometry();
    QScreen* screen = saved.isValid() ? QGuiApplication::screenAt(saved.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // A place kept on a screen that is gone now starts afresh on the primary one.
    const bool onItsScreen = saved.isValid() && QGuiApplication::screenAt(saved.center());
    if (screen)
        setGeometry(WindowFit::place(screen->availableGeometry(), onItsScreen ? saved : QRect()));
    // The fitted geometry is set before maximizing, so a later restore has it to return to.
    if (config->windowMaximized())
        showMaximized();
    else
        show();
    m_titleBar->maximizeButton()->setChecked(isMaximized());
    // The native handle exists only once the window is shown, and screenChanged does not report
    // the screen it starts on, hence the direct watchScreen call below.
    if (QWindow* handle = windowHandle()) {
        connect(handle, &QWindow::screenChanged, this, [this](QScreen* s) {
            watchScreen(s);
            refit();
        });
        watchScreen(handle->screen());
    }
}

void MainWindow::refit()
{
    const QScreen* s = screen();
    if (!s || isMaximized() || isMinimized() || isFullScreen())
        return;
    const QRect area = s->availableGeometry();
    // The position is the current one, but the size comes from the screen area alone; the window's
    // present size plays no part.
    setGeometry(WindowFit::place(area, QRect(pos(), WindowFit::fittedSize(area.size()))));
}

void MainWindow::watchScreen(QScreen* screen)
{
    if (screen == m_watchedScreen)
        return;
    // Drops the old screen's connections to this window, the destroyed handler included; otherwise
    // returning to a screen would connect refit to it twice.
    if (m_watchedScreen)
        disconnect(m_watchedScreen, nullptr, this, nullptr);
    m_watchedScreen = screen;
    if (!screen)
        return;
    // A new scale changes the logical area too; the dots per inch catch a scale change that
    // keeps the area's numbers.
    connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::refit);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &MainWindow::refit);
    // The pointer is a raw one: left uncleared, the next watchScreen would call disconnect on a
    // deleted screen.
    connect(screen, &QObject::destroyed, this, [this] { m_watchedScreen = nullptr; });
}

void MainWindow::saveWindowState()
{
    // A window that never got a native handle has no real place, and saving it would overwrite the
    // stored one.
    if (m_stateSaved || !testAttribute(Qt::WA_WState_Created))
        return;
    m_stateSaved = true;
    const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    ConfigManger::instance()->setWindowState(normal, isMaximized());
}

void MainWindow::closeWithoutQuestion()
{
    m_leaveUnasked = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Tested before m_askingToLeave, so closeWithoutQuestion gets through even while the question
    // is open.
    if (!m_leaveUnasked) {
        if (m_askingToLeave) {
            event->ignore();
            return;
        }
        m_askingToLeave = true;
        const bool leave = LeaveQuestion::mayLeave();
        m_askingToLeave = false;
        if (!leave) {
            event->ignore();
            return;
        }
    }
    saveWindowState();
    QFrame::closeEvent(event);
}

// Handles no version: it enables the pages and the full File menu. The constructor calls it too,
// so both are available before any device reports.
void MainWindow::updateVersion()
{
    m_pages->setEnabled(true);
    m_menuBar->setMenuEnabled(true);
}

void MainWindow::doCurrPageChanged(int currPage)
{
    buildPage(currPage);
    m_pages->setCurrentIndex(currPage);
}

void MainWindow::buildPage(int index)
{
    QWidget* page = nullptr;
    if (index == 1)
        page = MixPanel::instance();
    else if (index == 2)
        page = DelayPanel::instance();
    QWidget* standIn = m_pages->widget(index);
    if (!page || !standIn || standIn == page)
        return;
    m_pages->insertWidget(index, page);
    m_pages->removeWidget(standIn);
    delete standIn;
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const double x = double(width()) / UiScale::DesignWidth;
    const double y = double(height()) / UiScale::DesignHeight;
    const double m = qMin(x, y);
    if (SysManager* sys = SysManager::instance())
        sys->setWindowRatio(x, y, m);
    else
        UiScale::instance()->setRatios(x, y, m);
    // Must follow the new ratios, because the menu bar takes its sizes from UiScale.
    m_menuBar->layoutForRatios();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Key codes ignore Shift, so the text is lower case: Key_D is Key_A + 3 and gives 'd'. Other
    // keys neither add to the text nor clear it, so "de", a digit, then "bug" still matches.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        m_typed.append(QLatin1Char(char('a' + (key - Qt::Key_A))));
        if (m_typed.contains(QLatin1String("debug"))) {
            ConfigManger::instance()->setDebugMode(true);
            m_titleBar->setTitle(tr("Debug"));
            m_typed.clear();
        } else if (m_typed.contains(QLatin1Char('q'))) {
            ConfigManger::instance()->setDebugMode(false);
            m_titleBar->setTitle(QString());
            m_typed.clear();
        }
        if (m_typed.size() >= TypedLimit)
            m_typed.clear();
    }
    QFrame::keyPressEvent(event);
}
