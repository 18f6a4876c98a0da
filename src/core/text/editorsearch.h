#pragma once

// The editor's own text search and the Replace All loop of the find and replace dialogs, over
// the editor's 16-bit text. Offsets are 0-based and count UTF-16 code units, a line break as
// one, exactly as the editor's cursor positions do.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevlin {

struct FindOptions
{
    bool matchCase = false; // false: letters match regardless of case
    bool wholeWord = false; // the match may neither follow nor precede a word character
};

// Whether `c` counts as part of a word: a letter, a digit or "_". Letters and digits are
// recognised in ASCII, Latin-1, the Latin extensions, Greek and Cyrillic.
bool IsWordCharacter(char16_t c);

// `c` with its case folded for a case-blind comparison (lower case) in the same ranges;
// every other character is returned unchanged.
char16_t FoldCase(char16_t c);

// Offset of the first occurrence of `search` that lies wholly within [start, start + length)
// of `text`, or -1 when there is none or `search` is empty. A negative length, or one that
// reaches past the end, means "to the end of the text"; a start outside the text finds
// nothing. For a whole-word search the characters either side of the occurrence are taken
// from the whole text, also when they lie outside the range. Takes time linear in the lengths
// of the range and of `search`, whatever they hold.
std::ptrdiff_t FindText(std::u16string_view text, std::u16string_view search, std::ptrdiff_t start,
                        std::ptrdiff_t length, FindOptions options);

struct ReplaceAllResult
{
    std::u16string text; // the text after every replacement
    // Where each replacement went, in order: the 0-based offset of the replaced occurrence in
    // the text as it stood just before that replacement (earlier replacements applied).
    std::vector<std::ptrdiff_t> offsets;
};

// Replace All from `start`: replaces the first occurrence at or after `start` by
// `replacement`, then searches again from just behind the inserted text to the end, until
// nothing is found. Inserted text is never searched again, so the loop always ends; the
// whole-word test of an occurrence right behind an insertion sees the inserted text. Takes time
// linear in the lengths of the text and the result.
ReplaceAllResult ReplaceAllFrom(std::u16string_view text, std::u16string_view search,
                                std::u16string_view replacement, std::ptrdiff_t start,
                                FindOptions options);

} // namespace brevlin
