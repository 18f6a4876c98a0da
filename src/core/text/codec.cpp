/*
 * Converts between bytes and UTF-16 text and guesses the encoding of unknown bytes. DetectEncoding
 * tries the wide encodings, then UTF-8, and falls back to Windows-1252; its result selects the
 * helper that DecodeInto or Encode runs. The byte order marks serve detection, decoding and
 * encoding alike, and utf8SequenceLength decides for all the UTF-8 readers what is well formed.
 * The "Into" functions write to a buffer without checking its size, so the caller must provide the
 * room first.
 */
#include "codec.h"

#include "asciistretch.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace brevlin {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";
// The sv suffix keeps the zero bytes. Built from a plain literal, the view would end at the first
// zero and equal the UTF-16 mark.
constexpr std::string_view kUtf32LEBom = "\xFF\xFE\0\0"sv;
constexpr std::string_view kUtf32BEBom = "\0\0\xFE\xFF"sv;

std::string_view byteOrderMark(Encoding::Kind kind)
{
    switch (kind) {
    case Encoding::Utf8:
        return kUtf8Bom;
    case Encoding::Utf16LE:
        return kUtf16LEBom;
    case Encoding::Utf16BE:
        return kUtf16BEBom;
    case Encoding::Utf32LE:
        return kUtf32LEBom;
    case Encoding::Utf32BE:
        return kUtf32BEBom;
    // Has no mark, so the result is empty; callers must test for that, because all strings start
    // with an empty view.
    case Encoding::Windows1252:
        break;
    }
    return {};
}

// The value of the 4-byte unit at `at`.
char32_t utf32At(std::string_view bytes, std::size_t at, bool bigEndian)
{
    char32_t value = 0;
    // Gathers the most significant byte first, which is the last of the four in little-endian
    // order: 41 00 00 00 gives 0x41. Four bytes must be present from `at`.
    for (std::size_t k = 0; k < 4; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? k : 3 - k)]);
        value = value << 8 | byte;
    }
    return value;
}

bool isCharacter(char32_t value)
{
    // The surrogate range is excluded because its values are only halves of UTF-16 pairs.
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

// Writes the character `cp` (a value past U+FFFF as a surrogate pair) at `out`; returns the
// position after it.
char16_t *putUtf16(char32_t cp, char16_t *out)
{
    if (cp >= 0x10000) {
        // The remaining 20 bits are split into two tens: U+1F600 leaves 0xF600, giving 0xD83D and
        // 0xDE00.
        cp -= 0x10000;
        *out++ = char16_t(0xD800 + (cp >> 10));
        *out++ = char16_t(0xDC00 + (cp & 0x3FF));
    } else {
        *out++ = char16_t(cp);
    }
    return out;
}

// The character at index `i` of `text`, a surrogate pair taken whole (then `i` moves to its
// second half); an unpaired surrogate is `unpaired`.
char32_t characterAt(std::u16string_view text, std::size_t &i, char32_t unpaired)
{
    const char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
        // Leaves the index on the second half, so the caller's own ++i steps past the whole pair.
        ++i;
        // Reverses putUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((c - 0xD800) << 10) + (text[i] - 0xDC00);
    }
    return c >= 0xD800 && c <= 0xDFFF ? unpaired : c;
}

std::size_t utf32Into(std::string_view bytes, bool bigEndian, char16_t *out)
{
    char16_t *o = out;
    std::size_t at = 0;
    for (; at + 4 <= bytes.size(); at += 4) {
        const char32_t value = utf32At(bytes, at, bigEndian);
        o = putUtf16(isCharacter(value) ? value : 0xFFFD, o);
    }
    // One to three leftover bytes become a single replacement character instead of vanishing.
    if (at < bytes.size())
        *o++ = 0xFFFD;
    return std::size_t(o - out);
}

