/*
 * Turns text or the bytes of a file name into one line, with control characters and separators
 * escaped. ReadableName splits its bytes into well-formed UTF-8 stretches, which pass through
 * ReadableLine as UTF-16, and stray bytes, which it escapes one at a time.
 */
#include "check/readableline.h"

#include "text/codec.h"

#include <limits>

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

template <typename String> void appendEscape(String &out, char16_t c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    using Unit = typename String::value_type;
    const bool wide = c > 0xFF;
    out += Unit('\\');
    out += Unit(wide ? 'u' : 'x');
    for (int shift = wide ? 12 : 4; shift >= 0; shift -= 4)
        out += Unit(kHex[(c >> shift) & 0xF]);
}

} // namespace

std::u16string ReadableLine(std::u16string_view text, std::size_t maxLength)
{
    std::u16string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested before the character is written: with a limit of 3, "abc" stays whole and "abcd"
        // becomes "abc…".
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

std::string ReadableName(std::string_view name)
{
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t end = i;
        while (end < name.size()) {
            const std::size_t length = utf8SequenceLength(name, end);
            if (length == 0)
                break;
            end += length;
        }
        if (end > i) {
            out += utf16ToUtf8(ReadableLine(utf8ToUtf16(name.substr(i, end - i)),
                                            std::numeric_limits<std::size_t>::max()));
            i = end;
        } else {
            appendEscape(out, static_cast<unsigned char>(name[i++]));
        }
    }
    return out;
}

} // namespace brevlin
