#pragma once

// The row type of the Reader tables and the compile-time index their lookups use.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace brevlin {

// A keyed row: the key is everything before the row's first "=", the value everything after.
struct ReaderRow
{
    std::string_view key;
    std::string_view value;
};

namespace detail {

// The rows sorted by key, for binary search; built at compile time from a table in stored order.
template <std::size_t N>
constexpr std::array<ReaderRow, N> sortedByKey(const std::array<ReaderRow, N> &rows)
{
    std::array<ReaderRow, N> sorted = rows;
    std::ranges::sort(sorted, {}, &ReaderRow::key);
    return sorted;
}

template <std::size_t N> constexpr bool hasUniqueKeys(const std::array<ReaderRow, N> &sorted)
{
    return std::ranges::adjacent_find(sorted, {}, &ReaderRow::key) == sorted.end();
}

// The value of `key` in rows sorted by sortedByKey (exact match, case included); empty when
// there is no row.
template <std::size_t N>
constexpr std::string_view valueOf(const std::array<ReaderRow, N> &sorted, std::string_view key)
{
    const auto it = std::ranges::lower_bound(sorted, key, {}, &ReaderRow::key);
    return it != sorted.end() && it->key == key ? it->value : std::string_view();
}

} // namespace detail
} // namespace brevlin
