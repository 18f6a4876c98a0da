#pragma once

// The tag tables that define the HTML subset Reader accepts. Rows keep their stored order;
// the lookups use indexes sorted at compile time. Keys and names are lower case and are looked
// up with names the tag rewrite has already lowered.

#include "optimize/readertable.h"

#include <array>
#include <string_view>

namespace brevlin {

// element=attribute names joined by "|": the attributes an element may keep.
extern const std::array<ReaderRow, 49> ReaderTagAttributes;
// Tags copied unchanged, compared with a tag's first word.
extern const std::array<std::string_view, 8> ReaderKeptTags;
// tag=text of the tag that replaces it; closing tags carry their "/".
extern const std::array<ReaderRow, 16> ReaderTagReplacements;
// Tags removed from the document.
extern const std::array<std::string_view, 6> ReaderDroppedTags;
// Elements written as empty elements ending in " /".
extern const std::array<std::string_view, 5> ReaderEmptyTags;

// The "|"-joined attribute names an element may keep; empty when the element has no row.
std::string_view ReaderTagAttributesOf(std::string_view element);
// The replacement text of a tag name; empty when it has no row.
std::string_view ReaderTagReplacementOf(std::string_view tagName);
bool IsReaderKeptTag(std::string_view tagName);
bool IsReaderDroppedTag(std::string_view tagName);
bool IsReaderEmptyTag(std::string_view element);

} // namespace brevlin
