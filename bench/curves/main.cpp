// Response curve benchmark: a full recompute of 16 channels x 33 bands (as the curve view does
// it, and on one thread for comparison) and one drag step (one band plus the sum; an EQ band
// and a crossover filter) at a plot width of 2368 pixels. Prints "name: value unit" lines,
// each the median of several runs.

#include "chncurve.h"
#include "curvekernels.h"
#include "curvescale.h"

#include <QElapsedTimer>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kChannels = 16;
constexpr int kRuns = 41;
// Widget width whose plot width truncates to 2368 pixels (the plot is 92 % of the widget).
constexpr int kWidgetWidth = 2574;
constexpr int kWidgetHeight = 700;

// Every band active: EQ bands with gains and Qs spread over their ranges, both crossover
// filters at 48 dB per octave (four sections each), so nothing is skipped as flat.
void fillWorstCase(CurveBandTable& table)
{
    for (int c = 0; c < kChannels; ++c) {
        for (int b = 0; b < 31; ++b) {
            CurveBand band = CurveBand::defaults(b);
            band.gain = ((b + c) % 2 ? 1.0 : -1.0) * (1.0 + (b * 7 + c) % 11);
            band.q = 0.7 + ((b * 3 + c) % 9);
            table.setBand(c, b, band);
        }
        CurveBand hp = CurveBand::defaults(HighPassBand);
        hp.freq = 40 + 10 * c;
        hp.order = 8;
        hp.q = CurveMath::ButterworthQ + CurveMath::CharacteristicQStep * (c % 3);
        table.setBand(c, HighPassBand, hp);
        CurveBand lp = CurveBand::defaults(LowPassBand);
        lp.freq = 8000 + 500 * c;
        lp.order = 8;
        lp.q = hp.q;
        table.setBand(c, LowPassBand, lp);
    }
}

// Defaults as after an EQ reset, with the crossovers of a two-way front system: most bands
// have gain 0 and are skipped.
void fillTypical(CurveBandTable& table)
{
    for (int c = 0; c < kChannels; ++c) {
        for (int b = 0; b < 33; ++b)
            table.setBand(c, b, CurveBand::defaults(b));
        CurveBand eq = CurveBand::defaults(10 + c % 5);
        eq.gain = -4.5;
        eq.q = 2.5;
        table.setBand(c, 10 + c % 5, eq);
        CurveBand hp = CurveBand::defaults(HighPassBand);
        hp.freq = 80;
        hp.order = 2;
        table.setBand(c, HighPassBand, hp);
        CurveBand lp = CurveBand::defaults(LowPassBand);
        lp.freq = 4000;
        lp.order = 4;
        table.setBand(c, LowPassBand, lp);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double medianMs(F&& f)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        f(run);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

void benchTable(const char* name, CurveBandTable& table, CurveScale& scale)
{
    std::vector<std::unique_ptr<ChnCurve>> curves;
    for (int c = 0; c < kChannels; ++c) {
        curves.push_back(std::make_unique<ChnCurve>(c, &table, &scale));
        curves.back()->relayout();
    }

    // As the curve view does it: every curve at once, over two threads where it pays.
    QList<ChnCurve*> all;
    for (auto& curve : curves)
        all << curve.get();
    const double full = medianMs([&](int) { ChnCurve::updateTogether(all, true); });
    std::printf("curves_full_recompute_%s: %.3f ms\n", name, full);
    // One curve after another on one thread, in this run, for comparison.
    const double single = medianMs([&](int) {
        for (auto& curve : curves)
            curve->recomputeAll();
    });
    std::printf("curves_full_recompute_%s_one_thread: %.3f ms\n", name, single);
    if (CurveKernels::widePathActive()) {
        // One thread with the four-pixel path.
        CurveKernels::setWidePathAllowed(false);
        const double narrow = medianMs([&](int) {
            for (auto& curve : curves)
                curve->recomputeAll();
        });
        CurveKernels::setWidePathAllowed(true);
        std::printf("curves_full_recompute_%s_one_thread_four_wide: %.3f ms\n", name, narrow);
    }

    // Drag step: band 12 of channel 0 moves, then the band and the sum are recomputed.
    ChnCurve& curve = *curves.front();
    const double drag = medianMs([&](int run) {
        CurveBand band = table.curveBand(0, 12);
        band.freq = 300 + run * 7;
        band.gain = -6.0 + (run % 12);
        table.setBand(0, 12, band);
        curve.recomputeBand(12);
        curve.recomputeSum();
    });
    std::printf("curves_drag_step_%s: %.4f ms\n", name, drag);

    // A crossover dragged: the high-pass moves, its prototype's sections are evaluated again.
    const double xover = medianMs([&](int run) {
        CurveBand band = table.curveBand(0, HighPassBand);
        band.freq = 40 + run * 3;
        table.setBand(0, HighPassBand, band);
        curve.recomputeBand(HighPassBand);
        curve.recomputeSum();
    });
    std::printf("curves_crossover_drag_step_%s: %.4f ms\n", name, xover);
}

} // namespace

int main()
{
    CurveScale scale;
    scale.resize(kWidgetWidth, kWidgetHeight);
    std::printf("curves_plot_width: %d px\n", scale.pixelCount());

    CurveBandTable worst;
    fillWorstCase(worst);
    benchTable("all_bands_active", worst, scale);

    CurveBandTable typical;
    fillTypical(typical);
    benchTable("typical", typical, scale);
    return 0;
}
