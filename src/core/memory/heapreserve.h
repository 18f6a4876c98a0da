#pragma once

#include <cstddef>

namespace brevlin {

// Room in this thread's heap for many small allocations about to be made, its pages faulted in
// with one call to the system instead of one fault each. On this kind of virtual machine a
// page's first write costs about 15 microseconds, and objects made one per line of a large
// document fault in hundreds of thousands of pages one by one. Only a help: where the system
// or the allocator cannot give it, the allocations fault their pages in as before.
class HeapReserve
{
public:
    // Reserves about `bytes`; less than kLeast is not worth a call.
    explicit HeapReserve(std::size_t bytes);
    // What was not used stays in the heap, free, as any freed memory.
    ~HeapReserve();
    HeapReserve(const HeapReserve &) = delete;
    HeapReserve &operator=(const HeapReserve &) = delete;

    static constexpr std::size_t kLeast = std::size_t(4) << 20;

private:
    void *m_cork = nullptr;
};

} // namespace brevlin
