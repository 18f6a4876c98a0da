#pragma once

// Properties every optimized document has, shared by the tests and the fuzz target.

#include <string_view>

namespace brevlin {

// Whether a character above 128 stands outside "<" ... ">" in an optimized document (U+0080,
// the bytes C2 80, is not above 128 in a UTF-8 one).
inline bool hasRawCharacterOutsideTags(std::string_view text, bool utf8)
{
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (c > 128 && !inTag && !(utf8 && text.substr(i, 2) == "\xC2\x80"))
            return true;
        else if (utf8 && c == 0xC2)
            ++i;
    }
    return false;
}

// Whether every line ends in CR LF, holds no other CR or LF and has a character above code 32.
inline bool linesEndInCrLfAndNoneIsBlank(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos)
            return false;
        const std::string_view line = text.substr(0, end);
        if (line.find_first_of("\r\n") != std::string_view::npos)
            return false;
        bool blank = true;
        for (char c : line)
            blank = blank && static_cast<unsigned char>(c) <= 32;
        if (blank)
            return false;
        text.remove_prefix(end + 2);
    }
    return true;
}

} // namespace brevlin
