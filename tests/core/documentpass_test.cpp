#include "optimize/documentpass.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

const Encoding kWindows1252{};
const Encoding kUtf8{Encoding::Utf8, false};

TEST(OptimizeDocument, RewritesTheWorkedDocumentByteForByte)
{
    const std::string document =
        "<!DOCTYPE html><HTML><HEAD><META name=\"author\" content=\"X\"><TITLE>Test</TITLE>"
        "</HEAD><BODY><P ALIGN=center>Caf\xE9  &eacute; &amp; <B>bold</B><BR></P>"
        "<script>x</script></BODY></HTML>";
    EXPECT_EQ(OptimizeDocument(document, kWindows1252),
              "<HTML><HEAD> <TITLE>Test</title></head><body><p align=\"center\" >Caf&#233; "
              "&#233; &amp; <span style=\"font-weight:bold;\">bold</span><br /></p> </body>"
              "</html>");
}

struct PassCase
{
    std::string document;
    std::string result;
};

const PassCase kWindows1252Cases[] = {
    // cut to the html element
    {"<!-- c --><html>a</html>tail", "<html>a</html>"},
    {"head</HTML>tail", "head</html>"},
    {"x<html>y", "x<html>y"},
    // scripts and meta tags, however long, leave one blank
    {"a<script type=x>\r\nif (a<b) x();\r\n</SCRIPT>b", "a b"},
    {"<head><meta a><META b></head>", "<head> </head>"},
    {"a<metadata x>b<scripts></script>c", "a b c"},
    {"a<script>x", "a<script>x"},
    {"a</META>b</meta>c", "abc"},
    // named references
    {"&eacute; &Eacute; &nbsp; &AMP;", "&#233; &#201; &#160; &#38;"},
    {"&amp; &#233; &Copy; &euro;", "&amp; &#233; &Copy; &euro;"},
    {"&abcdefghijk; x;", "&abcdefghijk; x;"},
    {"&amp&eacute;", "&amp&#233;"},
    // an unknown name keeps its converted characters; a tag ends an open reference
    {"Q&A \xFC"
     "ber;",
     "Q&A &#252;ber;"},
    {"&\xE9<p t=\";\">", "&&#233;<p>"},
    {"x&nbsp<b>;", "x&nbsp<span style=\"font-weight:bold;\">;"},
    // characters above 128 are byte values outside tags and untouched inside them
    {"\x92\x80\xE9\xFF", "&#146;\x80&#233;&#255;"},
    {"<img src=\"caf\xE9.jpg\" title=\"&eacute;\">", "<img src=\"caf\xE9.jpg\" />"},
    // tags in running text
    {"a < b > c", "a <span style=\"font-weight:bold;\"> c"},
    {"a<<b>", "a<<span style=\"font-weight:bold;\">"},
    {"x >> y", "x >> y"},
    {"<i>>", "<i>>"},
    {"a < b", "a < b"},
    {"a > b", "a > b"},
    {"a< >b</>c", "ab</>c"},
    {"<table><tbody><tr><td>x</td></tr></tbody></table>", "<table><tr><td>x</td></tr></table>"},
    // anchors written empty lose their end tags; links keep theirs
    {"<A NAME=x><a href=y>in</a></A>", "<a name=\"x\" /><a href=\"y\" >in</a>"},
    {"</a><a name=q>r</a>", "</a><a name=\"q\" />r"},
    {"<p><a name=\"c1\" id=\"c1\">Chapter</a> x</p>",
     "<p><a name=\"c1\" id=\"c1\" />Chapter x</p>"},
    {"<a name=\"fn1\" href=\"#note1\">1</a>", "<a name=\"fn1\" href=\"#note1\" >1</a>"},
    {"<a name=x><a name=y></a>z</a>", "<a name=\"x\" /><a name=\"y\" />z"},
    {"<a name=x>1</a><a name=x>2</a><a href=y>3</a><a href=y>4</a>",
     "<a name=\"x\" />1<a name=\"x\" />2<a href=\"y\" >3</a><a href=\"y\" >4</a>"},
    {"<a name='x'/>t</a><a href=\"y\" />u</a>", "<a name=\"x\" />t</a><a href=\"y\" />u</a>"},
    // a value on the next line stays with its name
    {"<a href=\r\n\"mailto:x\">me</a>", "<a href=\"mailto:x\" >me</a>"},
    // self-closed tags, comments and end tags of empty elements
    {"<span class=\"x\"/><b/>", "<span class=\"x\" /><span style=\"font-weight:bold;\" />"},
    {"<!--more-->x<!--last modified on Tuesday, 11:47 PM -->",
     "<!--more-->x<!--last modified on Tuesday, 11:47 PM -->"},
    {"<p>a<br></br>b<IMG SRC=x></IMG></p>", "<p>a<br />b<img src=\"x\" /></p>"},
    // a self-closed script is blanked alone; a slash in an unquoted value closes nothing
    {"<p><script src=\"x.js\"/>keep<script>drop</script>me</p>", "<p> keep me</p>"},
    {"x<SCRIPT src=\"x.js\" />y", "x y"},
    {"x<script src=a/>b</script>c", "x c"},
    // what the preparation removes is gone from tags and references as well
    {"<p <script>x</script> class=a>t", "<p class=\"a\" >t"},
    {"&eac</meta>ute; <i></meta>>", "&#233; <i>>"},
    {"<meta x=\"<script>\"> a </script> b>c", "c"},
    // runs of blanks, attribute values included
    {"  a  b <p class=\"x  y\">  ", "a b <p class=\"x y\" >"},
    {"     ", ""},
    {std::string("a\0b", 3), std::string("a\0b", 3)},
};

