#pragma once

// Where a syntax error is marked in the text: the quoted source text and, for an end tag
// that does not match its start tag, the start tag that was left open. Positions are found
// by searching the text (case ignored); the parser's line only says where the search for the
// source text begins.

#include <cstddef>
#include <optional>
#include <string_view>

namespace brevlin {

// The stretch [start, start + length) of a text, 0-based.
struct TextRange
{
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

struct ErrorMarks
{
    std::optional<TextRange> startTag; // from the "<" of the open start tag to its first ">"
    std::optional<TextRange> source;   // the occurrence of the source text found
    std::optional<std::size_t> caret;  // 0-based caret offset; empty: leave the caret alone
};

// The marks for an error with `reason` (trimmed), quoting `source` (trimmed, may be empty),
// in `text`. When the reason ends in " (line L, column C)", the source is looked for from the
// start of line L of the text (lines end at CR LF, LF or a lone CR), and only when it is not
// found from there, from the start of the text. A reason holding "end tag" and then "does not
// match the start tag" names the start tag between its third and fourth single quote; "base",
// "br", "hr", "img" and "link" (exact case) are matched by skipping self-closed tags, any
// other name by pairing start and end tags backwards. The walk starts before the character at
// line L, column C (lines counted at each LF and columns in characters, UTF-8 sequences and
// surrogate pairs as one, as libxml2 counts them), so it sees the error's own line up to the
// error; without such a position, or when the text has fewer lines, it starts before the
// source text found. The caret goes before the start tag, or when that is the text's first
// character or was not found, to the source mark. Linear in the text's length for each tag
// the walk passes.
ErrorMarks LocateErrorMarks(std::string_view reason, std::string_view source,
                            std::string_view text);
ErrorMarks LocateErrorMarks(std::u16string_view reason, std::u16string_view source,
                            std::u16string_view text);

} // namespace brevlin
