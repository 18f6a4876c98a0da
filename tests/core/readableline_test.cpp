/*
 * Checks the escaping that keeps text and file names on one line. ReadableLine takes UTF-16 and a
 * length limit, ReadableName takes bytes and has no limit.
 */
#include "check/readableline.h"

#include <gtest/gtest.h>

#include <string>

namespace brevlin {
namespace {

TEST(ReadableLine, EscapesControlsAndSeparatorsAndCutsLongText)
{
    const struct
    {
        std::u16string text;
        // Counts characters of the source, not of the output: three escape characters with a limit
        // of 2 give two escapes of four characters each and the ellipsis.
        std::size_t maxLength;
        std::u16string line;
    } cases[] = {
        {u"<p>caf\u00E9 \\ \u202E</p>", 300, u"<p>caf\u00E9 \\ \u202E</p>"},
        {u"a\tb\x1B[2Jc\x7F\x85\r\n\u2028\u2029", 300,
         u"a\\x09b\\x1B[2Jc\\x7F\\x85\\x0D\\x0A\\u2028\\u2029"},
        {std::u16string(u"x\0y", 3), 300, u"x\\x00y"},
        {u"abcdef", 4, u"abcd…"},
        {u"abcd", 4, u"abcd"},
        {u"\x1B\x1B\x1B", 2, u"\\x1B\\x1B…"},
        // A surrogate pair is one character and is never split; a lone one is kept.
        {u"a\U0001F4D6b", 2, u"a\U0001F4D6…"},
        {u"\xD83D\x1B", 5, u"\xD83D\\x1B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(ReadableLine(c.text, c.maxLength), c.line);
    }
    // The default limit must be below 1000 for this to cut; the extra 1 is the ellipsis, a single
    // UTF-16 unit.
    EXPECT_EQ(ReadableLine(std::u16string(1000, u'a')).size(), kReadableLineLength + 1);
}

TEST(ReadableName, EscapesControlsAndStrayBytesAndNeverCuts)
{
    const struct
    {
        // A C1 control encoded as C2 9B and a stray byte 9B both come out as \x9B.
        std::string name;
        std::string line;
    } cases[] = {
        {"out/caf\xC3\xA9 \\ x.htm", "out/caf\xC3\xA9 \\ x.htm"},
        {"a\nbrevlin-cli: forged\x1B]0;t\x07.htm", "a\\x0Abrevlin-cli: forged\\x1B]0;t\\x07.htm"},
        // bytes that are no UTF-8: a raw C1 control, a cut sequence, Latin-1
        {"\x9B[2J\xC3.htm\xE9", "\\x9B[2J\\xC3.htm\\xE9"},
        {"\xC2\x9B\xE2\x80\xA8", "\\x9B\\u2028"},
        {std::string(400, 'n'), std::string(400, 'n')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadableName(c.name), c.line);
    }
}

} // namespace
} // namespace brevlin