const PassCase kKeptDocumentCases[] = {
    // a tag that loses its id is followed by an anchor that keeps it as a link target
    {"<section id=\"s1\">", "<section><a id=\"s1\"></a>"},
    {"<TH ID=Top>", "<th><a id=\"top\"></a>"},
    {"<u class=c id='w'>", "<span style=\"text-decoration:underline;\"><a id=\"w\"></a>"},
    {"<aside id=\"n1\" id=\"n2\">", "<aside><a id=\"n1\"></a>"},
    {"<section id=\"x\"/>", "<section /><a id=\"x\"></a>"},
    {"<nav id=\"a  b\">", "<nav><a id=\"a b\"></a>"},
    // ...but not inside a link or a named anchor, which it would cut short
    {"<a href=\"#t\"><b id=\"q\">", "<a href=\"#t\" ><span style=\"font-weight:bold;\">"},
    {"<a href=\"#t\">x</a><b id=\"q\">",
     "<a href=\"#t\" >x</a><span style=\"font-weight:bold;\"><a id=\"q\"></a>"},
    {"<a name=n><i id=q>", "<a name=\"n\" /><span style=\"font-style:italic;\">"},
    // tags that keep their id, empty elements, dropped tags and end tags get none
    {"<p id=\"k\"><strong id=\"s\">", "<p id=\"k\" ><span style=\"font-weight:bold;\" id=\"s\" >"},
    {"<HTML ID=r><base id=\"h\"><tbody id=t>", "<HTML ID=r><base />"},
    {"</section id=\"y\">", "</section id=\"y\">"},
    // attributes indented by a tab on lines of their own
    {"<a\r\n\thref=\"x.htm\">", "<a href=\"x.htm\" >"},
    {"<img\n\tsrc=\"p.png\">", "<img src=\"p.png\" />"},
    {"<p\tclass=\"x\">", "<p\tclass=\"x\">"},
    // marked sections stay as written
    {"<![if !supportLists]>1.<![endif]>", "<![if !supportLists]>1.<![endif]>"},
    {"<![CDATA[x]]>", "<![CDATA[x]]>"},
    // "<>" is text
    {"If a <> b Then", "If a &lt;&gt; b Then"},
    {"<><p>", "&lt;&gt;<p>"},
};

TEST(OptimizeDocument, KeepsLinkTargetsAttributesMarkedSectionsAndText)
{
    for (const auto &c : kKeptDocumentCases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(OptimizeDocument(c.document, kWindows1252), c.result);
    }
}

TEST(OptimizeDocument, Windows1252DocumentsFollowThePass)
{
    for (const auto &c : kWindows1252Cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(OptimizeDocument(c.document, kWindows1252), c.result);
    }
}

