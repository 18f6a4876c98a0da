/*
 * Checks the rewrite of a document from its file name and raw bytes to the bytes of the result.
 * The pages expected for text documents are built by wrapped, while HTML results are spelled out.
 * UTF-16 results are written as Unicode and encoded like the input. The last test also fills a
 * report and compares its description.
 */
#include "optimize/optimizeforreader.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

const Encoding kWindows1252{};
const Encoding kUtf8{Encoding::Utf8, false};
// The second field stands for a byte-order mark: nobom.htm has it false, and the mark in its input
// does not come back.
const Encoding kUtf8Bom{Encoding::Utf8, true};

const std::string kSpanStart = "<span style=\"font-family:'sans-serif';font-size:small;\">\r\n";

// Both arguments must already be in the document's encoding: the anchor from one UTF-8 file name
// is E9 in Windows-1252 and C3 A9 in UTF-8. Each line brings its own break tag and CR LF.
std::string wrapped(std::string_view anchor, std::string_view lines)
{
    return "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<a name=\"" +
           std::string(anchor) + "\" />\r\n" + kSpanStart + std::string(lines) +
           "</span>\r\n</body>\r\n</html>\r\n";
}

struct ForReaderCase
{
    // The last extension picks the treatment, so notes.txt.htm is HTML.
    std::string name;
    std::string bytes;
    Encoding encoding;
    std::string result;
};

// again.txt is already wrapped and must come out unchanged. In mixed.htm a lone CR, a lone LF and
// a CR LF each end a line, which leaves a, b and c.
const ForReaderCase kCases[] = {
    // text documents: any case of ".txt"; the anchor ends at the first "."
    {"Notes.TXT", "Hello\nWorld", kWindows1252, wrapped("Notes", "Hello<br />\r\nWorld<br />\r\n")},
    {"my.story.txt", "a\r\n\r\nb\r", kWindows1252,
     wrapped("my", "a<br />\r\n<br />\r\nb<br />\r\n")},
    {"caf\xC3\xA9.txt", "x", kWindows1252, wrapped("caf\xE9", "x<br />\r\n")},
    {"caf\xC3\xA9.txt", "x", kUtf8, wrapped("caf\xC3\xA9", "x<br />\r\n")},
    {"empty.txt", "", kWindows1252, wrapped("empty", "")},
    {"again.txt", wrapped("again", "x<br />\r\n"), kWindows1252, wrapped("again", "x<br />\r\n")},
    // HTML documents: blank lines go, every line ends in CR LF
    {"page.htm", "<html>\n<BODY>\n \t\n<p>x</p>\r</body></html>", kWindows1252,
     "<html>\r\n<body>\r\n<p>x</p>\r\n</body></html>\r\n"},
    {"notes.txt.htm", "a\r\n  \r\n\r\nb", kWindows1252, "a\r\nb\r\n"},
    {"mixed.htm", "a\rb\r\r\n\nc\n\n", kWindows1252, "a\r\nb\r\nc\r\n"},
    {"empty.htm", "", kWindows1252, ""},
    {"blank.html", " \r\n\t\r\n", kWindows1252, ""},
    // the byte-order mark is set aside and written back
    {"bom.htm", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>", kUtf8Bom, "\xEF\xBB\xBF<p>caf&#233;</p>\r\n"},
    {"nobom.htm", "\xEF\xBB\xBFx", kUtf8, "x\r\n"},
};

TEST(OptimizeForReader, GivesTheTextTheEditorWouldSave)
{
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name + ": " + c.bytes);
        EXPECT_EQ(OptimizeForReader(c.name, c.bytes, c.encoding), c.result);
    }
}

TEST(OptimizeForReader, Utf16IsRewrittenLikeUtf8AndStaysUtf16)
{
    for (const Encoding encoding :
         {Encoding{Encoding::Utf16LE, true}, Encoding{Encoding::Utf16BE, true}}) {
        // The last character of the paragraph is a surrogate pair and must give one reference,
        // 0x1F4D6 = 128214, not one for each half.
        const std::string page = Encode(u"<P>caf\u00E9 \U0001F4D6</P>\r\n\r\n<b>x</b>", encoding);
        EXPECT_EQ(
            OptimizeForReader("page.htm", page, encoding),
            Encode(u"<p>caf&#233; &#128214;</p>\r\n<span style=\"font-weight:bold;\">x</span>\r\n",
                   encoding));
        const std::string text = Encode(u"\u00E9", encoding);
        EXPECT_EQ(OptimizeForReader("caf\xC3\xA9.txt", text, encoding),
                  Encode(utf8ToUtf16(wrapped("caf\xC3\xA9", "\xC3\xA9<br />\r\n")), encoding));
    }
}

TEST(OptimizeForReader, ReportsWhatTheDocumentLosesWithoutChangingTheResult)
{
    // The literal is split after \x1B because the f behind it would be read as a further hex
    // digit.
    const std::string page = "<html><head><META name=a><meta name=b></head>\r\n"
                             "<body onload=\"x()\"><script>x</script>\r\n\r\n"
                             "<p class=c onclick=go() ONCLICK=2 caf\xE9=1 e\x1B"
                             "f=2>a<br></br>\r\n"
                             "<table><tbody><tr class=r><td nowrap>x</td></tr></tbody></table>\r\n"
                             "<section id=s><a href=\"#s\"><b id=q style=\"x\">y</b></a>\r\n"
                             "<font face=Arial size=2 color=red face=X>z</font>\r\n"
                             "<div align=center style=a style=b>w</div>\r\n"
                             "</body></html>";
    OptimizeReport report;
    const std::string result = OptimizeForReader("page.htm", page, kWindows1252, nullptr, &report);
    EXPECT_EQ(result, OptimizeForReader("page.htm", page, kWindows1252));
    // Names are counted in lower case, so onclick and ONCLICK make 2. Larger counts come first,
    // equal ones go by name. The byte E9 is shown as UTF-8, the escape character as \x1B.
    EXPECT_EQ(DescribeOptimizeReport(report),
              "attributes removed: onclick 2, style 2, caf\xC3\xA9 1, class 1, e\\x1Bf 1, face 1, "
              "id 1, nowrap 1, onload 1; tags removed: /br 1, /tbody 1, tbody 1; scripts blanked: "
              "1; meta tags blanked: 2; empty lines removed: 1; link targets added: 1");

    // The wrapping of a text document leaves one blank line before its end, which goes.
    OptimizeReport text;
    // The empty line between a and b is not the one counted: it becomes a line with a break tag.
    OptimizeForReader("notes.txt", "a\n\nb", kWindows1252, nullptr, &text);
    EXPECT_EQ(DescribeOptimizeReport(text),
              "attributes removed: none; tags removed: none; scripts blanked: 0; meta tags "
              "blanked: 0; empty lines removed: 1; link targets added: 0");
}

} // namespace
} // namespace brevlin
