/*
 * Holds the fixed tables that decide what becomes of each tag, and answers lookups in them by
 * name. The tag rewriter asks whether a tag is kept, dropped, replaced or written as an empty
 * element, and which attributes it may keep. Each lookup goes through a hash index that the
 * compiler builds from its table, so nothing is set up at run time and no state changes. Matching
 * is exact, so callers pass lowered names, with the "/" where the table's keys carry one.
 */
#include "optimize/readertags.h"

namespace brevlin {

// TagRewriter drops every attribute of a tag without a row here: "b" loses its class, while
// "strong" keeps it. The row for "font" has to exist for its attributes to be processed at all,
// though they are then filtered by the row for "span".
constexpr std::array<ReaderRow, 49> ReaderTagAttributes = {{
    {"a", "class|href|id|lang|name|style"},
    {"base", "href"},
    {"big", "class|id|lang|style"},
    {"blockquote", "class|id|lang|style"},
    {"body", "class|id|lang|style|text"},
    {"br", "class|clear|id|style"},
    {"caption", "class|id|lang|style"},
    {"cite", "class|id|lang|style"},
    {"code", "class|id|lang|style"},
    {"dd", "class|id|lang|style"},
    {"del", "class|id|lang|style"},
    {"dfn", "class|id|lang|style"},
    {"dir", "class|id|lang|style"},
    {"div", "align|class|id|lang|style"},
    {"dl", "class|id|lang|style"},
    {"dt", "class|id|lang|style"},
    {"em", "class|id|lang|style"},
    {"font", "class|color|face|id|lang|size|style"},
    {"h1", "class|id|lang|style|align"},
    {"h2", "class|id|lang|style|align"},
    {"h3", "class|id|lang|style|align"},
    {"h4", "class|id|lang|style|align"},
    {"h5", "class|id|lang|style|align"},
    {"h6", "class|id|lang|style|align"},
    {"hr", "class|id|lang|style|align|noshade|size|width"},
    {"img", "class|id|lang|style|align|border|height|hspace|src|vspace|width"},
    {"ins", "class|id|lang|style"},
    {"kbd", "class|id|lang|style"},
    {"li", "class|id|lang|style"},
    {"link", "href|id|rel|type"},
    {"listing", "class|id|lang|style"},
    {"menu", "class|id|lang|style"},
    {"ol", "class|id|lang|style"},
    {"p", "class|id|lang|style|align"},
    {"pre", "class|id|lang|style"},
    {"q", "class|id|lang|style|cite"},
    {"samp", "class|id|lang|style"},
    {"small", "class|id|lang|style"},
    {"span", "class|id|lang|style|name"},
    {"strong", "class|id|lang|style"},
    {"sub", "class|id|lang|style"},
    {"sup", "class|id|lang|style"},
    {"table", "class|id|lang|style|align|bgcolor|border|cellpadding|cellspacing|width"},
    {"td", "class|id|lang|style|align|bgcolor|colspan|height|nowrap|rowspan|valign|width"},
    {"tr", "bgcolor|valign"},
    {"tt", "class|id|lang|style"},
    {"ul", "class|id|lang|style"},
    {"var", "class|id|lang|style"},
    {"xmp", "class|id|lang|style"},
}};

// A first word of "!--" is a comment followed by a blank; the tag rewrite keeps every
// comment anyway.
constexpr std::array<std::string_view, 8> ReaderKeptTags = {
    "?xml", "?xml-stylesheet", "!--", "!doctype", "head", "html", "style", "title",
};

// An opening font tag has its own rule; the closing plaintext tag has no row.
constexpr std::array<ReaderRow, 16> ReaderTagReplacements = {{
    {"b", "span style=\"font-weight:bold;\""},
    {"/b", "/span"},
    {"center", "div style=\"text-align:center;\""},
    {"/center", "/div"},
    {"/font", "/span"},
    {"i", "span style=\"font-style:italic;\""},
    {"/i", "/span"},
    {"plaintext", "span style=\"font-family:'monospace';\""},
    {"s", "span style=\"text-decoration:line-through;\""},
    {"/s", "/span"},
    {"strike", "span style=\"text-decoration:line-through;\""},
    {"/strike", "/span"},
    {"strong", "span style=\"font-weight:bold;\""},
    {"/strong", "/span"},
    {"u", "span style=\"text-decoration:underline;\""},
    {"/u", "/span"},
}};

// Start and end forms need separate entries, because a lookup of "/thead" does not match "thead".
constexpr std::array<std::string_view, 6> ReaderDroppedTags = {
    "tbody", "/tbody", "tfoot", "/tfoot", "thead", "/thead",
};

constexpr std::array<std::string_view, 5> ReaderEmptyTags = {"base", "br", "hr", "img", "link"};

namespace {

// An index refers to its table instead of copying it, so the tables must be defined first. 49 rows
// give 196 slots, rounded up to 256; the free slots are what ends a search for an unknown name.
constexpr detail::KeyIndex kAttributes(ReaderTagAttributes);
constexpr detail::KeyIndex kKept(ReaderKeptTags);
constexpr detail::KeyIndex kReplacements(ReaderTagReplacements);
constexpr detail::KeyIndex kDropped(ReaderDroppedTags);
constexpr detail::KeyIndex kEmpty(ReaderEmptyTags);
// With a repeated key, find would stop at the earlier row and the later one would never be
// reached.
static_assert(kAttributes.hasUniqueKeys() && kKept.hasUniqueKeys() &&
              kReplacements.hasUniqueKeys() && kDropped.hasUniqueKeys() && kEmpty.hasUniqueKeys());

} // namespace

// No row has an empty value, so an empty result can only mean that the element has no row.
std::string_view ReaderTagAttributesOf(std::string_view element)
{
    return detail::valueOf(kAttributes, element);
}

// A replacement ending in a style attribute can take in the tag's own style: strong with
// style="color:red" becomes span style="font-weight:bold;color:red".
std::string_view ReaderTagReplacementOf(std::string_view tagName)
{
    return detail::valueOf(kReplacements, tagName);
}

bool IsReaderKeptTag(std::string_view tagName)
{
    return kKept.find(tagName) != nullptr;
}

bool IsReaderDroppedTag(std::string_view tagName)
{
    return kDropped.find(tagName) != nullptr;
}

// Takes the name without "/"; for "/br" the rewriter strips the slash before asking.
bool IsReaderEmptyTag(std::string_view element)
{
    return kEmpty.find(element) != nullptr;
}

} // namespace brevlin
