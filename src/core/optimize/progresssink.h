#pragma once

// What a long pass tells the user interface about its progress.

#include "text/textsearch.h"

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

// The largest number of positions a pass covers between two steps.
inline constexpr Pos kProgressStepInterval = 4096;

} // namespace brevlin
