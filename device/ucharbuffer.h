#pragma once

#include <QMetaType>
#include <cstdint>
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
} // namespace le

void registerUCharBuffer();
