#pragma once

#include <cstddef>

namespace brevlin {

// Room in this thread's heap for many small allocations about to be made, its pages faulted in
// with one call to the system instead of one fault each. On the virtual machines measured a
// page's first write cost about 15 microseconds, and objects made one per line of a large
// document fault in tens of thousands of pages one by one. Only a help: where the system
// or the allocator cannot give it, the allocations fault their pages in as before.
class HeapReserve
{
public:
    // Reserves about `bytes`, from kLeast on: the 23 MB of layouts of a 10 MB document took
    // 33-34 ms with it against 49-54 ms without, the 117 MB of a 50 MB one 225-250 ms against
    // 366-512 ms. Below it there are few faults to save, and the heap often has room faulted
    // in already, left by the work done before on the thread.
    explicit HeapReserve(std::size_t bytes);
    // What was not used stays in the heap, free, as any freed memory.
    ~HeapReserve();
    HeapReserve(const HeapReserve &) = delete;
    HeapReserve &operator=(const HeapReserve &) = delete;

    static constexpr std::size_t kLeast = std::size_t(8) << 20;

private:
    void *m_cork = nullptr;
};

} // namespace brevlin
