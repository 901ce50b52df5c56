// The automatic EQ and the predicted curve, with a simulated 16/16 DSP:
//   autoeq.fit_31             one fit of all 31 bands to a rough measurement at 1/48 octave,
//                             20 Hz .. 20 kHz, flat target, 6 dB boost allowed (goal 1 s);
//   autoeq.fit_31_cpu         the same in CPU time, which a busy machine does not inflate
//   autoeq.predicted_drag     one drag step of a handle in the curve view with a measurement
//                             shown, up to the updated predicted curve (goal 2 ms)
//   autoeq.shelf_import_plan  the import plan of a filter text with eight peaks and two shelves
//                             (an AutoEq export), the shelves converted into peaking bands
// Medians of several runs, on the offscreen platform.
#include "autoeq.h"
#include "biquad.h"
#include "chncurve.h"
#include "curvemanager.h"
#include "curvepoints.h"
#include "curvescale.h"
#include "datamanager.h"
#include "eqwin.h"
#include "filtertext.h"
#include "measurementstore.h"
#include "panelrig.h"
#include "syntheticresponse.h"
#include "uiscale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int FitRuns = 5;
constexpr int DragSteps = 91;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A car-like response: 40 resonances and dips of random place, size and width (fixed seed).
FrequencyResponse roughMeasurement()
{
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> logF(std::log(25.0), std::log(18000.0));
    std::uniform_real_distribution<double> gain(-7.0, 7.0);
    std::uniform_real_distribution<double> q(0.8, 8.0);
    std::vector<synthetic::Peak> peaks;
    for (int i = 0; i < 40; ++i)
        peaks.push_back({std::exp(logF(rng)), gain(rng), q(rng)});
    return synthetic::response(85.0, peaks);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);

    const FrequencyResponse measurement = roughMeasurement();
    AutoEqSettings settings;
    settings.maxBoost = 6.0;
    std::vector<double> fit;
    std::vector<double> fitCpu; // CPU time: what the fit costs when the machine is busy
    int used = 0;
    double deviation = 0.0;
    for (int i = 0; i < FitRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const std::clock_t c0 = std::clock();
        const AutoEqResult r = AutoEq::fit(measurement, CurveBand::defaults(HighPassBand),
                                           CurveBand::defaults(LowPassBand), settings);
        fit.push_back(t.nsecsElapsed() / 1e6);
        fitCpu.push_back(double(std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC);
        used = r.usedBands;
        deviation = r.maxDeviation;
    }

    FilterText shelves;
    ParseError error;
    if (!FilterText::parse("Preamp: -6.0 dB\n"
                           "Filter 1: ON LSC Fc 105 Hz Gain 6.0 dB Q 0.70\n"
                           "Filter 2: ON PK Fc 202 Hz Gain -2.3 dB Q 0.49\n"
                           "Filter 3: ON PK Fc 1294 Hz Gain 3.7 dB Q 2.62\n"
                           "Filter 4: ON PK Fc 594 Hz Gain 3.4 dB Q 2.00\n"
                           "Filter 5: ON PK Fc 2360 Hz Gain -3.6 dB Q 3.71\n"
                           "Filter 6: ON HSC Fc 10000 Hz Gain -9.2 dB Q 0.70\n"
                           "Filter 7: ON PK Fc 3511 Hz Gain 2.4 dB Q 5.34\n"
                           "Filter 8: ON PK Fc 5068 Hz Gain 1.6 dB Q 2.91\n"
                           "Filter 9: ON PK Fc 6180 Hz Gain -2.4 dB Q 6.00\n"
                           "Filter 10: ON PK Fc 21 Hz Gain 0.1 dB Q 3.33\n",
                           &shelves, &error)) {
        std::fprintf(stderr, "filter text refused\n");
        return 1;
    }
    std::vector<double> plan;
    double residual = 0.0;
    for (int i = 0; i < FitRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const FilterImportPlan p =
            FilterImportPlan::make(shelves, EqLimits(), FilterImportPlan::ConvertShelves);
        plan.push_back(t.nsecsElapsed() / 1e6);
        residual = p.maxResidual;
    }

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

    eqwin view;
    view.resize(int(1287 * 1920 / 1450), int(273 * 1080 / 890));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "view not shown\n");
        return 1;
    }
    data.setSelectedChannel(data.channel(0));
    CurveManager::instance()->setCurveVisible(0, true);
    MeasurementStore::instance()->setMeasurement(0, measurement, QStringLiteral("bench"));
    data.setEqBands(AutoEq::fit(measurement, CurveBand::defaults(HighPassBand),
                                CurveBand::defaults(LowPassBand), settings)
                        .bands);
    rig.drainWrites(dev);
    view.repaint();

    // Drag band 15 back and forth by a few pixels; each step ends with the predicted curve.
    const QPoint start = bandHandlePoint(view, 15);
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    if (view.dragBand() != 15) {
        std::fprintf(stderr, "handle not hit\n");
        return 1;
    }
    std::vector<double> drag;
    qsizetype points = 0;
    for (int i = 0; i < DragSteps; ++i) {
        const QPoint pos = start + QPoint(i % 2 ? 3 : -3, i % 4 < 2 ? 2 : -2);
        QElapsedTimer t;
        t.start();
        QTest::mouseMove(&view, pos);
        points += view.predictedCurve().size();
        drag.push_back(t.nsecsElapsed() / 1e6);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, start);
    rig.drainWrites(dev);

    std::printf("autoeq.fit_31: %.1f ms (%d bands, largest deviation %.2f dB, %d points)\n",
                median(fit), used, deviation, int(measurement.size()));
    std::printf("autoeq.fit_31_cpu: %.1f ms\n", median(fitCpu));
    std::printf("autoeq.predicted_drag: %.3f ms (%d points per curve)\n", median(drag),
                int(points / DragSteps));
    std::printf("autoeq.shelf_import_plan: %.1f ms (largest residual %.2f dB)\n", median(plan),
                residual);
    return 0;
}
