#pragma once

#include <QMetaType>
#include <cstdint>
#include <cstring>
#include <vector>

// A growable byte vector that travels in queued signals between the reader thread and
// the GUI thread. Registered with the meta-type system under its own name at start-up.
using UCharBuffer = std::vector<unsigned char>;
Q_DECLARE_METATYPE(UCharBuffer)

// Protocol command code: the u32 at bytes 12-15 of every report.
using CmdCode = std::uint32_t;

// Little-endian helpers for protocol fields.
namespace le {
inline std::uint32_t u32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline void put32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}
inline std::int32_t i32(const unsigned char* p)
{
    return static_cast<std::int32_t>(u32(p));
}
inline void putI32(unsigned char* p, std::int32_t v)
{
    put32(p, static_cast<std::uint32_t>(v));
}
// IEEE-754 single precision, as the device stores its values.
inline float f32(const unsigned char* p)
{
    const std::uint32_t bits = u32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
inline void putF32(unsigned char* p, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put32(p, bits);
}
} // namespace le

void registerUCharBuffer();
