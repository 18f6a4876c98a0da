#pragma once

// Forward and backward search, replacement and splitting over strings of 8-bit or 16-bit
// characters. Positions are 1-based and a search result of 0 means "not found"; the bounds
// (including the odd one of FindBackFrom) are relied upon by the colouring, the error
// marking and the optimizer, so keep them exact.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The Knuth-Morris-Pratt search of one pattern, read forward or backward: it makes at most
// twice as many comparisons as the text has characters, whatever the pattern and the text
// hold. While nothing of the pattern is matched it jumps to the next candidate with the
// library's character search, and the pattern's border table is only built when a longer
// partial match fails, so short searches cost no more than a candidate loop. Holds a view of
// the pattern, which must not be empty.
template <typename Ch, bool Backward> class LinearSearch
{
public:
    using View = std::basic_string_view<Ch>;
    static constexpr std::size_t npos = View::npos;

    LinearSearch(View pattern, bool ignoreCase)
        : m_pattern(pattern), m_ignoreCase(ignoreCase),
          m_exactFirst(!ignoreCase || at(0) < Ch('a') || at(0) > Ch('z'))
    {
    }

    // Forward: the 0-based index of the first occurrence that starts at or after `bound`.
    // Backward: that of the last occurrence that ends at or before `bound` (an exclusive end,
    // at most the text's size). npos when there is none.
    std::size_t find(View text, std::size_t bound)
    {
        const std::size_t m = m_pattern.size();
        // Characters are read at `next` on (forward) or before it (backward); `matched` of
        // them, the last ones read, equal the pattern's first characters.
        std::size_t next = bound;
        std::size_t matched = 0;
        const auto more = [&] { return Backward ? next > 0 : next < text.size(); };
        while (true) {
            if (matched == 0) {
                if (!more())
                    return npos;
                const std::size_t c =
                    Backward ? previousCandidate(text, next - 1) : nextCandidate(text, next);
                if (c == npos)
                    return npos;
                next = Backward ? c : c + 1;
                matched = 1;
            }
            while (matched < m && more() && fold(text[Backward ? next - 1 : next]) == at(matched)) {
                next = Backward ? next - 1 : next + 1;
                ++matched;
            }
            if (matched == m)
                return Backward ? next : next - m;
            if (!more())
                return npos;
            // The character at `next` breaks the match: fall back to the longest part of the
            // pattern that still ends the text read, and try the character again.
            matched = matched == 1 ? 0 : border(matched - 1);
        }
    }

private:
    Ch fold(Ch c) const { return m_ignoreCase ? foldAscii(c) : c; }

    // The k-th character of the pattern in reading order, folded.
    Ch at(std::size_t k) const { return fold(m_pattern[Backward ? m_pattern.size() - 1 - k : k]); }

    // The length of the longest proper prefix of the pattern's first k + 1 characters that is
    // also their suffix (k >= 1).
    std::size_t border(std::size_t k)
    {
        if (m_border.empty()) {
            m_border.assign(m_pattern.size(), 0);
            for (std::size_t j = 1, q = 0; j < m_pattern.size(); ++j) {
                while (q > 0 && at(j) != at(q))
                    q = m_border[q - 1];
                if (at(j) == at(q))
                    ++q;
                m_border[j] = q;
            }
        }
        return m_border[k];
    }

    std::size_t nextCandidate(View text, std::size_t i) const
    {
        if (m_exactFirst)
            return text.find(at(0), i);
        for (; i < text.size(); ++i) {
            if (foldAscii(text[i]) == at(0))
                return i;
        }
        return npos;
    }

    std::size_t previousCandidate(View text, std::size_t i) const
    {
        if (m_exactFirst)
            return text.rfind(at(0), i);
        for (std::size_t k = i + 1; k-- > 0;) {
            if (foldAscii(text[k]) == at(0))
                return k;
        }
        return npos;
    }

    View m_pattern;
    bool m_ignoreCase;
    bool m_exactFirst; // the first character has no case: the library's search finds it
    std::vector<std::size_t> m_border;
};

} // namespace detail

// Position of the first occurrence of `sub` at or after `start` (clamped into
// [1, L - F + 1]); 0 when there is none, when either string is empty or for a bad case mode.
// Linear in the text's length.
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
    const std::size_t at = detail::LinearSearch<Ch, false>(sub, caseMode == IgnoreCase)
                               .find(text, std::size_t(start - 1));
    return at == std::basic_string_view<Ch>::npos ? 0 : Pos(at) + 1;
}

// Position of the nearest occurrence of `sub` at or before `start`, searching toward the
// beginning. The start is first raised to F, then lowered to L - F (not L - F + 1): an
// occurrence that ends with the last character of the text is never found, and a start
// below F can report an occurrence that begins after it. 0 when nothing is found. Linear in
// the text's length.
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
    if (start < 1)
        return 0;
    const std::size_t at = detail::LinearSearch<Ch, true>(sub, caseMode == IgnoreCase)
                               .find(text, std::size_t(start - 1) + sub.size());
    return at == std::basic_string_view<Ch>::npos ? 0 : Pos(at) + 1;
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
    detail::LinearSearch<Ch, false> search(sub, caseMode == IgnoreCase);
    std::basic_string<Ch> result;
    std::size_t copied = 0; // text before this index is already in result
    bool replaced = false;
    while (true) {
        const std::size_t at = search.find(view, copied);
        if (at == std::basic_string_view<Ch>::npos)
            break;
        if (!replaced)
            result.reserve(text.size());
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
