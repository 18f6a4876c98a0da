/*
 * Keeps one colour per run as a byte index into a palette, and goes over to whole colours once the
 * palette can take no more. set() and insert() ask paletteIndex() for the index, and that call may
 * renumber the indices or change the storage form before anything is written. clear() leads back
 * to bytes.
 */
#include "colour/runcolours.h"

#include <algorithm>
#include <array>

namespace brevlin {

namespace {

constexpr std::size_t kPaletteSize = 256;

} // namespace

void RunColours::clear()
{
    m_indices.clear();
    m_palette.clear();
    m_colours.clear();
    m_wide = false;
}

void RunColours::reserve(std::size_t count)
{
    if (m_wide)
        m_colours.reserve(count);
    else
        m_indices.reserve(count);
}

int RunColours::paletteIndex(int colour)
{
    const auto found = std::find(m_palette.begin(), m_palette.end(), colour);
    if (found != m_palette.end())
        return int(found - m_palette.begin());
    // set() and erase() leave unused colours in the palette, so a full one may still have entries
    // to give up.
    if (m_palette.size() == kPaletteSize) {
        std::array<bool, kPaletteSize> used{};
        for (const std::uint8_t index : m_indices)
            used[index] = true;
        if (std::find(used.begin(), used.end(), false) == used.end()) {
            // The whole colours are read through the old indices and palette, so this has to come
            // before both are emptied.
            m_colours.reserve(m_indices.capacity());
            for (const std::uint8_t index : m_indices)
                m_colours.push_back(m_palette[index]);
            m_indices = {};
            m_palette = {};
            m_wide = true;
            return -1;
        }
        // Closes the gaps in the palette, keeping its order: if only entries 0, 2 and 5 are in
        // use, they become 0, 1 and 2, and the indices are rewritten to match.
        std::array<std::uint8_t, kPaletteSize> moved{};
        std::vector<std::int32_t> palette;
        for (std::size_t index = 0; index < kPaletteSize; ++index) {
            if (used[index]) {
                moved[index] = std::uint8_t(palette.size());
                palette.push_back(m_palette[index]);
            }
        }
        for (std::uint8_t &index : m_indices)
            index = moved[index];
        m_palette = std::move(palette);
    }
    m_palette.push_back(colour);
    return int(m_palette.size()) - 1;
}

// Both look the colour up first: one that the palette cannot take turns the runs wide.

void RunColours::set(std::size_t i, int colour)
{
    // The run's old index is still stored during the lookup, so its old colour counts as in use
    // even if no other run has it.
    const int index = m_wide ? -1 : paletteIndex(colour);
    if (index < 0)
        m_colours[i] = colour;
    else
        m_indices[i] = std::uint8_t(index);
}

void RunColours::insert(std::size_t i, int colour)
{
    const int index = m_wide ? -1 : paletteIndex(colour);
    if (index < 0)
        m_colours.insert(m_colours.begin() + std::ptrdiff_t(i), colour);
    else
        m_indices.insert(m_indices.begin() + std::ptrdiff_t(i), std::uint8_t(index));
}

void RunColours::erase(std::size_t first, std::size_t last)
{
    // The palette is left as it is; colours that lose their last run here go when paletteIndex()
    // next finds it full.
    if (m_wide)
        m_colours.erase(m_colours.begin() + std::ptrdiff_t(first),
                        m_colours.begin() + std::ptrdiff_t(last));
    else
        m_indices.erase(m_indices.begin() + std::ptrdiff_t(first),
                        m_indices.begin() + std::ptrdiff_t(last));
}

} // namespace brevlin
