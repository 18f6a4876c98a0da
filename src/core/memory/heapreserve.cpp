#include "memory/heapreserve.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace brevlin {

namespace {

// Below the smallest size the allocator gives its own mapping (128 KB in glibc), so the pieces
// come from the thread's heap, one after another.
constexpr std::size_t kPiece = std::size_t(64) << 10;
// Two pieces one after the other in the heap are this far apart at most (the allocator's
// header between them).
constexpr std::uintptr_t kAdjacent = kPiece + 64;
constexpr std::uintptr_t kPage = 4096;

void populate(std::uintptr_t from, std::uintptr_t to)
{
#ifdef MADV_POPULATE_WRITE
    // A call holds the process's memory map for as long as it runs, and the window's thread
    // waits for it to allocate: a megabyte at a time keeps that wait short.
    constexpr std::uintptr_t kStep = std::uintptr_t(1) << 20;
    const std::uintptr_t end = to & ~(kPage - 1);
    for (std::uintptr_t at = (from + kPage - 1) & ~(kPage - 1); at < end; at += kStep)
        madvise(reinterpret_cast<void *>(at), std::min(kStep, end - at), MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)to;
#endif
}

} // namespace

HeapReserve::HeapReserve(std::size_t bytes)
{
    if (bytes < kLeast)
        return;
    std::vector<void *> pieces;
    try {
        pieces.reserve(bytes / kPiece + 1);
        for (std::size_t taken = 0; taken < bytes; taken += kPiece) {
            void *piece = std::malloc(kPiece);
            if (!piece)
                break;
            pieces.push_back(piece);
        }
    } catch (const std::bad_alloc &) {
        // Whatever was taken is given back below.
    }
    if (pieces.empty())
        return;
    std::vector<void *> ordered = pieces;
    std::sort(ordered.begin(), ordered.end());
    // One call for each stretch of pieces that lie one after the other.
    for (std::size_t first = 0; first < ordered.size();) {
        std::size_t last = first;
        while (last + 1 < ordered.size() &&
               reinterpret_cast<std::uintptr_t>(ordered[last + 1]) -
                       reinterpret_cast<std::uintptr_t>(ordered[last]) <=
                   kAdjacent)
            ++last;
        populate(reinterpret_cast<std::uintptr_t>(ordered[first]),
                 reinterpret_cast<std::uintptr_t>(ordered[last]) + kPiece);
        first = last + 1;
    }
    // The piece taken last lies against the top of the heap. Kept until the end, it stops the
    // freed pieces from joining the top, which the allocator would hand back to the system at
    // once, faulted pages and all.
    m_cork = pieces.back();
    pieces.pop_back();
    for (void *piece : pieces)
        std::free(piece);
}

HeapReserve::~HeapReserve()
{
    std::free(m_cork);
}

} // namespace brevlin
