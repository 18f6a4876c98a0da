#include "document/documentfile.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

// Opens the bytes as the program does and saves them again without an edit.
std::string roundTrip(const std::string &bytes, Encoding *used = nullptr)
{
    Encoding encoding = DetectEncoding(bytes);
    const Encoding detected = encoding;
    const std::string saved = DocumentBytes(EditorTextFromBytes(bytes, encoding), encoding);
    EXPECT_EQ(encoding, detected) << "a round trip must not change the encoding";
    if (used)
        *used = encoding;
    return saved;
}

TEST(DocumentFile, EveryByteButTheLineBreaksSurvivesAWindows1252RoundTrip)
{
    std::string line;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            line.push_back(char(b)); // NUL included: it is kept like any other character
    }
    const std::string bytes = line + "\r\n" + line + "\r\n";
    Encoding used;
    EXPECT_EQ(roundTrip(bytes, &used), bytes);
    EXPECT_EQ(used, Encoding{});
}

TEST(DocumentFile, Utf8RoundTripsWithAndWithoutByteOrderMark)
{
    const std::string body = "<p>caf\xC3\xA9\xC2\xA0\xE2\x80\x94 \xF0\x9F\x93\x96</p>\r\n";
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
        Encoding used;
        EXPECT_EQ(roundTrip(bom + body, &used), bom + body);
        EXPECT_EQ(used, (Encoding{Encoding::Utf8, !bom.empty()}));
    }
}

TEST(DocumentFile, Utf16StaysUtf16WithItsMark)
{
    for (const Encoding encoding :
         {Encoding{Encoding::Utf16LE, true}, Encoding{Encoding::Utf16BE, true}}) {
        const std::string bytes = Encode(u"<p>caf\u00E9\r\n\u4E2D\U0001F4D6\u0A0D\n\r", encoding);
        EXPECT_EQ(EditorTextFromBytes(bytes, encoding),
                  u"<p>caf\u00E9\n\u4E2D\U0001F4D6\u0A0D\n\n");
        Encoding used;
        EXPECT_EQ(roundTrip(bytes, &used),
                  Encode(u"<p>caf\u00E9\r\n\u4E2D\U0001F4D6\u0A0D\r\n\r\n", encoding));
        EXPECT_EQ(used, encoding);
    }
}

