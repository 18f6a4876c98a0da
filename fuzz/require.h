#pragma once

#include <cstdlib>

// Ends the run as a finding when an invariant fails; unlike assert it stays in every build.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}
