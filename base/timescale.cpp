/*
 * Pauses and deadlines are scaled by separate state. A pause is multiplied by one atomic factor,
 * while a deadline returns unchanged unless an atomic flag is up, and then looks up its factor
 * under the mutex. The deadline setters and the reset change factors and flag together under that
 * mutex.
 */
#include "timescale.h"

#include <QtGlobal>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace {
std::atomic<double> g_factor{1.0};

// Shortened deadlines: set by tests only, so the common case (none) takes no lock.
std::atomic<bool> g_anyShortDeadline{false};
std::mutex g_deadlineMutex;
std::map<std::uint32_t, double> g_deadlineFactors; // under g_deadlineMutex
double g_replyDeadlinesFactor = 1.0;               // under g_deadlineMutex

int scaleBy(int ms, double f)
{
    if (ms <= 0 || f == 1.0)
        return ms;
    // 40 ms at factor 0.01 is 0.4, which rounds to 0 and is raised to 1.
    return qMax(1, int(std::lround(ms * f)));
}
} // namespace

double TimeScale::factor()
{
    return g_factor.load(std::memory_order_relaxed);
}

void TimeScale::setFactor(double factor)
{
    g_factor.store(factor > 0.0 ? factor : 1.0, std::memory_order_relaxed);
}

int TimeScale::scaled(int ms)
{
    return scaleBy(ms, factor());
}

int TimeScale::deadline(std::uint32_t kind, int ms)
{
    if (!g_anyShortDeadline.load(std::memory_order_acquire))
        return ms;
    std::lock_guard<std::mutex> lock(g_deadlineMutex);
    const auto it = g_deadlineFactors.find(kind);
    if (it != g_deadlineFactors.end())
        return scaleBy(ms, it->second);
    // Reached when kind has no entry of its own.
    return kind == UpgradeWatchdog ? ms : scaleBy(ms, g_replyDeadlinesFactor);
}

void TimeScale::setDeadlineFactor(std::uint32_t kind, double factor)
{
    std::lock_guard<std::mutex> lock(g_deadlineMutex);
    // An entry of 1.0 still counts: it keeps this kind at real time even when the reply-wide
    // factor is lower.
    g_deadlineFactors[kind] = factor > 0.0 ? factor : 1.0;
    g_anyShortDeadline.store(true, std::memory_order_release);
}

void TimeScale::setReplyDeadlinesFactor(double factor)
{
    std::lock_guard<std::mutex> lock(g_deadlineMutex);
    g_replyDeadlinesFactor = factor > 0.0 ? factor : 1.0;
    g_anyShortDeadline.store(true, std::memory_order_release);
}

void TimeScale::resetDeadlines()
{
    std::lock_guard<std::mutex> lock(g_deadlineMutex);
    g_deadlineFactors.clear();
    g_replyDeadlinesFactor = 1.0;
    // Cleared under the lock, so it cannot overwrite the flag of a setter running concurrently.
    g_anyShortDeadline.store(false, std::memory_order_release);
}
