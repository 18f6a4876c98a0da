#include "text/editorsearch.h"

namespace brevlin {

namespace {

constexpr int kNoCharacter = -1; // in front of the first character of a text

bool isWordAt(int c)
{
    return c != kNoCharacter && IsWordCharacter(char16_t(c));
}

bool equalAt(std::u16string_view text, std::size_t at, std::u16string_view folded, bool matchCase)
{
    for (std::size_t k = 0; k < folded.size(); ++k) {
        const char16_t c = text[at + k];
        if ((matchCase ? c : FoldCase(c)) != folded[k])
            return false;
    }
    return true;
}

// First occurrence of `search` wholly inside [from, end) of `text`, or -1. `before(at)` is
// the character in front of a candidate at `at` as the whole-word test must see it.
template <typename Before>
std::ptrdiff_t findIn(std::u16string_view text, std::u16string_view search, std::size_t from,
                      std::size_t end, FindOptions options, Before before)
{
    if (search.empty() || end > text.size() || from > end || end - from < search.size())
        return -1;
    std::u16string folded(search);
    if (!options.matchCase) {
        for (char16_t &c : folded)
            c = FoldCase(c);
    }
    const std::size_t last = end - search.size();
    for (std::size_t at = from; at <= last; ++at) {
        if (options.matchCase) {
            // The library's search skips ahead far faster than a loop of comparisons.
            at = text.substr(0, end).find(search, at);
            if (at == std::u16string_view::npos)
                return -1;
        } else if (FoldCase(text[at]) != folded[0] || !equalAt(text, at, folded, false)) {
            continue;
        }
        if (options.wholeWord) {
            const std::size_t behind = at + search.size();
            if (isWordAt(before(at)) || (behind < text.size() && IsWordCharacter(text[behind])))
                continue;
        }
        return std::ptrdiff_t(at);
    }
    return -1;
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
    return findIn(text, search, from, end, options,
                  [text](std::size_t at) { return at == 0 ? kNoCharacter : int(text[at - 1]); });
}

ReplaceAllResult ReplaceAllFrom(std::u16string_view text, std::u16string_view search,
                                std::u16string_view replacement, std::ptrdiff_t start,
                                FindOptions options)
{
    ReplaceAllResult result;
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
        found = findIn(text, search, std::size_t(found), text.size(), options, before);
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
