#include "documentfile.h"

#include <algorithm>

namespace brevlin {

namespace {

// `text` with each line break (CR LF, CR or LF) replaced by `lineEnd`; when `endLastLine` is
// set, a last line that lacks a break gets one too.
std::u16string withLineEnds(std::u16string_view text, std::u16string_view lineEnd, bool endLastLine)
{
    // Counted first and written through a pointer: on documents of megabytes, a string grown
    // one character at a time costs several times the two scans.
    std::size_t breaks = 0;
    std::size_t crLfs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++breaks;
        } else if (text[i] == u'\r') {
            ++breaks;
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++crLfs;
                ++i;
            }
        }
    }
    const bool endLast =
        endLastLine && !text.empty() && text.back() != u'\n' && text.back() != u'\r';
    std::u16string out(text.size() - breaks - crLfs + (breaks + endLast) * lineEnd.size(), u'\0');
    char16_t *o = out.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            o = std::copy(lineEnd.begin(), lineEnd.end(), o);
        } else {
            *o++ = c;
        }
    }
    if (endLast)
        std::copy(lineEnd.begin(), lineEnd.end(), o);
    return out;
}

} // namespace

std::size_t EditorTextInto(std::string_view bytes, Encoding encoding, char16_t *out)
{
    // Every line break ends up no longer than it was, so they are turned into "\n" in place.
    const std::size_t length = DecodeInto(bytes, encoding, out);
    char16_t *o = out;
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = out[i];
        if (c == u'\r') {
            if (i + 1 < length && out[i + 1] == u'\n')
                ++i;
            *o++ = u'\n';
        } else {
            *o++ = c;
        }
    }
    return std::size_t(o - out);
}

std::u16string EditorTextFromBytes(std::string_view bytes, Encoding encoding)
{
    std::u16string text(bytes.size() + 1, u'\0');
    text.resize(EditorTextInto(bytes, encoding, text.data()));
    return text;
}

std::string DocumentBytes(std::u16string_view text, Encoding &encoding)
{
    const std::u16string lines = withLineEnds(text, u"\r\n", true);
    encoding = EncodingToWrite(lines, encoding);
    bool lossless = true;
    std::string bytes = Encode(lines, encoding, &lossless);
    if (!lossless) {
        encoding = Encoding{Encoding::Utf8, false};
        bytes = Encode(lines, encoding);
    }
    return bytes;
}

} // namespace brevlin
