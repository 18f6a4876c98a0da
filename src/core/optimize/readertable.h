#pragma once

// The row type of the Reader tables and the compile-time index their lookups use.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brevlin {

// A keyed row: the key is everything before the row's first "=", the value everything after.
struct ReaderRow
{
    std::string_view key;
    std::string_view value;
};

namespace detail {

constexpr std::string_view keyOf(const ReaderRow &row)
{
    return row.key;
}

constexpr std::string_view keyOf(std::string_view name)
{
    return name;
}

// FNV-1a over the key's bytes.
constexpr std::uint32_t hashOf(std::string_view key)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : key)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// An open-addressing hash index over the keys of a table in stored order (keyed rows or bare
// names), built at compile time; a lookup hashes the key once and compares one or two rows.
template <typename Row, std::size_t N> class KeyIndex
{
public:
    constexpr explicit KeyIndex(const std::array<Row, N> &rows) : m_rows(rows)
    {
        for (std::size_t row = 0; row < N; ++row) {
            std::size_t slot = hashOf(keyOf(rows[row])) & (kSlots - 1);
            for (; m_slots[slot] != 0; slot = (slot + 1) & (kSlots - 1))
                m_unique = m_unique && keyOf(rows[m_slots[slot] - 1]) != keyOf(rows[row]);
            m_slots[slot] = std::uint16_t(row + 1);
        }
    }

    // The row whose key is `key` (exact match, case included); null when there is none.
    constexpr const Row *find(std::string_view key) const
    {
        for (std::size_t slot = hashOf(key) & (kSlots - 1); m_slots[slot] != 0;
             slot = (slot + 1) & (kSlots - 1)) {
            const Row &row = m_rows[m_slots[slot] - 1];
            if (keyOf(row) == key)
                return &row;
        }
        return nullptr;
    }

    constexpr bool hasUniqueKeys() const { return m_unique; }

private:
    static constexpr std::size_t kSlots = std::bit_ceil(4 * N); // a quarter full at most

    const std::array<Row, N> &m_rows;
    std::array<std::uint16_t, kSlots> m_slots{}; // row + 1; 0 for an empty slot
    bool m_unique = true;
};

// The value of the row whose key is `key`; empty when there is none.
template <std::size_t N>
constexpr std::string_view valueOf(const KeyIndex<ReaderRow, N> &index, std::string_view key)
{
    const ReaderRow *row = index.find(key);
    return row ? row->value : std::string_view();
}

} // namespace detail
} // namespace brevlin
