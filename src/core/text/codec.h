#pragma once

// Documents are bytes. A document is read
// - as UTF-32 when it starts with a UTF-32 byte-order mark (FF FE 00 00 little-endian,
//   00 00 FE FF big-endian), as UTF-16 when it starts with a UTF-16 one (FF FE, FE FF);
// - without a mark, as UTF-32 or UTF-16 where libxml2 takes its first four bytes for "<" in
//   UTF-32 (3C 00 00 00, 00 00 00 3C) or "<?" in UTF-16 (3C 00 3F 00, 00 3C 00 3F);
// - as UTF-8 when its bytes are valid UTF-8 holding at least one multi-byte sequence (or
//   starting with a UTF-8 byte-order mark);
// - otherwise as Windows-1252.
// A UTF-16 document with an odd number of bytes, and a UTF-32 one whose length is no multiple
// of four or which holds a value that is no character, cannot be read (EncodingRefusal).
// Every other decoding round-trips the bytes it is chosen for: UTF-16 keeps unpaired
// surrogates as they are, and the five bytes that Windows-1252 leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same value and back.

#include <cstddef>
#include <string>
#include <string_view>

namespace brevlin {

struct Encoding
{
    enum Kind
    {
        Windows1252,
        Utf8,
        Utf16LE,
        Utf16BE,
        Utf32LE,
        Utf32BE
    };
    Kind kind = Windows1252;
    bool byteOrderMark = false; // the file starts with the encoding's mark (not Windows1252)

    bool isUtf8() const { return kind == Utf8; }
    bool isUtf16() const { return kind == Utf16LE || kind == Utf16BE; }
    bool isUtf32() const { return kind == Utf32LE || kind == Utf32BE; }
    bool isBigEndian() const { return kind == Utf16BE || kind == Utf32BE; }
    // Bytes per code unit: 4 for UTF-32, 2 for UTF-16, else 1.
    std::size_t unitSize() const { return isUtf32() ? 4 : isUtf16() ? 2 : 1; }
    friend bool operator==(const Encoding &, const Encoding &) = default;
};

// Length (1 to 4) of the well-formed UTF-8 sequence that starts at the 0-based index `i` of
// `bytes` (i < bytes.size()), or 0 when the bytes there are not one.
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i);

struct Utf8Sequence
{
    std::size_t length; // 1 to 4; 0 when the bytes are not a well-formed sequence
    char32_t codePoint; // the byte's own value when length is 0
};

// The UTF-8 sequence that starts at the 0-based index `i` of `bytes` (i < bytes.size()).
Utf8Sequence utf8SequenceAt(std::string_view bytes, std::size_t i);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// The encoding a document's bytes are read in, by the rule above.
Encoding DetectEncoding(std::string_view bytes);

// The UTF-16 or UTF-32 encoding that the first bytes announce by the rule above (a mark, or
// "<" or "<?" as libxml2 looks for them), or Windows-1252 when they announce none. Reads at
// most four bytes.
Encoding DetectWideEncoding(std::string_view bytes);

// Why `bytes` cannot be read in `encoding`, their DetectEncoding, as words to follow the
// document's name and a colon ("its last character is cut short (UTF-16 with an odd number of
// bytes)"); empty when they can be.
std::string EncodingRefusal(std::string_view bytes, Encoding encoding);

// Decodes a document's bytes; a byte-order mark is not part of the text. A last incomplete
// code unit, and a UTF-32 value that is no character, decode to U+FFFD.
std::u16string Decode(std::string_view bytes, Encoding encoding);

// Decode written into `out`, which has room for bytes.size() + 1 units; returns the number of
// units written.
std::size_t DecodeInto(std::string_view bytes, Encoding encoding, char16_t *out);

// The encoding `text` is written in: `encoding`, but with a byte-order mark for UTF-16 text
// that does not start with "<?" and UTF-32 text that does not start with "<", since without
// the mark nothing would tell a reader what those bytes are.
Encoding EncodingToWrite(std::u16string_view text, Encoding encoding);

// Encodes text in the encoding, byte-order mark included when the encoding has one.
// A character that Windows-1252 cannot hold is written as "?" and `lossless` (when given) is
// set to false; otherwise it is set to true. An unpaired surrogate, which neither UTF-8 nor
// UTF-32 can hold, is written as U+FFFD there.
std::string Encode(std::u16string_view text, Encoding encoding, bool *lossless = nullptr);

// The Unicode character that a Windows-1252 byte stands for.
char16_t windows1252ToUnicode(unsigned char byte);

// The Windows-1252 byte for a character, or -1 when the code page has none.
int unicodeToWindows1252(char16_t c);

// UTF-8 <-> UTF-16 for text already known to be valid (Decode and Encode use these).
std::u16string utf8ToUtf16(std::string_view bytes);
std::string utf16ToUtf8(std::u16string_view text);
// How many bytes utf16ToUtf8 gives for `text`, and those bytes written at `out`, which has room
// for them; returns the end of what it wrote.
std::size_t utf8Length(std::u16string_view text);
char *utf16ToUtf8Into(std::u16string_view text, char *out);

} // namespace brevlin
