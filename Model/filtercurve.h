#pragma once

#include "biquad.h"
#include "curvekernels.h"
#include "curvescale.h"

#include <QPointF>
#include <QVector>

// Band index 0..30: parametric EQ bands; 31: high-pass and 32: low-pass crossover filter.
constexpr int CurveBandCount = 33;
constexpr int HighPassBand = 31;
constexpr int LowPassBand = 32;
constexpr int AllPassType = 8;

// The values of one band as the curves need them (the parameter image stores them as floats).
struct CurveBand
{
    int freq = 0;       // Hz
    double gain = 0.0;  // dB; crossover filters carry -3
    double q = 0.0;     // Q; crossover filters carry the characteristic (see CurveMath)
    int type = 0;       // 0 peaking, 8 all-pass, 3 high-pass, 4 low-pass
    double order = 0.0; // bands 0..30: active above 0.001; bands 31, 32: slope order 0..8

    // A band is drawn when its order value exceeds this.
    static constexpr double ActiveThreshold = 0.001;

    // Whether band 0..32 with these values shapes the response: an active band, and for the
    // EQ bands not an all-pass (which changes only the phase).
    bool contributes(int band) const;

    // Values of a freshly initialised channel: flat EQ bands at the ISO third-octave
    // centres (order 1, Q 3) and both crossover filters off at 20 Hz and 20 kHz.
    static CurveBand defaults(int band);
};

// Where the curves read band values from. The parameter model implements it over the current
// device's image; tests and benchmarks use CurveBandTable.
class CurveSource
{
public:
    virtual ~CurveSource() = default;
    // Values of band 0..32 of output channel chnId 0..15.
    virtual CurveBand curveBand(int chnId, int band) const = 0;
};

// A plain table of 16 channels x 33 bands, initialised with CurveBand::defaults().
class CurveBandTable : public CurveSource
{
public:
    static constexpr int ChannelCount = 16;

    CurveBandTable();
    // A default-constructed CurveBand (contributing nothing) for indices out of range.
    CurveBand curveBand(int chnId, int band) const override;
    // Out-of-range indices change nothing.
    void setBand(int chnId, int band, const CurveBand& values);

private:
    CurveBand m_bands[ChannelCount][CurveBandCount];
};

// The response of one band of one channel: its coefficients, its value at every plot pixel
// (already in pixels) and its handle in plot coordinates.
class FilterCurve
{
public:
    static constexpr int MaxStages = 4;

    explicit FilterCurve(int band = 0);

    int band() const { return m_band; }
    bool isCrossover() const { return m_band == HighPassBand || m_band == LowPassBand; }

    // Coefficients from the band values, then the values over the scale's pixels, then the
    // handle. The values array takes the scale's pixel count.
    void recompute(const CurveBand& values, const CurveScale& scale);
    // Coefficients from the band values, then the response at count frequencies whose tables
    // at 48 kHz (low) and 192 kHz (high) are given, in units of scale per log2(|H|^2)
    // (10 log10(2) for dB). Returns false, with out all 0, when the band adds nothing.
    bool evaluate(const CurveBand& values, const CurveRateTable& low, const CurveRateTable& high,
                  int count, float scale, float* out);
    // The same in dB; out takes count values.
    bool evaluateDb(const CurveBand& values, const CurveRateTable& low, const CurveRateTable& high,
                    int count, float* out);
    // Whether band values add nothing: gain exactly 0, or an order value of (about) 0.
    static bool isSilent(const CurveBand& values);
    // Handle only: x = freqToX(frequency), y = dbToPx(gain).
    void updateHandle(const CurveBand& values, const CurveScale& scale);

    // The evaluation form of a peaking section at f0 Hz (gain dB, Q > 0) running at fs Hz;
    // also used where a band is evaluated at a frequency between whole hertz.
    static CurveKernels::Section peakingSection(double f0, double gain, double q, double fs);
    // dB = 10 log10(|H|^2) = 10 log10(2) log2(|H|^2): the scale evaluate() takes for dB.
    static constexpr float DbPerLog2 = 3.01029996f;

    // The peaking band's section (the identity for a crossover filter, which is drawn as an
    // analog prototype instead, see CurveMath::crossoverPrototype).
    Biquad stage() const { return m_stage; }
    // Rate an EQ band is computed and evaluated at: 48 or 192 kHz; 0 for a crossover filter.
    double sampleRate() const { return m_sampleRate; }
    // Sections of the crossover prototype being drawn (0 while the filter is off).
    int analogSectionCount() const { return isCrossover() ? m_sectionCount : 0; }

    const QVector<float>& values() const { return m_values; }
    // True when every value is 0, so the sum may skip the band.
    bool isFlat() const { return m_flat; }
    QPointF handle() const { return m_handle; }

private:
    void computeCoefficients(const CurveBand& values);

    int m_band;
    Biquad m_stage;
    CurveKernels::Section m_section;
    CurveKernels::AnalogSection m_analog[MaxStages];
    int m_sectionCount = 0; // sections the evaluation needs
    double m_sampleRate = CurveMath::SampleRateLow;
    QVector<float> m_values;
    bool m_flat = true;
    QPointF m_handle;
};
