#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevlin {

// How many characters of a text a readable line shows at most.
inline constexpr std::size_t kReadableLineLength = 300;

// `text` as one line a person can read in a list or a terminal: every control character
// (U+0000 to U+001F, U+007F to U+009F) is written "\xHH" and the line and paragraph
// separators "\u2028" and "\u2029", so nothing breaks the line or reaches a terminal as a
// command; other characters, a backslash included, stay as they are. Past `maxLength`
// characters (a surrogate pair counts as one and is never split) the text is cut and the
// line ends with "…".
std::u16string ReadableLine(std::u16string_view text, std::size_t maxLength = kReadableLineLength);

// A file name, which is bytes, as one readable line in UTF-8 for a terminal or a log: its
// well-formed UTF-8 escaped as ReadableLine escapes text, but never cut, and every byte that
// belongs to no well-formed UTF-8 sequence written "\xHH" (so a raw C1 byte cannot act as a
// terminal command either).
std::string ReadableName(std::string_view name);

} // namespace brevlin
