#include "simlayout.h"

#include "simwire.h"

namespace dspsim {

namespace {

// 16-output family: 1028-byte channel records with a reserved word at 20, 16 mixer entries per
// multichannel source, 14 input enables, cabriolet scene before the reserved global word.
const Layout kSixteen = {
    16,  1028, 16,   16, 14, 0, 4,  8,  12, 16, 24, 88, 152, 216, 280, 360, 364,
    368, 988,  1008, 0,  4,  8, 12, 16, 72, 76, 80, 84, 88,  92,  96,  100, 104,
};

// 12-output family: 992-byte records without the reserved word, 14 mixer entries (only the
// first 8 routed by default), 12 input enables, reserved global word before the cabriolet scene.
const Layout kTwelve = {
    12,  992, 14,  8, 12, 0, 4,  8,  12, 16, 20, 76, 132, 188, 244, 324, 328,
    332, 952, 972, 0, 4,  8, 12, 16, 68, 64, 72, 76, 80,  84,  88,  92,  96,
};

// ISO one-third-octave centres of the 31 EQ bands (31 Hz, not 31.5).
const int kIsoFreqs[31] = {20,   25,   31,   40,   50,   63,    80,    100,   125,  160,  200,
                           250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                           3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Q of a Butterworth crossover: characteristic code 0.
constexpr float kButterworthQ = 0.70710677f;

void putBand(uint8_t* p, float order, float freq, float gain, float q, float type)
{
    wire::putF32(p + 0, order);
    wire::putF32(p + 4, freq);
    wire::putF32(p + 8, gain);
    wire::putF32(p + 12, q);
    wire::putF32(p + 16, type);
}

} // namespace

const Layout& Layout::sixteen()
{
    return kSixteen;
}
const Layout& Layout::twelve()
{
    return kTwelve;
}

const Layout& Layout::forProduct(uint16_t productId)
{
    return productId == 0x0103 ? kSixteen : kTwelve;
}

std::vector<uint8_t> factoryImage(const Layout& l, uint32_t productModel, uint32_t dspVersion)
{
    std::vector<uint8_t> img(l.dspSize(), 0);
    for (int n = 0; n < l.channels; ++n) {
        uint8_t* c = img.data() + l.chnOffset(n);
        wire::putF32(c + l.enable, 1.0f);
        for (int src = 0; src < 2; ++src) {
            for (int i = 0; i < l.defaultMixInputs; ++i) {
                const bool own = i == n;
                wire::putF32(c + l.mixGainOffset(src) + 4 * size_t(i), own ? 0.0f : -40.0f);
                wire::putF32(c + l.mixOnOffset(src) + 4 * size_t(i), own ? 1.0f : 0.0f);
            }
        }
        const bool even = n % 2 == 0;
        for (int k = 0; k < 5; ++k) {
            uint8_t* pm = c + l.pairMix + 16 * size_t(k);
            wire::putF32(pm + 0, even ? -15.0f : -40.0f);
            wire::putF32(pm + 4, even ? -40.0f : -15.0f);
            wire::putF32(pm + 8, even ? 1.0f : 0.0f);
            wire::putF32(pm + 12, even ? 0.0f : 1.0f);
        }
        for (int b = 0; b < 31; ++b)
            putBand(c + l.bandOffset(b), 1.0f, float(kIsoFreqs[b]), 0.0f, 3.0f, 0.0f);
        putBand(c + l.hpf, 0.0f, 20.0f, -3.0f, kButterworthQ, 3.0f);
        putBand(c + l.lpf, 0.0f, 20000.0f, -3.0f, kButterworthQ, 4.0f);
    }
    uint8_t* g = img.data() + l.globalOffset();
    wire::putF32(g + l.gInputVolumeOn, 1.0f);
    wire::putF32(g + l.gOutputVolumeOn, 1.0f);
    wire::putU32(g + l.gProductModel, productModel);
    wire::putU32(g + l.gDspVersion, dspVersion);
    return img;
}

std::vector<uint8_t> factorySubBlock()
{
    std::vector<uint8_t> b(kSubBlockSize, 0);
    wire::putI32(&b[8], 2);        // subChn
    wire::putF32(&b[36], -100.0f); // noiseThreshold, dB
    wire::putF32(&b[40], 50.0f);   // noiseAttack, ms
    wire::putF32(&b[44], 50.0f);   // noiseDelay, ms
    return b;
}

} // namespace dspsim
