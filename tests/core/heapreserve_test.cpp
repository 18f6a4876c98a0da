#include "memory/heapreserve.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <thread>
#include <vector>

using brevlin::HeapReserve;

// Small allocations made after a reserve find their pages already faulted in: the reserve kept
// them, instead of handing them back to the system when it let them go.
TEST(HeapReserve, SmallAllocationsAfterItFaultInFewPages)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap per thread";
#else
    constexpr std::size_t kBytes = std::size_t(64) << 20;
    constexpr std::size_t kBlock = 280;
    long faults = -1;
    // A thread of its own has a heap of its own, never used before.
    std::thread([&] {
        const HeapReserve reserve(kBytes);
        std::vector<void *> blocks(kBytes * 9 / 10 / (kBlock + 16));
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        for (void *&block : blocks) {
            block = std::malloc(kBlock);
            static_cast<char *>(block)[kBlock - 1] = 1;
        }
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        faults = after.ru_minflt - before.ru_minflt;
        for (void *block : blocks)
            std::free(block);
    }).join();
    // One by one, their pages would have cost about 14,000 faults.
    EXPECT_GE(faults, 0);
    EXPECT_LT(faults, 1000);
#endif
}
