#pragma once

// What a long pass tells the user interface about its progress.

#include "text/textsearch.h"

#include <algorithm>
#include <atomic>

namespace brevlin {

// The pass calls begin once, then step with non-decreasing positions, then end once, all on
// the thread that runs the pass. Steps come often (about every kProgressStepInterval
// positions), so a sink should be cheap and redraw only when the value it shows changes.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;

    // Opens the display for positions 0 to `largest`, showing 0.
    virtual void begin(Pos largest) = 0;
    // Shows `position`; a position beyond the largest one shows as complete.
    virtual void step(Pos position) = 0;
    // Closes the display.
    virtual void end() = 0;
};

// A sink another thread reads: the pass runs on a worker, the user interface shows percent().
class ProgressCounter : public ProgressSink
{
public:
    void begin(Pos largest) override
    {
        m_largest.store(largest, std::memory_order_relaxed);
        m_position.store(0, std::memory_order_relaxed);
    }
    void step(Pos position) override { m_position.store(position, std::memory_order_relaxed); }
    void end() override {}

    // How far the pass has come, 0 to 100: 0 before it begins, 100 for a pass of no positions.
    int percent() const
    {
        const Pos largest = m_largest.load(std::memory_order_relaxed);
        const Pos position = m_position.load(std::memory_order_relaxed);
        if (largest < 0)
            return 0;
        return largest == 0 || position >= largest ? 100 : int(position * 100 / largest);
    }

private:
    std::atomic<Pos> m_largest{-1};
    std::atomic<Pos> m_position{0};
};

// One stage of a job whose stages share one counter: the stage's positions 0 to its largest
// show as `from` to `to` percent. The stage from 0 begins the counter.
class ProgressStage : public ProgressSink
{
public:
    ProgressStage(ProgressCounter &whole, int from, int to) : m_whole(whole), m_from(from), m_to(to)
    {
    }

    void begin(Pos largest) override
    {
        m_largest = largest;
        if (m_from == 0)
            m_whole.begin(100);
        step(0);
    }
    void step(Pos position) override
    {
        const Pos share = m_to - m_from;
        const Pos done = m_largest > 0 ? std::min(position, m_largest) * share / m_largest : share;
        m_whole.step(m_from + done);
    }
    void end() override {}

private:
    ProgressCounter &m_whole;
    int m_from;
    int m_to;
    Pos m_largest = 0;
};

// The largest number of positions a pass covers between two steps.
inline constexpr Pos kProgressStepInterval = 4096;

} // namespace brevlin
