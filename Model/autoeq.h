#pragma once

#include "curvescale.h"
#include "filtercurve.h"
#include "filtertext.h"
#include "frequencyresponse.h"

#include <QVector>

// Frequencies at which responses are compared, with the per-frequency tables of the curve
// evaluation at both sample rates, so band responses come from the same math as the curve
// view's.
class ResponseGrid
{
public:
    explicit ResponseGrid(const QVector<double>& freqs = {});
    // lo..hi Hz (both included) at pointsPerOctave points per octave.
    static QVector<double> logSpaced(double lo, double hi, int pointsPerOctave);

    const QVector<double>& freqs() const { return m_freqs; }
    int size() const { return int(m_freqs.size()); }

    // Band values as the device holds them; adds nothing (0 dB) unless the band is part of
    // the summed curve. out takes size() values.
    void bandDb(int band, const CurveBand& values, float* out) const;
    // A peaking band at any frequency (also between whole hertz).
    void peakingDb(double f0, double gain, double q, float* out) const;

private:
    QVector<double> m_freqs;
    CurveRateTable m_low;
    CurveRateTable m_high;
};

// What the automatic EQ aims at.
struct AutoEqSettings
{
    double freqLo = 20.0; // Hz: the range that is fitted
    double freqHi = 20000.0;
    double maxBoost = 0.0; // dB: the largest gain a band may get (0: cut only)
    int bandCount = 31;    // bands used at most
    EqLimits limits;
    FrequencyResponse target; // a house curve; empty for flat
    int pointsPerOctave = 48; // resolution of the comparison
    // Whether the target's level is free (a measurement's level is arbitrary); fixed for a
    // target that is itself an EQ curve, such as a shelf to be built from peaking bands.
    bool freeLevel = true;
    // Weight of the bands' squared gains against the squared deviations (per fitted point):
    // keeps bands from growing large against each other for a small gain in fit.
    double gainPenalty = 0.002;
};

struct AutoEqResult
{
    bool ok = false;
    QVector<EqBandSetting> bands; // 31 entries: fitted bands rising, the rest flat at ISO
    int usedBands = 0;
    QVector<EqBandSetting> fitted; // the usedBands fitted bands, rising in frequency
    double level = 0.0;            // dB: the target's level the fit settled at
    // On the fitting grid: the measurement with the crossover filters, the target (with
    // level, falling off with the crossover filters), and the prediction (measurement,
    // crossover and the fitted bands).
    QVector<double> freqs;
    QVector<double> measuredDb;
    QVector<double> targetDb;
    QVector<double> predictedDb;
    // dB, largest |prediction - target| over the range, outside the crossover's stop band
    double maxDeviation = 0.0;
};

// Fits the device's peaking bands so that measurement + crossover response + bands follows
// the target over the range: bands are placed one by one at the largest remaining deviation
// and then adjusted together by damped least squares, each value kept within the limits and
// the gain at most maxBoost. The target's level is free (flat: the level the measurement
// settles at) unless settings.freeLevel is false; frequencies are rounded to whole hertz at the
// end. highPass and lowPass are the channel's crossover filters (bands 31 and 32), which stay as
// they are; the target follows their slopes. Where they take the response more than 6 dB down (the
// stop band and the steep part of the slope), the channel is meant to fall off: those frequencies
// are not fitted and do not count for the level. An empty measurement or an empty range gives a
// result that is not ok.
namespace AutoEq {

AutoEqResult fit(const FrequencyResponse& measurement, const CurveBand& highPass,
                 const CurveBand& lowPass, const AutoEqSettings& settings);

} // namespace AutoEq
