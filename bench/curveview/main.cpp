// The EQ curve view at the 1920 x 1080 window scale (view 1704 x 331) with a simulated 16/16
// DSP, every channel's curve shown and every band of every channel active:
//   curveview.paint_16         one paint of the view with every curve current (one frame is
//                              16 ms; the goal is 8 ms)
//   curveview.reload_paint_16  every band of every curve evaluated again, then one paint, as
//                              after a parameter load
//   curveview.drag_step        one drag step of a handle, from the mouse event to the
//                              repainted view (goal 4 ms)
// Medians of several runs, on the offscreen platform.
#include "chncurve.h"
#include "curvemanager.h"
#include "curvepoints.h"
#include "curvescale.h"
#include "datamanager.h"
#include "eqwin.h"
#include "imagelayout.h"
#include "panelrig.h"
#include "uiscale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 31;
constexpr int DragSteps = 91;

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

    const double rx = 1920.0 / UiScale::DesignWidth;
    const double ry = 1080.0 / UiScale::DesignHeight;
    UiScale::instance()->setRatios(rx, ry, std::min(rx, ry));

    PanelRig unit; // a simulated 16/16 DSP, fully loaded, with the parameter model over it
    if (!unit.start()) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    DSPDevice* dev = unit.dev;
    DeviceRig& rig = *unit.rig;
    DataManager& data = *unit.data;

    // Every band active with a gain, so that no band is skipped as flat.
    for (int chn = 0; chn < 16; ++chn) {
        for (int b = 0; b < ImageLayout::EqBands; ++b) {
            const double gain = ((b + chn) % 7 - 3) * 2.0;
            dev->setBand(chn, b, IsoThirdOctave[b], gain == 0 ? 1.0 : gain, 2.0, false);
        }
        dev->setBandFreq(chn, ImageLayout::HpfBand, 40 + chn, false);
        dev->setBandOrder(chn, ImageLayout::HpfBand, 4);
        dev->setBandFreq(chn, ImageLayout::LpfBand, 12000 - 100 * chn, false);
        dev->setBandOrder(chn, ImageLayout::LpfBand, 2);
    }
    if (!rig.drainWrites(dev)) {
        std::fprintf(stderr, "writes failed\n");
        return 1;
    }

    eqwin view;
    view.resize(int(1287 * 1920 / 1450), int(273 * 1080 / 890));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "view not shown\n");
        return 1;
    }
    data.setSelectedChannel(data.channel(0));
    for (int i = 0; i < CurveManager::ChannelCount; ++i)
        CurveManager::instance()->setCurveVisible(i, true);
    view.allCurveInit();

    std::vector<double> paint;
    std::vector<double> reload;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        view.repaint();
        paint.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        view.allCurveInit(); // queues every band
        view.repaint();
        reload.push_back(t.nsecsElapsed() / 1e6);
    }

    // Drag band 15 (630 Hz) back and forth by a few pixels.
    view.repaint();
    const QPoint start = bandHandlePoint(view, 15);
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    if (view.dragBand() != 15) {
        std::fprintf(stderr, "handle not hit\n");
        return 1;
    }
    std::vector<double> drag;
    for (int i = 0; i < DragSteps; ++i) {
        const QPoint pos = start + QPoint(i % 2 ? 3 : -3, i % 4 < 2 ? 2 : -2);
        QElapsedTimer t;
        t.start();
        QTest::mouseMove(&view, pos);
        drag.push_back(t.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, start);
    rig.drainWrites(dev);

    std::printf("curveview.paint_16: %.2f ms\n", median(paint));
    std::printf("curveview.reload_paint_16: %.2f ms\n", median(reload));
    std::printf("curveview.drag_step: %.2f ms\n", median(drag));
    return 0;
}
