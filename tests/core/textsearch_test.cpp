#include "text/textsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace brevlin {
namespace {

struct SearchCase
{
    const char *sub;
    const char *text;
    Pos start;
    int caseMode;
    Pos forward;  // FindFrom
    Pos backward; // FindBackFrom
};

// Each row checks both searches on the same arguments; the comments name the bound at work.
const SearchCase kSearchCases[] = {
    {"b", "abc", 0, 0, 2, 0},        // forward start raised to 1; backward only sees "a"
    {"c", "abc", 10, 0, 3, 0},       // forward start lowered to L-F+1; backward never sees the end
    {"abcd", "abc", 1, 0, 0, 0},     // search string longer than the text
    {"A", "xa", 1, 0, 2, 0},         // ignoring case (backward bound L-F = 1 misses it)
    {"A", "xa", 1, 1, 0, 0},         // matching case
    {"A", "xa", 1, 2, 0, 0},         // a bad case mode finds nothing
    {"\xC9", "x\xE9", 1, 0, 0, 0},   // accented capitals are not folded
    {"<", "a<b<", 4, 0, 4, 2},       // backward: the "<" at the last position is not found
    {"<", "<", 1, 0, 1, 0},          // backward: a one-character text
    {"abc", "abc", 3, 0, 1, 0},      // backward: the search string equals the text
    {"ba", "abab", 1, 0, 2, 2},      // backward: start raised to F, reports a later occurrence
    {"", "abc", 1, 0, 0, 0},         // empty search string
    {"a", "", 1, 0, 0, 0},           // empty text
    {"<B", "x<b><b>y", -1, 0, 2, 2}, // negative start: backward begins at F
    {"</HTML>", "</b></html>", 2, 0, 5, 0}, // a first character without case, letters behind it
    {"<html>", "<b>", 1, 0, 0, 0},          // ... and longer than the text
};

TEST(TextSearch, ForwardAndBackwardSearchesKeepTheirExactBounds)
{
    for (const auto &c : kSearchCases) {
        SCOPED_TRACE(std::string(c.sub) + " in " + c.text);
        EXPECT_EQ(FindFrom(c.sub, c.text, c.start, c.caseMode), c.forward);
        EXPECT_EQ(FindBackFrom(c.sub, c.text, c.start, c.caseMode), c.backward);
    }
}

// The searches as the rules state them: candidate by candidate, character by character.
bool naiveMatch(std::string_view sub, std::string_view text, Pos p, int caseMode)
{
    for (std::size_t k = 0; k < sub.size(); ++k) {
        const char a = text[std::size_t(p - 1) + k], b = sub[k];
        if (caseMode == MatchCase ? a != b : std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

Pos naiveFindFrom(std::string_view sub, std::string_view text, Pos start, int caseMode)
{
    if (text.empty() || sub.empty())
        return 0;
    const Pos last = Pos(text.size()) - Pos(sub.size()) + 1;
    for (Pos p = std::max<Pos>(std::min(start, last), 1); p <= last; ++p) {
        if (naiveMatch(sub, text, p, caseMode))
            return p;
    }
    return 0;
}

Pos naiveFindBackFrom(std::string_view sub, std::string_view text, Pos start, int caseMode)
{
    if (text.empty() || sub.empty())
        return 0;
    const Pos f = Pos(sub.size());
    for (Pos p = std::min(std::max(start, f), Pos(text.size()) - f); p >= 1; --p) {
        if (naiveMatch(sub, text, p, caseMode))
            return p;
    }
    return 0;
}

// Every string of up to `length` characters over `alphabet`.
std::vector<std::string> allStrings(std::string_view alphabet, std::size_t length)
{
    std::vector<std::string> out{""};
    for (std::size_t from = 0; out.back().size() < length;) {
        const std::size_t to = out.size();
        for (std::size_t i = from; i < to; ++i) {
            for (char c : alphabet)
                out.push_back(out[i] + c);
        }
        from = to;
    }
    return out;
}

TEST(TextSearch, AgreesWithACandidateByCandidateSearchOnEveryShortText)
{
    // Repetitive texts and patterns exercise the partial matches a linear search falls back on.
    const std::vector<std::string> texts = allStrings("aAb", 7);
    const std::vector<std::string> patterns = allStrings("ab<", 3);
    int mismatches = 0;
    for (const std::string &text : texts) {
        const Pos l = Pos(text.size());
        for (const std::string &sub : patterns) {
            for (Pos start : {Pos(-1), Pos(1), l / 2, l - 1, l, l + 2}) {
                for (int mode : {IgnoreCase, MatchCase}) {
                    mismatches +=
                        FindFrom(sub, text, start, mode) != naiveFindFrom(sub, text, start, mode);
                    mismatches += FindBackFrom(sub, text, start, mode) !=
                                  naiveFindBackFrom(sub, text, start, mode);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TextSearch, LongPartialMatchesAreFoundPastAndBeforeTheirNearMisses)
{
    // The text of a long line, a near miss of the line that follows, then the line itself.
    const std::string line = std::string(5000, 'a') + "&";
    const std::string text = "<r>" + std::string(5000, 'A') + "\n" + line + "\n</r>";
    EXPECT_EQ(FindFrom(line, text, 1, IgnoreCase), 5005);
    EXPECT_EQ(FindFrom(line, text, 1, MatchCase), 5005);
    EXPECT_EQ(FindBackFrom("\n" + line, text, Pos(text.size()), IgnoreCase), 5004);
    EXPECT_EQ(FindBackFrom("<r>" + std::string(5001, 'a'), text, 9999, IgnoreCase), 0);
    std::string replaced = text;
    ReplaceAllText(line, "x", replaced, IgnoreCase, true);
    EXPECT_EQ(replaced, "<r>" + std::string(5000, 'A') + "\nx\n</r>");
}

TEST(TextSearch, SixteenBitTextsSearchLikeEightBitOnes)
{
    const std::u16string text = u"a<b<\u00E9";
    EXPECT_EQ(FindFrom<char16_t>(u"<B", text, 1, IgnoreCase), 2);
    EXPECT_EQ(FindBackFrom<char16_t>(u"<", text, 5, IgnoreCase), 4);
    EXPECT_EQ(FindFrom<char16_t>(u"\u00C9", text, 1, IgnoreCase), 0);
}

struct ReplaceCase
{
    const char *sub;
    const char *replacement;
    const char *text;
    int caseMode;
    bool all;
    const char *expected;
};

const ReplaceCase kReplaceCases[] = {
    {"b", "x", "bb", 0, true, "xx"},
    {"b", "x", "b", 0, true, "x"},
    {"aa", "b", "aaa", 0, true, "ba"},
    {"a", "aa", "aa", 0, true, "aaaa"}, // inserted text is not searched again
    {"a", "b", "aaa", 0, false, "baa"},
    {"</meta>", "", "x</META>y</meta>", 0, true, "xy"},
    {"A", "b", "aA", 1, true, "ab"},
    {"a", "b", "aaa", 2, true, "aaa"}, // bad case mode
    {"", "b", "aaa", 0, true, "aaa"},
    {"x", "y", "", 0, true, ""},
    {"abcd", "y", "abc", 0, true, "abc"},
};

TEST(TextSearch, ReplaceAllTextReplacesLeftToRightWithoutOverlap)
{
    for (const auto &c : kReplaceCases) {
        SCOPED_TRACE(std::string(c.sub) + " in " + c.text);
        std::string text = c.text;
        ReplaceAllText(c.sub, c.replacement, text, c.caseMode, c.all);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(TextSearch, SplitAtFirstLeavesOutputsAloneWhenNothingIsFound)
{
    std::string head = "h", tail = "t";
    SplitAtFirst("a|b|c", "|", head, tail);
    EXPECT_EQ(head, "a");
    EXPECT_EQ(tail, "b|c");
    SplitAtFirst("|x", "|", head, tail);
    EXPECT_EQ(head, "");
    EXPECT_EQ(tail, "x");
    head = "h", tail = "t";
    SplitAtFirst("abc", "|", head, tail);
    SplitAtFirst("", "|", head, tail);
    SplitAtFirst("a|b", "", head, tail);
    EXPECT_EQ(head, "h");
    EXPECT_EQ(tail, "t");
}

TEST(TextSearch, AppendSeparatorCompletesAFolderOnce)
{
    for (auto [in, out] : {std::pair{"/home", "/home/"}, {"/home/", "/home/"}, {"", ""}}) {
        std::string path = in;
        AppendSeparator(path);
        EXPECT_EQ(path, out);
    }
}

} // namespace
} // namespace brevlin
