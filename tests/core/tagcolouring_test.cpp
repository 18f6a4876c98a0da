#include "colour/tagcolouring.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace brevlin {
namespace {

constexpr int kText = 1;
constexpr int kTag = 2;

// The whole-text run written plainly: the inside of each "<" ... ">" (the last "<" before a
// ">") takes the tag colour.
std::string wholeTextRun(std::u16string_view text)
{
    std::string colours(text.size(), '.');
    std::size_t pending = std::u16string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'<') {
            pending = i;
        } else if (text[i] == u'>' && pending != std::u16string_view::npos) {
            for (std::size_t k = pending + 1; k < i; ++k)
                colours[k] = 'T';
            pending = std::u16string_view::npos;
        }
    }
    return colours;
}

std::string shown(const ColourRuns &runs)
{
    std::string colours;
    for (int i = 0; i < runs.length(); ++i)
        colours += runs.colourAt(i) == kTag ? 'T' : runs.colourAt(i) == kText ? '.' : '?';
    return colours;
}

// The text with its colours, changed as an editor changes them: runs moved, then recoloured.
struct Coloured
{
    std::u16string text;
    ColourRuns runs{kText};
    TagColouring colouring;

    explicit Coloured(std::u16string initial) : text(std::move(initial))
    {
        colouring.reset(text, runs, kText, kTag);
    }
    void replace(int at, int removed, std::u16string_view inserted)
    {
        text.replace(std::size_t(at), std::size_t(removed), inserted);
        runs.remove(at, removed);
        runs.insert(at, int(inserted.size()), 0);
        colouring.edit(text, at, removed, int(inserted.size()), runs, kText, kTag);
    }
};

TEST(TagColouring, ResetGivesTheWholeTextRunsColours)
{
    for (const std::u16string text : {u"", u"x > y", u"<b>bold</b>", u"<a <b>", u"<>",
                                      u"<!-- 1 > 2 -->", u"a < b", u"<p class=\"x\">\n<br/></p>"}) {
        Coloured c(text);
        EXPECT_EQ(shown(c.runs), wholeTextRun(text)) << std::string(text.begin(), text.end());
    }
}

TEST(TagColouring, EditsKeepTheWholeTextRunsColours)
{
    struct Case
    {
        const char16_t *before;
        int at;
        int removed;
        const char16_t *inserted;
    };
    const Case cases[] = {
        {u"<p>x</p>", 4, 0, u"yz"},            // text typed between tags
        {u"<p>x</p>", 2, 0, u" class"},        // typed inside a tag
        {u"<p>x</p>", 0, 0, u"<b>"},           // a new tag before the rest
        {u"<p>x</p>", 2, 1, u""},              // a ">" removed: the tag runs on to the next one
        {u"<p>x</p>", 1, 0, u"<"},             // a second "<": the later one counts
        {u"a b c", 2, 0, u">"},                // a bracket typed into text without tags
        {u"ab<cd>ef", 0, 8, u"<x>y<z>"},       // everything replaced
        {u"<p>cat cat</p>", 3, 7, u"dog dog"}, // a replacement without brackets
    };
    for (const Case &c : cases) {
        Coloured coloured(c.before);
        coloured.replace(c.at, c.removed, c.inserted);
        EXPECT_EQ(shown(coloured.runs), wholeTextRun(coloured.text))
            << std::string(coloured.text.begin(), coloured.text.end());
    }
}

TEST(TagColouring, RandomEditsAgreeWithTheWholeTextRun)
{
    std::mt19937 random(7);
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    const char16_t alphabet[] = u"<>ab \n";
    Coloured c(u"<html><p class=x>text</p></html>");
    for (int step = 0; step < 5000; ++step) {
        const int length = int(c.text.size());
        const int at = below(length + 1);
        const int removed = below(std::min(4, length - at) + 1);
        std::u16string inserted;
        for (int k = below(4); k > 0; --k)
            inserted += alphabet[below(6)];
        c.replace(at, removed, inserted);
        ASSERT_EQ(shown(c.runs), wholeTextRun(c.text)) << "step " << step;
    }
}

TEST(TagColouring, AnEditRecoloursOnlyTheStretchBetweenItsNearestBrackets)
{
    // Error marks on "one" and on "b": typing beside "one" clears its mark, not the other.
    Coloured c(u"<p>one</p><b>x</b>");
    c.runs.setColour(3, 3, 9);
    c.runs.setColour(11, 1, 9);
    c.replace(6, 0, u"s");
    EXPECT_EQ(shown(c.runs), wholeTextRun(c.text).replace(12, 1, "?"));
}

TEST(TagColouring, AStretchRecolouredLosesItsMarksAndNothingElse)
{
    // Marks (9) on "one", on the "<" of "<b>" and on "x</": the stretches given back are
    // coloured by the rule, the other marks stay.
    const std::u16string text = u"<p>one</p><b>x</b> tail";
    const std::string rule = wholeTextRun(text);
    const struct
    {
        int start;
        int count;
        std::string expected;
    } cases[] = {
        {3, 3, std::string(rule).replace(10, 1, "?").replace(13, 3, "???")},
        {10, 1, std::string(rule).replace(3, 3, "???").replace(13, 3, "???")},
        {13, 3, std::string(rule).replace(3, 3, "???").replace(10, 1, "?")},
        {0, int(text.size()), rule},
    };
    for (const auto &c : cases) {
        Coloured coloured(text);
        for (const auto &[start, count] : {std::pair{3, 3}, std::pair{10, 1}, std::pair{13, 3}})
            coloured.runs.setColour(start, count, 9);
        coloured.colouring.recolour(text, c.start, c.count, coloured.runs, kText, kTag);
        EXPECT_EQ(shown(coloured.runs), c.expected) << c.start;
    }
}

} // namespace
} // namespace brevlin
