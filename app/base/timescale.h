#pragma once

// Every wait and timer of the program (protocol time-outs, pauses between device
// steps, the load sequence's delays) is expressed in real milliseconds and passes
// through scaled(). The factor is 1.0 in the program; only tests lower it, so that
// a flow that takes seconds on a real DSP runs in milliseconds under test.
namespace TimeScale {

double factor();
void setFactor(double factor);

// ms scaled by the factor; a positive input never becomes 0, a negative one stays negative
// (negative means "no wait" or "no time-out" to the callers).
int scaled(int ms);

} // namespace TimeScale
