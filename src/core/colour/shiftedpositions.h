#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevlin {

// Sorted text positions that an edit shifts from an index on. A keystroke in the middle of a
// large text would move every position after it; here the shift of the last edit is kept
// pending instead (the positions from `m_from` on are stored without `m_delta`) and is only
// carried out over the entries between that edit and the next one, which typing keeps close.
class ShiftedPositions
{
public:
    std::size_t size() const { return m_stored.size(); }
    bool empty() const { return m_stored.empty(); }
    std::int32_t operator[](std::size_t i) const
    {
        return i >= m_from ? m_stored[i] + m_delta : m_stored[i];
    }

    void clear();
    void reserve(std::size_t count) { m_stored.reserve(count); }
    void set(std::size_t i, std::int32_t position);
    void insert(std::size_t i, std::int32_t position) { insert(i, &position, &position + 1); }
    void insert(std::size_t i, const std::int32_t *first, const std::int32_t *last);
    void erase(std::size_t first, std::size_t last);
    void pushBack(std::int32_t position) { insert(size(), position); }

    // Adds `delta` to the positions from index `from` on.
    void shift(std::size_t from, std::int32_t delta);

    // The index of the first position not below `position` (lowerBound) or above it
    // (upperBound), searched from index `from`.
    std::size_t lowerBound(std::int32_t position, std::size_t from = 0) const;
    std::size_t upperBound(std::int32_t position, std::size_t from = 0) const;

private:
    // Moves the start of the pending shift to `from`, carrying it out over the entries between.
    void moveShiftTo(std::size_t from);
    // The first index from `from` on whose position is not `before`, by binary search.
    template <typename Before> std::size_t partitionPoint(std::size_t from, Before before) const;

    std::vector<std::int32_t> m_stored;
    std::size_t m_from = 0;
    std::int32_t m_delta = 0;
};

} // namespace brevlin
