#include "optimize/tagrewriter.h"

#include "optimize/readertags.h"
#include "text/textsearch.h"

#include <algorithm>
#include <optional>

namespace brevlin {

namespace {

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = detail::foldAscii(c);
    return result;
}

// The name part of an attribute token: before its first "="; empty without one.
std::string_view attributeName(std::string_view token)
{
    const std::size_t eq = token.find('=');
    return eq == std::string_view::npos ? std::string_view() : token.substr(0, eq);
}

// The value of the first attribute token named `name` (non-empty), the part after its first
// "="; nothing when the tag has no such attribute.
std::optional<std::string_view> attributeValue(const std::vector<std::string> &tokens,
                                               std::string_view name)
{
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        if (attributeName(token) == name)
            return token.substr(name.size() + 1);
    }
    return std::nullopt;
}

// Removes one double quote at the end, then one at the start, where present.
std::string_view unquoted(std::string_view value)
{
    if (value.ends_with('"'))
        value.remove_suffix(1);
    if (value.starts_with('"'))
        value.remove_prefix(1);
    return value;
}

std::string_view unquotedAttribute(const std::vector<std::string> &tokens, std::string_view name)
{
    return unquoted(attributeValue(tokens, name).value_or(std::string_view()));
}

std::string_view fontFamily(std::string_view face)
{
    if (face == "times new roman")
        return "serif";
    if (face == "courier new")
        return "monospace";
    return "sans-serif"; // arial and every other face, lists of faces included
}

// Sizes are compared as text, so "05" and "+1" fall to the default.
std::string_view fontPoints(std::string_view size)
{
    static constexpr std::string_view kPoints[] = {"8", "10", "12", "14", "18", "24", "36"};
    if (size.size() == 1 && size[0] >= '1' && size[0] <= '7')
        return kPoints[size[0] - '1'];
    return "10";
}

// The style value for a div's align attribute, in front of the div's own style.
std::string divStyle(const std::vector<std::string> &tokens, std::string_view align)
{
    const std::string alignment = lowered(unquoted(align));
    std::string style;
    if (alignment == "center" || alignment == "left" || alignment == "right")
        style = "text-align:" + alignment + ";";
    style += unquotedAttribute(tokens, "style");
    return style;
}

// The style value that carries a font tag's face, size and colour, then its own style.
std::string fontStyle(const std::vector<std::string> &tokens)
{
    std::string style;
    if (const auto face = attributeValue(tokens, "face")) {
        style += "font-family:'";
        style += fontFamily(lowered(unquoted(*face)));
        style += "';";
    }
    if (const auto size = attributeValue(tokens, "size")) {
        style += "font-size:";
        style += fontPoints(unquoted(*size));
        style += "pt;";
    }
    if (const auto color = attributeValue(tokens, "color")) {
        style += "color:";
        if (color->size() >= 2) // the colour text without its first and last character
            style += color->substr(1, color->size() - 2);
        style += ";";
    }
    style += unquotedAttribute(tokens, "style");
    return style;
}

} // namespace

std::vector<std::string> SplitTag(std::string_view tagText)
{
    if (tagText.ends_with('/'))
        tagText.remove_suffix(1);
    std::vector<std::string> tokens;
    std::string token;
    const auto endToken = [&] {
        if (std::ranges::any_of(token, [](char c) { return !isBlankOrControl(c); }))
            tokens.push_back(std::move(token));
        token.clear();
    };
    bool inQuotes = false;
    for (char c : tagText) {
        if (c == '\r' || c == '\n') {
            endToken();
            continue;
        }
        if (!inQuotes)
            c = detail::foldAscii(c);
        if (c == '"')
            inQuotes = !inQuotes;
        if (c == ' ' && !inQuotes) {
            endToken();
            continue;
        }
        token.push_back(c);
    }
    endToken();

    for (std::string &t : tokens) {
        const Pos eq = FindFrom("=", t, 1);
        if (eq == 0)
            continue;
        if (FindFrom("=\"", t, 1) == 0)
            ReplaceAllText("=", "=\"", t, IgnoreCase, false);
        if (!t.ends_with('"'))
            t.push_back('"');
    }
    return tokens;
}

bool IsAttributeAllowed(std::string_view element, std::string_view token)
{
    const std::string_view name = attributeName(token);
    if (name.empty())
        return false;
    std::string_view names = ReaderTagAttributesOf(element);
    while (!names.empty()) {
        const std::size_t bar = names.find('|');
        if (names.substr(0, bar) == name)
            return true;
        names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
    return false;
}

std::string RewriteTag(std::string_view tagText)
{
    if (tagText.empty())
        return {};
    const std::vector<std::string> tokens = SplitTag(tagText);
    if (tokens.empty())
        return std::string(tagText);
    const std::string &tagName = tokens[0];

    if (tagText[0] == '/' && ReaderTagReplacementOf(tagName).empty())
        return IsReaderDroppedTag(tagName) ? std::string() : lowered(tagText);
    if (IsReaderKeptTag(tagName))
        return std::string(tagText);
    if (IsReaderDroppedTag(tagName))
        return {};

    const std::string_view element = tagName == "font" ? "span" : std::string_view(tagName);
    std::string part;
    if (tokens.size() > 1 && !ReaderTagAttributesOf(tagName).empty()) {
        std::optional<std::string> style;
        if (tagName == "div") {
            if (const auto align = attributeValue(tokens, "align"))
                style = divStyle(tokens, *align);
        } else if (tagName == "font") {
            style = fontStyle(tokens);
        }
        std::string kept;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const std::string &token = tokens[i];
            // A generated style already holds the tag's own style value.
            if (style && attributeName(token) == "style")
                continue;
            if (IsAttributeAllowed(element, token)) {
                kept += token;
                kept += ' ';
            }
        }
        if (style) {
            part = "style=\"" + *style + "\"";
            if (!kept.empty())
                part += ' ';
        }
        part += kept;
    }

    const auto withPart = [&](std::string_view head) {
        std::string result(head);
        if (!part.empty()) {
            result += ' ';
            result += part;
        }
        return result;
    };
    if (const std::string_view replacement = ReaderTagReplacementOf(element); !replacement.empty())
        return withPart(replacement);
    if (IsReaderEmptyTag(element) || (element == "a" && attributeValue(tokens, "name")))
        return std::string(element) + " " + part + " /";
    return withPart(element);
}

} // namespace brevlin
