// Redraw of the main page after a parameter load, with a simulated 16/16 DSP loaded:
//   mainpage.redraw_after_load   from the load signal until every panel has taken the new
//                                values and the whole page has been painted (one frame is
//                                16 ms)
//   mainpage.paint_only          painting the whole page alone, for comparison
//   mainpage.load_over_paint     the first over the second
// The page is the program's own, at the design size 1450 x 890 on the offscreen platform.
#include "datamanager.h"
#include "mainpanel.h"
#include "panelrig.h"
#include "timescale.h"
#include "uiscale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);

    PanelRig unit; // a simulated 16/16 DSP, fully loaded, with the parameter model over it
    if (!unit.start()) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    DSPDevice* dev = unit.dev;

    QWidget* page = MainPanel::instance();
    page->resize(UiScale::DesignWidth, UiScale::DesignHeight - 72); // below title and menu bar
    page->show();
    if (!QTest::qWaitForWindowExposed(page)) {
        std::fprintf(stderr, "page not shown\n");
        return 1;
    }

    std::vector<double> load;
    std::vector<double> paint;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        page->repaint();
        paint.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        emit dev->dspParamLoaded(); // what the device object announces after a load
        page->repaint();
        load.push_back(t.nsecsElapsed() / 1e6);
        // The model's follow-up reads of that announcement run before the next round.
        QTest::qWait(50);
    }
    const double l = median(load);
    const double p = median(paint);
    std::printf("mainpage.redraw_after_load: %.2f ms\n", l);
    std::printf("mainpage.paint_only: %.2f ms\n", p);
    std::printf("mainpage.load_over_paint: %.2f\n", p > 0 ? l / p : 0.0);
    return 0;
}
