#pragma once

// Rewrites the text of one tag (the characters between its "<" and ">") into the tag that
// Reader accepts, under the Reader tag tables. Pure functions over bytes: only the ASCII
// letters A to Z are ever lowered, so the bytes of any encoding pass through unchanged.

#include <string>
#include <string_view>
#include <vector>

namespace brevlin {

// Splits a tag text into tokens. Token 0 is the tag name; the others are attribute tokens.
// Outside double quotes letters are lowered and blanks break tokens; CR, LF and CR LF break
// tokens everywhere. A final "/" of the text is dropped, tokens of nothing but characters of
// code 32 and below are removed, and a token holding "=" gets a double quote behind its first
// "=" (unless one already follows an "=") and at its end (unless it ends in one).
// An empty text, or one of blanks only, gives no tokens.
std::vector<std::string> SplitTag(std::string_view tagText);

// Whether an attribute token (name, "=", value) may stay on `element`: its name, the part
// before the first "=", is in the element's row of ReaderTagAttributes. A token without "="
// or an element without a row is never allowed.
bool IsAttributeAllowed(std::string_view element, std::string_view token);

// The rewritten tag text, without "<" and ">"; empty when the tag is to be removed. A text
// holding no token (only blanks, or a lone "/") comes back as it stood.
std::string RewriteTag(std::string_view tagText);

} // namespace brevlin
