#pragma once

// How a document's bytes become the editor's text and back. The editor holds "\n" line breaks;
// a saved document ends every line, the last one too, in CR LF, in the document's encoding.
// Nothing else changes, so opening and saving without an edit gives back the same bytes apart
// from the line ends.

#include "text/codec.h"

#include <string>
#include <string_view>

namespace brevlin {

// The editor text of a document's bytes, decoded in `encoding`, with every CR LF, lone CR and
// LF turned into "\n".
std::u16string EditorTextFromBytes(std::string_view bytes, Encoding encoding);

// EditorTextFromBytes written into `out`, which has room for bytes.size() + 1 units; returns
// the text's length. Uses no memory besides `out`.
std::size_t EditorTextInto(std::string_view bytes, Encoding encoding, char16_t *out);

// The bytes of a saved document: `text` split into lines at CR LF, CR or LF (a break at the
// very end starts no further line), each line followed by CR LF, encoded in `encoding`. When
// the text holds a character that Windows-1252 cannot hold, `encoding` becomes UTF-8 without
// a byte-order mark instead, so that no character is lost; UTF-16 and UTF-32 text gains a
// mark where EncodingToWrite says it needs one. Empty text gives no bytes but the encoding's
// byte-order mark.
std::string DocumentBytes(std::u16string_view text, Encoding &encoding);

} // namespace brevlin
