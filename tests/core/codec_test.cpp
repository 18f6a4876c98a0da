#include "text/codec.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

TEST(Codec, DetectionPrefersUtf8OnlyWhenItHoldsAMultiByteSequenceOrABom)
{
    EXPECT_EQ(DetectEncoding("plain ascii"), Encoding{});
    EXPECT_EQ(DetectEncoding("caf\xC3\xA9"), (Encoding{Encoding::Utf8, false}));
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBFplain"), (Encoding{Encoding::Utf8, true}));
    EXPECT_EQ(DetectEncoding("caf\xE9"), Encoding{});          // Latin-1 byte
    EXPECT_EQ(DetectEncoding("\xC0\xAF"), Encoding{});         // overlong
    EXPECT_EQ(DetectEncoding("\xED\xA0\x80"), Encoding{});     // surrogate
    EXPECT_EQ(DetectEncoding("\xF4\x90\x80\x80"), Encoding{}); // past U+10FFFF
    EXPECT_EQ(DetectEncoding("\xEF\xBB\xBF\xE9"), Encoding{}); // a BOM, then not UTF-8
}

TEST(Codec, Utf16NeedsItsByteOrderMarkAndWholeCodeUnits)
{
    using namespace std::string_literals;
    EXPECT_EQ(DetectEncoding("\xFF\xFE<\0p\0"s), (Encoding{Encoding::Utf16LE, true}));
    EXPECT_EQ(DetectEncoding("\xFE\xFF\0<\0p"s), (Encoding{Encoding::Utf16BE, true}));
    EXPECT_EQ(DetectEncoding("\xFF\xFE"), (Encoding{Encoding::Utf16LE, true}));
    EXPECT_EQ(DetectEncoding("\xFF\xFE<\0p"s), Encoding{}); // an odd byte count: not UTF-16
    EXPECT_EQ(DetectEncoding("<\0p\0"s), Encoding{});       // no mark: bytes as they are
}

// Every byte string comes back exactly in the encoding detected for it.
TEST(Codec, EveryDetectedEncodingRoundTripsTheBytes)
{
    using namespace std::string_literals;
    const std::string cases[] = {
        "\xFF\xFE<\0\xE9\0\x3D\xD8\xD6\xDC"s, // UTF-16LE: a letter and a surrogate pair
        "\xFE\xFF\0<\0\xE9\xD8\x3D\xDC\xD6"s, // UTF-16BE: the same
        "\xFF\xFE\x00\xD8\x41\0\x00\xDC"s,    // unpaired surrogates stay as they are
        "\xFE\xFF\xFF\xFE\0\r\0\n"s,          // a second mark is text
        "\xFF\xFE\0"s,                        // odd: Windows-1252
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
    EXPECT_EQ(Decode("\xFE\xFF\0<\xD8\x3D\xDC\xD6"s, {Encoding::Utf16BE, true}), u"<\U0001F4D6");
    EXPECT_EQ(Decode("<\0p"s, {Encoding::Utf16LE, false}), u"<\uFFFD");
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
        EXPECT_EQ(text, u"caf\u00E9 \u2019 \U0001F4D6");
        EXPECT_EQ(Encode(text, enc), bytes);
    }
}

TEST(Codec, Windows1252ReportsCharactersItCannotHold)
{
    bool lossless = true;
    EXPECT_EQ(Encode(u"a\u4E2Db", Encoding{}, &lossless), "a?b");
    EXPECT_FALSE(lossless);
}

} // namespace
} // namespace brevlin
