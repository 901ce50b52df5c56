#pragma once

#include "ucharbuffer.h"

// The 64-byte HID report, both directions, little-endian:
//   0-3   seq       host packet counter; not checked by the receiver, not in the checksum
//   4-7   magic     0xBEEFFEE3
//   8-11  checksum  sum mod 2^32 of the fourteen words at 4, 12, 16, ..., 60
//   12-15 cmd       command code; a reply carries the code of its request
//   16-63 payload   48 bytes; chunked transfers put wordOffset, wordCount (u32 each) first
namespace Report {

constexpr int Size = 64;
constexpr int OutputSize = Size + 1; // report id 0 in front
constexpr int PayloadOffset = 16;
constexpr int PayloadSize = 48;
constexpr int ChunkDataOffset = 24; // report bytes of the data in a chunk
constexpr int ChunkWords = 10;      // data words in a chunk
constexpr int FirmwareChunkWords = 8;
constexpr int FirmwareTotalWordsOffset = 40; // payload offset of totalWords in firmware chunks
constexpr std::uint32_t Magic = 0xBEEFFEE3u;

std::uint32_t checksum(const unsigned char* report);

// Exactly 64 bytes, the checksum matches, and the sum is not zero.
bool isGood(const unsigned char* report, int length);

} // namespace Report
