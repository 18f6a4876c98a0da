/*
 * Checks where LocateErrorMarks puts the start tag mark, the source mark and the caret for a
 * parser's error message. Each table row is located in the byte text, drawn by drawMarks and
 * compared with a literal that has the marks in it, then located again as UTF-16 through widen,
 * where the offsets must agree. The table stays ASCII for that reason, so the two tests after it
 * cover text whose byte, unit and character counts differ.
 */
#include "check/errormarks.h"
#include "text/codec.h"

#include <gtest/gtest.h>

#include <string>

namespace brevlin {
namespace {

// The text with the marks drawn in: "[" and "]" around each marked stretch, "|" at the caret.
std::string drawMarks(std::string_view text, const ErrorMarks &marks)
{
    std::string out;
    // Runs one step past the last character, so that a mark ending at the end of the text still
    // gets its "]" and a caret there is drawn.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // Closing brackets come before the caret and opening ones after it, so a caret at the
        // start of a mark reads "|[" and one directly behind a mark reads "]|". The expected
        // strings rely on this order.
        for (const auto &range : {marks.startTag, marks.source}) {
            // An absent or empty range draws nothing. A range reaching past the text gets no "]",
            // so the comparison fails instead of hiding it.
            if (range && range->length > 0 && range->start + range->length == i)
                out += ']';
        }
        if (marks.caret == i)
            out += '|';
        for (const auto &range : {marks.startTag, marks.source}) {
            if (range && range->length > 0 && range->start == i)
                out += '[';
        }
        if (i < text.size())
            out += text[i];
    }
    return out;
}

// Turns each byte into one UTF-16 unit, which is right for ASCII only. That one-to-one step is
// what lets the wide offsets be compared with the narrow ones.
std::u16string widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

struct MarkCase
{
    const char *what;
    // The start tag's name stands between the third and fourth quote. A "(line N, column M)" at
    // the end is optional and steers where the searches begin.
    const char *reason;
    // The quoted text to look for; it may be empty or missing from the text.
    const char *source;
    const char *text;
    const char *marked; // the text as drawMarks shows the expected marks
};

// Has no reported position, so the source is looked for from the beginning of the text.
constexpr const char *kDivInBody = "End tag 'body' does not match the start tag 'div'.";
// With a lower-case br, tags closed by "/>" do not count as open: in "<p>a<br>b\n<br/>c<br
// />\nd</p>" the walk passes both and takes the <br> at offset 4.
constexpr const char *kBrInP = "End tag 'p' does not match the start tag 'br'. (line 3, column 9)";

// In the second row the walk goes back from "</body>" at offset 26, meets "</div>" and pairs it
// with the inner <div> at 13, which leaves the <div> at 7 as the open one. The caret goes to the
// start tag when one is found and otherwise to the source. A start tag at offset 0 is the
// exception: the caret then stays at the source, unless the source is empty.
const MarkCase kCases[] = {
    {"a reason without the mismatch pattern marks only the source",
     "Entity 'nbsp' not defined (line 2, column 7)", "a&nbsp;b", "<p>\na&nbsp;b\n</p>",
     "<p>\n|[a&nbsp;b]\n</p>"},
    {"the open div is found by pairing start and end tags backwards", kDivInBody, "</body>",
     "<body>\n<div>\n<div>x</div>\n</body>", "<body>\n|[<div>]\n<div>x</div>\n[</body>]"},
    {"several closed pairs are walked over", kDivInBody, "</body>",
     "<body><div class=\"a\">\n<div>a</div>\n<div>b</div>\n</body>",
     "<body>|[<div class=\"a\">]\n<div>a</div>\n<div>b</div>\n[</body>]"},
    {"the earlier occurrence of the source is marked and searched before", kDivInBody, "<p>x</p>",
     "<body><div>\n<p>x</p>\n<div>\n<p>x</p>\n</body>",
     "<body>|[<div>]\n[<p>x</p>]\n<div>\n<p>x</p>\n</body>"},
    {"a start tag at the first character leaves the caret at the source", kDivInBody, "</body>",
     "<div>\n<p>x</p>\n</body>", "[<div>]\n<p>x</p>\n|[</body>]"},
    {"self-closed br tags are skipped", kBrInP, "d</p>", "<p>a<br>b\n<br/>c<br />\nd</p>",
     "<p>a|[<br>]b\n<br/>c<br />\n[d</p>]"},
    {"tags that share the > of a self-closed one are skipped with it", kBrInP, "x</p>",
     "<p><br>a<!--<br<br<br/>-->\nx</p>", "<p>|[<br>]a<!--<br<br<br/>-->\n[x</p>]"},
    {"BR in capitals is paired like any element, so a self-closed tag is taken",
     "End tag 'p' does not match the start tag 'BR'.", "c</p>", "<p>a<BR>b<br/>\nc</p>",
     "<p>a<BR>b|[<br/>]\n[c</p>]"},
    {"a search for <b also matches the start of <body",
     "End tag 'p' does not match the start tag 'b'.", "y</p>", "<html><body>\n<p>x\ny</p>",
     "<html>|[<body>]\n<p>x\n[y</p>]"},
    {"the open tag on the error's own line is found from the reported column",
     "End tag 'p' does not match the start tag 'b'. (line 2, column 14)", "<p>ab<b>x</p>",
     "<r>\n<p>ab<b>x</p>\n</r>", "<r>\n[<p>ab|[<b>]x</p>]\n</r>"},
    {"a pair on the error's own line is walked over",
     "End tag 'p' does not match the start tag 'b'. (line 2, column 21)", "<i>x</i><b>y</b></p>",
     "<r><b>\r\n<i>x</i><b>y</b></p>\r\n</r>", "<r>|[<b>]\r\n[<i>x</i><b>y</b></p>]\r\n</r>"},
    {"without a reported position a tag on the quoted line is not found",
     "End tag 'p' does not match the start tag 'b'.", "<p>ab<b>x</p>",
     "<r><b>\n<p>ab<b>x</p>\n</r>", "<r>|[<b>]\n[<p>ab<b>x</p>]\n</r>"},
    {"a tag on the quoted line itself is not found, an earlier one is",
     "End tag 'p' does not match the start tag 'i'.", "<p>y<i>x</p>", "<p><i>a\n<p>y<i>x</p>",
     "<p>|[<i>]a\n[<p>y<i>x</p>]"},
    {"a tag only on the quoted line is not found", "End tag 'p' does not match the start tag 'i'.",
     "<p>y<i>x</p>", "<i>a</i>\n<p>y<i>x</p>", "<i>a</i>\n|[<p>y<i>x</p>]"},
    {"an empty source marks nothing and the searches start at the beginning", kDivInBody, "",
     "<body>\n<div>\n</body>", "<body>\n<div>\n</body>"},
    {"an empty source with the tag at the very start puts the caret before it", kDivInBody, "",
     "<div>\n</body>", "|[<div>]\n</body>"},
    {"a source absent from the text marks nothing", "Premature end of data (line 9, column 1)",
     "zzz", "<p>\n</p>", "<p>\n</p>"},
    {"a start tag without a closing > is not marked", kBrInP, "x", "<p>\n<br x", "<p>\n<br |[x]"},
    {"fewer than four quotes name no start tag", "End tag 'p' does not match the start tag", "</p>",
     "<br>\n</p>", "<br>\n|[</p>]"},
    {"a reason ending in its third quote names no start tag",
     "End tag 'p' does not match the start tag '", "</p>", "<br>\n</p>", "<br>\n|[</p>]"},
    {"a backward search that cannot move ends the walk",
     "End tag 'p' does not match the start tag 'b'.", "X", "<b></b>\nX", "<b></b>\n|[X]"},
    {"the source is looked for from the reported line, and the start tag before it",
     "End tag 'div' does not match the start tag 'p'. (line 4, column 6)", "</div>",
     "<div>\n</div>\n<p>\n</div>", "<div>\n</div>\n|[<p>]\n[</div>]"},
    {"a file's lines end at CR LF, LF or a lone CR",
     "End tag 'div' does not match the start tag 'p'. (line 5, column 6)", "</div>",
     "<div>\r\n</div>\r<p>\n\r</div>", "<div>\r\n</div>\r|[<p>]\n\r[</div>]"},
    {"a source not on or after the reported line is found from the start",
     "Entity 'x' not defined (line 2, column 1)", "<p>&x;</p>", "<p>&x;</p>\n<r>",
     "|[<p>&x;</p>]\n<r>"},
    {"a reported line past the end searches from the start",
     "Entity 'x' not defined (line 9, column 1)", "&x;", "&x;\n&x;", "|[&x;]\n&x;"},
};

TEST(ErrorMarks, MarksTheOpenStartTagAndTheSourceText)
{
    for (const MarkCase &c : kCases) {
        SCOPED_TRACE(c.what);
        const ErrorMarks marks = LocateErrorMarks(std::string_view(c.reason), c.source, c.text);
        EXPECT_EQ(drawMarks(c.text, marks), c.marked);

        // The rows are ASCII, so byte and unit offsets must be equal and the drawn result need not
        // be checked twice.
        const ErrorMarks wide = LocateErrorMarks(widen(c.reason), widen(c.source), widen(c.text));
        EXPECT_EQ(wide.startTag, marks.startTag);
        EXPECT_EQ(wide.source, marks.source);
        EXPECT_EQ(wide.caret, marks.caret);
    }
}

// The inner "<DIV>" has to pair with "</div>" despite its capitals, or the walk would not get back
// to the outer <div>.
TEST(ErrorMarks, WideTextCountsUtf16UnitsAndIgnoresOnlyAsciiCase)
{
    const std::u16string text = u"<body>\u00E9\U0001F4D6<div>\n<DIV>\u00C9</div>\n</body>";
    const ErrorMarks marks =
        LocateErrorMarks(u"End tag 'body' does not match the start tag 'div'.", u"</body>", text);
    // Stops the test here if there is no start tag, because the next line dereferences it.
    ASSERT_TRUE(marks.startTag);
    // "<body>" takes 6 units, the accented letter 1 and the book 2, being a surrogate pair.
    EXPECT_EQ(*marks.startTag, (TextRange{9, 5})); // after 6 + 1 + 2 units
    EXPECT_EQ(marks.caret, 9u);
    // The two accented letters differ only in case, and as that is not folded outside ASCII the
    // source is not found.
    EXPECT_FALSE(LocateErrorMarks(u"x", u"\u00E9", u"<p>\u00C9</p>").source);
}

TEST(ErrorMarks, ReportedColumnsCountCharacters)
{
    // Nine "é" and a book, one character each, as libxml2 counts them: column 21 lies behind
    // "</p>" (the walk finds the line's <b>), while counting bytes or UTF-16 units it would
    // lie before the line's <b> and the walk would take the one of the first line.
    const std::string_view reason =
        "End tag 'p' does not match the start tag 'b'. (line 2, column 21)";
    // In characters the line is 3 for "<p>", 9 letters, 1 book, 3 for "<b>" and 4 for "</p>", 20
    // in all, so column 21 is just behind it.
    std::u16string line = u"<p>";
    line += std::u16string(9, u'\u00E9') + u"\U0001F4D6<b></p>";
    const std::u16string text = u"<r><b>\n" + line + u"\n</r>";
    const std::u16string wideReason(reason.begin(), reason.end());
    // The first line takes 7 units with its line break, then come "<p>" with 3, nine letters with
    // 1 each and the book with 2, so the tag starts at 21.
    EXPECT_EQ(LocateErrorMarks(wideReason, line, text).startTag, (TextRange{7 + 3 + 9 + 2, 3}));
    // In UTF-8 the nine letters take 2 bytes each and the book 4, which moves the same tag to byte
    // 32. Offsets are in the units of the text passed in, although the column counts characters.
    EXPECT_EQ(LocateErrorMarks(reason, utf16ToUtf8(line), utf16ToUtf8(text)).startTag,
              (TextRange{7 + 3 + 18 + 4, 3}));
}

} // namespace
} // namespace brevlin
