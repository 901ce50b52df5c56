#pragma once

// Flash file of the simulated unit: what a real unit keeps over a power cycle.
//
// Binary, little-endian:
//   offset 0   8 bytes  "RUVOSIMF"
//          8   u32      format version, 1
//         12   u32      USB product id the file was written by (0x0101, 0x0102, 0x0103)
//         16   u32      SceneParam size S (16452 or 11908)
//         20   u32      GlobalParam size G (104 or 96)
//         24   u32      number of scene slots, 10
//         28   u32      CRC-32 (IEEE 802.3) of every byte from offset 32 to the end
//         32   G bytes  GlobalParam: master levels, input enables, cabriolet scene, source,
//                       current scene, valid mask (product model and version are stamped anew
//                       at power-up)
//              48 bytes sub and noise-gate block
//              320 bytes ten 32-byte scene names
//              10 x S   stored SceneParam of slots 0..9 (factory scene for an empty slot)
//
// Written to a temporary file beside the target and renamed over it, so a crash leaves either
// the old or the new file. A file that does not match the unit's layout, or whose CRC fails,
// is ignored and the unit starts from factory state.

#include "simengine.h"

#include <string>

namespace dspsim {

bool saveFlash(const std::string& path, uint16_t productId, const Layout& l, const FlashState& f,
               std::string* error);
bool loadFlash(const std::string& path, const Layout& l, FlashState* f, std::string* error);

} // namespace dspsim
