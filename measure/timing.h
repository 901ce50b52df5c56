#pragma once

#include "impulseresponse.h"

namespace Measure {

// Arrival times of impulse responses. Tweeters and mids are timed by their impulse peak
// (or onset); woofers and subwoofers are not, as their peak lies late and wide in a slowly
// rising response, but by their group delay within their pass band.
namespace Timing {

// The (fractional) index of the peak near sample `index`: the extremum, of the same sign as
// that sample, of the band-limited interpolation of the response (windowed sinc, 32 taps),
// within one sample of it. Accurate to a few hundredths of a sample.
double subSamplePeak(const ImpulseResponse& ir, int index);
// The largest sample's sub-sample peak, in seconds from t = 0.
double peakTime(const ImpulseResponse& ir);
// Seconds from t = 0 to the onset: the last time before the peak at which the magnitude
// rises through `belowPeakDb` under the peak (interpolated between samples).
double onsetTime(const ImpulseResponse& ir, double belowPeakDb = 20);
// Mean group delay (seconds from t = 0) from lowHz to highHz, each frequency weighted by
// its power, of the response windowed from 20 ms before the peak to windowMs after it.
double bandGroupDelay(const ImpulseResponse& ir, double lowHz, double highHz,
                      double windowMs = 200);
// Delay of b relative to a in samples on their time axes (positive when b comes later), from
// the slope of
// the cross spectrum's phase between lowHz and highHz, power weighted: accurate to far
// below a sample for two responses of the same shape.
double relativeDelay(const ImpulseResponse& a, const ImpulseResponse& b, double lowHz,
                     double highHz);

} // namespace Timing

} // namespace Measure
