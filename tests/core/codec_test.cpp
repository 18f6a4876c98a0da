/*
 * Checks how bytes become UTF-16 text and return to the same bytes. DetectEncoding picks an
 * encoding, EncodingRefusal words what is wrong with the bytes, Decode makes the text and Encode
 * writes it back. Where the encoding could not be recognised again, EncodingToWrite first asks for
 * a mark. Encoding{} is Windows-1252 without a mark, also the answer when nothing else fits. The
 * tests share no state.
 */
#include "text/codec.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

TEST(Codec, DetectionPrefersUtf8OnlyWhenItHoldsAMultiByteSequenceOrABom)
{
    // Pure ASCII reads the same in UTF-8 and Windows-1252, so the default is kept.
    EXPECT_EQ(DetectEncoding("plain ascii"), Encoding{});
    EXPECT_EQ(DetectEncoding("caf\xC3\xA9"), (Encoding{Encoding::Utf8, false}));
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBFplain"), (Encoding{Encoding::Utf8, true}));
    EXPECT_EQ(DetectEncoding("caf\xE9"), Encoding{});          // Latin-1 byte
    // This and the next two have the shape of UTF-8 but spell values it forbids, so looking at
    // lead and continuation bytes alone is not enough.
    EXPECT_EQ(DetectEncoding("\xC0\xAF"), Encoding{});         // overlong
    EXPECT_EQ(DetectEncoding("\xED\xA0\x80"), Encoding{});     // surrogate
    EXPECT_EQ(DetectEncoding("\xF4\x90\x80\x80"), Encoding{}); // past U+10FFFF
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBF\xE9"), Encoding{}); // a BOM, then not UTF-8
}

