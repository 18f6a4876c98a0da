#include "colour/formattext.h"
#include "fakecoloureditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brevlin {
namespace {

struct RunCase
{
    const char *text;
    const char *before; // colours before the run
    FormatRun run;
    std::ptrdiff_t caret;
    const char *after;
};

const RunCase kRunCases[] = {
    // The whole-text run colours the inside of each "<" ... ">" and nothing else.
    {"x > y", "EEEEE", WholeTextRun, 0, "....."},
    {"<b>bold</b>", "EEEEEEEEEEE", WholeTextRun, 0, ".T......TT."},
    {"<a <b>", "??????", WholeTextRun, 0, "....T."}, // only after the last "<"
    {"<>", "TT", WholeTextRun, 0, ".."},
    {"<!-- 1 > 2 -->", "TTTTTTTTTTTTTT", WholeTextRun, 0, ".TTTTTT......."}, // first ">" closes
    {"a < b", "TTTTT", WholeTextRun, 0, "....."},
    {"<p>\n<i>x</i>\n</p>", "?????????????????", WholeTextRun, 0, ".T...T...TT...TT."},
    // The local run: from the last ">" before the caret to the first "<" after it.
    {"<p>x</p><b>", ".T...TT....", LocalRun, 11, ".T...TT..T."}, // a tag typed at the end
    {"<a <b>", "......", LocalRun, 6, ".TTTT."},                 // tag colour from the first "<" on
    {"ab<c>", "TTTTT", LocalRun, 1, "T..TT"},                    // T[1] itself is never recoloured
    {"a>x", "..T", LocalRun, 1, "..T"},    // ">" already right: its neighbour is left
    {"<b>x", "...T", LocalRun, 1, ".T.."}, // ">" wrong: both are rewritten
    {"<i>ab</i>cd", ".T.EE.EEEEE", LocalRun, 4,
     ".T....EEEEE"}, // up to the first "<" after the caret
    {"<b>x</b>", "????????", LocalRun, 2, "?T...???"},
};

TEST(FormatText, RunsLeaveTheColoursOfEachCharacter)
{
    for (const auto &c : kRunCases) {
        SCOPED_TRACE(std::string(c.text) + (c.run == WholeTextRun ? " whole" : " local"));
        FakeEditor editor(c.text, c.before);
        editor.select(c.caret, 0);
        FormatText(editor, c.run, kText, kTag);
        EXPECT_EQ(editor.colours(), c.after);
    }
}

TEST(FormatText, TypingADocumentCharacterByCharacterColoursItLikeTheWholeTextRun)
{
    for (const char *text : {"<b>bold</b>", "<p class=\"x\">Hi <i>there</i></p>", "a<br/>b"}) {
        SCOPED_TRACE(text);
        FakeEditor typed("", "");
        for (const char *c = text; *c; ++c) {
            typed.type(*c);
            FormatText(typed, LocalRun, kText, kTag);
        }
        FakeEditor whole(text, "");
        FormatText(whole, WholeTextRun, kText, kTag);
        EXPECT_EQ(typed.colours(), whole.colours());
    }
}

TEST(FormatText, BothRunsPutTheSelectionBackAndRedrawOnceInsideAnUpdate)
{
    for (FormatRun run : {WholeTextRun, LocalRun}) {
        FakeEditor editor("<p>some <b>text</b></p>", "");
        editor.select(5, 7);
        FormatText(editor, run, kText, kTag);
        EXPECT_EQ(editor.selectionStart(), 5);
        EXPECT_EQ(editor.selectionLength(), 7);
        EXPECT_EQ(editor.depth, 0);
        EXPECT_TRUE(editor.repaintedInUpdate);
        EXPECT_EQ(editor.statusUpdates, 1);
    }
}

TEST(FormatText, AnEmptyTextIsLeftAloneStatusBarIncluded)
{
    for (FormatRun run : {WholeTextRun, LocalRun}) {
        FakeEditor editor("", "");
        FormatText(editor, run, kText, kTag);
        EXPECT_EQ(editor.statusUpdates, 0);
        EXPECT_TRUE(editor.progress.empty());
        EXPECT_FALSE(editor.repaintedInUpdate);
    }
}

TEST(FormatText, WholeTextRunShowsProgressAboutAHundredTimes)
{
    struct Case
    {
        std::string text;
        std::size_t shown;
        const char *first;
    };
    const Case cases[] = {
        {std::string(50, 'a'), 51, "formatting... 50%"},   // step 1
        {std::string(250, 'a'), 84, "formatting... 17%"},  // step 3, first at k = 1
        {std::string(1000, 'a'), 91, "formatting... 10%"}, // step 11, first at k = 10
        {"ab\ncd", 7, "formatting... 94%"},                // a line break counts as two
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        FakeEditor editor(c.text, "");
        FormatText(editor, WholeTextRun, kText, kTag);
        ASSERT_EQ(editor.progress.size(), c.shown);
        EXPECT_EQ(editor.progress.front(), c.first);
        EXPECT_EQ(editor.progress.back(), "formatting... 100%");
        EXPECT_TRUE(editor.progressInUpdate);
    }
    FakeEditor local(std::string(250, 'a'), "");
    FormatText(local, LocalRun, kText, kTag);
    EXPECT_TRUE(local.progress.empty());
}

} // namespace
} // namespace brevlin
