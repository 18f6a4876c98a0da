#pragma once

#include "colour/coloureditor.h"

#include <string_view>

namespace brevlin {

// Marks a syntax error in the editor, inside one update: the open start tag (for an end tag
// that does not match it) and the first occurrence of `source`, both in `errorColour`, as
// LocateErrorMarks finds them in the editor's text. The caret then goes where LocateErrorMarks
// puts it (else it shrinks to the start of the selection) and is scrolled into view; ends with
// updateStatus(). `reason` and `source` are trimmed; the error list is the caller's.
void MarkError(ColourEditor &editor, std::u16string_view reason, std::u16string_view source,
               int errorColour);

} // namespace brevlin
