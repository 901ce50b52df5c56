#pragma once

#include "imagelayout.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// One parameter image (DspParam) of a device family, with typed access by layout offsets.
// What the device sends is copied in byte for byte, and what goes to a scene or a file is
// the image's own bytes; nothing is converted on the way.
class ParamImage
{
public:
    explicit ParamImage(const ImageLayout& layout);

    const ImageLayout& layout() const { return *m_layout; }

    // Zeroes everything and writes the factory defaults.
    void setDefaults();
    // Writes the defaults of the scene part into a SceneParam-sized buffer.
    static void writeSceneDefaults(const ImageLayout& layout, unsigned char* scene);

    const unsigned char* data() const { return m_data.data(); }
    int size() const { return int(m_data.size()); }

    // Byte copies in and out. Sizes must match exactly; false (nothing copied) otherwise.
    bool setAll(const unsigned char* data, int size);
    bool setScene(const unsigned char* data, int size);
    bool setGlobal(const unsigned char* data, int size);
    QByteArray sceneCopy() const;
    QByteArray globalCopy() const;

    // Channel record fields (offsets from ImageLayout). The caller checks the channel.
    float chnFloat(int chn, int offset) const { return f32(chnBase(chn) + offset); }
    void setChnFloat(int chn, int offset, float v) { setF32(chnBase(chn) + offset, v); }
    std::int32_t chnInt(int chn, int offset) const { return i32(chnBase(chn) + offset); }
    void setChnInt(int chn, int offset, std::int32_t v) { setI32(chnBase(chn) + offset, v); }

    // A band's field (BandField offsets) of band 0..32.
    float band(int chn, int band, int field) const
    {
        return chnFloat(chn, m_layout->bandOffset(band) + field);
    }
    void setBand(int chn, int band, int field, float v)
    {
        setChnFloat(chn, m_layout->bandOffset(band) + field, v);
    }
    // The band's 20-byte EqBandParam as stored.
    const unsigned char* bandRecord(int chn, int band) const
    {
        return m_data.data() + chnBase(chn) + m_layout->bandOffset(band);
    }

    // GlobalParam fields.
    float globalFloat(int offset) const { return f32(m_layout->globalOffset() + offset); }
    void setGlobalFloat(int offset, float v) { setF32(m_layout->globalOffset() + offset, v); }
    std::int32_t globalInt(int offset) const { return i32(m_layout->globalOffset() + offset); }
    void setGlobalInt(int offset, std::int32_t v) { setI32(m_layout->globalOffset() + offset, v); }

    // Raw little-endian access at an absolute offset of the image.
    float f32(int offset) const;
    void setF32(int offset, float v);
    std::int32_t i32(int offset) const;
    void setI32(int offset, std::int32_t v);

private:
    int chnBase(int chn) const { return chn * m_layout->chnSize; }

    const ImageLayout* m_layout;
    std::vector<unsigned char> m_data;
};

// Value rules of the image.
namespace ImageRules {
// Round half up: the largest integer not greater than x + 0.5.
int roundHalfUp(double x);
// Two floats of the image count as equal within 0.001.
bool sameValue(double a, double b);
// The crossover characteristic travels in the q field: 0.70710677 + 0.013 x c.
float characteristicQ(int c);
// Integer part of (q - 0.70710677) / 0.013, negative results as 0.
int characteristicOf(double q);
// Flags: anything but 0.0 is on.
inline bool isOn(float flag)
{
    return flag != 0.0f;
}
inline float flag(bool on)
{
    return on ? 1.0f : 0.0f;
}
} // namespace ImageRules
