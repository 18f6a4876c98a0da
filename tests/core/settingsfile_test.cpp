#include "settings/settingsfile.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

struct IntegerCase
{
    const char *value;
    std::optional<std::int32_t> expected;
};

const IntegerCase kIntegerCases[] = {
    {"255", 255},
    {"  255", 255},
    {"+7", 7},
    {"-12", -12},
    {"$FF", 255},
    {"xff", 255},
    {"X10", 16},
    {"0x10", 16},
    {"0XfF", 255},
    {"-$10", -16},
    {"$FFFFFFFF", -1},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"$100000000", std::nullopt},
    {"12 ", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"1e3", std::nullopt},
    {"--1", std::nullopt},
    {"\t1", std::nullopt},
};

TEST(SettingsFile, IntegerConversionAcceptsDecimalAndHexWithinThirtyTwoBits)
{
    for (const auto &c : kIntegerCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseSettingsInteger(c.value), c.expected);
    }
}

struct LoadCase
{
    const char *content;
    EditorSettings expected;
};

const LoadCase kLoadCases[] = {
    // a new file's values
    {"ErrorColor=255\r\nSourcePath=/docs/\r\nTagColor=8388736\r\nTextColor=0\r\n",
     {255, 8388736, 0, "/docs/"}},
    // a missing ErrorColor takes blue, not the red of a new file
    {"TagColor=1\nTextColor=2\n", {16711680, 1, 2, ""}},
    // names ignore case; hex; a trailing blank or a blank before the name spoils the line
    {"tagcolor=$FF\rTEXTCOLOR=12 \r\n TagColor=5", {16711680, 255, 0, ""}},
    // the first of two lines wins; lines without "=" are ignored
    {"junk\nTextColor=1\nTextColor=2\nSourcePath==x", {16711680, 8388736, 1, "=x"}},
    {"", {16711680, 8388736, 0, ""}},
};

TEST(SettingsFile, LoadSettingsAppliesTheKeyRules)
{
    for (const auto &c : kLoadCases) {
        SCOPED_TRACE(c.content);
        const EditorSettings s = LoadSettings(SplitSettingsLines(c.content));
        EXPECT_EQ(s.ErrorColor, c.expected.ErrorColor);
        EXPECT_EQ(s.TagColor, c.expected.TagColor);
        EXPECT_EQ(s.TextColor, c.expected.TextColor);
        EXPECT_EQ(s.SourcePath, c.expected.SourcePath);
    }
}

TEST(SettingsFile, SavingSettingsThenTheWindowGivesEightSortedLines)
{
    SettingsLines lines = SaveSettings({255, 8388736, 0, "/home/me/"});
    lines.push_back("Hand=added"); // SaveSettings writes anew, so this is what a stale line meets
    lines = SaveSettings({255, 8388736, 0, "/home/me/"});
    lines = SaveFormPosition(lines, "Form", {375, 200, 150, 544});
    EXPECT_EQ(JoinSettingsLines(lines),
              "ErrorColor=255\r\nFormHeight=375\r\nFormLeft=200\r\nFormTop=150\r\n"
              "FormWidth=544\r\nSourcePath=/home/me/\r\nTagColor=8388736\r\nTextColor=0\r\n");
}

TEST(SettingsFile, SaveFormPositionReplacesOnlyTheFirstMatchingLine)
{
    const SettingsLines lines =
        SaveFormPosition({"formleft=1", "FormLeft=2", "b=1"}, "Form", {10, 20, 30, 40});
    EXPECT_EQ(lines, (SettingsLines{"b=1", "FormHeight=10", "FormLeft=2", "FormLeft=20",
                                    "FormTop=30", "FormWidth=40"}));
}

TEST(SettingsFile, LoadFormPositionKeepsCurrentBoundsForMissingOrBadKeys)
{
    const WindowBounds b = LoadFormPosition(
        SplitSettingsLines("FormLeft=5\nFormTop=x\nFormWidth=$10"), "Form", {1, 2, 3, 4});
    EXPECT_EQ(b, (WindowBounds{1, 5, 3, 16}));
}

} // namespace
} // namespace brevlin
