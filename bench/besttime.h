#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

// The best of `runs` wall-clock times of `work`, in milliseconds; the best is the figure least
// disturbed by the other work of a shared machine.
inline double bestOf(const std::function<void()> &work, int runs)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}
