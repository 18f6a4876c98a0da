#include "optimize/tagrewriter.h"

#include "optimize/readertags.h"
#include "text/textsearch.h"

#include <algorithm>
#include <optional>

namespace brevlin {

namespace {

using Tokens = std::vector<std::string_view>;

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

void appendLowered(std::string &out, std::string_view text)
{
    for (const char c : text)
        out += detail::foldAscii(c);
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower)
{
    return text.size() == lower.size() && detail::matchesAt(lower, text, 0, IgnoreCase);
}

// The name part of an attribute token: before its first "="; empty without one.
std::string_view attributeName(std::string_view token)
{
    const std::size_t eq = token.find('=');
    return eq == std::string_view::npos ? std::string_view() : token.substr(0, eq);
}

// Whether a non-empty `name` is one of the "|"-joined `names`.
bool isListedName(std::string_view names, std::string_view name)
{
    if (name.empty())
        return false;
    while (!names.empty()) {
        const std::size_t bar = names.find('|');
        if (names.substr(0, bar) == name)
            return true;
        names = bar == std::string_view::npos ? std::string_view() : names.substr(bar + 1);
    }
    return false;
}

// The value of the first attribute token named `name` (non-empty), the part after its first
// "="; nothing when the tag has no such attribute.
std::optional<std::string_view> attributeValue(const Tokens &tokens, std::string_view name)
{
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (attributeName(tokens[i]) == name)
            return tokens[i].substr(name.size() + 1);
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

std::string_view unquotedAttribute(const Tokens &tokens, std::string_view name)
{
    return unquoted(attributeValue(tokens, name).value_or(std::string_view()));
}

std::string_view fontFamily(std::string_view face)
{
    if (equalsIgnoringCase(face, "times new roman"))
        return "serif";
    if (equalsIgnoringCase(face, "courier new"))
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
void appendDivStyle(std::string &out, const Tokens &tokens, std::string_view align)
{
    const std::string_view alignment = unquoted(align);
    for (const std::string_view side : {"center", "left", "right"}) {
        if (equalsIgnoringCase(alignment, side)) {
            out += "text-align:";
            out += side;
            out += ';';
        }
    }
    out += unquotedAttribute(tokens, "style");
}

// The style value that carries a font tag's face, size and colour, then its own style.
void appendFontStyle(std::string &out, const Tokens &tokens)
{
    if (const auto face = attributeValue(tokens, "face")) {
        out += "font-family:'";
        out += fontFamily(unquoted(*face));
        out += "';";
    }
    if (const auto size = attributeValue(tokens, "size")) {
        out += "font-size:";
        out += fontPoints(unquoted(*size));
        out += "pt;";
    }
    if (const auto colour = attributeValue(tokens, "color")) {
        out += "color:";
        if (colour->size() >= 2) // the colour text without its first and last character
            out += colour->substr(1, colour->size() - 2);
        out += ';';
    }
    out += unquotedAttribute(tokens, "style");
}

// Whether a replacement text ends in a style attribute, which then takes the tag's own
// style values.
bool endsInStyleAttribute(std::string_view replacement)
{
    constexpr std::string_view kStyle = " style=\"";
    const std::size_t at = replacement.rfind(kStyle);
    return at != std::string_view::npos && replacement.ends_with('"') &&
           replacement.find('"', at + kStyle.size()) == replacement.size() - 1;
}

// The attributes whose first value a generated style takes: 0 for style, 1 to 3 for a font's
// face, size and colour; -1 for any other.
int generatedStyleSource(std::string_view tagName, std::string_view name)
{
    if (name == "style")
        return 0;
    if (tagName != "font")
        return -1;
    return name == "face" ? 1 : name == "size" ? 2 : name == "color" ? 3 : -1;
}

// The end tag of an element that is always written self-closed ("/br").
bool isEmptyElementEnd(std::string_view tagName)
{
    return tagName.starts_with('/') && IsReaderEmptyTag(tagName.substr(1));
}

} // namespace

bool IsSelfClosedTag(std::string_view tagText)
{
    if (!tagText.ends_with('/'))
        return false;
    const std::string_view before = tagText.substr(0, tagText.size() - 1);
    if (before.empty())
        return true;
    const char last = before.back();
    return isBlankOrControl(last) || last == '"' || last == '\'' ||
           before.find('=') == std::string_view::npos;
}

// Outside double quotes, removes the characters of code 32 and below before and after
// every "=", so that a value written on the next line stays with its name.
std::string_view TagRewriter::joinedAroundEquals(std::string_view text)
{
    const auto spaced = [&](std::size_t eq) {
        return (eq > 0 && isBlankOrControl(text[eq - 1])) ||
               (eq + 1 < text.size() && isBlankOrControl(text[eq + 1]));
    };
    std::size_t eq = text.find('=');
    while (eq != std::string_view::npos && !spaced(eq))
        eq = text.find('=', eq + 1);
    if (eq == std::string_view::npos)
        return text;

    m_joined.clear();
    bool inQuotes = false;
    bool afterEquals = false;
    for (const char c : text) {
        if (!inQuotes && c == '=') {
            while (!m_joined.empty() && isBlankOrControl(m_joined.back()))
                m_joined.pop_back();
            afterEquals = true;
        } else if (!inQuotes && afterEquals && isBlankOrControl(c)) {
            continue;
        } else {
            afterEquals = false;
            if (c == '"')
                inQuotes = !inQuotes;
        }
        m_joined += c;
    }
    return m_joined;
}

// Outside double quotes, writes a value in single quotes right after an "=" in double quotes.
std::string_view TagRewriter::singleQuotesReplaced(std::string_view text)
{
    if (text.find("='") == std::string_view::npos)
        return text;
    m_quoted.clear();
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inQuotes && c == '=' && i + 1 < text.size() && text[i + 1] == '\'') {
            const std::size_t close = text.find('\'', i + 2);
            if (close != std::string_view::npos) {
                m_quoted += "=\"";
                for (const char v : text.substr(i + 2, close - i - 2)) {
                    if (v == '"')
                        m_quoted += "&quot;";
                    else
                        m_quoted += v;
                }
                m_quoted += '"';
                i = close;
                continue;
            }
        }
        if (c == '"')
            inQuotes = !inQuotes;
        m_quoted += c;
    }
    return m_quoted;
}

const std::vector<std::string_view> &TagRewriter::split(std::string_view tagText)
{
    m_tokens.clear();
    if (IsSelfClosedTag(tagText))
        tagText.remove_suffix(1);
    m_lowered.assign(singleQuotesReplaced(joinedAroundEquals(tagText)));
    // Room for two quotes on every token, so that no view of it moves.
    m_extra.clear();
    m_extra.reserve(2 * m_lowered.size() + 2);

    std::size_t start = 0;
    const auto endToken = [&](std::size_t end) {
        std::string_view token(m_lowered.data() + start, end - start);
        start = end + 1;
        if (std::ranges::all_of(token, isBlankOrControl))
            return;
        // An attribute indented by a tab on a line of its own keeps its name.
        if (!m_tokens.empty())
            while (isBlankOrControl(token.front()))
                token.remove_prefix(1);
        const std::size_t eq = token.find('=');
        const bool opens =
            eq != std::string_view::npos && token.find("=\"") == std::string_view::npos;
        const bool endsInQuote = token.back() == '"' || (opens && eq + 1 == token.size());
        if (eq == std::string_view::npos || (!opens && endsInQuote)) {
            m_tokens.push_back(token);
            return;
        }
        const std::size_t from = m_extra.size();
        m_extra += token.substr(0, eq + 1);
        if (opens)
            m_extra += '"';
        m_extra += token.substr(eq + 1);
        if (!endsInQuote)
            m_extra += '"';
        m_tokens.emplace_back(m_extra.data() + from, m_extra.size() - from);
    };
    bool inQuotes = false;
    for (std::size_t i = 0; i < m_lowered.size(); ++i) {
        char &c = m_lowered[i];
        if (!inQuotes) {
            if (c == ' ' || c == '\r' || c == '\n') {
                endToken(i);
                continue;
            }
            c = detail::foldAscii(c);
        }
        if (c == '"')
            inQuotes = !inQuotes;
    }
    endToken(m_lowered.size());
    return m_tokens;
}

// The attribute part into m_part, keeping the tokens whose names `allowed` lists; style
// values that the replacement's style attribute takes into m_style.
void TagRewriter::buildAttributePart(std::string_view tagName, std::string_view allowed,
                                     bool replacementTakesStyle)
{
    const Tokens &tokens = m_tokens;
    bool generated = false;
    if (tagName == "div") {
        if (const auto align = attributeValue(tokens, "align")) {
            m_part += "style=\"";
            appendDivStyle(m_part, tokens, *align);
            m_part += '"';
            generated = true;
        }
    } else if (tagName == "font") {
        m_part += "style=\"";
        appendFontStyle(m_part, tokens);
        m_part += '"';
        generated = true;
    }
    const std::size_t generatedEnd = m_part.size();
    unsigned taken = 0; // the generatedStyleSource values met so far
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        const std::string_view name = attributeName(token);
        const bool isStyle = name == "style";
        // A generated style already holds the tag's own style value.
        if ((isStyle && generated) || !isListedName(allowed, name)) {
            // Only a value the generated style took is not lost.
            const int source = generated ? generatedStyleSource(tagName, name) : -1;
            const bool converted = source >= 0 && (taken & (1u << source)) == 0;
            if (source >= 0)
                taken |= 1u << source;
            if (m_reportsRemoved && !converted)
                noteRemoved(token);
            continue;
        }
        if (isStyle && replacementTakesStyle) {
            m_style += unquoted(token.substr(6));
            continue;
        }
        if (generated && m_part.size() == generatedEnd)
            m_part += ' ';
        m_part += token;
        m_part += ' ';
    }
}

