#include "documentfile.h"

namespace brevlin {

namespace {

// `text` with each line break (CR LF, CR or LF) replaced by `lineEnd`; when `endLastLine` is
// set, a last line that lacks a break gets one too.
std::u16string withLineEnds(std::u16string_view text, std::u16string_view lineEnd, bool endLastLine)
{
    std::u16string out;
    out.reserve(text.size() + text.size() / 32 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += lineEnd;
        } else {
            out.push_back(c);
        }
    }
    if (endLastLine && !text.empty() && text.back() != u'\n' && text.back() != u'\r')
        out += lineEnd;
    return out;
}

} // namespace

std::u16string EditorTextFromBytes(std::string_view bytes, Encoding encoding)
{
    return withLineEnds(Decode(bytes, encoding), u"\n", false);
}

std::string DocumentBytes(std::u16string_view text, Encoding &encoding)
{
    const std::u16string lines = withLineEnds(text, u"\r\n", true);
    bool lossless = true;
    std::string bytes = Encode(lines, encoding, &lossless);
    if (!lossless) {
        encoding = Encoding{Encoding::Utf8, false};
        bytes = Encode(lines, encoding);
    }
    return bytes;
}

} // namespace brevlin
