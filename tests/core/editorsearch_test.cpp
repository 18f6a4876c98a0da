#include "text/editorsearch.h"

#include <gtest/gtest.h>

#include <string>

namespace brevlin {
namespace {

std::string narrow(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

struct FindCase
{
    std::u16string_view text;
    std::u16string_view search;
    std::ptrdiff_t start;
    std::ptrdiff_t length;
    bool matchCase;
    bool wholeWord;
    std::ptrdiff_t expected;
};

const FindCase kFindCases[] = {
    {u"one Two two", u"two", 0, -1, false, false, 4}, // case off: capitals match
    {u"one Two two", u"two", 0, -1, true, false, 8},  // case on
    {u"one Two two", u"two", 5, -1, false, false, 8}, // a match must start at or after start
    {u"abcabc", u"abc", 1, 4, false, false, -1},      // and end within start + length
    {u"abcabc", u"abc", 1, 5, false, false, 3},
    {u"abc", u"abc", 0, 99, false, false, 0}, // a length past the end means "to the end"
    {u"abc", u"c", 3, -1, false, false, -1},  // start at the end: empty range
    {u"abc", u"c", 4, -1, false, false, -1},  // start outside the text
    {u"abc", u"c", -1, -1, false, false, -1},
    {u"abc", u"", 0, -1, false, false, -1}, // empty search text
    {u"cat concat cat_ cats cat", u"cat", 0, -1, false, true, 0},
    {u"cat concat cat_ cats cat", u"cat", 1, -1, false, true, 21}, // letters and _ bound a word
    {u"x2 2x x-", u"x", 0, -1, false, true, 6},          // digits bound a word, "-" does not
    {u"caf\u00E9 cafe", u"caf", 0, -1, false, true, -1}, // an accented letter is a letter
    {u"na\u00EFve", u"na", 0, -1, false, true, -1},
    {u"\u00A0word\u00BB", u"word", 0, -1, false, true, 1}, // no-break space and guillemet are not
    {u"cafe\u0301", u"cafe", 0, -1, false, true, -1},      // nor is a combining accent a boundary
    {u"ab", u"b", 1, 1, false, true, -1}, // a neighbour outside the range still counts
    {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0, -1, false, false, 0}, // Latin-1 letters fold
    {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0, -1, true, false, -1},
    {u"\u0141\u00F3d\u017A", u"\u0142\u00D3D\u0179", 0, -1, false, false, 0}, // Latin Extended-A
    {u"\u0416\u0401", u"\u0436\u0451", 0, -1, false, false, 0},               // Cyrillic
    {u"\u03A3\u039F\u03A6\u039F\u03A3", u"\u03C3\u03BF\u03C6\u03BF\u03C2", 0, -1, false, false, 0},
    {u"aaab", u"aab", 0, -1, false, false, 1}, // a failed partial match that overlaps the next
    {u"abaXabab", u"ABAB", 0, -1, false, false, 4},
    {u"xAXaXaxa axA", u"axa", 0, -1, false, true,
     9}, // overlapping candidates, all but one inside a word
    {u"\u00DF", u"SS", 0, -1, false, false, -1},     // no expanding folds
    {u"\u00D7", u"\u00F7", 0, -1, false, false, -1}, // the signs between the letters stay apart
};

TEST(EditorSearch, FindTextHonoursRangeCaseAndWholeWord)
{
    for (const FindCase &c : kFindCases) {
        SCOPED_TRACE(narrow(c.search) + " in " + narrow(c.text) + " from " +
                     std::to_string(c.start));
        EXPECT_EQ(FindText(c.text, c.search, c.start, c.length, {c.matchCase, c.wholeWord}),
                  c.expected);
    }
}

struct ReplaceCase
{
    std::u16string_view text;
    std::u16string_view search;
    std::u16string_view replacement;
    std::ptrdiff_t start;
    bool matchCase;
    bool wholeWord;
    std::u16string_view expected;
    std::vector<std::ptrdiff_t> offsets;
};

const ReplaceCase kReplaceCases[] = {
    // Inserted text is never searched again, so a replacement holding the search text ends.
    {u"aaa", u"a", u"aa", 0, false, false, u"aaaaaa", {0, 2, 4}},
    {u"aaaa", u"aa", u"b", 0, false, false, u"bb", {0, 1}},
    {u"a a a", u"a", u"b", 2, false, false, u"a b b", {2, 4}}, // only from the start on
    {u"xXx", u"x", u"y", 0, false, false, u"yyy", {0, 1, 2}},
    {u"xXx", u"x", u"y", 0, true, false, u"yXy", {0, 2}},
    {u"cat cats cat", u"cat", u"dog", 0, false, true, u"dog cats dog", {0, 9}},
    {u"cat cats cat", u"cat", u"dog", 0, false, false, u"dog dogs dog", {0, 4, 9}},
    {u"abc", u"b", u"", 0, false, false, u"ac", {1}},
    {u"abc", u"z", u"y", 0, false, false, u"abc", {}},
    {u"abc", u"", u"y", 0, false, false, u"abc", {}},
    // Whole word looks at the text as it stands: the second "-" now follows a "z".
    {u"--", u"-", u"z", 0, false, true, u"z-", {0}},
    // ... and a removed match leaves the character before it as the neighbour.
    {u"a--", u"-", u"", 0, false, true, u"a-", {2}},
};

TEST(EditorSearch, ReplaceAllSearchesOnBehindEachInsertion)
{
    for (const ReplaceCase &c : kReplaceCases) {
        SCOPED_TRACE(narrow(c.search) + " -> " + narrow(c.replacement) + " in " + narrow(c.text));
        const ReplaceAllResult r =
            ReplaceAllFrom(c.text, c.search, c.replacement, c.start, {c.matchCase, c.wholeWord});
        EXPECT_EQ(narrow(r.text), narrow(c.expected));
        EXPECT_EQ(r.offsets, c.offsets);
    }
}

} // namespace
} // namespace brevlin