TEST(Codec, Utf16AndUtf32AreToldByTheirMarkOrByTheirFirstCharactersAsLibxml2TellsThem)
{
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes, at which a plain literal would end. FF FE opens both the
    // UTF-16LE and the UTF-32LE mark, so the two bytes after it matter before UTF-16 is chosen.
    const struct
    {
        std::string bytes;
        Encoding encoding;
    } cases[] = {
        {"\xFF\xFE<\0p\0"s, {Encoding::Utf16LE, true}},
        {"\xFE\xFF\0<\0p"s, {Encoding::Utf16BE, true}},
        {"\xFF\xFE"s, {Encoding::Utf16LE, true}},
        {"<\0?\0x\0"s, {Encoding::Utf16LE, false}},
        {"\0<\0?\0x"s, {Encoding::Utf16BE, false}},
        {"\xFF\xFE\0\0<\0\0\0"s, {Encoding::Utf32LE, true}},
        {"\0\0\xFE\xFF\0\0\0<"s, {Encoding::Utf32BE, true}},
        {"<\0\0\0p\0\0\0"s, {Encoding::Utf32LE, false}},
        {"\0\0\0<\0\0\0p"s, {Encoding::Utf32BE, false}},
        {"<\0p\0"s, {}}, // "<" alone does not tell UTF-16: bytes as they are
        {"<?xml"s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(DetectEncoding(c.bytes), c.encoding);
        EXPECT_EQ(DetectWideEncoding(c.bytes), c.encoding);
        // An empty string means that the bytes are accepted.
        EXPECT_EQ(EncodingRefusal(c.bytes, c.encoding), "");
    }
}

TEST(Codec, CutUtf16AndUtf32AndUtf32ThatIsNoCharacterAreRefused)
{
    using namespace std::string_literals;
    const std::string oddUtf16 =
        "its last character is cut short (UTF-16 with an odd number of bytes)";
    // Offsets count from the first byte, mark included: the UTF-32BE case has its mark in bytes 0
    // to 3, so the surrogate D800 is at byte 4. 0x00110000 is one past the last character,
    // U+10FFFF.
    const struct
    {
        std::string bytes;
        std::string refusal;
    } cases[] = {
        {"\xFF\xFE<\0p"s, oddUtf16},
        {"\0<\0?\0"s, oddUtf16},
        {"\xFF\xFE\0\0<\0\0"s, "its last character is cut short (UTF-32 with a number of "
                               "bytes that is no multiple of four)"},
        {"<\0\0\0\0\0\x11\0"s, "it holds 0x00110000 at byte 4, which is no UTF-32 character"},
        {"\0\0\xFE\xFF\0\0\xD8\0"s, "it holds 0x0000D800 at byte 4, which is no UTF-32 character"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(EncodingRefusal(c.bytes, DetectEncoding(c.bytes)), c.refusal);
    }
}

// Every byte string comes back exactly in the encoding detected for it.
TEST(Codec, EveryDetectedEncodingRoundTripsTheBytes)
{
    using namespace std::string_literals;
    // Bytes without a character in Windows-1252, such as 81, and lone halves of surrogate pairs
    // have to pass through the text unchanged, or they could not come back.
    const std::string cases[] = {
        "\xFF\xFE<\0\xE9\0\x3D\xD8\xD6\xDC"s,  // UTF-16LE: a letter and a surrogate pair
        "\xFE\xFF\0<\0\xE9\xD8\x3D\xDC\xD6"s,  // UTF-16BE: the same
        "\xFF\xFE\x00\xD8\x41\0\x00\xDC"s,     // unpaired surrogates stay as they are
        "\xFE\xFF\xFF\xFE\0\r\0\n"s,           // a second mark is text
        "<\0?\0\xE9\0\r\0\n\0"s,               // UTF-16LE without a mark
        "\0<\0?\0\xE9\0\r\0\n"s,               // UTF-16BE without a mark
        "\xFF\xFE\0\0<\0\0\0\xD6\xF4\x01\0"s,  // UTF-32LE: a character past U+FFFF
        "\0\0\xFE\xFF\0\x01\xF4\xD6\0\0\0\n"s, // UTF-32BE
        "<\0\0\0\n\0\0\0"s,                    // UTF-32LE without a mark
        "\xEF\xBB\xBF\xEF\xBB\xBF"s,
        "\0\x81\x8D\x8F\x90\x9D\xFF"s,
    };
    for (const std::string &bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const Encoding encoding = DetectEncoding(bytes);
        bool lossless = false;
        EXPECT_EQ(Encode(Decode(bytes, encoding), encoding, &lossless), bytes);
        EXPECT_TRUE(lossless);
    }
    // The mark is not part of the text; D83D DCD6 is the pair for U+1F4D6.
    EXPECT_EQ(Decode("\xFE\xFF\0<\xD8\x3D\xDC\xD6"s, {Encoding::Utf16BE, true}), u"<\U0001F4D6");
    // Decode does not fail on cut input: the single byte left over becomes U+FFFD.
    EXPECT_EQ(Decode("<\0p"s, {Encoding::Utf16LE, false}), u"<\uFFFD");
    // One U+FFFD stands for the value 0x110000 and one for the lone last byte.
    EXPECT_EQ(Decode("<\0\0\0\0\0\x11\0p"s, {Encoding::Utf32LE, false}), u"<\uFFFD\uFFFD");
}

// Without a mark, only the first characters tell UTF-16 or UTF-32: text that does not start
// with them is written with a mark, so that it is read back in its encoding.
TEST(Codec, WideTextThatCouldNotBeToldWithoutAMarkGetsOne)
{
    using namespace std::string_literals;
    // "<?" in UTF-16 and "<" in UTF-32 are recognised without a mark; the other wide texts gain
    // one although their encoding asks for none.
    const struct
    {
        std::u16string text;
        Encoding encoding;
        std::string bytes;
    } cases[] = {
        {u"<?", {Encoding::Utf16LE, false}, "<\0?\0"s},
        {u"<p", {Encoding::Utf16LE, false}, "\xFF\xFE<\0p\0"s},
        {u"<p", {Encoding::Utf16BE, false}, "\xFE\xFF\0<\0p"s},
        {u"<", {Encoding::Utf32BE, false}, "\0\0\0<"s},
        {u"p", {Encoding::Utf32LE, false}, "\xFF\xFE\0\0p\0\0\0"s},
        {u"p", {Encoding::Utf8, false}, "p"s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Encode(c.text, EncodingToWrite(c.text, c.encoding)), c.bytes);
        // ASCII in UTF-8 without a mark is detected as Encoding{}, so the kind would not match
        // below.
        if (c.encoding.unitSize() == 1)
            continue;
        EXPECT_EQ(DetectEncoding(c.bytes).kind, c.encoding.kind);
        EXPECT_EQ(Decode(c.bytes, DetectEncoding(c.bytes)), c.text);
    }
}

TEST(Codec, Windows1252RoundTripsEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    const std::u16string text = Decode(all, Encoding{});
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0x80], u'\u20AC');
    EXPECT_EQ(text[0x92], u'\u2019');
    EXPECT_EQ(text[0x81], u'\u0081');
    EXPECT_EQ(text[0xA0], u'\u00A0');
    bool lossless = false;
    EXPECT_EQ(Encode(text, Encoding{}, &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Codec, Utf8RoundTripsWithAndWithoutBom)
{
    const std::string body = "caf\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x93\x96";
    for (bool bom : {false, true}) {
        const std::string bytes = (bom ? "\xEF\xBB\xBF" : "") + body;
        const Encoding enc = DetectEncoding(bytes);
        ASSERT_TRUE(enc.isUtf8());
        const std::u16string text = Decode(bytes, enc);
        // Both passes give the same text; the mark is remembered in enc alone, from which Encode
        // restores it.
        EXPECT_EQ(text, u"caf\u00E9 \u2019 \U0001F4D6");
        EXPECT_EQ(Encode(text, enc), bytes);
    }
}

TEST(Codec, Windows1252ReportsCharactersItCannotHold)
{
    // Starts true, so that Encode has to clear it.
    bool lossless = true;
    EXPECT_EQ(Encode(u"a\u4E2Db", Encoding{}, &lossless), "a?b");
    EXPECT_FALSE(lossless);
}

} // namespace
} // namespace brevlin