void appendUtf32(std::string &out, std::u16string_view text, bool bigEndian)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An unpaired surrogate is written as U+FFFD, since UTF-32 has no form for it.
        const char32_t cp = characterAt(text, i, 0xFFFD);
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(char(cp >> (bigEndian ? 24 - 8 * k : 8 * k)));
    }
}

// Windows-1252 0x80..0x9F; the unassigned five keep their C1 value for a lossless round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

std::size_t utf16Into(std::string_view bytes, bool bigEndian, char16_t *out)
{
    // Units are copied without pairing surrogates, so unpaired ones reach the text as they are.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        out[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    }
    if (bytes.size() % 2 == 0)
        return units;
    // The odd last byte is half a unit and shows up as a replacement character.
    out[units] = 0xFFFD;
    return units + 1;
}

void appendUtf16(std::string &out, std::u16string_view text, bool bigEndian)
{
    std::size_t o = out.size();
    // Grows the string once and fills it by index, after whatever mark it already holds.
    out.resize(o + 2 * text.size());
    for (char16_t c : text) {
        const char high = char(c >> 8), low = char(c & 0xFF);
        out[o++] = bigEndian ? high : low;
        out[o++] = bigEndian ? low : high;
    }
}

} // namespace

// Returns the length of the well-formed sequence starting at `i`, or 0 when it is malformed or cut
// short. `i` must be inside `bytes`, as the lead byte is read unchecked.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80)
        return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0)
            lo = 0xA0; // no overlong forms
        if (lead == 0xED)
            hi = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Must come before the bytes after the lead are read: E2 82 at the end of the input announces
    // three bytes and has two.
    if (i + len > bytes.size())
        return 0;
    if (b(i + 1) < lo || b(i + 1) > hi)
        return 0;
    // Starts at the third byte, as the second has passed its narrower range already.
    for (std::size_t k = 2; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
    }
    return len;
}

Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t i)
{
    const std::size_t len = utf8SequenceLength(bytes, i);
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Strips the length bits from the lead; each further byte adds six bits. E2 82 AC gives 2,
    // then 0x82, then 0x20AC. For a malformed sequence the length is 0 and the value is the raw
    // byte, so the caller has to advance by itself.
    char32_t cp = len <= 1   ? lead
                  : len == 2 ? (lead & 0x1F)
                  : len == 3 ? (lead & 0x0F)
                             : (lead & 0x07);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    return {len, cp};
}

bool isValidUtf8(std::string_view bytes)
{
    // Empty input counts as valid.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = utf8SequenceLength(bytes, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

Encoding DetectWideEncoding(std::string_view bytes)
{
    // The UTF-32 marks first: FF FE also starts the UTF-32 one.
    for (const Encoding::Kind kind :
         {Encoding::Utf32LE, Encoding::Utf32BE, Encoding::Utf16LE, Encoding::Utf16BE}) {
        if (bytes.starts_with(byteOrderMark(kind)))
            return {kind, true};
    }
    // Without a mark, the zero bytes around a leading "<" show the unit size and byte order.
    // UTF-16 needs "<?" here, so markup starting with another tag is not recognised as UTF-16;
    // EncodingToWrite relies on the same patterns.
    if (bytes.starts_with("<\0\0\0"sv))
        return {Encoding::Utf32LE, false};
    if (bytes.starts_with("\0\0\0<"sv))
        return {Encoding::Utf32BE, false};
    if (bytes.starts_with("<\0?\0"sv))
        return {Encoding::Utf16LE, false};
    if (bytes.starts_with("\0<\0?"sv))
        return {Encoding::Utf16BE, false};
    return {};
}

std::string EncodingRefusal(std::string_view bytes, Encoding encoding)
{
    const std::size_t unit = encoding.unitSize();
    // Single-byte units can neither be cut short nor hold an impossible value here, so UTF-8 and
    // Windows-1252 are not refused.
    if (unit == 1)
        return {};
    // Comes before the loop, which reads four bytes at a time and depends on a whole number of
    // units.
    if (bytes.size() % unit != 0)
        return encoding.isUtf16() ? "its last character is cut short (UTF-16 with an odd number "
                                    "of bytes)"
                                  : "its last character is cut short (UTF-32 with a number of "
                                    "bytes that is no multiple of four)";
    // UTF-16 is checked for its length only. The reported offset counts from the start of `bytes`,
    // a mark included.
    for (std::size_t at = 0; encoding.isUtf32() && at < bytes.size(); at += 4) {
        const char32_t value = utf32At(bytes, at, encoding.isBigEndian());
        if (!isCharacter(value)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "it holds 0x%08X at byte %zu, which is no UTF-32 character",
                          unsigned(value), at);
            return text;
        }
    }
    return {};
}

