#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brevlin {

// The colours of a sequence of runs. A document has a handful of colours and millions of runs,
// so each run keeps a byte, its colour's index into a palette of at most 256: on 100 MB of
// tagged text that is 6 MB instead of 24. Should more than 256 colours be in use at once, the
// runs keep their colours whole from then on.
class RunColours
{
public:
    int operator[](std::size_t i) const { return m_wide ? m_colours[i] : m_palette[m_indices[i]]; }

    void clear();
    void reserve(std::size_t count);
    void set(std::size_t i, int colour);
    void insert(std::size_t i, int colour);
    void erase(std::size_t first, std::size_t last);

private:
    // The palette index of `colour`, added when new. When the palette is full, the colours no
    // run uses leave it first; if none does, the runs turn wide and -1 is returned.
    int paletteIndex(int colour);

    std::vector<std::uint8_t> m_indices;
    std::vector<std::int32_t> m_palette;
    std::vector<std::int32_t> m_colours; // the colours themselves, once wide
    bool m_wide = false;
};

} // namespace brevlin
