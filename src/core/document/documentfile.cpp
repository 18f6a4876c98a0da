#include "documentfile.h"

#include "memory/hugepages.h"
#include "text/asciistretch.h"

#include <algorithm>
#include <future>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brevlin {

namespace {

// Documents of this many bytes, or text of this many units, and more are decoded and encoded
// in two halves at once.
constexpr std::size_t kHalvesFrom = std::size_t(4) << 20;

// Where `text` is cut in two halves: after the first line feed from its middle on, so that no
// line break or character straddles the cut; 0 when it is too short or has none.
template <typename Char> std::size_t halfway(std::basic_string_view<Char> text)
{
    if (text.size() < kHalvesFrom)
        return 0;
    const std::size_t feed = text.find(Char('\n'), text.size() / 2);
    return feed == text.npos ? 0 : feed + 1;
}

// Copies the bytes from `i` on while they are ASCII other than a carriage return, each as its
// unit, sixteen at a time; returns where it stopped. Such bytes are nearly all of a document.
std::size_t plainBytesInto(std::string_view bytes, std::size_t i, char16_t *&o)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= bytes.size(); i += 16, o += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.data() + i));
        // A byte over 0x7F has its top bit set; so does the comparison's result for a CR.
        if (_mm_movemask_epi8(_mm_or_si128(chunk, _mm_cmpeq_epi8(chunk, cr))) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o + 8), _mm_unpackhi_epi8(chunk, zero));
    }
#else
    (void)bytes;
    (void)o;
#endif
    return i;
}

// EditorTextInto for Windows-1252 and UTF-8 without a byte-order mark. Decoded and the breaks
// turned in one pass: on 12 MB the decoding and then a pass over the decoded text took three
// to six times as long.
std::size_t singleByteTextInto(std::string_view bytes, bool utf8, char16_t *out)
{
    char16_t *o = out;
    for (std::size_t i = 0; i < bytes.size();) {
        i = plainBytesInto(bytes, i, o);
        // The sixteen bytes that stopped it, one at a time.
        for (const std::size_t until = std::min(bytes.size(), i + 16); i < until;) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == '\r') {
                i += i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
                *o++ = u'\n';
            } else if (byte < 0x80 || !utf8) {
                *o++ = byte < 0x80 ? char16_t(byte) : windows1252ToUnicode(byte);
                ++i;
            } else {
                // A malformed byte keeps its Latin-1 value, as in Decode.
                const auto [length, codePoint] = utf8SequenceAt(bytes, i);
                if (codePoint >= 0x10000) {
                    *o++ = char16_t(0xD800 + ((codePoint - 0x10000) >> 10));
                    *o++ = char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
                } else {
                    *o++ = char16_t(codePoint);
                }
                i += std::max<std::size_t>(length, 1);
            }
        }
    }
    return std::size_t(o - out);
}

} // namespace

std::size_t EditorTextInto(std::string_view bytes, Encoding encoding, char16_t *out)
{
    if (encoding.unitSize() == 1) {
        const bool utf8 = encoding.isUtf8();
        if (utf8 && bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        const std::size_t cut = halfway(bytes);
        if (cut == 0)
            return singleByteTextInto(bytes, utf8, out);
        // A byte gives at most one unit, so the first half's text ends before `cut`: the second
        // half's is written from there, then moved up to it.
        std::future<std::size_t> second = std::async(std::launch::async, [&] {
            return singleByteTextInto(bytes.substr(cut), utf8, out + cut);
        });
        const std::size_t first = singleByteTextInto(bytes.substr(0, cut), utf8, out);
        const std::size_t length = second.get();
        std::copy(out + cut, out + cut + length, out + first);
        return first + length;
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
        const std::size_t end = FirstOf(text, start, u'\n', u'\r');
        f(text.substr(start, end - start));
        const bool crLf = end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n';
        start = end + (crLf ? 2 : 1);
    }
}

// `line` in Windows-1252 at `out`; returns the end, or null when the code page cannot hold one
// of its characters.
char *windows1252Into(std::u16string_view line, char *out)
{
    for (std::size_t i = 0; i < line.size();) {
        i = AsciiStretchInto(line, i, out);
        for (const std::size_t until = std::min(line.size(), i + 8); i < until; ++i) {
            const char16_t c = line[i];
            const int byte = c < 0x80 ? int(c) : unicodeToWindows1252(c);
            if (byte < 0)
                return nullptr;
            *out++ = char(byte);
        }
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
        const std::size_t cut = halfway(text);
        const std::u16string_view halves[2] = {text.substr(0, cut), text.substr(cut)};
        const auto eachHalf = [cut](const auto &f) {
            std::future<void> second;
            if (cut > 0)
                second = std::async(std::launch::async, f, 1);
            else
                f(1);
            f(0);
            if (second.valid())
                second.get();
        };
        std::size_t sizes[2] = {};
        eachHalf([&](int half) {
            forEachLine(halves[half], [&](std::u16string_view line) {
                sizes[half] += (utf8 ? utf8Length(line) : line.size()) + 2;
            });
        });
        const std::size_t size = mark.size() + sizes[0] + sizes[1];
        std::string bytes;
        bytes.reserve(size);
        AdviseHugePages(bytes.data(), size);
        bytes.resize(size);
        char *ends[2] = {std::copy(mark.begin(), mark.end(), bytes.data()),
                         bytes.data() + mark.size() + sizes[0]};
        eachHalf([&](int half) {
            forEachLine(halves[half], [&, &out = ends[half]](std::u16string_view line) {
                if (!out)
                    return;
                out = utf8 ? utf16ToUtf8Into(line, out) : windows1252Into(line, out);
                if (out) {
                    *out++ = '\r';
                    *out++ = '\n';
                }
            });
        });
        if (ends[0] && ends[1])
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
