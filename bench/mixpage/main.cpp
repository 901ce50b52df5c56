// The mixer page (352 cross-points) in the program's window, with a simulated 16/16 DSP
// loaded:
//   mixpage.switch_to_page       from the Mix button's page change until the window has been
//                                painted with the mixer page (one frame is 16 ms)
//   mixpage.redraw_after_load    from the load signal until every cross-point, header and
//                                list has taken the new values and the page has been painted
//   mixpage.paint_only           painting the window with the mixer page alone, for comparison
//   mixpage.show_only            the page change alone (main page hidden, mixer page shown,
//                                its redraw on show included), without painting
//   mixpage.sync_display         the page's own redraw from the model alone
//   mixpage.build                creating the page (done once, when the window is built)
//   mixpage.widgets              widgets on the page
// At the design size 1450 x 890 on the offscreen platform, with the program's style sheets.
#include "datamanager.h"
#include "mainwindow.h"
#include "mixpanel.h"
#include "panelrig.h"
#include "uiscale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 21;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

QString styleSheets()
{
    QString sheet;
    for (const char* name :
         {":/Resource/Styles/master_common.qss", ":/Resource/Styles/master.qss"}) {
        QFile f(QString::fromLatin1(name));
        if (f.open(QIODevice::ReadOnly))
            sheet += QString::fromUtf8(f.readAll());
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    app.setStyleSheet(styleSheets());

    PanelRig unit; // a simulated 16/16 DSP, fully loaded, with the parameter model over it
    if (!unit.start()) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    DSPDevice* dev = unit.dev;

    std::vector<double> build;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        auto* spare = new MixPanel;
        build.push_back(msSince(t));
        delete spare;
    }

    MainWindow* window = MainWindow::instance();
    window->resize(UiScale::DesignWidth, UiScale::DesignHeight);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "window not shown\n");
        return 1;
    }
    QStackedWidget* pages = window->pages();
    MixPanel* page = MixPanel::instance();

    std::vector<double> toPage;
    std::vector<double> load;
    std::vector<double> paint;
    std::vector<double> syncOnly;
    std::vector<double> showOnly;
    for (int i = 0; i < Runs; ++i) {
        pages->setCurrentIndex(0);
        window->repaint();
        QTest::qWait(20);

        QElapsedTimer t;
        t.start();
        pages->setCurrentWidget(page);
        window->repaint();
        toPage.push_back(msSince(t));

        t.restart();
        window->repaint();
        paint.push_back(msSince(t));

        t.restart();
        page->syncDisplay();
        syncOnly.push_back(msSince(t));
        t.restart();
        pages->setCurrentIndex(0);
        pages->setCurrentWidget(page);
        showOnly.push_back(msSince(t));
        window->repaint();

        t.restart();
        emit dev->dspParamLoaded(); // what the device object announces after a load
        window->repaint();
        load.push_back(msSince(t));
        // The model's follow-up reads of that announcement run before the next round.
        QTest::qWait(50);
    }
    std::printf("mixpage.switch_to_page: %.2f ms\n", median(toPage));
    std::printf("mixpage.redraw_after_load: %.2f ms\n", median(load));
    std::printf("mixpage.paint_only: %.2f ms\n", median(paint));
    std::printf("mixpage.sync_display: %.2f ms\n", median(syncOnly));
    std::printf("mixpage.show_only: %.2f ms\n", median(showOnly));
    std::printf("mixpage.build: %.2f ms\n", median(build));
    std::printf("mixpage.widgets: %d\n", int(page->findChildren<QWidget*>().size()));
    MainWindow::destroy();
    return 0;
}