void TagRewriter::noteRemoved(std::string_view token)
{
    const std::string_view name = attributeName(token);
    m_removed.emplace_back(name.empty() ? token : name);
}

TagRewriter::Result TagRewriter::rewrite(std::string_view tagText)
{
    m_removed.clear();
    Result result = rewritten(tagText);
    result.lostId = lostIdOf(tagText, result.text);
    return result;
}

// The id token of the start tag just rewritten when its rewrite does not hold it.
std::string_view TagRewriter::lostIdOf(std::string_view tagText, std::string_view rewrite)
{
    if (tagText.starts_with('/') || rewrite.empty() || m_tokens.empty() ||
        IsReaderEmptyTag(m_tokens[0]))
        return {};
    const auto id = std::ranges::find(m_tokens.begin() + 1, m_tokens.end(), "id",
                                      [](std::string_view token) { return attributeName(token); });
    if (id == m_tokens.end())
        return {};
    m_id.assign(*id);
    const Tokens &kept = split(rewrite);
    if (!kept.empty() && std::find(kept.begin() + 1, kept.end(), m_id) != kept.end())
        return {};
    return m_id;
}

TagRewriter::Result TagRewriter::rewritten(std::string_view tagText)
{
    if (tagText.empty())
        return {{}, Anchor::None};
    const Tokens &tokens = split(tagText);
    if (tokens.empty())
        return {tagText, Anchor::None};
    const std::string_view tagName = tokens[0];
    const Anchor end = tagName == "/a" ? Anchor::End : Anchor::None;
    const std::string_view element = tagName == "font" ? "span" : tagName;
    const std::string_view replacement = ReaderTagReplacementOf(element);
    m_result.clear();

    if (tagText[0] == '/' && replacement.empty()) {
        if (!IsReaderDroppedTag(tagName) && !isEmptyElementEnd(tagName))
            appendLowered(m_result, tagText);
        return {m_result, end};
    }
    // Comments and marked sections ("![if !supportLists]", "![CDATA[") stay as written.
    if (IsReaderKeptTag(tagName) || tagText.starts_with("!--") || tagText.starts_with("!["))
        return {tagText, Anchor::None};
    if (IsReaderDroppedTag(tagName))
        return {{}, Anchor::None};

    m_part.clear();
    m_style.clear();
    // Only a tag name with a row has an attribute part; a font's is filtered as a span's.
    const std::string_view attributes = ReaderTagAttributesOf(tagName);
    if (tokens.size() > 1 && !attributes.empty())
        buildAttributePart(tagName,
                           element == tagName ? attributes : ReaderTagAttributesOf(element),
                           endsInStyleAttribute(replacement));
    else if (m_reportsRemoved)
        std::ranges::for_each(tokens.begin() + 1, tokens.end(),
                              [this](std::string_view token) { noteRemoved(token); });
    const bool selfClosed = IsSelfClosedTag(tagText);
    const bool selfClosedStart = selfClosed && tagText[0] != '/';
    // The head, then the attribute part: as an empty element ending in " /", or otherwise
    // behind a blank when there is one.
    const auto finish = [&](bool empty) {
        if (empty || !m_part.empty()) {
            m_result += ' ';
            m_result += m_part;
        }
        if (empty)
            m_result += " /";
    };

    if (!replacement.empty()) {
        if (m_style.empty()) {
            m_result += replacement;
        } else {
            m_result += replacement.substr(0, replacement.size() - 1);
            m_result += m_style;
            m_result += '"';
        }
        finish(selfClosedStart);
        return {m_result, end};
    }
    m_result += element;
    if (IsReaderEmptyTag(element)) {
        finish(true);
        return {m_result, end};
    }
    if (element == "a" && attributeValue(tokens, "name") && !attributeValue(tokens, "href")) {
        finish(true);
        return {m_result, selfClosed ? Anchor::None : Anchor::Empty};
    }
    finish(selfClosedStart);
    if (element == "a")
        return {m_result, selfClosed ? Anchor::None : Anchor::Open};
    return {m_result, end};
}

std::vector<std::string> SplitTag(std::string_view tagText)
{
    TagRewriter rewriter;
    const std::vector<std::string_view> &tokens = rewriter.split(tagText);
    return {tokens.begin(), tokens.end()};
}

bool IsAttributeAllowed(std::string_view element, std::string_view token)
{
    return isListedName(ReaderTagAttributesOf(element), attributeName(token));
}

std::string RewriteTag(std::string_view tagText)
{
    TagRewriter rewriter;
    return std::string(rewriter.rewrite(tagText).text);
}

} // namespace brevlin