const PassCase kUtf8Cases[] = {
    {"caf\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x93\x96", "caf&#233; &#8217; &#128214;"},
    {"\xC2\x80", "\xC2\x80"}, // U+0080 is not above 128
    {"<img src=\"caf\xC3\xA9.jpg\">", "<img src=\"caf\xC3\xA9.jpg\" />"},
    {"Q&A \xC3\xBC"
     "ber;",
     "Q&A &#252;ber;"},
    {"a\xFF\xC3 b", "a&#255;&#195; b"}, // malformed bytes count one by one
    {"<script>\xC3\xA9</script>&eacute;", "&#233;"},
    {"\xC3</meta>\xA9 \xC2</META>\x80", "&#233; \xC2\x80"}, // sequences joined by the deletion
};

TEST(OptimizeDocument, Utf8DocumentsAreConvertedPerCharacter)
{
    for (const auto &c : kUtf8Cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(OptimizeDocument(c.document, kUtf8), c.result);
    }
}

class RecordingSink : public ProgressSink
{
public:
    void begin(Pos largest) override { calls.push_back("begin " + std::to_string(largest)); }
    void step(Pos position) override { steps.push_back(position); }
    void end() override { calls.push_back("end"); }

    std::vector<std::string> calls;
    std::vector<Pos> steps;
};

TEST(OptimizeDocument, ReportsProgressOverThePreparedText)
{
    RecordingSink sink;
    const std::string document = "<!-- x --><html>" + std::string(10000, 'x') + "\xE9</html>";
    OptimizeDocument(document, kWindows1252, &sink);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin 10024", "end"}));
    ASSERT_FALSE(sink.steps.empty());
    EXPECT_EQ(sink.steps.back(), 10014); // the cut to the html element is not walked
    Pos previous = 0;
    for (Pos p : sink.steps) {
        EXPECT_GT(p, previous);
        EXPECT_LE(p - previous, kProgressStepInterval);
        previous = p;
    }

    RecordingSink utf8Sink;
    OptimizeDocument("\xC3\xA9\xE2\x80\x99", kUtf8, &utf8Sink);
    EXPECT_EQ(utf8Sink.calls.front(), "begin 2");
    EXPECT_EQ(utf8Sink.steps, std::vector<Pos>{2});

    RecordingSink emptySink;
    EXPECT_EQ(OptimizeDocument("", kWindows1252, &emptySink), "");
    EXPECT_TRUE(emptySink.calls.empty());
}

TEST(ProgressStage, StagesShareOneCounter)
{
    ProgressCounter counter;
    ProgressStage pass(counter, 0, 25);
    ProgressStage fill(counter, 25, 100);
    pass.begin(1000);
    EXPECT_EQ(counter.percent(), 0);
    pass.step(500);
    EXPECT_EQ(counter.percent(), 12);
    pass.step(2000); // beyond the largest position: the stage is complete
    EXPECT_EQ(counter.percent(), 25);
    fill.begin(4);
    EXPECT_EQ(counter.percent(), 25);
    fill.step(2);
    EXPECT_EQ(counter.percent(), 62);
    fill.begin(0); // a stage of no positions is complete at once
    EXPECT_EQ(counter.percent(), 100);
}

TEST(OptimizeDocument, StaysLinearOnPathologicalRuns)
{
    const std::size_t n = 1000000;
    std::string document = std::string(n, '<') + std::string(n, '&') + std::string(n, '>');
    for (std::size_t i = 0; i < n / 2; ++i)
        document += "<a";
    document += ">" + std::string(n, ';') + "<script>" + std::string(n, ' ') + "<meta";
    const std::string result = OptimizeDocument(document, kWindows1252);
    EXPECT_TRUE(result.starts_with(std::string(n, '<') + std::string(n, '&')));
    EXPECT_TRUE(result.ends_with("<a>" + std::string(n, ';') + "<script> <meta"));
}

struct CollapseCase
{
    const char *text;
    const char *result;
};

const CollapseCase kCollapseCases[] = {
    {"", ""},
    {" ", ""},
    {"\t", ""},
    {"x", "x"},
    {"  ", ""},
    {"  a  b  ", "a b"},
    {"\t \t", "\t \t"},
    {" \r\n  x", "\r\n x"},
    {"a \t  b", "a \t b"},
};

TEST(CollapseSpaces, LeavesOneBlankPerRunAndNoneAtTheEnds)
{
    for (const auto &c : kCollapseCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CollapseSpaces(c.text), c.result);
    }
}

} // namespace
} // namespace brevlin
