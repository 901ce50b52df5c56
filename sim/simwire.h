#pragma once

// Wire format of the DSP's 64-byte HID reports, as the device firmware sees it.
//
//   bytes 0-3    seq       u32, the sender's running number; never checked
//   bytes 4-7    magic     u32 0xBEEFFEE3
//   bytes 8-11   checksum  u32 sum (mod 2^32) of the fourteen words at 4, 12, 16, ..., 60
//   bytes 12-15  cmd       u32 command code; a reply carries the code of its request
//   bytes 16-63  payload   48 bytes
//
// A report is good when the sum over those fourteen words equals the checksum and is not
// zero. Chunked transfers put u32 wordOffset and u32 wordCount at payload bytes 0-7 and up
// to ten words of data after them (eight for the two firmware-data codes, which carry the
// u32 totalWords of the whole image at payload bytes 40-43). All fields are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dspsim {

using Report = std::array<uint8_t, 64>;

namespace wire {

constexpr uint32_t kMagic = 0xBEEFFEE3u;
constexpr size_t kReportSize = 64;
constexpr size_t kHostBufferSize = 65; // report id 0, then the report
constexpr size_t kPayloadOffset = 16;
constexpr size_t kPayloadSize = 48;
constexpr uint32_t kChunkWords = 10;        // data words per chunk
constexpr uint32_t kFirmwareChunkWords = 8; // data words per firmware-data chunk
constexpr size_t kTotalWordsOffset = 40;    // payload offset of totalWords (firmware data)

inline uint32_t getU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void putU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline int32_t getI32(const uint8_t* p)
{
    return int32_t(getU32(p));
}
inline void putI32(uint8_t* p, int32_t v)
{
    putU32(p, uint32_t(v));
}

inline float getF32(const uint8_t* p)
{
    const uint32_t bits = getU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void putF32(uint8_t* p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putU32(p, bits);
}

// Sum of the fourteen covered words.
uint32_t reportSum(const Report& r);
// Good report: covered sum equals the checksum field and is not zero.
bool isGood(const Report& r);
// Fills magic, cmd and checksum (seq and payload as already set).
void seal(Report& r, uint32_t seq, uint32_t cmd);

inline uint32_t seqOf(const Report& r)
{
    return getU32(&r[0]);
}
inline uint32_t cmdOf(const Report& r)
{
    return getU32(&r[12]);
}
inline const uint8_t* payload(const Report& r)
{
    return &r[kPayloadOffset];
}
inline uint8_t* payload(Report& r)
{
    return &r[kPayloadOffset];
}

} // namespace wire

// Command codes the firmware answers. Upper half: 0x1712 stored configuration,
// 0x1800 factory reset, 0x2000 live parameters, 0x6000 system (upgrade, identity).
namespace cmd {
constexpr uint32_t ReadDspParam = 0x17120053;
constexpr uint32_t LoadScene = 0x17120058;
constexpr uint32_t SaveScene = 0x17120059;
constexpr uint32_t SetCurrentScene = 0x1712005a;
constexpr uint32_t DeleteScene = 0x1712005b;
constexpr uint32_t SelectSceneData = 0x1712005c;
constexpr uint32_t ReadSceneData = 0x1712005d;
constexpr uint32_t WriteSceneData = 0x1712005e;
constexpr uint32_t ReadGlobalParam = 0x1712005f;
constexpr uint32_t SelectSceneChunkRead = 0x17120060;
constexpr uint32_t SelectSceneChunkWrite = 0x17120061;
constexpr uint32_t ReadSceneChunk = 0x17120062;
constexpr uint32_t WriteSceneChunk = 0x17120063;
constexpr uint32_t ReadSubChnMix = 0x17120064;
constexpr uint32_t ReadSceneNames = 0x17120065;
constexpr uint32_t SetSceneName = 0x17120066;
constexpr uint32_t ReadCabriolet = 0x1712006e;
constexpr uint32_t LoadCabrioletScene = 0x1712006f;
constexpr uint32_t FactoryReset = 0x18000001;
constexpr uint32_t SetOutputVolume = 0x20000002;
constexpr uint32_t SetMixOn = 0x20000003;
constexpr uint32_t SetMixGain = 0x20000004;
constexpr uint32_t SetEqBand = 0x20000005;
constexpr uint32_t SetHpf = 0x20000006;
constexpr uint32_t SetLpf = 0x20000007;
constexpr uint32_t SetChnOutput = 0x20000009;
constexpr uint32_t SetInputEnable = 0x20000019;
constexpr uint32_t SetSource = 0x2000001a;
constexpr uint32_t SetSpeakerType = 0x2000001b;
constexpr uint32_t SetInputVolume = 0x2000001f;
constexpr uint32_t SetSubMix = 0x20000021;
constexpr uint32_t SetNoiseGate = 0x20000022;
constexpr uint32_t SetCabrioletScene = 0x20000026;
constexpr uint32_t UpgradeData = 0x60000001;
constexpr uint32_t UpgradeFinish = 0x60000002;
constexpr uint32_t UpgradeVerify = 0x60000003;
constexpr uint32_t UpgradeStart = 0x60000004;
constexpr uint32_t UpgradeState = 0x60000005;
constexpr uint32_t RemoteUpgradeData = 0x60000100;
constexpr uint32_t RemoteUpgradeFinish = 0x60000101;
constexpr uint32_t RemoteUpgradeVerify = 0x60000102;
constexpr uint32_t RemoteUpgradeStart = 0x60000103;
constexpr uint32_t RemoteUpgradeState = 0x60000104;
constexpr uint32_t ReadDevInfo = 0x60000300;
constexpr uint32_t ReadProductModel = 0x60000301;

// Name of a code for the packet log ("CmdSetEqBand"), or nullptr for an unknown code.
const char* name(uint32_t code);
} // namespace cmd

} // namespace dspsim
