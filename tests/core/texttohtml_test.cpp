/*
 * Checks that TextToHtml wraps plain text in a small HTML page with a named anchor, and returns
 * text that is already HTML as it came. One test spells out a whole page; the table builds its
 * pages with a helper.
 */
#include "optimize/texttohtml.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

std::string frame(std::string_view anchor, std::string_view body)
{
    return "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<a name=\"" +
           std::string(anchor) +
           "\" />\r\n<span style=\"font-family:'sans-serif';font-size:small;\">\r\n" +
           std::string(body) + "\r\n</span>\r\n</body>\r\n</html>\r\n";
}

TEST(TextToHtml, WrapsTheExampleByteForByte)
{
    // Written out in full without frame(), so a mistake in that helper cannot hide here. The blank
    // line before "</span>" comes from the text's last CR LF followed by the frame's own.
    EXPECT_EQ(TextToHtml("ch1", "Hello\r\nWorld\r\n"),
              "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n"
              "<a name=\"ch1\" />\r\n"
              "<span style=\"font-family:'sans-serif';font-size:small;\">\r\n"
              "Hello<br />\r\nWorld<br />\r\n\r\n</span>\r\n</body>\r\n</html>\r\n");
}

struct WrapCase
{
    std::string anchor;
    std::string text;
    std::string result;
};

// Quotes in the anchor are copied raw too. "<HTML>" counts as HTML in capitals, but "<html
// lang=\"en\">" does not and gets wrapped.
const WrapCase kWrapCases[] = {
    {"x", "", frame("x", "")},
    // nothing is escaped, lone CR and LF stay
    {"my \"x\" & y", "a<b & \xE9\r\n", frame("my \"x\" & y", "a<b & \xE9<br />\r\n")},
    {"x", "a\rb\nc", frame("x", "a\rb\nc")},
    // text that is already HTML comes back unchanged
    {"x", "<HTML>\r\nbody", "<HTML>\r\nbody"},
    {"x", "<html lang=\"en\">", frame("x", "<html lang=\"en\">")},
};

TEST(TextToHtml, CopiesTheTextAndSkipsHtml)
{
    for (const auto &c : kWrapCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToHtml(c.anchor, c.text), c.result);
    }
}

} // namespace
} // namespace brevlin
