#include "text/lineplace.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

struct EntryCase
{
    std::u16string_view typed;
    int line;   // 0: refused
    int column; // 0: no column named
};

const EntryCase kEntries[] = {
    {u"12", 12, 0},
    {u" 12 ", 12, 0},
    {u"12:5", 12, 5},
    {u"12 : 5", 12, 5},
    {u"\t3:1\t", 3, 1},
    {u"2147483647", 2147483647, 0},
    {u"", 0, 0},
    {u"   ", 0, 0},
    {u"0", 0, 0},   // lines count from 1
    {u"3:0", 0, 0}, // and so do columns
    {u"-3", 0, 0},  // no sign
    {u"+3", 0, 0},
    {u"3:", 0, 0}, // a colon needs a column
    {u":4", 0, 0},
    {u"3:4:5", 0, 0},
    {u"3.5", 0, 0},
    {u"1 2", 0, 0},        // two numbers without a colon
    {u"2147483648", 0, 0}, // past an int
    {u"99999999999999999999", 0, 0},
    {u"\u0663", 0, 0}, // digits of other scripts are not read
    {u"line 3", 0, 0},
};

TEST(LinePlace, ParseLineEntryReadsLineOrLineColonColumnAndRefusesTheRest)
{
    for (const EntryCase &c : kEntries) {
        const auto entry = ParseLineEntry(c.typed);
        const std::string typed(c.typed.begin(), c.typed.end());
        if (c.line == 0) {
            EXPECT_FALSE(entry.has_value()) << typed;
            continue;
        }
        ASSERT_TRUE(entry.has_value()) << typed;
        EXPECT_EQ(entry->line, c.line) << typed;
        EXPECT_EQ(entry->column, c.column) << typed;
    }
}

struct PlaceCase
{
    int line;
    int column;
    LinePlace::Outcome outcome;
    int position;
    int columnCount;
};

// "ab\n" + a surrogate pair + "c\n\n" + "end": four lines, the third empty.
const std::u16string_view kText = u"ab\n\U0001F600c\n\nend";

const PlaceCase kPlaces[] = {
    {1, 0, LinePlace::Found, 0, 2},
    {1, 1, LinePlace::Found, 0, 2},
    {1, 3, LinePlace::Found, 2, 2}, // after the last character
    {1, 4, LinePlace::NoSuchColumn, 0, 2},
    {2, 2, LinePlace::Found, 5, 2}, // the pair is one column
    {2, 3, LinePlace::Found, 6, 2},
    {3, 1, LinePlace::Found, 7, 0}, // an empty line has column 1
    {3, 2, LinePlace::NoSuchColumn, 0, 0},
    {4, 0, LinePlace::Found, 8, 3},
    {4, 4, LinePlace::Found, 11, 3}, // the end of the text
    {5, 0, LinePlace::NoSuchLine, 0, 0},
    {0, 0, LinePlace::NoSuchLine, 0, 0},
};

TEST(LinePlace, FindLinePlaceFindsEveryLineAndColumnAndNamesWhatIsOutOfRange)
{
    for (const PlaceCase &c : kPlaces) {
        const LinePlace place = FindLinePlace(kText, {c.line, c.column});
        const std::string where = std::to_string(c.line) + ":" + std::to_string(c.column);
        EXPECT_EQ(place.outcome, c.outcome) << where;
        EXPECT_EQ(place.lineCount, 4) << where;
        if (c.outcome == LinePlace::Found) {
            EXPECT_EQ(place.position, c.position) << where;
        }
        if (c.outcome != LinePlace::NoSuchLine) {
            EXPECT_EQ(place.columnCount, c.columnCount) << where;
        }
    }
    EXPECT_EQ(FindLinePlace(u"", {1, 1}).outcome, LinePlace::Found);
    EXPECT_EQ(FindLinePlace(u"x\n", {2, 0}).position, 2); // a final break opens a last line
}

TEST(LinePlace, ClippedLinePositionKeepsAReportedPlaceInsideTheText)
{
    EXPECT_EQ(ClippedLinePosition(kText, 2, 3), 6);
    EXPECT_EQ(ClippedLinePosition(kText, 1, 99), 2); // past the line: its end
    EXPECT_EQ(ClippedLinePosition(kText, 9, 1), 11); // past the text: its end
    EXPECT_EQ(ClippedLinePosition(kText, 0, 0), 0);
}

} // namespace
} // namespace brevlin
