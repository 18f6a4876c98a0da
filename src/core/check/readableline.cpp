#include "check/readableline.h"

namespace brevlin {
namespace {

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

void appendEscape(std::u16string &out, char16_t c)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    const bool wide = c > 0xFF;
    out += wide ? u"\\u" : u"\\x";
    for (int shift = wide ? 12 : 4; shift >= 0; shift -= 4)
        out += kHex[(c >> shift) & 0xF];
}

} // namespace

std::u16string ReadableLine(std::u16string_view text, std::size_t maxLength)
{
    std::u16string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (characters++ == maxLength) {
            out += u'…';
            break;
        }
        const char16_t c = text[i];
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            appendEscape(out, c);
            continue;
        }
        out += c;
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            out += text[++i];
    }
    return out;
}

} // namespace brevlin
