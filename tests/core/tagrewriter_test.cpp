#include "optimize/tagrewriter.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

using Tokens = std::vector<std::string>;

struct SplitCase
{
    const char *tagText;
    Tokens tokens;
};

const SplitCase kSplitCases[] = {
    {"", {}},
    {"   ", {}},
    {"/", {}},
    {"br/", {"br"}},
    {"br /", {"br"}},
    {"P CLASS=Intro", {"p", "class=\"intro\""}},
    // quoted parts keep their case, their blanks and their line breaks
    {"IMG ALT=\"A B\"", {"img", "alt=\"A B\""}},
    {"p\r\ntitle=\"a\rb\"\nid=x", {"p", "title=\"a\rb\"", "id=\"x\""}},
    // tabs do not break tokens; an attribute indented on a line of its own loses its indent
    {"p\tclass=x", {"p\tclass=\"x\""}},
    {"a\r\n\thref=\"x.htm\"", {"a", "href=\"x.htm\""}},
    {"img\n\t \tsrc=p.png\n\t\x01"
     "alt=\"a\tb\"",
     {"img", "src=\"p.png\"", "alt=\"a\tb\""}},
    {"\tp\n\tid=x", {"\tp", "id=\"x\""}},
    // blanks and line breaks around "=" go, outside double quotes
    {"a href=\r\n\"mailto:x\"", {"a", "href=\"mailto:x\""}},
    {"a href = \"x\" name=y", {"a", "href=\"x\"", "name=\"y\""}},
    {"a href= \"u\" id\t=\tv", {"a", "href=\"u\"", "id=\"v\""}},
    {"p title=\"a = b\"", {"p", "title=\"a = b\""}},
    // a value in single quotes right after "=" is put in double quotes
    {"a href='#I' class='c d'", {"a", "href=\"#I\"", "class=\"c d\""}},
    {"p title='say \"hi\"\r\nthen'", {"p", "title=\"say &quot;hi&quot;\r\nthen\""}},
    {"p title = 'x'", {"p", "title=\"x\""}},
    {"p title='open", {"p", "title=\"'open\""}},
    {"p title=x'y z'", {"p", "title=\"x'y\"", "z'"}},
    {"p title=\"a='b c'\"", {"p", "title=\"a='b c'\""}},
    // the final "/" goes only from a self-closed text
    {"span class=\"x\"/", {"span", "class=\"x\""}},
    {"p class=x /", {"p", "class=\"x\""}},
    {"a href=http://x.com/", {"a", "href=\"http://x.com/\""}},
    // a token of control characters goes; one with a visible character stays untrimmed
    {"p \t \x01 x\t", {"p", "x\t"}},
    // the quoting rule
    {"a width=100", {"a", "width=\"100\""}},
    {"a title=\"open", {"a", "title=\"open\""}},
    {"a =", {"a=\""}},
    {"a b =", {"a", "b=\""}},
    {"a href=\"a=b\"", {"a", "href=\"a=b\""}},
    {"a x=y=z", {"a", "x=\"y=z\""}},
    {"a x=y\"z", {"a", "x=\"y\"z\""}},
};

TEST(SplitTag, LowersOutsideQuotesBreaksAndQuotes)
{
    for (const auto &c : kSplitCases) {
        SCOPED_TRACE(c.tagText);
        EXPECT_EQ(SplitTag(c.tagText), c.tokens);
    }
}

TEST(IsSelfClosedTag, TellsAClosingSlashFromOneEndingAnUnquotedValue)
{
    for (const char *text : {"br/", "br /", "br\t/", "/", "span class=\"x\"/", "p class=x /",
                             "p title='x'/", "p class=\"x\"\r\n/"})
        EXPECT_TRUE(IsSelfClosedTag(text)) << text;
    for (const char *text : {"", "br", "a href=http://x.org/", "a href=x/", "/br", "p/ "})
        EXPECT_FALSE(IsSelfClosedTag(text)) << text;
}

TEST(SplitTag, LowersOnlyTheLettersAToZ)
{
    EXPECT_EQ(SplitTag("\xC9T\xC9"), Tokens{"\xC9t\xC9"});
}

TEST(IsAttributeAllowed, ComparesTheNameBeforeTheFirstEqualsSign)
{
    EXPECT_TRUE(IsAttributeAllowed("td", "nowrap=\"nowrap\""));
    EXPECT_FALSE(IsAttributeAllowed("td", "nowrap")); // no value: an empty name
    EXPECT_FALSE(IsAttributeAllowed("td", "=\"x\""));
    EXPECT_FALSE(IsAttributeAllowed("td", "now=\"x\"")); // a prefix of a listed name
    EXPECT_FALSE(IsAttributeAllowed("th", "class=\"x\""));
    EXPECT_TRUE(IsAttributeAllowed("a", "style=\"x=y\""));
    EXPECT_FALSE(IsAttributeAllowed("tr", "class=\"x\""));
}

