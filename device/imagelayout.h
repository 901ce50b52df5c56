#pragma once

// Where everything lies in the parameter image of one device family. The image is a flat
// block of little-endian 32-bit values (floats, a few int32), as the device holds it:
//   DspParam   = SceneParam, then GlobalParam
//   SceneParam = one ChnParam per output channel, then 4 reserved zero bytes
// The two families share the field order; sizes and some offsets differ.
struct ImageLayout
{
    const char* name;
    int outputs;             // channel records in SceneParam
    int defaultInputs;       // input count before the device information arrives
    int chnSize;             // bytes of one ChnParam
    int mixEntries;          // inputs per multichannel source in the mixer arrays
    int defaultRoutedInputs; // inputs that get the diagonal default routing
    int inputEnableEntries;  // entries of GlobalParam.inputEnable
    int globalSize;          // bytes of GlobalParam

    // ChnParam offsets
    int level = 0;     // float dB
    int delay = 4;     // float ms
    int phase = 8;     // float degrees, 0 or 180
    int enable = 12;   // flag
    int eqBypass = 16; // flag
    int mixGain0;      // float[mixEntries], source 0 (dB)
    int mixOn0;        // flag[mixEntries], source 0
    int mixGain1;
    int mixOn1;
    int pairMix;     // PairMixParam[5] for sources 2..6: gainA, gainB, onA, onB
    int speakerType; // int32 code
    int speakerAux;  // int32, always written as 0
    int eq;          // EqBandParam[31]: order, freq, gain, q, type
    int hpf;         // EqBandParam, band index 31
    int lpf;         // EqBandParam, band index 32

    // GlobalParam offsets (relative to the start of GlobalParam)
    int inputVolume = 0;
    int outputVolume = 4;
    int inputVolumeOn = 8;
    int outputVolumeOn = 12;
    int inputEnable = 16;
    int cabrioletScene; // int32, -1 none
    int reserved;       // int32, carried unchanged
    int prioritySource; // int32 0..4
    int source;         // int32 0..4
    int currentScene;   // int32 0..9
    int sceneValidMask; // int32, bit i: slot i holds a scene
    int productModel;   // int32 product model code
    int dspVersion;     // int32: bits 16..23 major, 8..15 minor, 0..7 patch

    const char* sceneFileSuffix;
    const char* allScenesFileSuffix;

    static constexpr int BandSize = 20;
    static constexpr int PairMixSize = 16;
    static constexpr int EqBands = 31;
    static constexpr int HpfBand = 31;
    static constexpr int LpfBand = 32;
    static constexpr int PairSources = 5; // sources 2..6 in pairMix

    constexpr int sceneSize() const { return outputs * chnSize + 4; }
    constexpr int dspSize() const { return sceneSize() + globalSize; }
    constexpr int globalOffset() const { return sceneSize(); }
    constexpr int bandOffset(int band) const
    {
        return band == HpfBand ? hpf : band == LpfBand ? lpf : eq + BandSize * band;
    }
    // Whether the mixer routes input (0-based) of source 0..4 at all: the multichannel sources 0
    // and 1 reach every input, a two-channel source s only its pair 2s - 4, 2s - 3. The device
    // keeps no entry for any other input of a two-channel source.
    static constexpr bool mixReaches(int input, int source)
    {
        return source < 2 || input == 2 * source - 4 || input == 2 * source - 3;
    }
    // ChnParam offset of the routing gain (dB) and switch (flag) from input to the channel for
    // source 0..4. Sources 0 and 1 keep one entry per input; a two-channel source s keeps its
    // pair in pairMix entry s - 2, the input's lowest bit choosing the first or second input.
    constexpr int mixGainOffset(int input, int source) const
    {
        return source == 0   ? mixGain0 + 4 * input
               : source == 1 ? mixGain1 + 4 * input
                             : pairMix + PairMixSize * (source - 2) + ((input & 1) ? 4 : 0);
    }
    constexpr int mixOnOffset(int input, int source) const
    {
        return source == 0   ? mixOn0 + 4 * input
               : source == 1 ? mixOn1 + 4 * input
                             : pairMix + PairMixSize * (source - 2) + ((input & 1) ? 12 : 8);
    }
};

// The ISO one-third-octave centres in Hz (31, not 31.5): the default and reset frequencies of
// EQ bands 0..30.
inline constexpr int IsoThirdOctave[31] = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
// The Q of a reset (flat) EQ band: 5.8 as the device stores it, in single precision.
inline constexpr double ResetBandQ = double(5.8f);

// EqBandParam field offsets.
namespace BandField {
constexpr int Order = 0;
constexpr int Freq = 4;
constexpr int Gain = 8;
constexpr int Q = 12;
constexpr int Type = 16;
} // namespace BandField

// 16 inputs, 16 outputs (product id 0x0103).
inline constexpr ImageLayout I16O16Layout{
    "I16O16", 16, 16,  1028, 16,  16,  14,  104, 0,   4,    8,          12,         16,
    24,       88, 152, 216,  280, 360, 364, 368, 988, 1008, 0,          4,          8,
    12,       16, 72,  76,   80,  84,  88,  92,  96,  100,  ".dspcfg3", ".wdspcfg3"};

// 8 inputs (10 before the device says otherwise), 12 outputs (product ids 0x0101, 0x0102).
// Note the reserved word before cabrioletScene, unlike the 16-output image.
inline constexpr ImageLayout I8O12Layout{
    "I8O12", 12, 10,  992, 14,  8,   12,  96,  0,   4,   8,          12,         16,
    20,      76, 132, 188, 244, 324, 328, 332, 952, 972, 0,          4,          8,
    12,      16, 68,  64,  72,  76,  80,  84,  88,  92,  ".dspcfg2", ".wdspcfg2"};

static_assert(I16O16Layout.sceneSize() == 16452 && I16O16Layout.dspSize() == 16556);
static_assert(I8O12Layout.sceneSize() == 11908 && I8O12Layout.dspSize() == 12004);
static_assert(I16O16Layout.lpf + ImageLayout::BandSize == I16O16Layout.chnSize);
static_assert(I8O12Layout.lpf + ImageLayout::BandSize == I8O12Layout.chnSize);
static_assert(I16O16Layout.inputEnable + 4 * I16O16Layout.inputEnableEntries ==
              I16O16Layout.cabrioletScene);
static_assert(I8O12Layout.inputEnable + 4 * I8O12Layout.inputEnableEntries == I8O12Layout.reserved);
