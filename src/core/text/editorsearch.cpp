#include "text/editorsearch.h"

namespace brevlin {

namespace {

constexpr int kNoCharacter = -1; // in front of the first character of a text

bool isWordAt(int c)
{
    return c != kNoCharacter && IsWordCharacter(char16_t(c));
}

// A Knuth-Morris-Pratt search over code units, folded when case is ignored: every text unit
// is looked at once and the matcher never steps back, so a search costs time linear in the
// text's length whatever the search text, and it meets every occurrence, overlapping ones too,
// from left to right.
class FoldedSearch
{
public:
    FoldedSearch(std::u16string_view search, bool matchCase)
        : m_search(search), m_matchCase(matchCase), m_border(search.size(), 0)
    {
        if (!matchCase) {
            for (char16_t &c : m_search)
                c = FoldCase(c);
        }
        // m_border[k]: length of the longest proper prefix of m_search[0, k] that also ends it.
        for (std::size_t k = 1, q = 0; k < m_search.size(); ++k) {
            while (q > 0 && m_search[k] != m_search[q])
                q = m_border[q - 1];
            if (m_search[k] == m_search[q])
                ++q;
            m_border[k] = q;
        }
    }

    // Offset of the first occurrence wholly inside [from, end) of `text` that `accept(at)`
    // takes, or -1.
    template <typename Accept>
    std::ptrdiff_t find(std::u16string_view text, std::size_t from, std::size_t end,
                        Accept accept) const
    {
        const std::size_t size = m_search.size();
        if (size == 0 || end > text.size() || from > end || end - from < size)
            return -1;
        std::size_t q = 0; // units of m_search matched so far
        for (std::size_t i = from; i < end; ++i) {
            if (q == 0 && m_matchCase) {
                // Nothing matched yet: the library skips to the first unit far faster.
                i = text.substr(0, end).find(m_search[0], i);
                if (i == std::u16string_view::npos)
                    return -1;
            }
            const char16_t c = m_matchCase ? text[i] : fold(text[i]);
            while (q > 0 && m_search[q] != c)
                q = m_border[q - 1];
            if (m_search[q] == c)
                ++q;
            if (q == size) {
                const std::size_t at = i + 1 - size;
                if (accept(at))
                    return std::ptrdiff_t(at);
                q = m_border[q - 1];
            }
        }
        return -1;
    }

    std::size_t size() const { return m_search.size(); }

private:
    static char16_t fold(char16_t c)
    {
        if (c < 0x80) // most text is ASCII: spare it the call
            return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
        return FoldCase(c);
    }

    std::u16string m_search;
    bool m_matchCase;
    std::vector<std::size_t> m_border;
};

// First occurrence wholly inside [from, end) of `text`, or -1. `before(at)` is the character
// in front of a candidate at `at` as the whole-word test must see it.
template <typename Before>
std::ptrdiff_t findIn(std::u16string_view text, const FoldedSearch &search, std::size_t from,
                      std::size_t end, FindOptions options, Before before)
{
    return search.find(text, from, end, [&](std::size_t at) {
        if (!options.wholeWord)
            return true;
        const std::size_t behind = at + search.size();
        return !isWordAt(before(at)) && !(behind < text.size() && IsWordCharacter(text[behind]));
    });
}

} // namespace

bool IsWordCharacter(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_';
    if (c < 0x100) // Latin-1: the ordinal indicators, micro sign and the accented letters
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (c < 0x2B0) // Latin Extended-A and -B, IPA
        return true;
    if (c >= 0x300 && c < 0x370) // combining accents belong to the letter before them
        return true;
    if (c >= 0x370 && c < 0x400) // Greek, without its punctuation and signs
        return c != 0x375 && c != 0x37E && c != 0x384 && c != 0x385 && c != 0x387 && c != 0x3F6;
    if (c >= 0x400 && c < 0x530) // Cyrillic, without the thousands sign and combining signs
        return c < 0x482 || c > 0x489;
    return c >= 0x1E00 && c < 0x1F00; // Latin Extended Additional
}

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
    if (c < 0x100)
        return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? char16_t(c + 0x20) : c;
    // Latin Extended-A pairs capital and small letter, capital first, except in 0x139..0x148
    // and 0x179..0x17E where the pairs start on an odd code.
    if (c < 0x180) {
        if (c == 0x130)
            return u'i';
        if (c == 0x178)
            return 0xFF;
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        return ((c % 2 == 1) == oddPairs) ? char16_t(c + 1) : c;
    }
    if (c >= 0x386 && c <= 0x3AB) { // Greek capitals
        if (c == 0x386)
            return 0x3AC;
        if (c >= 0x388 && c <= 0x38A)
            return char16_t(c + 37);
        if (c == 0x38C)
            return 0x3CC;
        if (c == 0x38E || c == 0x38F)
            return char16_t(c + 63);
        if (c >= 0x391 && c != 0x3A2)
            return char16_t(c + 0x20);
        return c;
    }
    if (c == 0x3C2) // final sigma
        return 0x3C3;
    if (c >= 0x400 && c < 0x410)
        return char16_t(c + 0x50);
    if (c >= 0x410 && c < 0x430)
        return char16_t(c + 0x20);
    if ((c >= 0x460 && c < 0x482) || (c >= 0x48A && c < 0x4C0) || (c >= 0x4D0 && c < 0x530))
        return c % 2 == 0 ? char16_t(c + 1) : c;
    if (c == 0x4C0)
        return 0x4CF;
    if (c > 0x4C0 && c < 0x4CF)
        return c % 2 == 1 ? char16_t(c + 1) : c;
    if ((c >= 0x1E00 && c < 0x1E96) || (c >= 0x1EA0 && c < 0x1F00))
        return c % 2 == 0 ? char16_t(c + 1) : c;
    return c;
}

std::ptrdiff_t FindText(std::u16string_view text, std::u16string_view search, std::ptrdiff_t start,
                        std::ptrdiff_t length, FindOptions options)
{
    if (start < 0 || start > std::ptrdiff_t(text.size()))
        return -1;
    const std::size_t from = std::size_t(start);
    const std::size_t end = (length < 0 || std::size_t(length) > text.size() - from)
                                ? text.size()
                                : from + std::size_t(length);
    return findIn(text, FoldedSearch(search, options.matchCase), from, end, options,
                  [text](std::size_t at) { return at == 0 ? kNoCharacter : int(text[at - 1]); });
}

ReplaceAllResult ReplaceAllFrom(std::u16string_view text, std::u16string_view search,
                                std::u16string_view replacement, std::ptrdiff_t start,
                                FindOptions options)
{
    ReplaceAllResult result;
    const FoldedSearch folded(search, options.matchCase);
    // The original text is consumed left to right: result.text holds the replaced text in
    // front of `copied`, the rest of `text` follows unchanged.
    std::size_t copied = 0;
    std::ptrdiff_t found = (start < 0 || start > std::ptrdiff_t(text.size())) ? -1 : start;
    const auto before = [&](std::size_t at) {
        if (at > copied)
            return int(text[at - 1]);
        return result.text.empty() ? kNoCharacter : int(result.text.back());
    };
    while (found >= 0) {
        found = findIn(text, folded, std::size_t(found), text.size(), options, before);
        if (found < 0)
            break;
        const std::size_t at = std::size_t(found);
        result.text.append(text.substr(copied, at - copied));
        result.offsets.push_back(std::ptrdiff_t(result.text.size()));
        result.text.append(replacement);
        copied = at + search.size();
        found = std::ptrdiff_t(copied);
    }
    result.text.append(text.substr(copied));
    return result;
}

} // namespace brevlin
