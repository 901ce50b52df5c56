#pragma once

// The program's pauses (waits between device steps, the load sequence's delays, open
// retries, the reader's idle waits and its HID read poll period) are expressed in real
// milliseconds and pass through scaled(). The factor is 1.0 in the program; only tests lower
// it, so that a flow that pauses for seconds on a real DSP runs in milliseconds under test.
//
// Deadlines never pass through it: a request's reply time-out and the upgrade watchdog
// run in real time everywhere, so a slow or busy machine makes a test slower, never wrong.
namespace TimeScale {

double factor();
void setFactor(double factor);

// ms scaled by the factor; a positive input never becomes 0, a negative one stays negative
// (negative means "no wait" or "no time-out" to the callers).
int scaled(int ms);

} // namespace TimeScale
