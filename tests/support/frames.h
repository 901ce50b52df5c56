#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// Report builders for tests, written out here rather than taken from the program so that
// a framing mistake in the program shows up as a failure.
namespace Frames {

using Bytes = std::vector<unsigned char>;

std::uint32_t u32(const Bytes& b, int offset);
void put32(Bytes& b, int offset, std::uint32_t v);
void putFloat(Bytes& b, int offset, float v);
float getFloat(const Bytes& b, int offset);

// A good 64-byte device report: magic, cmd, payload (at most 48 bytes), checksum.
Bytes reply(std::uint32_t cmd, const Bytes& payload = {});
// A chunk reply: wordOffset, wordCount, then the data words.
Bytes chunk(std::uint32_t cmd, std::uint32_t wordOffset, std::uint32_t wordCount,
            const Bytes& data = {});
// Recomputes the checksum of a 64-byte report in place.
void seal(Bytes& report);

// Fields of a host report as the device sees it (64 bytes, report id stripped).
std::uint32_t cmdOf(const Bytes& report);
std::uint32_t seqOf(const Bytes& report);
Bytes payloadOf(const Bytes& report);
bool checksumOk(const Bytes& report);

} // namespace Frames
