#include "paramimage.h"

#include <cmath>
#include <cstring>

namespace {

// The ISO one-third-octave centres of the default EQ (31 Hz, not 31.5).
constexpr float IsoCentres[ImageLayout::EqBands] = {
    20,  25,   31,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

constexpr float ButterworthQ = 0.70710677f;

void putF32(unsigned char* p, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void putI32(unsigned char* p, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::uint32_t getU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

ParamImage::ParamImage(const ImageLayout& layout)
    : m_layout(&layout)
    , m_data(size_t(layout.dspSize()), 0)
{
    setDefaults();
}

void ParamImage::writeSceneDefaults(const ImageLayout& L, unsigned char* scene)
{
    std::memset(scene, 0, size_t(L.sceneSize()));
    for (int n = 0; n < L.outputs; ++n) {
        unsigned char* c = scene + n * L.chnSize;
        putF32(c + L.enable, 1.0f);
        // Diagonal routing for both multichannel sources: input n to output n at 0 dB.
        for (int i = 0; i < L.defaultRoutedInputs; ++i) {
            const bool own = i == n;
            for (int gain : {L.mixGain0, L.mixGain1})
                putF32(c + gain + 4 * i, own ? 0.0f : -40.0f);
            for (int on : {L.mixOn0, L.mixOn1})
                putF32(c + on + 4 * i, own ? 1.0f : 0.0f);
        }
        // Two-channel sources: even outputs take the left input, odd ones the right.
        for (int k = 0; k < ImageLayout::PairSources; ++k) {
            unsigned char* p = c + L.pairMix + ImageLayout::PairMixSize * k;
            const bool even = n % 2 == 0;
            putF32(p + 0, even ? -15.0f : -40.0f);
            putF32(p + 4, even ? -40.0f : -15.0f);
            putF32(p + 8, even ? 1.0f : 0.0f);
            putF32(p + 12, even ? 0.0f : 1.0f);
        }
        for (int b = 0; b < ImageLayout::EqBands; ++b) {
            unsigned char* band = c + L.eq + ImageLayout::BandSize * b;
            putF32(band + BandField::Order, 1.0f);
            putF32(band + BandField::Freq, IsoCentres[b]);
            putF32(band + BandField::Gain, 0.0f);
            putF32(band + BandField::Q, 3.0f);
            putF32(band + BandField::Type, 0.0f);
        }
        unsigned char* hpf = c + L.hpf;
        putF32(hpf + BandField::Order, 0.0f);
        putF32(hpf + BandField::Freq, 20.0f);
        putF32(hpf + BandField::Gain, -3.0f);
        putF32(hpf + BandField::Q, ButterworthQ);
        putF32(hpf + BandField::Type, 3.0f);
        unsigned char* lpf = c + L.lpf;
        putF32(lpf + BandField::Order, 0.0f);
        putF32(lpf + BandField::Freq, 20000.0f);
        putF32(lpf + BandField::Gain, -3.0f);
        putF32(lpf + BandField::Q, ButterworthQ);
        putF32(lpf + BandField::Type, 4.0f);
    }
}

void ParamImage::setDefaults()
{
    const ImageLayout& L = *m_layout;
    writeSceneDefaults(L, m_data.data());
    unsigned char* g = m_data.data() + L.globalOffset();
    std::memset(g, 0, size_t(L.globalSize));
    putF32(g + L.inputVolumeOn, 1.0f);
    putF32(g + L.outputVolumeOn, 1.0f);
    putI32(g + L.dspVersion, 0x20180104);
}

bool ParamImage::setAll(const unsigned char* data, int size)
{
    if (!data || size != int(m_data.size()))
        return false;
    std::memcpy(m_data.data(), data, size_t(size));
    return true;
}

bool ParamImage::setScene(const unsigned char* data, int size)
{
    if (!data || size != m_layout->sceneSize())
        return false;
    std::memcpy(m_data.data(), data, size_t(size));
    return true;
}

bool ParamImage::setGlobal(const unsigned char* data, int size)
{
    if (!data || size != m_layout->globalSize)
        return false;
    std::memcpy(m_data.data() + m_layout->globalOffset(), data, size_t(size));
    return true;
}

QByteArray ParamImage::sceneCopy() const
{
    return QByteArray(reinterpret_cast<const char*>(m_data.data()), m_layout->sceneSize());
}

QByteArray ParamImage::globalCopy() const
{
    return QByteArray(reinterpret_cast<const char*>(m_data.data()) + m_layout->globalOffset(),
                      m_layout->globalSize);
}

float ParamImage::f32(int offset) const
{
    const std::uint32_t bits = getU32(m_data.data() + offset);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void ParamImage::setF32(int offset, float v)
{
    putF32(m_data.data() + offset, v);
}

std::int32_t ParamImage::i32(int offset) const
{
    return static_cast<std::int32_t>(getU32(m_data.data() + offset));
}

void ParamImage::setI32(int offset, std::int32_t v)
{
    putI32(m_data.data() + offset, v);
}

int ImageRules::roundHalfUp(double x)
{
    return int(std::floor(x + 0.5));
}

bool ImageRules::sameValue(double a, double b)
{
    return std::fabs(a - b) < 0.001;
}

float ImageRules::characteristicQ(int c)
{
    return float(0.70710677 + 0.013 * c);
}

int ImageRules::characteristicOf(double q)
{
    const int c = int((q - 0.70710677) / 0.013); // integer part, towards zero
    return c < 0 ? 0 : c;
}
