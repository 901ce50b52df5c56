#pragma once

#include "timescale.h"

#include <cstdint>
#include <initializer_list>

// Shortens deadlines for as long as it lives, and puts every deadline back to real time when
// it goes (or at end()). Only for waits no answer can end: the simulated unit is told never
// to answer the named requests (command codes; TimeScale::UpgradeWatchdog while the loader
// stays silent), or with everyReply() (every reply deadline, the watchdog excepted) while it
// answers nothing at all. Every other deadline keeps running in real time, so a reply that is
// merely late on a busy machine still counts.
class ShortDeadlines
{
public:
    // 1000 ms become 50 ms: still many event-loop turns, so the order of the steps is kept.
    static constexpr double Factor = 0.05;

    explicit ShortDeadlines(std::initializer_list<std::uint32_t> kinds)
    {
        for (std::uint32_t kind : kinds)
            TimeScale::setDeadlineFactor(kind, Factor);
    }
    static ShortDeadlines everyReply()
    {
        TimeScale::setReplyDeadlinesFactor(Factor);
        return ShortDeadlines();
    }
    // Nothing shortened: for a table row that waits its deadline out in real time.
    static ShortDeadlines none() { return ShortDeadlines(); }

    ShortDeadlines(ShortDeadlines&& other) noexcept
        : m_active(other.m_active)
    {
        other.m_active = false;
    }
    ShortDeadlines(const ShortDeadlines&) = delete;
    ShortDeadlines& operator=(const ShortDeadlines&) = delete;
    ShortDeadlines& operator=(ShortDeadlines&&) = delete;
    ~ShortDeadlines() { end(); }

    void end()
    {
        if (m_active)
            TimeScale::resetDeadlines();
        m_active = false;
    }

private:
    ShortDeadlines() = default;
    bool m_active = true;
};
