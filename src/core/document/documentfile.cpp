#include "documentfile.h"

#include "memory/hugepages.h"

#include <algorithm>

namespace brevlin {

std::size_t EditorTextInto(std::string_view bytes, Encoding encoding, char16_t *out)
{
    if (encoding.kind == Encoding::Windows1252) {
        // Decoded and the breaks turned in one pass: on 10 MB the decoding and then a pass over
        // the decoded text took three times as long.
        char16_t *o = out;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == '\r') {
                if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    ++i;
                *o++ = u'\n';
            } else {
                *o++ = byte < 0x80 ? char16_t(byte) : windows1252ToUnicode(byte);
            }
        }
        return std::size_t(o - out);
    }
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

namespace {

// Calls `f` with every line of `text` without its break (CR LF, CR or LF); a break at the very
// end starts no further line.
template <typename F> void forEachLine(std::u16string_view text, F &&f)
{
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        f(text.substr(start, end - start));
        const bool crLf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
    }
}

// `line` in Windows-1252 at `out`; returns the end, or null when the code page cannot hold one
// of its characters.
char *windows1252Into(std::u16string_view line, char *out)
{
    for (const char16_t c : line) {
        const int byte = c < 0x80 ? int(c) : unicodeToWindows1252(c);
        if (byte < 0)
            return nullptr;
        *out++ = char(byte);
    }
    return out;
}

} // namespace

std::string DocumentBytes(std::u16string_view text, Encoding &encoding)
{
    if (encoding.unitSize() == 1) {
        // Encoded line by line straight into bytes of the exact size: a copy of the text with
        // CR LF, then encoded, took 70 ms of the 100 ms that 10 MB cost that way.
        const bool utf8 = encoding.isUtf8();
        const std::string_view mark = utf8 && encoding.byteOrderMark ? "\xEF\xBB\xBF" : "";
        std::size_t size = mark.size();
        forEachLine(text, [&](std::u16string_view line) {
            size += (utf8 ? utf8Length(line) : line.size()) + 2;
        });
        std::string bytes;
        bytes.reserve(size);
        AdviseHugePages(bytes.data(), size);
        bytes.resize(size);
        char *out = std::copy(mark.begin(), mark.end(), bytes.data());
        forEachLine(text, [&](std::u16string_view line) {
            if (!out)
                return;
            out = utf8 ? utf16ToUtf8Into(line, out) : windows1252Into(line, out);
            if (out) {
                *out++ = '\r';
                *out++ = '\n';
            }
        });
        if (out)
            return bytes;
        encoding = Encoding{Encoding::Utf8, false};
        return DocumentBytes(text, encoding);
    }
    // UTF-16 and UTF-32: whether they need a mark depends on how the text with CR LF starts.
    std::size_t size = 0;
    forEachLine(text, [&](std::u16string_view line) { size += line.size() + 2; });
    std::u16string lines(size, u'\0');
    char16_t *out = lines.data();
    forEachLine(text, [&](std::u16string_view line) {
        out = std::copy(line.begin(), line.end(), out);
        *out++ = u'\r';
        *out++ = u'\n';
    });
    encoding = EncodingToWrite(lines, encoding);
    return Encode(lines, encoding);
}

} // namespace brevlin