Encoding DetectEncoding(std::string_view bytes)
{
    // The kind Windows1252 stands for "nothing found" here, as in the default Encoding.
    if (const Encoding wide = DetectWideEncoding(bytes); wide.kind != Encoding::Windows1252)
        return wide;
    const bool bom = bytes.starts_with(kUtf8Bom);
    bool multiByte = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = utf8SequenceLength(bytes, i);
        // A single malformed sequence makes the whole input Windows-1252, even after a UTF-8 mark.
        if (len == 0)
            return {};
        multiByte = multiByte || len > 1;
        i += len;
    }
    // Asked before multiByte, because the mark is itself a three-byte sequence and would otherwise
    // be reported as UTF-8 without a mark.
    if (bom)
        return {Encoding::Utf8, true};
    // Pure ASCII reads the same in both encodings and is reported as Windows-1252.
    return multiByte ? Encoding{Encoding::Utf8, false} : Encoding{};
}

char16_t windows1252ToUnicode(unsigned char byte)
{
    // Outside this range a byte equals its code point; inside it the table decides, so 0x80
    // becomes U+20AC.
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int unicodeToWindows1252(char16_t c)
{
    // 0x80 to 0x9F are not passed through, as most of these bytes mean other characters. The table
    // search still finds the five that map to themselves, such as U+0081.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t k = 0; k < kHighControls.size(); ++k) {
        if (kHighControls[k] == c)
            return int(0x80 + k);
    }
    return -1;
}

namespace {

// UTF-8 to UTF-16 into `out`, which has room for bytes.size() units; returns the units written.
std::size_t utf8Into(std::string_view bytes, char16_t *out)
{
    // One unit per byte is enough room: four bytes give at most two units, and shorter sequences
    // give one.
    char16_t *o = out;
    for (std::size_t i = 0; i < bytes.size();) {
        // A malformed byte is not expected for valid input; it keeps its Latin-1 value.
        const auto [len, cp] = utf8SequenceAt(bytes, i);
        o = putUtf16(cp, o);
        // A malformed byte has length 0; stepping by at least one keeps the loop from standing
        // still.
        i += std::max<std::size_t>(len, 1);
    }
    return std::size_t(o - out);
}

} // namespace

std::u16string utf8ToUtf16(std::string_view bytes)
{
    // Sized for the worst case, then cut to what was written. A leading mark stays in the text as
    // U+FEFF, whereas DecodeInto removes it.
    std::u16string out(bytes.size(), u'\0');
    out.resize(utf8Into(bytes, out.data()));
    return out;
}

// Counts the bytes utf16ToUtf8Into will write. The two must agree on each character, including
// three bytes for an unpaired surrogate, or the buffer sized from this count will not fit.
std::size_t utf8Length(std::u16string_view text)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t stretchEnd = AsciiStretchEnd(text, i);
        length += stretchEnd - i;
        i = stretchEnd;
        // Up to eight units go one at a time before the fast path is tried again; this also
        // guarantees progress when the stretch is empty. A surrogate pair at the end may carry `i`
        // one past `until`, but not past the text.
        for (const std::size_t until = std::min(text.size(), i + 8); i < until; ++i) {
            const char32_t cp = characterAt(text, i, 0xFFFD);
            length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        }
    }
    return length;
}

