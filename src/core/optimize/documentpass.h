#pragma once

// The document pass: rewrites the text of an HTML document into the form Reader accepts.

#include "optimize/optimizereport.h"
#include "optimize/progresssink.h"
#include "text/codec.h"

#include <string>
#include <string_view>

namespace brevlin {

// Rewrites an HTML document: cuts it to its html element, blanks out scripts (a self-closed
// script tag alone) and meta tags, rewrites every tag with RewriteTag, removes the end tags
// of anchors written as empty elements, turns named references that ReaderEntities lists and
// characters above code 128 outside tags into numeric references, and collapses runs of
// blanks (CollapseSpaces).
//
// `text` is the document in `encoding`, without a byte-order mark. Windows-1252: every byte
// is a character and bytes 129 to 255 become "&#" + byte value + ";". UTF-8: positions count
// characters and a character above U+0080 becomes "&#" + code point + ";"; a byte that does
// not start a well-formed sequence counts as one character whose code is the byte's value.
// Inside tags nothing is converted. The result is in the same encoding.
//
// A start tag whose rewrite loses its id (not one of the five empty elements) is followed by
// "<a " + its id token + "></a>" while no a element is open, so that links to it still
// lead somewhere. "<>" is text: it becomes "&lt;&gt;".
//
// `progress` (may be null) gets begin with the number of characters of `text`, steps with
// 1-based positions in the prepared text (cut to the html element, so they may stop short of
// that number), the last position included, and end. An empty text gives an empty result and
// no progress calls. `report` (may be null) gets the counts of what the pass removes, blanks
// and adds, names in UTF-8; nothing else costs time without it.
std::string OptimizeDocument(std::string_view text, Encoding encoding,
                             ProgressSink *progress = nullptr, OptimizeReport *report = nullptr);

// The text with every run of blanks (code 32) reduced to one blank and no blank at its start
// or end; tabs and line breaks are kept. A text of one character gives nothing when that
// character is of code 32 or below.
std::string CollapseSpaces(std::string_view text);

} // namespace brevlin
