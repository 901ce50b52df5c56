#include "resampler.h"

#include <samplerate.h>

#include <cmath>

namespace Measure::Resampler {

std::vector<float> resample(const std::vector<float>& in, double ratio)
{
    if (in.empty() || !(ratio >= 1.0 / 256 && ratio <= 256))
        return {};
    const long outFrames = long(std::ceil(double(in.size()) * ratio)) + 16;
    std::vector<float> out(std::size_t(outFrames), 0.0f);
    SRC_DATA data{};
    data.data_in = in.data();
    data.input_frames = long(in.size());
    data.data_out = out.data();
    data.output_frames = outFrames;
    data.src_ratio = ratio;
    data.end_of_input = 1;
    // The medium sinc converter: flat over 90 % of the band (to 21.6 kHz at 48 kHz), 121 dB
    // signal-to-noise ratio, twice as fast as the best one, and like every sinc converter of
    // the library it keeps the timing of the signal (no delay of its own).
    if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1) != 0)
        return {};
    out.resize(std::size_t(data.output_frames_gen));
    return out;
}

} // namespace Measure::Resampler
