#pragma once

// Forward and backward search, replacement and splitting over strings of 8-bit or 16-bit
// characters. Positions are 1-based and a search result of 0 means "not found"; the bounds
// (including the odd one of FindBackFrom) are relied upon by the colouring, the error
// marking and the optimizer, so keep them exact.

#include <cstddef>
#include <string>
#include <string_view>

namespace brevlin {

// A 1-based position in a text; 0 means "nothing found".
using Pos = std::ptrdiff_t;

// Case mode: 0 ignores the case of A to Z only, 1 matches exactly; any other value makes the
// searches return 0 and the replacement change nothing.
enum CaseMode : int
{
    IgnoreCase = 0,
    MatchCase = 1
};

namespace detail {

template <typename Ch> constexpr Ch foldAscii(Ch c)
{
    return (c >= Ch('A') && c <= Ch('Z')) ? Ch(c + (Ch('a') - Ch('A'))) : c;
}

// Whether `sub` stands in `text` at the 0-based index `at` (the caller checks the bounds).
template <typename Ch>
bool matchesAt(std::basic_string_view<Ch> sub, std::basic_string_view<Ch> text, std::size_t at,
               int caseMode)
{
    const Ch *t = text.data() + at;
    if (caseMode == MatchCase)
        return std::char_traits<Ch>::compare(t, sub.data(), sub.size()) == 0;
    for (std::size_t k = 0; k < sub.size(); ++k) {
        if (foldAscii(t[k]) != foldAscii(sub[k]))
            return false;
    }
    return true;
}

} // namespace detail

// Position of the first occurrence of `sub` at or after `start` (clamped into
// [1, L - F + 1]); 0 when there is none, when either string is empty or for a bad case mode.
template <typename Ch>
Pos FindFrom(std::basic_string_view<Ch> sub, std::basic_string_view<Ch> text, Pos start,
             int caseMode)
{
    if (text.empty() || sub.empty() || (caseMode != IgnoreCase && caseMode != MatchCase))
        return 0;
    const Pos last = Pos(text.size()) - Pos(sub.size()) + 1;
    if (start > last)
        start = last;
    if (start < 1)
        start = 1;
    if (caseMode == MatchCase) {
        // The library's search is much faster than a candidate loop on long texts.
        const std::size_t at = text.find(sub, std::size_t(start - 1));
        return at == std::basic_string_view<Ch>::npos ? 0 : Pos(at) + 1;
    }
    const Ch first = detail::foldAscii(sub[0]);
    if (first < Ch('a') || first > Ch('z')) {
        // A first character without case ("<" mostly): the library finds the candidates fast.
        if (last < 1)
            return 0;
        for (std::size_t at = text.find(first, std::size_t(start - 1)); at < std::size_t(last);
             at = text.find(first, at + 1)) {
            if (detail::matchesAt(sub, text, at, caseMode))
                return Pos(at) + 1;
        }
        return 0;
    }
    for (Pos p = start; p <= last; ++p) {
        if (detail::foldAscii(text[std::size_t(p - 1)]) == first &&
            detail::matchesAt(sub, text, std::size_t(p - 1), caseMode))
            return p;
    }
    return 0;
}

// Position of the nearest occurrence of `sub` at or before `start`, searching toward the
// beginning. The start is first raised to F, then lowered to L - F (not L - F + 1): an
// occurrence that ends with the last character of the text is never found, and a start
// below F can report an occurrence that begins after it. 0 when nothing is found.
template <typename Ch>
Pos FindBackFrom(std::basic_string_view<Ch> sub, std::basic_string_view<Ch> text, Pos start,
                 int caseMode)
{
    if (text.empty() || sub.empty() || (caseMode != IgnoreCase && caseMode != MatchCase))
        return 0;
    const Pos f = Pos(sub.size());
    if (start < f)
        start = f;
    if (start > Pos(text.size()) - f)
        start = Pos(text.size()) - f;
    const Ch first = detail::foldAscii(sub[0]);
    for (Pos p = start; p >= 1; --p) {
        const Ch c = text[std::size_t(p - 1)];
        if ((caseMode == MatchCase ? c == sub[0] : detail::foldAscii(c) == first) &&
            detail::matchesAt(sub, text, std::size_t(p - 1), caseMode))
            return p;
    }
    return 0;
}

// Replaces the occurrences of `sub` in `text`, left to right and without overlap, by
// `replacement`; only the first one when `all` is false. Inserted text is never searched
// again. An empty text or search string, or a bad case mode, leaves the text unchanged.
template <typename Ch>
void ReplaceAllText(std::basic_string_view<Ch> sub, std::basic_string_view<Ch> replacement,
                    std::basic_string<Ch> &text, int caseMode, bool all)
{
    if (text.empty() || sub.empty() || (caseMode != IgnoreCase && caseMode != MatchCase))
        return;
    const std::basic_string_view<Ch> view(text);
    std::basic_string<Ch> result;
    result.reserve(text.size());
    std::size_t copied = 0; // text before this index is already in result
    bool replaced = false;
    while (true) {
        // FindFrom clamps its start, so a hit before `copied` means there is none left.
        const Pos found = FindFrom(sub, view, Pos(copied) + 1, caseMode);
        if (found == 0 || std::size_t(found - 1) < copied)
            break;
        const std::size_t at = std::size_t(found - 1);
        result.append(view.substr(copied, at - copied));
        result.append(replacement);
        copied = at + sub.size();
        replaced = true;
        if (!all)
            break;
    }
    if (!replaced)
        return;
    result.append(view.substr(copied));
    text = std::move(result);
}

// Splits `text` at the first exact occurrence of `separator`. When the text is empty, the
// separator is empty or not found, `head` and `tail` keep their values.
template <typename Ch>
void SplitAtFirst(std::basic_string_view<Ch> text, std::basic_string_view<Ch> separator,
                  std::basic_string<Ch> &head, std::basic_string<Ch> &tail)
{
    if (text.empty() || separator.empty())
        return;
    const std::size_t at = text.find(separator);
    if (at == std::basic_string_view<Ch>::npos)
        return;
    head.assign(text.substr(0, at));
    tail.assign(text.substr(at + separator.size()));
}

// Appends the platform's folder separator ("/") to a non-empty path that lacks it.
void AppendSeparator(std::string &path);

// Convenience overloads for 8-bit strings, the common case in the core.
inline Pos FindFrom(std::string_view sub, std::string_view text, Pos start, int caseMode = 0)
{
    return FindFrom<char>(sub, text, start, caseMode);
}
inline Pos FindBackFrom(std::string_view sub, std::string_view text, Pos start, int caseMode = 0)
{
    return FindBackFrom<char>(sub, text, start, caseMode);
}
inline void ReplaceAllText(std::string_view sub, std::string_view replacement, std::string &text,
                           int caseMode = 0, bool all = true)
{
    ReplaceAllText<char>(sub, replacement, text, caseMode, all);
}
inline void SplitAtFirst(std::string_view text, std::string_view separator, std::string &head,
                         std::string &tail)
{
    SplitAtFirst<char>(text, separator, head, tail);
}

} // namespace brevlin
