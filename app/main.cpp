#include "diagnostics.h"
#include "mainwindow.h"
#include "qsingleapplication.h"
#include "quitsignals.h"
#include "sysmanager.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    Diagnostics::quietByDefault();
    QSingleApplication app(argc, argv);
    if (app.isRunning() || app.isCtlWorking()) {
        DelayCloser closer(nullptr,
                           app.isRunning() ? DelayCloser::OtherCopy : DelayCloser::CtlWorking);
        return app.exec();
    }
    // Child of the application as every long-lived object, but torn down explicitly while
    // the application object is still whole: it owns the window and the device threads.
    auto* root = new SysManager(&app);
    // The same way out as the title bar's close button, without its question: nobody may be
    // there to answer it.
    QuitSignals::install(root, [] {
        MainWindow::instance()->closeWithoutQuestion();
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    const int result = app.exec();
    delete root;
    return result;
}
