// libFuzzer target over the editor's search: FindText and ReplaceAllFrom give what a plain
// search that compares at every offset gives. Texts are drawn from a small alphabet of letters
// that fold, word and non-word characters, so that matches and near misses are common.

#include "require.h"
#include "text/editorsearch.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace brevlin;

namespace {

constexpr std::u16string_view kAlphabet = u"aAaAbB _1-\n\u00E9\u00C9\u00DF\u00D7\u00F7\u0130\u0131i"
                                          u"\u0301\u03A3\u03C3\u03C2\u0416\u0436\u1E00\u1E01";

std::u16string drawText(FuzzedDataProvider &input, std::size_t length)
{
    std::u16string text;
    while (text.size() < length && input.remaining_bytes() > 0)
        text += kAlphabet[input.ConsumeIntegral<std::uint8_t>() % kAlphabet.size()];
    return text;
}

bool isWordAt(std::u16string_view text, std::ptrdiff_t i)
{
    return i >= 0 && i < std::ptrdiff_t(text.size()) && IsWordCharacter(text[std::size_t(i)]);
}

std::ptrdiff_t plainFind(std::u16string_view text, std::u16string_view search, std::ptrdiff_t start,
                         std::ptrdiff_t length, FindOptions options)
{
    const auto size = std::ptrdiff_t(text.size()), m = std::ptrdiff_t(search.size());
    if (m == 0 || start < 0 || start > size)
        return -1;
    const std::ptrdiff_t end = (length < 0 || length > size - start) ? size : start + length;
    for (std::ptrdiff_t at = start; at + m <= end; ++at) {
        bool equal = true;
        for (std::ptrdiff_t k = 0; k < m && equal; ++k) {
            const char16_t a = text[std::size_t(at + k)], b = search[std::size_t(k)];
            equal = options.matchCase ? a == b : FoldCase(a) == FoldCase(b);
        }
        if (equal && !(options.wholeWord && (isWordAt(text, at - 1) || isWordAt(text, at + m))))
            return at;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const FindOptions options{input.ConsumeBool(), input.ConsumeBool()};
    const auto startDraw = input.ConsumeIntegral<std::uint16_t>();
    const auto lengthDraw = input.ConsumeIntegral<std::int16_t>();
    const std::u16string search = drawText(input, input.ConsumeIntegralInRange(0, 12));
    const std::u16string replacement = drawText(input, input.ConsumeIntegralInRange(0, 4));
    const std::u16string text = drawText(input, 1024);
    const auto span = std::ptrdiff_t(text.size()) + 3;
    const std::ptrdiff_t start = startDraw % span - 1; // -1 to one past the end
    const std::ptrdiff_t length = lengthDraw % span;   // negative: to the end

    require(FindText(text, search, start, length, options) ==
            plainFind(text, search, start, length, options));

    // Replace All, replacing in a copy one match at a time.
    std::u16string replaced = text;
    std::vector<std::ptrdiff_t> offsets;
    std::ptrdiff_t from = start;
    for (std::ptrdiff_t at; (at = plainFind(replaced, search, from, -1, options)) >= 0;) {
        offsets.push_back(at);
        replaced.replace(std::size_t(at), search.size(), replacement);
        from = at + std::ptrdiff_t(replacement.size());
    }
    const ReplaceAllResult result = ReplaceAllFrom(text, search, replacement, start, options);
    require(result.text == replaced);
    require(result.offsets == offsets);
    return 0;
}