struct RewriteCase
{
    const char *tagText;
    const char *rewrite;
};

const RewriteCase kRewriteCases[] = {
    {"B", "span style=\"font-weight:bold;\""},
    {"/B", "/span"},
    {"P CLASS=Intro onclick=\"go()\"", "p class=\"intro\" "},
    {"div align=\"center\"", "div style=\"text-align:center;\" align=\"center\" "},
    {"DIV ALIGN=Right style=\"color:red;\"",
     "div style=\"text-align:right;color:red;\" align=\"right\" "},
    {"font face=\"Courier New\" size=5 color=\"#0000FF\"",
     "span style=\"font-family:'monospace';font-size:18pt;color:#0000FF;\""},
    {"font size=\"+1\" style=\"margin:0\"", "span style=\"font-size:10pt;margin:0\""},
    {"font", "span"},
    {"br/", "br  /"},
    {"img src=\"pic.jpg\" alt=\"x\" width=100", "img src=\"pic.jpg\" width=\"100\"  /"},
    {"a name=\"ch1\"", "a name=\"ch1\"  /"},
    {"a href=\"x.htm\"", "a href=\"x.htm\" "},
    {"tbody", ""},
    {"/tbody", ""},
    {"/thead", ""},
    {"!DOCTYPE html", "!DOCTYPE html"},
    {"center", "div style=\"text-align:center;\""},
    {"/center", "/div"},
    {"strong class=\"k\"", "span style=\"font-weight:bold;\" class=\"k\" "},
    {"section id=\"s1\"", "section"},
    {"hr noshade size=2", "hr size=\"2\"  /"},
    // names without a row lose every attribute; unlisted closing tags are only lowered
    {"TH CLASS=x", "th"},
    {"/TD  Junk=\"X\" ", "/td  junk=\"x\" "},
    {"IMG SRC=\"A.JPG\"", "img src=\"A.JPG\"  /"},
    {"B CLASS=x", "span style=\"font-weight:bold;\""},
    // comments are kept as written, with or without a blank after the dashes
    {"!-- a Note --", "!-- a Note --"},
    {"!--Note--", "!--Note--"},
    {"!--last modified on Tuesday, 11:47 PM --", "!--last modified on Tuesday, 11:47 PM --"},
    // kept tags keep everything; their closing tags are only lowered
    {"html xmlns=\"x\"", "html xmlns=\"x\""},
    {"?xml version=\"1.0\"?", "?xml version=\"1.0\"?"},
    {"Title/", "Title/"},
    {"/HTML", "/html"},
    // div alignment
    {"div align=justify", "div style=\"\" align=\"justify\" "},
    {"div align=\"LEFT\" style=\"x\" class=c",
     "div style=\"text-align:left;x\" align=\"LEFT\" class=\"c\" "},
    {"div class=c", "div class=\"c\" "},
    {"div style=\"a\" align=center style=\"b\"",
     "div style=\"text-align:center;a\" align=\"center\" "},
    // font conversion: faces, sizes compared as text, colours copied as they are
    {"font face=Arial", "span style=\"font-family:'sans-serif';\""},
    {"font face=\"TIMES NEW ROMAN\"", "span style=\"font-family:'serif';\""},
    {"font face=\"Verdana, Arial\"", "span style=\"font-family:'sans-serif';\""},
    {"font size=1", "span style=\"font-size:8pt;\""},
    {"font size=7", "span style=\"font-size:36pt;\""},
    {"font size=05", "span style=\"font-size:10pt;\""},
    {"font size=8", "span style=\"font-size:10pt;\""},
    {"font size=-1", "span style=\"font-size:10pt;\""},
    {"font color=Red", "span style=\"color:red;\""},
    {"font color=\"", "span style=\"color:;\""},
    {"font class=\"x\"", "span style=\"\" class=\"x\" "},
    {"font class=x face=arial id=y",
     "span style=\"font-family:'sans-serif';\" class=\"x\" id=\"y\" "},
    // valueless attributes go; written with a value they stay; duplicates both stay
    {"td nowrap", "td"},
    {"td nowrap=\"nowrap\"", "td nowrap=\"nowrap\" "},
    {"p class=\"a\" class=\"b\"", "p class=\"a\" class=\"b\" "},
    // a tab does not separate the name from an attribute
    {"p\tclass=\"x\"", "p\tclass=\"x\""},
    // named anchors and empty elements; a link that also has a name is no named anchor
    {"A NAME=top HREF=\"#x\"", "a name=\"top\" href=\"#x\" "},
    {"a name=\"n\" href=\"#y\"", "a name=\"n\" href=\"#y\" "},
    {"a name=x href", "a name=\"x\"  /"},
    {"a id=x", "a id=\"x\" "},
    {"br clear=all /", "br clear=\"all\"  /"},
    {"link rel=stylesheet href=\"s.css\" media=all", "link rel=\"stylesheet\" href=\"s.css\"  /"},
    // end tags of the empty elements go, in any case; their start tags close themselves
    {"/br", ""},
    {"/BR ", ""},
    {"/Img", ""},
    {"/hr/", ""},
    {"/link", ""},
    {"/base", ""},
    {"/brx", "/brx"},
    // wrapped, spaced and single-quoted values
    {"a href=\r\n\"mailto:x\"", "a href=\"mailto:x\" "},
    {"a href = \"x\" name=y", "a href=\"x\" name=\"y\" "},
    {"a href=http://x.com/", "a href=\"http://x.com/\" "},
    {"a href='#i' class='c d'", "a href=\"#i\" class=\"c d\" "},
    {"img alt=\"two\r\nlines\" src='a b.png'", "img src=\"a b.png\"  /"},
    // self-closed start tags stay self-closed, replaced or not
    {"span class=\"x\"/", "span class=\"x\"  /"},
    {"b/", "span style=\"font-weight:bold;\"  /"},
    {"center /", "div style=\"text-align:center;\"  /"},
    {"a href=\"x\"/", "a href=\"x\"  /"},
    {"p class=x /", "p class=\"x\"  /"},
    {"section/", "section  /"},
    {"/b/", "/span"},
    // strong's replacement takes the tag's own style values
    {"strong style=\"color:red;\" class=c",
     "span style=\"font-weight:bold;color:red;\" class=\"c\" "},
    {"strong style=a style=\"b;\"", "span style=\"font-weight:bold;ab;\""},
    {"strong style=\"x\"/", "span style=\"font-weight:bold;x\"  /"},
    {"b style=\"x\"", "span style=\"font-weight:bold;\""},
    // marked sections stay as written
    {"![if !supportLists]", "![if !supportLists]"},
    {"![endif]", "![endif]"},
    {"![CDATA[ A<B ]]", "![CDATA[ A<B ]]"},
    {"!ELEMENT X", "!element"},
    // attributes indented by a tab on lines of their own stay
    {"a\r\n\thref=\"x.htm\"", "a href=\"x.htm\" "},
    {"img\n\tsrc=\"p.png\"", "img src=\"p.png\"  /"},
    // no token at all: written back as it stood
    {"", ""},
    {"   ", "   "},
    {"/", "/"},
};

