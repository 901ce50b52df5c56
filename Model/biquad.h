#pragma once

// Second-order digital filter sections of the EQ response curves (the peaking band, and the
// audio-EQ cookbook high-pass and low-pass sections), and the analog prototypes the crossover
// filters are drawn as.
// The curves are drawn from these on the PC; nothing here talks to the DSP.

// Filter coefficients normalised so that a0 = 1. The default is the identity section.
struct Biquad
{
    float a1 = 0.0f;
    float a2 = 0.0f;
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;

    bool isIdentity() const { return a1 == 0 && a2 == 0 && b0 == 1 && b1 == 0 && b2 == 0; }

    // Magnitude in dB at f Hz when the section runs at fs Hz, from the real and imaginary parts
    // of numerator and denominator on the unit circle.
    double magnitudeDb(double f, double fs) const;

    static Biquad identity() { return Biquad(); }
    static Biquad peaking(double f0, double gainDb, double q, double fs);
    static Biquad highPass(double fc, double q, double fs);
    static Biquad lowPass(double fc, double q, double fs);
};

namespace CurveMath {

constexpr double SampleRateLow = 48000.0;
constexpr double SampleRateHigh = 192000.0;

// Frequency limits of every curve computation: the axis mapping and the filter
// frequencies are clamped to them, so no logarithm ever sees zero or a negative value.
constexpr double MinFreq = 2.0;
constexpr double MaxFreq = 24000.0;
double clampFreq(double f); // NaN gives MinFreq

// Peaking bands above 1000 Hz are evaluated at 192 kHz, the others at 48 kHz, so that
// narrow bands keep their shape at both ends of the axis. High-pass sections always use
// 48 kHz, low-pass sections 192 kHz.
double peakingSampleRate(double f0);

// Rounds halves away from zero; NaN and values beyond the int range give 0.
int roundHalfAway(double v);

// The crossover characteristic travels in the band's Q field as 0.70710677 + 0.013 * t:
// t = 0 Butterworth, 1 Bessel, 2 Linkwitz. Out-of-range values clamp to 0..2.
enum CrossoverCharacteristic
{
    Butterworth = 0,
    Bessel = 1,
    Linkwitz = 2
};
constexpr double ButterworthQ = 0.70710677;
constexpr double CharacteristicQStep = 0.013;
int crossoverCharacteristic(double q);

// Crossover filters are drawn as the analog filter they name: the textbook low-pass or
// high-pass prototype of the characteristic and order, at the set frequency fc.
// Butterworth and Bessel are -3 dB at fc, Linkwitz-Riley (two cascaded Butterworth filters
// of half the order) -6 dB. Each prototype is a cascade of at most four sections.
struct CrossoverSection
{
    // Pole frequency of the low-pass section relative to fc (the high-pass section has its pole
    // at fc / p, the mirror image on a logarithmic axis).
    double p;
    // Pole Q of a second-order section; 0 marks a first-order section.
    double q;
};
struct CrossoverPrototype
{
    int count;
    CrossoverSection sections[4];
};
constexpr int MaxCrossoverOrder = 8; // 48 dB per octave
// Linkwitz-Riley filters exist in even orders only.
bool isDefinedCrossover(int characteristic, int order);
// The order drawn for order 1..8 (clamped): the order itself, except that an odd Linkwitz
// order, which a unit may hold, is drawn as the next even one (-18 dB as -24 dB).
int drawnCrossoverOrder(int characteristic, int order);
// The prototype drawn for a characteristic (clamped to 0..2) and order (as above).
const CrossoverPrototype& crossoverPrototype(int characteristic, int order);

} // namespace CurveMath
