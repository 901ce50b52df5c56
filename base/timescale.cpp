/*
 * Keeps one process-wide factor in an atomic, so threads can read it without a lock.
 */
#include "timescale.h"

#include <QtGlobal>
#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_factor{1.0};
}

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
    const double f = factor();
    if (ms <= 0 || f == 1.0)
        return ms;
    // At factor 0.01, 20 ms rounds to 0 and is raised to 1.
    return qMax(1, int(std::lround(ms * f)));
}
