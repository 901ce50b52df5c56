#pragma once

#include <vector>

namespace Measure {

// Band-limited sample-rate conversion by a ratio close to 1, used to take a clock drift out of a
// recording. The one place of the program that knows the resampling library.
namespace Resampler {

// Returns about in.size() * ratio samples: output sample k is the input at time k / ratio
// (in input samples). ratio = output rate / input rate, 1/256..256. Empty on failure.
std::vector<float> resample(const std::vector<float>& in, double ratio);

} // namespace Resampler

} // namespace Measure
