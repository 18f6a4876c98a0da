/*
 * Entries before m_from are stored as true positions, those from m_from on lack m_delta, and
 * changes to the entries keep that split valid. shift() first moves the split, then adds to the
 * delta. The searches read through operator[], so they compare true positions.
 */
#include "colour/shiftedpositions.h"

#include <algorithm>

namespace brevlin {

void ShiftedPositions::clear()
{
    m_stored.clear();
    m_from = 0;
    m_delta = 0;
}

void ShiftedPositions::moveShiftTo(std::size_t from)
{
    if (m_delta == 0) {
        m_from = from;
        return;
    }
    // Entries leaving the shifted tail take the delta in, entries joining it give it up, so no
    // position read from outside changes.
    if (from > m_from) {
        for (std::size_t i = m_from; i < from; ++i)
            m_stored[i] += m_delta;
    } else {
        for (std::size_t i = from; i < m_from; ++i)
            m_stored[i] -= m_delta;
    }
    m_from = from;
}

void ShiftedPositions::shift(std::size_t from, std::int32_t delta)
{
    if (delta == 0 || from >= size())
        return;
    // Two shifts can share one delta only from the same index: with m_from 2 and m_delta 3,
    // shift(4, 1) adds 3 to entries 2 and 3, then leaves 4 pending from index 4.
    moveShiftTo(from);
    m_delta += delta;
}

void ShiftedPositions::set(std::size_t i, std::int32_t position)
{
    m_stored[i] = i >= m_from ? position - m_delta : position;
}

void ShiftedPositions::insert(std::size_t i, const std::int32_t *first, const std::int32_t *last)
{
    const auto count = std::size_t(last - first);
    if (count == 0)
        return;
    // New entries before the pending shift, or at its start, are stored as they are.
    const auto at = m_stored.insert(m_stored.begin() + std::ptrdiff_t(i), first, last);
    if (i <= m_from) {
        m_from += count;
    } else {
        for (auto it = at; it != at + std::ptrdiff_t(count); ++it)
            *it -= m_delta;
    }
}

void ShiftedPositions::erase(std::size_t first, std::size_t last)
{
    if (first >= last)
        return;
    m_stored.erase(m_stored.begin() + std::ptrdiff_t(first),
                   m_stored.begin() + std::ptrdiff_t(last));
    // A range across the split leaves only tail entries from `first` on: erasing [3, 7) with
    // m_from 5 gives m_from 3. A range wholly in the tail leaves the split alone.
    if (last <= m_from)
        m_from -= last - first;
    else if (first < m_from)
        m_from = first;
}

template <typename Before>
std::size_t ShiftedPositions::partitionPoint(std::size_t from, Before before) const
{
    // Entries before `low` satisfy `before`, those from `high` on do not, which relies on sorted
    // positions; size() comes back when all satisfy it.
    std::size_t low = from;
    std::size_t high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (before((*this)[middle]))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// In 3, 7, 7, 9 the lower bound of 7 is index 1 and the upper bound is index 3.
std::size_t ShiftedPositions::lowerBound(std::int32_t position, std::size_t from) const
{
    return partitionPoint(from, [position](std::int32_t stored) { return stored < position; });
}

std::size_t ShiftedPositions::upperBound(std::int32_t position, std::size_t from) const
{
    return partitionPoint(from, [position](std::int32_t stored) { return stored <= position; });
}

} // namespace brevlin
