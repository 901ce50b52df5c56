#include "mainwindow.h"

#include "sysmanager.h"
#include "uiscale.h"

#include <QMutex>
#include <QMutexLocker>
#include <QResizeEvent>

namespace {
QMutex s_instanceLock;
MainWindow* s_instance = nullptr;
} // namespace

MainWindow* MainWindow::instance()
{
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
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("RUVO"));
    setMinimumSize(725, 445);
}

MainWindow::~MainWindow() = default;

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double x = double(width()) / UiScale::DesignWidth;
    const double y = double(height()) / UiScale::DesignHeight;
    const double m = qMin(x, y);
    if (SysManager* sys = SysManager::instance())
        sys->setWindowRatio(x, y, m);
    else
        UiScale::instance()->setRatios(x, y, m);
}
