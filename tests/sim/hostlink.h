#pragma once

// Host side of the DSP protocol for the simulator tests, written from the report format alone
// (nothing here comes from the simulator's own code):
//   seq u32 | magic 0xBEEFFEE3 | checksum = sum of the 14 u32 words at bytes 4, 12, 16..60 |
//   cmd u32 | 48-byte payload; all little-endian. The host writes 65 bytes (report id 0 first).

#include "dspsim.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace hostlink {

using Report = std::array<uint8_t, 64>;
using Bytes = std::vector<uint8_t>;

inline uint32_t u32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t i32(const uint8_t* p)
{
    return int32_t(u32(p));
}
inline float f32(const uint8_t* p)
{
    const uint32_t v = u32(p);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
inline void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline uint32_t bitsOf(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}
inline void putF(uint8_t* p, float f)
{
    put32(p, bitsOf(f));
}

// Little-endian payload builder: Payload().i(3).f(-2.5f).bytes()
class Payload
{
public:
    Payload& u(uint32_t v)
    {
        const size_t at = b_.size();
        b_.resize(at + 4);
        put32(&b_[at], v);
        return *this;
    }
    Payload& i(int32_t v) { return u(uint32_t(v)); }
    Payload& f(float v) { return u(bitsOf(v)); }
    Payload& raw(const Bytes& v)
    {
        b_.insert(b_.end(), v.begin(), v.end());
        return *this;
    }
    Payload& zeros(size_t n)
    {
        b_.resize(b_.size() + n, 0);
        return *this;
    }
    Bytes bytes() const { return b_; }

private:
    Bytes b_;
};

inline uint32_t coveredSum(const Report& r)
{
    uint32_t s = u32(&r[4]);
    for (int off = 12; off < 64; off += 4)
        s += u32(&r[size_t(off)]);
    return s;
}

inline bool isGood(const Report& r)
{
    const uint32_t s = coveredSum(r);
    return s != 0 && s == u32(&r[8]);
}

inline Report make(uint32_t cmd, const Bytes& payload = {}, uint32_t seq = 1)
{
    Report r{};
    put32(&r[0], seq);
    put32(&r[4], 0xBEEFFEE3u);
    put32(&r[12], cmd);
    std::copy_n(payload.begin(), std::min<size_t>(payload.size(), 48), r.begin() + 16);
    put32(&r[8], coveredSum(r));
    return r;
}

inline std::array<uint8_t, 65> hostBuffer(const Report& r)
{
    std::array<uint8_t, 65> b{};
    std::memcpy(&b[1], r.data(), 64);
    return b;
}

inline uint32_t cmdOf(const Report& r)
{
    return u32(&r[12]);
}
inline const uint8_t* payload(const Report& r)
{
    return &r[16];
}

// Writes one report; with the simulator's immediate timing its reply (if any) is readable at
// once, so a read with time-out 0 tells whether the unit answered.
inline std::optional<Report> transact(dspsim::Device& dev, const Report& req, int timeoutMs = 0)
{
    const auto buf = hostBuffer(req);
    if (dev.hostWrite(buf.data(), buf.size()) != 65)
        return std::nullopt;
    Report reply{};
    if (dev.hostRead(reply.data(), reply.size(), timeoutMs) != 64)
        return std::nullopt;
    return reply;
}

inline std::optional<Report> send(dspsim::Device& dev, uint32_t cmd, const Bytes& payload = {})
{
    return transact(dev, make(cmd, payload));
}

// A read the way the tuning program does it: each request asks for min(total, 10) words at the
// words received so far; the data follows wordOffset/wordCount in each reply.
inline std::optional<Bytes> chunkedRead(dspsim::Device& dev, uint32_t cmd, size_t size,
                                        int* packets = nullptr, int timeoutMs = 0)
{
    const uint32_t total = uint32_t((size + 3) / 4);
    Bytes out(size_t(total) * 4, 0);
    uint32_t done = 0;
    int n = 0;
    while (done < total) {
        const auto reply =
            transact(dev, make(cmd, Payload().u(done).u(std::min(total, 10u)).bytes()), timeoutMs);
        ++n;
        if (!reply || !isGood(*reply) || cmdOf(*reply) != cmd || u32(payload(*reply)) != done)
            return std::nullopt;
        const uint32_t count = u32(payload(*reply) + 4);
        if (count == 0 || count > 10)
            return std::nullopt;
        const uint32_t take = std::min(count, total - done);
        std::memcpy(&out[size_t(done) * 4], payload(*reply) + 8, size_t(take) * 4);
        done += count;
    }
    out.resize(size);
    if (packets)
        *packets = n;
    return out;
}

// A chunked write the way the program does it (10 words per packet, 8 plus totalWords for the
// firmware-data codes). True when every chunk was acknowledged with its offset and count.
inline bool chunkedWrite(dspsim::Device& dev, uint32_t cmd, const Bytes& data,
                         bool firmware = false, int timeoutMs = 0)
{
    const uint32_t total = uint32_t((data.size() + 3) / 4);
    const uint32_t chunk = firmware ? 8 : 10;
    uint32_t done = 0;
    while (done < total) {
        const uint32_t count = std::min(total - done, chunk);
        Report r{};
        put32(&r[0], 1);
        put32(&r[4], 0xBEEFFEE3u);
        put32(&r[12], cmd);
        put32(&r[16], done);
        put32(&r[20], count);
        for (size_t k = 0; k < size_t(count) * 4; ++k) {
            const size_t at = size_t(done) * 4 + k;
            r[24 + k] = at < data.size() ? data[at] : 0;
        }
        if (firmware)
            put32(&r[56], total);
        put32(&r[8], coveredSum(r));
        const auto reply = transact(dev, r, timeoutMs);
        if (!reply || !isGood(*reply) || cmdOf(*reply) != cmd || u32(payload(*reply)) != done ||
            u32(payload(*reply) + 4) != count)
            return false;
        done += count;
    }
    return true;
}

} // namespace hostlink
