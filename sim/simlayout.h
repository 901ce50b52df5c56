#pragma once

// The parameter image as the firmware stores it: DspParam = SceneParam (one record per output
// channel, then 4 reserved bytes) followed by GlobalParam. Little-endian 32-bit floats and
// integers throughout. Two layouts exist: the 16-output family (product 0x0103) and the
// 12-output family (products 0x0101 and 0x0102); they differ in channel count, record size,
// mixer width and a few global offsets (see the two tables in simlayout.cpp).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dspsim {

struct Layout
{
    int channels;         // output channel records in SceneParam
    size_t chnSize;       // bytes per channel record
    int mixEntries;       // mixer entries per multichannel source
    int defaultMixInputs; // inputs with the diagonal default routing (16 / 8)
    int inputEnables;     // inputEnable entries in GlobalParam

    // Offsets inside a channel record.
    size_t level, delay, phase, enable, eqBypass;
    size_t mixGain0, mixOn0, mixGain1, mixOn1, pairMix, speakerType, speakerAux, eq, hpf, lpf;

    // Offsets inside GlobalParam.
    size_t gInputVolume, gOutputVolume, gInputVolumeOn, gOutputVolumeOn, gInputEnable;
    size_t gCabrioletScene, gReserved, gPrioritySource, gSource, gCurrentScene, gValidMask;
    size_t gProductModel, gDspVersion;
    size_t globalSize;

    size_t sceneSize() const { return size_t(channels) * chnSize + 4; }
    size_t dspSize() const { return sceneSize() + globalSize; }
    size_t globalOffset() const { return sceneSize(); }
    size_t chnOffset(int chn) const { return size_t(chn) * chnSize; }
    // Offset of band 0..32 inside a channel record (31 = high-pass, 32 = low-pass).
    size_t bandOffset(int band) const
    {
        return band == 31 ? hpf : band == 32 ? lpf : eq + size_t(band) * 20;
    }
    size_t mixGainOffset(int source) const { return source == 0 ? mixGain0 : mixGain1; }
    size_t mixOnOffset(int source) const { return source == 0 ? mixOn0 : mixOn1; }

    static const Layout& sixteen(); // 16 outputs, 1028-byte records
    static const Layout& twelve();  // 12 outputs, 992-byte records
    static const Layout& forProduct(uint16_t productId);
};

constexpr size_t kSubBlockSize = 48;
constexpr size_t kSceneNameSize = 32;
constexpr int kSceneSlots = 10;
constexpr size_t kChunkRecordSize = 24020; // six-chunk scene path of the 12-output family

// Factory image: the defaults of every field, with the unit's own product model code and
// firmware version word in the global part.
std::vector<uint8_t> factoryImage(const Layout& l, uint32_t productModel, uint32_t dspVersion);
// The factory sub and noise-gate block.
std::vector<uint8_t> factorySubBlock();

} // namespace dspsim
