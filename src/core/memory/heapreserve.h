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
    // Reserves about `bytes`, from kLeast on. Below it the heap often has that much room
    // faulted in already, left by the work done before on the thread (an optimizer's pass),
    // and fresh memory faulted in beside it cost more than it saved: 10 ms more for the 23 MB
    // of layouts of a 10 MB document, against 140 ms less for the 117 MB of a 50 MB one.
    explicit HeapReserve(std::size_t bytes);
    // What was not used stays in the heap, free, as any freed memory.
    ~HeapReserve();
    HeapReserve(const HeapReserve &) = delete;
    HeapReserve &operator=(const HeapReserve &) = delete;

    static constexpr std::size_t kLeast = std::size_t(32) << 20;

private:
    void *m_cork = nullptr;
};

} // namespace brevlin