TEST(DocumentFile, EveryLineIsSavedWithCrLfTheLastOneToo)
{
    struct Case
    {
        const char *file, *saved;
    };
    const Case cases[] = {
        {"a\nb", "a\r\nb\r\n"},         {"a\rb\r", "a\r\nb\r\n"}, {"a\r\n\r\nb", "a\r\n\r\nb\r\n"},
        {"a\n\r\nb", "a\r\n\r\nb\r\n"}, {"\n", "\r\n"},           {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(roundTrip(c.file), c.saved) << c.file;
}

TEST(DocumentFile, TheEditorSeesOnlyLineFeeds)
{
    EXPECT_EQ(EditorTextFromBytes("a\r\nb\rc\n", Encoding{}), u"a\nb\nc\n");
    EXPECT_EQ(EditorTextFromBytes("\xA0\x80", Encoding{}), u"\u00A0\u20AC");
    // UTF-8: the mark goes, a malformed byte keeps its Latin-1 value, a character past U+FFFF
    // is a surrogate pair.
    EXPECT_EQ(EditorTextFromBytes("\xEF\xBB\xBF\xC3\xA9\r\xF0\x9F\x93\x96\xFF\r\n\xE2\x82",
                                  Encoding{Encoding::Utf8, true}),
              u"\u00E9\n\U0001F4D6\u00FF\n\u00E2\u0082");
}

// ASCII is decoded sixteen bytes at a time: whatever stops it stands at every place of such a
// stretch, or across two of them.
TEST(DocumentFile, WhatStopsAStretchOfAsciiIsDecodedWhereverItStands)
{
    struct Case
    {
        std::string bytes;
        Encoding encoding;
        std::u16string text;
    };
    const Encoding utf8{Encoding::Utf8, false};
    const Case cases[] = {
        {"\r\n", Encoding{}, u"\n"},
        {"\r", Encoding{}, u"\n"},
        {"\x80\xA0", Encoding{}, u"\u20AC\u00A0"},
        {"\xC3\xA9", utf8, u"\u00E9"},
        {"\xF0\x9F\x93\x96", utf8, u"\U0001F4D6"},
        {"\xFF\r", utf8, u"\u00FF\n"},
    };
    for (const Case &c : cases) {
        for (std::size_t before = 0; before < 40; ++before) {
            const std::string bytes = std::string(before, 'a') + c.bytes + std::string(40, 'b');
            EXPECT_EQ(EditorTextFromBytes(bytes, c.encoding),
                      std::u16string(before, u'a') + c.text + std::u16string(40, u'b'))
                << before << " bytes before " << c.bytes;
        }
    }
}

// ASCII is encoded, and line breaks looked for, eight characters at a time: whatever stops it
// stands at every place of such a stretch.
TEST(DocumentFile, WhatStopsAStretchOfAsciiIsEncodedWhereverItStands)
{
    struct Case
    {
        std::u16string text;
        Encoding encoding;
        std::string bytes;
    };
    const Encoding utf8{Encoding::Utf8, false};
    const Case cases[] = {
        {u"\n", Encoding{}, "\r\n"},
        {u"\r", utf8, "\r\n"},
        {u"\r\n", Encoding{}, "\r\n"},
        {u"\u00E9\u20AC", Encoding{}, "\xE9\x80"},
        {u"\u00E9\u20AC", utf8, "\xC3\xA9\xE2\x82\xAC"},
        {u"\U0001F4D6", utf8, "\xF0\x9F\x93\x96"},
        {u"\xD800", utf8, "\xEF\xBF\xBD"}, // an unpaired surrogate
    };
    for (const Case &c : cases) {
        for (std::size_t before = 0; before < 24; ++before) {
            Encoding encoding = c.encoding;
            EXPECT_EQ(
                DocumentBytes(std::u16string(before, u'a') + c.text + std::u16string(20, u'b'),
                              encoding),
                std::string(before, 'a') + c.bytes + std::string(20, 'b') + "\r\n")
                << before << " characters before " << c.bytes;
            EXPECT_EQ(encoding, c.encoding);
        }
    }
}

TEST(DocumentFile, TextWindows1252CannotHoldIsSavedAsUtf8InsteadOfLost)
{
    Encoding encoding;
    EXPECT_EQ(DocumentBytes(u"\u20AC 5", encoding), "\x80 5\r\n");
    EXPECT_EQ(encoding, Encoding{});

    EXPECT_EQ(DocumentBytes(u"\u20AC \u4E2D", encoding), "\xE2\x82\xAC \xE4\xB8\xAD\r\n");
    EXPECT_EQ(encoding, (Encoding{Encoding::Utf8, false}));
}

TEST(DocumentFile, EightBitTextIsEncodedLineByLineAndFallsBackToUtf8Whole)
{
    struct Case
    {
        std::u16string text;
        Encoding encoding;
        std::string saved;
        Encoding used;
    };
    const Encoding utf8{Encoding::Utf8, false};
    const Case cases[] = {
        {u"a\rb\n\u20AC\r\n", Encoding{}, "a\r\nb\r\n\x80\r\n", Encoding{}},
        {u"\u00E9\n\U0001F4D6", Encoding{Encoding::Utf8, true},
         "\xEF\xBB\xBF\xC3\xA9\r\n\xF0\x9F\x93\x96\r\n", Encoding{Encoding::Utf8, true}},
        {u"\xD800x", utf8, "\xEF\xBF\xBDx\r\n", utf8}, // an unpaired surrogate
        // A character Windows-1252 lacks on a later line: the lines before it are UTF-8 too.
        {u"caf\u00E9\n\u4E2D", Encoding{}, "caf\xC3\xA9\r\n\xE4\xB8\xAD\r\n", utf8},
        {u"", Encoding{Encoding::Utf8, true}, "\xEF\xBB\xBF", Encoding{Encoding::Utf8, true}},
    };
    for (const Case &c : cases) {
        Encoding encoding = c.encoding;
        EXPECT_EQ(DocumentBytes(c.text, encoding), c.saved) << c.saved;
        EXPECT_EQ(encoding, c.used) << c.saved;
    }
}

// Large documents are decoded and encoded in two halves at once: the result is the same as for
// the lines one at a time, whatever stands around the cut.
TEST(DocumentFile, LargeDocumentsComeOutAsTheirLinesDo)
{
    const auto repeated = [](const auto &unit, std::size_t atLeast) {
        std::decay_t<decltype(unit)> whole;
        while (whole.size() < atLeast)
            whole += unit;
        return whole;
    };
    const std::size_t large = std::size_t(9) << 20;
    const Encoding utf8{Encoding::Utf8, true};
    for (const Encoding encoding : {Encoding{}, utf8}) {
        // Every kind of break, a malformed byte, and a character past U+FFFF.
        const std::string unit = "caf\xC3\xA9\r\n\xF0\x9F\x93\x96\r<p>\xFF\n\n\xE2\x82 x\r\n";
        const std::u16string text = EditorTextFromBytes(unit, encoding);
        const std::u16string decoded = EditorTextFromBytes(repeated(unit, large), encoding);
        ASSERT_TRUE(decoded == repeated(text, decoded.size())); // no 9 MB in the log

        Encoding used = encoding;
        const std::string lines = DocumentBytes(text, used);
        Encoding largeUsed = encoding;
        const std::string encoded = DocumentBytes(decoded, largeUsed);
        const std::string mark = encoding.byteOrderMark ? "\xEF\xBB\xBF" : "";
        ASSERT_TRUE(encoded ==
                    mark + repeated(lines.substr(mark.size()), encoded.size() - mark.size()));
        EXPECT_EQ(largeUsed, used);
    }
    // A character Windows-1252 lacks in the second half only: all of it is UTF-8.
    std::u16string text = repeated(std::u16string(u"caf\u00E9\n"), large);
    text += u"\u4E2D\n";
    Encoding encoding;
    const std::string bytes = DocumentBytes(text, encoding);
    EXPECT_EQ(encoding, (Encoding{Encoding::Utf8, false}));
    EXPECT_EQ(bytes.substr(0, 7), "caf\xC3\xA9\r\n");
}

} // namespace
} // namespace brevlin