char *utf16ToUtf8Into(std::u16string_view text, char *out)
{
    for (std::size_t i = 0; i < text.size();) {
        // Advances `out` as well, through its reference parameter.
        i = AsciiStretchInto(text, i, out);
        for (const std::size_t until = std::min(text.size(), i + 8); i < until; ++i) {
            const char32_t cp = characterAt(text, i, 0xFFFD);
            // U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82
            // AC.
            if (cp < 0x80) {
                *out++ = char(cp);
            } else if (cp < 0x800) {
                *out++ = char(0xC0 | (cp >> 6));
                *out++ = char(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                *out++ = char(0xE0 | (cp >> 12));
                *out++ = char(0x80 | ((cp >> 6) & 0x3F));
                *out++ = char(0x80 | (cp & 0x3F));
            } else {
                *out++ = char(0xF0 | (cp >> 18));
                *out++ = char(0x80 | ((cp >> 12) & 0x3F));
                *out++ = char(0x80 | ((cp >> 6) & 0x3F));
                *out++ = char(0x80 | (cp & 0x3F));
            }
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text)
{
    // Measured first, so the string has its exact size and needs no trimming.
    std::string out(utf8Length(text), '\0');
    utf16ToUtf8Into(text, out.data());
    return out;
}

std::size_t DecodeInto(std::string_view bytes, Encoding encoding, char16_t *out)
{
    // Removes a mark only if it belongs to the given kind, and looks at the bytes rather than the
    // byteOrderMark flag. The test for an empty mark covers Windows-1252.
    if (const std::string_view mark = byteOrderMark(encoding.kind);
        !mark.empty() && bytes.starts_with(mark))
        bytes.remove_prefix(mark.size());
    if (encoding.isUtf32())
        return utf32Into(bytes, encoding.isBigEndian(), out);
    if (encoding.isUtf16())
        return utf16Into(bytes, encoding.isBigEndian(), out);
    if (encoding.isUtf8())
        return utf8Into(bytes, out);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
    return bytes.size();
}

std::u16string Decode(std::string_view bytes, Encoding encoding)
{
    // No branch of DecodeInto writes more units than there are bytes, so this holds the result
    // before it is cut to length.
    std::u16string out(bytes.size() + 1, u'\0');
    out.resize(DecodeInto(bytes, encoding, out.data()));
    return out;
}

Encoding EncodingToWrite(std::u16string_view text, Encoding encoding)
{
    // Adds a mark where DetectWideEncoding could not recognise the text without one, which
    // includes empty text. A mark already requested is kept, and the other encodings pass
    // unchanged.
    if ((encoding.isUtf16() && !text.starts_with(u"<?")) ||
        (encoding.isUtf32() && !text.starts_with(u"<")))
        encoding.byteOrderMark = true;
    return encoding;
}

// Writes a mark only if the flag asks for it, so EncodingToWrite has to be applied beforehand
// where detection matters. `lossless` may be null.
std::string Encode(std::u16string_view text, Encoding encoding, bool *lossless)
{
    bool ok = true;
    std::string out;
    if (encoding.byteOrderMark)
        out = byteOrderMark(encoding.kind);
    if (encoding.isUtf32()) {
        out.reserve(out.size() + 4 * text.size());
        appendUtf32(out, text, encoding.isBigEndian());
    } else if (encoding.isUtf16()) {
        appendUtf16(out, text, encoding.isBigEndian());
    } else if (encoding.isUtf8()) {
        out += utf16ToUtf8(text);
    } else {
        // Overwrites from index 0, which is right because this encoding has no mark and `out` is
        // still empty.
        out.resize(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int byte = unicodeToWindows1252(text[i]);
            ok = ok && byte >= 0;
            out[i] = byte >= 0 ? char(byte) : '?';
        }
    }
    if (lossless)
        *lossless = ok;
    return out;
}

} // namespace brevlin
