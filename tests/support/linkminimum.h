#pragma once

namespace dspsim {
class Device;
}

// The link's own floor for writing EQ band records: milliseconds for channels x bands raw
// request/reply round trips straight on a simulated unit, with no program in between.
// Negative when the unit stops answering. The A/B benchmarks compare a switch against it.
double linkMinimumMs(dspsim::Device& unit, int channels, int bands);
