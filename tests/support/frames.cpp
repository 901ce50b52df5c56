/*
 * Builds 64-byte reports and takes them apart, all words little-endian: word 0 at byte 0, the
 * magic at 4, the checksum at 8, the command at 12 and the payload from 16. chunk() lays out a
 * payload and hands it to reply(), which starts from zeroes and seals last, once the summed bytes
 * are final. The readers expect a full report.
 */
#include "frames.h"

#include <cstring>

namespace Frames {

std::uint32_t u32(const Bytes& b, int o)
{
    return std::uint32_t(b[o]) | std::uint32_t(b[o + 1]) << 8 | std::uint32_t(b[o + 2]) << 16 |
           std::uint32_t(b[o + 3]) << 24;
}

void put32(Bytes& b, int o, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[o + i] = static_cast<unsigned char>(v >> (8 * i));
}

void putFloat(Bytes& b, int o, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put32(b, o, bits);
}

float getFloat(const Bytes& b, int o)
{
    const std::uint32_t bits = u32(b, o);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// The sum wraps at 32 bits and skips word 0 and its own slot, so changing word 0 needs no new
// seal.
void seal(Bytes& r)
{
    std::uint32_t sum = u32(r, 4);
    for (int o = 12; o < 64; o += 4)
        sum += u32(r, o);
    put32(r, 8, sum);
}

Bytes reply(std::uint32_t cmd, const Bytes& payload)
{
    Bytes r(64, 0);
    put32(r, 0, 0x55);
    put32(r, 4, 0xBEEFFEE3u);
    put32(r, 12, cmd);
    for (size_t i = 0; i < payload.size() && i < 48; ++i)
        r[16 + i] = payload[i];
    seal(r);
    return r;
}

Bytes chunk(std::uint32_t cmd, std::uint32_t wordOffset, std::uint32_t wordCount, const Bytes& data)
{
    Bytes payload(48, 0);
    put32(payload, 0, wordOffset);
    put32(payload, 4, wordCount);
    for (size_t i = 0; i < data.size() && i < 40; ++i)
        payload[8 + i] = data[i];
    return reply(cmd, payload);
}

std::uint32_t cmdOf(const Bytes& r)
{
    return u32(r, 12);
}

std::uint32_t seqOf(const Bytes& r)
{
    return u32(r, 0);
}

Bytes payloadOf(const Bytes& r)
{
    return Bytes(r.begin() + 16, r.begin() + 64);
}

bool checksumOk(const Bytes& r)
{
    std::uint32_t sum = u32(r, 4);
    for (int o = 12; o < 64; o += 4)
        sum += u32(r, o);
    // An all-zero report would match its own sum, so zero is refused.
    return sum == u32(r, 8) && sum != 0;
}

} // namespace Frames
