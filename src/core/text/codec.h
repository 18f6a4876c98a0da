#pragma once

// Documents are bytes. A document is read as UTF-16 when it starts with a UTF-16 byte-order
// mark (FF FE little-endian, FE FF big-endian) and has an even number of bytes; as UTF-8 when
// its bytes are valid UTF-8 holding at least one multi-byte sequence (or starting with a UTF-8
// byte-order mark); otherwise as Windows-1252. Every decoding round-trips every byte sequence
// it is chosen for: UTF-16 keeps unpaired surrogates as they are, and the five bytes that
// Windows-1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value and back.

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
        Utf16BE
    };
    Kind kind = Windows1252;
    bool byteOrderMark = false; // the file starts with EF BB BF, FF FE or FE FF (not Windows1252)

    bool isUtf8() const { return kind == Utf8; }
    bool isUtf16() const { return kind == Utf16LE || kind == Utf16BE; }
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

// Decodes a document's bytes; a byte-order mark is not part of the text. In UTF-16 a last odd
// byte, which DetectEncoding never leaves, decodes to U+FFFD.
std::u16string Decode(std::string_view bytes, Encoding encoding);

// Decode written into `out`, which has room for bytes.size() + 1 units; returns the number of
// units written.
std::size_t DecodeInto(std::string_view bytes, Encoding encoding, char16_t *out);

// Encodes text in the document's encoding, byte-order mark included when the encoding has one.
// A character that Windows-1252 cannot hold is written as "?" and `lossless` (when given) is
// set to false; otherwise it is set to true.
std::string Encode(std::u16string_view text, Encoding encoding, bool *lossless = nullptr);

// The Unicode character that a Windows-1252 byte stands for.
char16_t windows1252ToUnicode(unsigned char byte);

// The Windows-1252 byte for a character, or -1 when the code page has none.
int unicodeToWindows1252(char16_t c);

// UTF-8 <-> UTF-16 for text already known to be valid (Decode and Encode use these).
std::u16string utf8ToUtf16(std::string_view bytes);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace brevlin
