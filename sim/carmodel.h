#pragma once

// The virtual car: what a microphone in the cabin hears of the audio the unit receives.
//
// Signal path, all at 48 kHz:
//   stereo input of the source the PC is wired to
//   -> the unit, as its parameter image says: active source and mixer (gain and switch per
//      input), master input level, 31 EQ bands (peaking or all-pass, skipped while the EQ is
//      bypassed), high-pass and low-pass crossovers (characteristic and order), output level,
//      polarity, mute, master output level, delay in whole samples
//   -> one loudspeaker per output that the car has (driver band-pass: second-order Butterworth
//      high-pass and low-pass; sensitivity in dB at 1 m)
//   -> the cabin: the direct path and one reflection off each of the six surfaces of a box
//      (first-order image sources), each with a fractional delay of distance / c and a level
//      of 1/distance (times the surface's reflection factor)
//   -> the microphone: the sum of every speaker, times the microphone gain, plus white noise,
//      clipped at full scale as an ADC does.
//
// Coordinates are metres in the cabin box: x from the windscreen backwards (0..length), y from
// the left side to the right (0..width), z from the floor up (0..height).
//
// Car file: a text file, one statement per line, '#' starts a comment, numbers in C locale.
//   car NAME                                  name shown with the audio devices
//   cabin LENGTH WIDTH HEIGHT                 box in metres (default 2.6 1.45 1.15)
//   reflection FACTOR                         amplitude factor of a reflection, 0..0.95 (0.35)
//   speed-of-sound M_PER_S                    (343)
//   speaker OUTPUT NAME X Y Z LOW_HZ HIGH_HZ SENSITIVITY_DB   (NAME one word)
//                                             OUTPUT counts from 1 as the program shows it;
//                                             the first speaker line drops the default car's
//   mic NAME X Y Z                            a microphone position; the first one is used
//                                             first; the first mic line drops the default ones
//   mic-gain DB                               gain of the microphone and its preamp (0)
//   noise DBFS                                RMS of the noise floor at the microphone (-75)
//   latency MIN_MS MAX_MS                     playback latency, drawn for every stream start
//                                             (20 250)
//   jitter MS                                 wander of the playback latency within a stream,
//                                             peak, as a Bluetooth link shows it (0)
//   drift PPM                                 playback clock against the microphone clock,
//                                             -1000..1000 (default: drawn from the seed,
//                                             within +-100)
//   input high|low|aux|spdif|dsd              the unit's source the PC's output is wired to
//                                             (aux)
//   seed N                                    seed of every random draw (1)

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace dspsim {

constexpr int kCarRate = 48000;

struct Vec3
{
    double x = 0, y = 0, z = 0;
};

struct SpeakerModel
{
    int output = 0; // output channel 0..15
    std::string name;
    Vec3 position;
    double lowHz = 20;        // high-pass corner of the driver, 0 = none
    double highHz = 20000;    // low-pass corner of the driver, 0 = none
    double sensitivityDb = 0; // level at 1 m of a full-scale signal, in dB relative to full scale
};

struct MicPosition
{
    std::string name;
    Vec3 position;
};

struct CarConfig
{
    std::string name = "sedan";
    Vec3 cabin{2.6, 1.45, 1.15};
    double reflection = 0.35;
    double speedOfSound = 343.0;
    std::vector<SpeakerModel> speakers;
    std::vector<MicPosition> mics;
    double micGainDb = 0;
    double noiseDbfs = -75;
    double latencyMinMs = 20, latencyMaxMs = 250;
    double jitterMs = 0;
    bool driftSet = false;
    double driftPpm = 0;
    int inputSource = 2; // source index 0..4 (0 high, 1 low, 2 AUX/Bluetooth, 3 SPDIF, 4 DSD)
    uint64_t seed = 1;

    // The default sedan: front tweeter, mid and woofer left and right, a subwoofer in the
    // boot; outputs 1..7 (FL tweeter, FL mid, FL woofer, FR tweeter, FR mid, FR woofer, sub);
    // microphones at the driver's head and three positions around it.
    static CarConfig sedan();
    // Reads a car file over the default sedan; false with a message naming the line.
    static bool parse(const std::string& text, CarConfig* car, std::string* error);
    static bool load(const std::string& path, CarConfig* car, std::string* error);
    // The drift in force: driftPpm when set, else drawn from the seed within +-100 ppm.
    double drift() const;
};

// One second-order section, direct form I in double precision.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    bool identity() const { return b0 == 1 && b1 == 0 && b2 == 0 && a1 == 0 && a2 == 0; }
};

