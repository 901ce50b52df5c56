/*
 * Keeps one device image as a single byte buffer, with the scene part at offset 0 and the global
 * part at globalOffset(). The constructor sizes the buffer from the layout and fills in defaults;
 * after that, whole parts are copied in and out, or single fields are read and written at layout
 * offsets. The typed accessors all end in the four little-endian functions f32, setF32, i32 and
 * setI32. The rules at the end convert and compare values without touching an image.
 */
#include "paramimage.h"

#include "ucharbuffer.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float ButterworthQ = 0.70710677f;

} // namespace

// Only a pointer to the layout is kept, so the layout must outlive the image.
ParamImage::ParamImage(const ImageLayout& layout)
    : m_layout(&layout)
    , m_data(size_t(layout.dspSize()), 0)
{
    setDefaults();
}

// Static, so it can also fill a buffer that belongs to no image. The buffer must hold sceneSize()
// bytes; it is zeroed first, which leaves every field not named below at 0.
void ParamImage::writeSceneDefaults(const ImageLayout& L, unsigned char* scene)
{
    std::memset(scene, 0, size_t(L.sceneSize()));
    for (int n = 0; n < L.outputs; ++n) {
        unsigned char* c = scene + n * L.chnSize;
        le::putF32(c + L.enable, 1.0f);
        // Diagonal routing for both multichannel sources: input n to output n at 0 dB.
        for (int i = 0; i < L.defaultRoutedInputs; ++i) {
            // An output numbered defaultRoutedInputs or higher finds no input of its own and
            // starts with all of these routes off at -40 dB.
            const bool own = i == n;
            for (int gain : {L.mixGain0, L.mixGain1})
                le::putF32(c + gain + 4 * i, own ? 0.0f : -40.0f);
            for (int on : {L.mixOn0, L.mixOn1})
                le::putF32(c + on + 4 * i, own ? 1.0f : 0.0f);
        }
        // Two-channel sources: even outputs take the left input, odd ones the right.
        for (int k = 0; k < ImageLayout::PairSources; ++k) {
            unsigned char* p = c + L.pairMix + ImageLayout::PairMixSize * k;
            const bool even = n % 2 == 0;
            // Each record holds the left and right gains, then the left and right switches. Output
            // 1 is odd and gets -40, -15, 0, 1: only the right input is on.
            le::putF32(p + 0, even ? -15.0f : -40.0f);
            le::putF32(p + 4, even ? -40.0f : -15.0f);
            le::putF32(p + 8, even ? 1.0f : 0.0f);
            le::putF32(p + 12, even ? 0.0f : 1.0f);
        }
        for (int b = 0; b < ImageLayout::EqBands; ++b) {
            unsigned char* band = c + L.eq + ImageLayout::BandSize * b;
            le::putF32(band + BandField::Order, 1.0f);
            le::putF32(band + BandField::Freq, float(IsoThirdOctave[b]));
            le::putF32(band + BandField::Gain, 0.0f);
            le::putF32(band + BandField::Q, 3.0f);
            le::putF32(band + BandField::Type, 0.0f);
        }
        unsigned char* hpf = c + L.hpf;
        le::putF32(hpf + BandField::Order, 0.0f);
        le::putF32(hpf + BandField::Freq, 20.0f);
        le::putF32(hpf + BandField::Gain, -3.0f);
        le::putF32(hpf + BandField::Q, ButterworthQ);
        le::putF32(hpf + BandField::Type, 3.0f);
        unsigned char* lpf = c + L.lpf;
        le::putF32(lpf + BandField::Order, 0.0f);
        le::putF32(lpf + BandField::Freq, 20000.0f);
        le::putF32(lpf + BandField::Gain, -3.0f);
        le::putF32(lpf + BandField::Q, ButterworthQ);
        le::putF32(lpf + BandField::Type, 4.0f);
    }
}

void ParamImage::setDefaults()
{
    const ImageLayout& L = *m_layout;
    writeSceneDefaults(L, m_data.data());
    unsigned char* g = m_data.data() + L.globalOffset();
    // The buffer is already zero after construction, but a later call needs this to remove old
    // global values.
    std::memset(g, 0, size_t(L.globalSize));
    le::putF32(g + L.inputVolumeOn, 1.0f);
    le::putF32(g + L.outputVolumeOn, 1.0f);
    le::putI32(g + L.dspVersion, 0x20180104);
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

// The offset is not checked here: it and the three bytes after it must lie inside the image.
float ParamImage::f32(int offset) const
{
    return le::f32(m_data.data() + offset);
}

void ParamImage::setF32(int offset, float v)
{
    le::putF32(m_data.data() + offset, v);
}

std::int32_t ParamImage::i32(int offset) const
{
    return le::i32(m_data.data() + offset);
}

void ParamImage::setI32(int offset, std::int32_t v)
{
    le::putI32(m_data.data() + offset, v);
}

// Halves go up for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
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

// Undoes characteristicQ. For q = 0.74 the quotient is about 2.53, which gives 2; q = 0.5 would be
// negative and gives 0.
int ImageRules::characteristicOf(double q)
{
    const int c = int((q - 0.70710677) / 0.013); // integer part, towards zero
    return c < 0 ? 0 : c;
}