TEST(RewriteTag, FollowsTheReaderTables)
{
    for (const auto &c : kRewriteCases) {
        SCOPED_TRACE(c.tagText);
        EXPECT_EQ(RewriteTag(c.tagText), c.rewrite);
    }
}

TEST(TagRewriter, TellsWhatATagMeansForTheOpenAnchors)
{
    using Anchor = TagRewriter::Anchor;
    const std::pair<const char *, Anchor> cases[] = {
        {"a name=x", Anchor::Empty},
        {"A NAME=x id=y", Anchor::Empty},
        {"a name=x/", Anchor::Empty}, // the slash belongs to the value
        {"a href=y", Anchor::Open},
        {"a name=x href=y", Anchor::Open},
        {"a", Anchor::Open},
        {"a name='x'/", Anchor::None},
        {"a href=\"y\" /", Anchor::None},
        {"/a", Anchor::End},
        {"/A junk", Anchor::End},
        {" /a", Anchor::End},
        {"abbr", Anchor::None},
        {"/abbr", Anchor::None},
    };
    TagRewriter rewriter;
    for (const auto &[text, anchor] : cases)
        EXPECT_EQ(rewriter.rewrite(text).anchor, anchor) << text;
}

TEST(RewriteTag, HandlesAHugeTagInLinearTime)
{
    std::string tag = "p";
    for (int i = 0; i < 200000; ++i)
        tag += " class=X";
    tag += " \"" + std::string(1000000, 'a');
    const std::string rewrite = RewriteTag(tag);
    ASSERT_EQ(rewrite.size(), 2 + 200000 * 10u);
    EXPECT_TRUE(rewrite.starts_with("p class=\"x\" class=\"x\" "));
}

} // namespace
} // namespace brevlin
