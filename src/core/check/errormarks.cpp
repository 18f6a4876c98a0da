#include "check/errormarks.h"

#include "text/codec.h"
#include "text/textsearch.h"

#include <algorithm>
#include <array>
#include <string>

namespace brevlin {
namespace {

template <typename Ch> std::basic_string<Ch> widen(std::string_view ascii)
{
    return std::basic_string<Ch>(ascii.begin(), ascii.end());
}

// The name of the open start tag in a mismatch reason; empty when the reason is no mismatch
// or names no tag.
template <typename Ch> std::basic_string_view<Ch> startTagName(std::basic_string_view<Ch> reason)
{
    const Pos p = FindFrom<Ch>(widen<Ch>("end tag"), reason, 1, IgnoreCase);
    if (p == 0 ||
        FindFrom<Ch>(widen<Ch>("does not match the start tag"), reason, p, IgnoreCase) == 0)
        return {};
    const std::basic_string<Ch> quote = widen<Ch>("'");
    std::array<Pos, 4> q{};
    Pos from = 1;
    for (Pos &at : q) {
        at = FindFrom<Ch>(quote, reason, from, IgnoreCase);
        // FindFrom clamps its start, so a quote at the very end is found again: not a new one.
        if (at == 0 || at < from)
            return {};
        from = at + 1;
    }
    return reason.substr(std::size_t(q[2]), std::size_t(q[3] - q[2] - 1));
}

// Line L and column C of a reason that ends in " (line L, column C)"; zeros when it does not.
struct ReportedPosition
{
    Pos line = 0;
    Pos column = 0;
};

template <typename Ch> ReportedPosition reportedPosition(std::basic_string_view<Ch> reason)
{
    const std::basic_string<Ch> opening = widen<Ch>(" (line ");
    const std::basic_string<Ch> between = widen<Ch>(", column ");
    const std::size_t at = reason.rfind(opening);
    if (at == std::basic_string_view<Ch>::npos || !reason.ends_with(Ch(')')))
        return {};
    // At most 18 digits each, so a number cannot overflow.
    const auto number = [&](std::size_t &i) {
        Pos value = 0;
        const std::size_t end = std::min(reason.size(), i + 18);
        for (; i < end && reason[i] >= Ch('0') && reason[i] <= Ch('9'); ++i)
            value = value * 10 + (reason[i] - Ch('0'));
        return value;
    };
    std::size_t i = at + opening.size();
    ReportedPosition position;
    position.line = number(i);
    if (!reason.substr(i).starts_with(between))
        return {};
    i += between.size();
    position.column = number(i);
    return position;
}

// The length of the character that starts at text[i]: a UTF-8 sequence or a byte of 8-bit
// text, a surrogate pair or a unit of UTF-16, as libxml2 counts columns.
std::size_t characterLength(std::string_view text, std::size_t i)
{
    return std::max<std::size_t>(utf8SequenceLength(text, i), 1);
}

std::size_t characterLength(std::u16string_view text, std::size_t i)
{
    const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    return pair ? 2 : 1;
}

// The 1-based position of the character at the reported line and column, lines counted as
// libxml2 counts them, at each line feed (the texts given here end their lines in LF or
// CR LF); 0 without a position or when the text has fewer lines. The column's characters are
// counted from the line's start, past its end when the column lies beyond it.
template <typename Ch> Pos errorPosition(std::basic_string_view<Ch> text, ReportedPosition reported)
{
    if (reported.line < 1 || reported.column < 1)
        return 0;
    std::size_t at = 0;
    for (Pos line = 1; line < reported.line; ++line) {
        at = text.find(Ch('\n'), at);
        if (at == std::basic_string_view<Ch>::npos)
            return 0;
        ++at;
    }
    for (Pos column = 1; column < reported.column && at < text.size(); ++column)
        at += characterLength(text, at);
    return Pos(std::min(at, text.size())) + 1;
}

// The 1-based position at which line `line` (1-based) of `text` starts, lines ending at a
// CR LF, an LF or a lone CR; 0 when the text has fewer lines.
template <typename Ch> Pos lineStart(std::basic_string_view<Ch> text, Pos line)
{
    Pos current = 1;
    for (std::size_t i = 0; i < text.size() && current < line; ++i) {
        if (text[i] == Ch('\r') && i + 1 < text.size() && text[i + 1] == Ch('\n'))
            ++i;
        if (text[i] == Ch('\r') || text[i] == Ch('\n')) {
            if (++current == line)
                return Pos(i) + 2;
        }
    }
    return line == 1 ? 1 : 0;
}

// The first occurrence of the source text from the start of the reported line, or when it is
// not found there, from the start of the text.
template <typename Ch>
Pos locateSource(std::basic_string_view<Ch> reason, std::basic_string_view<Ch> source,
                 std::basic_string_view<Ch> text)
{
    const Pos from = lineStart(text, reportedPosition(reason).line);
    if (from > 1) {
        // FindFrom lowers a start near the end, which could reach back before the line.
        const Pos s = FindFrom<Ch>(source, text, from, IgnoreCase);
        if (s >= from)
            return s;
    }
    return FindFrom<Ch>(source, text, 1, IgnoreCase);
}

// One step of a backward walk: a search that does not move toward the beginning ends it.
template <typename Ch>
Pos walkBack(const std::basic_string<Ch> &pattern, std::basic_string_view<Ch> text, Pos from)
{
    const Pos next = FindBackFrom<Ch>(pattern, text, from - 1, IgnoreCase);
    return next < from ? next : 0;
}

// The open start tag named `name`, walking backwards from position `from` - 1.
template <typename Ch>
Pos locateStartTag(std::basic_string_view<Ch> name, std::basic_string_view<Ch> text, Pos from)
{
    const std::basic_string<Ch> open = widen<Ch>("<") + std::basic_string<Ch>(name);
    const std::basic_string<Ch> gt = widen<Ch>(">");
    Pos a = FindBackFrom<Ch>(open, text, from - 1, IgnoreCase);

    static constexpr std::array<std::string_view, 5> kNoEndTag = {"base", "br", "hr", "img",
                                                                  "link"};
    bool noEndTag = false;
    for (std::string_view n : kNoEndTag)
        noEndTag = noEndTag || name == widen<Ch>(n);

    if (noEndTag) {
        // Skip tags written self-closed: "/" just before their first ">". The first ">" at or
        // after a lies before the previous a, or is the one found for it: each stretch of
        // the text is searched once, however many tags share one ">".
        Pos g = 0;
        Pos searchedFrom = Pos(text.size()) + 1;
        while (a > 0) {
            const Pos h =
                FindFrom<Ch>(gt, text.substr(0, std::size_t(searchedFrom - 1)), a, IgnoreCase);
            if (h > 0)
                g = h;
            searchedFrom = a;
            if (g < 2 || text[std::size_t(g - 2)] != Ch('/'))
                break;
            a = walkBack(open, text, a);
        }
        return a;
    }
    // Pair each start tag with the nearest end tag after it, walking backwards; the first
    // start tag without a partner is the open one.
    const std::basic_string<Ch> close =
        widen<Ch>("</") + std::basic_string<Ch>(name) + widen<Ch>(">");
    Pos e = FindBackFrom<Ch>(close, text, from - 1, IgnoreCase);
    while (a > 0 && e > 0 && e > a) {
        a = walkBack(open, text, a);
        e = walkBack(close, text, e);
    }
    return a;
}

template <typename Ch>
ErrorMarks locate(std::basic_string_view<Ch> reason, std::basic_string_view<Ch> source,
                  std::basic_string_view<Ch> text)
{
    ErrorMarks marks;
    const Pos s = locateSource(reason, source, text);
    if (s > 0)
        marks.source = TextRange{std::size_t(s - 1), source.size()};

    const std::basic_string_view<Ch> name = startTagName(reason);
    Pos a = 0;
    if (!name.empty()) {
        // The walk sees everything before the error, on the error's own line too.
        const Pos x = errorPosition(text, reportedPosition(reason));
        a = locateStartTag(name, text, x > 0 ? x : s);
    }
    const Pos g = a > 0 ? FindFrom<Ch>(widen<Ch>(">"), text, a, IgnoreCase) : 0;
    if (g > 0)
        marks.startTag = TextRange{std::size_t(a - 1), std::size_t(g - a + 1)};

    if (marks.startTag && (a >= 2 || !marks.source))
        marks.caret = std::size_t(a - 1);
    else if (marks.source)
        marks.caret = marks.source->start;
    return marks;
}

} // namespace

ErrorMarks LocateErrorMarks(std::string_view reason, std::string_view source, std::string_view text)
{
    return locate<char>(reason, source, text);
}

ErrorMarks LocateErrorMarks(std::u16string_view reason, std::u16string_view source,
                            std::u16string_view text)
{
    return locate<char16_t>(reason, source, text);
}

} // namespace brevlin
