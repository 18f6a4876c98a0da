#pragma once

#include <string_view>
#include <type_traits>

namespace brevlin {

// `text` without its leading and trailing blanks and control characters (codes 0 to 32);
// characters inside are kept. Works on 8-bit and 16-bit text.
template <typename Ch> std::basic_string_view<Ch> TrimBlanks(std::basic_string_view<Ch> text)
{
    const auto isBlank = [](Ch c) { return std::make_unsigned_t<Ch>(c) <= 0x20; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

inline std::string_view TrimBlanks(std::string_view text)
{
    return TrimBlanks<char>(text);
}

} // namespace brevlin
