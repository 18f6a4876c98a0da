#pragma once

// Wraps a plain-text document into a minimal HTML document.

#include <string>
#include <string_view>

namespace brevlin {

// The HTML document for a plain text whose lines each end in CR LF: a frame of html, head,
// an empty title and body, a named anchor `anchorName`, and the text in one sans-serif span
// with "<br />" before every CR LF; lines end in CR LF. Nothing is escaped: the anchor name
// and the text are inserted as they are. A text that already holds "<html>" (any case) is
// returned unchanged.
std::string TextToHtml(std::string_view anchorName, std::string_view text);

} // namespace brevlin
