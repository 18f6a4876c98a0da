/*
 * Builds an HTML page around CR LF plain text by string concatenation, with a search for an
 * existing "<html>" deciding whether anything is done at all.
 */
#include "optimize/texttohtml.h"

#include "text/textsearch.h"

namespace brevlin {

std::string TextToHtml(std::string_view anchorName, std::string_view text)
{
    if (FindFrom("<html>", text, 1, IgnoreCase) != 0)
        return std::string(text);
    // The replacement edits this copy, so the caller's text stays untouched.
    std::string body(text);
    ReplaceAllText("\r\n", "<br />\r\n", body, IgnoreCase, true);

    std::string html = "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<a name=\"";
    html += anchorName;
    html += "\" />\r\n<span style=\"font-family:'sans-serif';font-size:small;\">\r\n";
    html += body;
    html += "\r\n</span>\r\n</body>\r\n</html>\r\n";
    return html;
}

} // namespace brevlin
