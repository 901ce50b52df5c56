#pragma once

#include <cstdint>

// The program's pauses (waits between device steps, the load sequence's delays, open
// retries, the reader's idle waits and its HID read poll period) are expressed in real
// milliseconds and pass through scaled(). The factor is 1.0 in the program; only tests lower
// it, so that a flow that pauses for seconds on a real DSP runs in milliseconds under test.
//
// Deadlines never pass through it: a request's reply time-out and the upgrade watchdog
// run in real time, also under test, so a slow or busy machine makes a test slower, never
// wrong (deadline() below has the one exception).
namespace TimeScale {

double factor();
void setFactor(double factor);

// ms scaled by the factor; a positive input never becomes 0, a negative one stays negative
// (negative means "no wait" or "no time-out" to the callers).
int scaled(int ms);

// Deadlines pass through deadline() instead, which leaves them at real time unless a test
// shortened that kind of deadline. A test does so only for a wait that no answer can end:
// the simulated unit is told never to answer that request (or nothing at all), so no reply
// can arrive, and none can arrive late. The kind is the request's command code, or
// UpgradeWatchdog for the upgrade watchdog (shortened only while the loader never answers
// its state polls). Deadlines of other kinds keep running in real time meanwhile.
constexpr std::uint32_t UpgradeWatchdog = 0; // no command code is 0

// ms times the factor set for kind (or for every reply deadline), with the rounding of
// scaled().
int deadline(std::uint32_t kind, int ms);
void setDeadlineFactor(std::uint32_t kind, double factor);
// Every request's reply deadline that has no factor of its own; the watchdog keeps its own.
void setReplyDeadlinesFactor(double factor);
// Every deadline back to real time.
void resetDeadlines();

} // namespace TimeScale