// Sections of the unit's filters at 48 kHz, as its parameters say.
namespace carfilters {
Biquad peaking(double freq, double q, double gainDb);
Biquad allPass(double freq, double q);
// Crossover of characteristic (0 Butterworth, 1 Bessel, 2 Linkwitz) and order 1..8;
// returns the (up to four) sections; highPass false = low-pass.
std::vector<Biquad> crossover(bool highPass, double freq, int characteristic, int order);
Biquad butterworthHighPass(double freq);
Biquad butterworthLowPass(double freq);
} // namespace carfilters

// Band-limited interpolation: a Kaiser-windowed sinc of half-width kHalfWidth samples.
namespace interp {
constexpr int kHalfWidth = 16;
double kernel(double x); // 0 outside (-kHalfWidth, kHalfWidth)
} // namespace interp

// What the unit does to the audio, read from its parameter image (DspParam bytes) for one
// output channel.
struct ChannelSetup
{
    bool audible = false;        // muted, master off or not fed: silence
    double gainL = 0, gainR = 0; // linear gains from the left and right input, with every level
    int delaySamples = 0;
    std::vector<Biquad> sections; // EQ then crossovers, identities left out
};

// Reads the setup of every output channel from a parameter image of the given product.
// wiredSource: the source the PC is connected to (the unit passes only its active source).
std::vector<ChannelSetup> readSetup(const std::vector<uint8_t>& image, uint16_t productId,
                                    int wiredSource);

// Known truth of the model for tests: where and how loud each speaker reaches a microphone.
struct Arrival
{
    int output = 0;
    std::string speaker;
    double acousticSeconds = 0; // direct path distance / speed of sound
    double dspSeconds = 0;      // the unit's delay in whole samples
    double distance = 0;        // metres
    // From the unit's input to the direct sound at the microphone; the playback latency (of
    // the stream) comes on top.
    double seconds() const { return acousticSeconds + dspSeconds; }
};

// The car at 48 kHz: input blocks in, microphone blocks out. Not thread-safe; one thread
// processes, setters are called between blocks.
class Car
{
public:
    explicit Car(const CarConfig& config);
    ~Car();
    Car(const Car&) = delete;
    Car& operator=(const Car&) = delete;

    const CarConfig& config() const { return cfg_; }

    // The unit's parameters in force from the next block on (DspParam bytes). Parameters that
    // did not change keep the filters' state.
    void setImage(const std::vector<uint8_t>& image, uint16_t productId);
    void setMic(int index); // 0..mics-1; others ignored
    int mic() const { return mic_; }
    void setMicGainDb(double db) { micGain_ = fromDb(db); }
    void setNoiseEnabled(bool on) { noiseOn_ = on; }

    // Processes n samples: left and right input (either may be null for silence), microphone
    // out. Sample counts of any size.
    void process(const float* left, const float* right, float* mic, int n);
    // Resets every filter and delay line (as after a long silence).
    void reset();

    std::vector<Arrival> arrivals() const; // for the current microphone
    // Impulse response from the left and right input (both fed with the same impulse at
    // sample 0) to the microphone, without noise and clipping, n samples long. Leaves the
    // car's running state alone.
    std::vector<double> impulseResponse(int n) const;
    // The same for one output channel alone (the others muted).
    std::vector<double> impulseResponse(int output, int n) const;

    static double fromDb(double db);

private:
    struct Impl;
    CarConfig cfg_;
    int mic_ = 0;
    double micGain_ = 1;
    bool noiseOn_ = true;
    std::unique_ptr<Impl> d;
};

} // namespace dspsim
