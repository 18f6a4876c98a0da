/*
 * Checks how editor settings travel between values, "Name=value" lines and a file on disk.
 * SplitSettingsLines cuts text into lines, LoadSettings and LoadFormPosition turn lines into
 * values, and SaveSettings, SaveFormPosition and JoinSettingsLines lead back to text. Settings
 * have to be saved before the window bounds, because SaveSettings starts a new list while
 * SaveFormPosition adds to the list it is given. The disk test then applies reading and writing to
 * different kinds of directory entry.
 */
#include "settings/settingsfile.h"

#include "tempfolder.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace brevlin {
namespace {

struct IntegerCase
{
    const char *value;
    // Empty for text that must be refused, which keeps a refusal distinct from a converted 0.
    std::optional<std::int32_t> expected;
};

// Leading blanks are skipped, but a leading tab or a trailing blank refuses the text. Decimal has
// to fit the signed range, so 2147483648 fails, while hex may fill all 32 bits and is read as a
// bit pattern: $FFFFFFFF gives -1, and $100000000 needs a 33rd bit and fails.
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
    // The rows list ErrorColor, TagColor, TextColor, SourcePath. Red sits in the low byte of a
    // colour, so 255 is red and 16711680 (0xFF0000) is blue.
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
    // Bounds are given as height, left, top, width: 375 becomes FormHeight and 544 FormWidth.
    lines = SaveFormPosition(lines, "Form", {375, 200, 150, 544});
    EXPECT_EQ(JoinSettingsLines(lines),
              "ErrorColor=255\r\nFormHeight=375\r\nFormLeft=200\r\nFormTop=150\r\n"
              "FormWidth=544\r\nSourcePath=/home/me/\r\nTagColor=8388736\r\nTextColor=0\r\n");
}

TEST(SettingsFile, SaveFormPositionRewritesTheFirstLineOfANameInPlace)
{
    const SettingsLines lines =
        SaveFormPosition({"formleft=1", "FormLeft=2", "b=1"}, "Form", {10, 20, 30, 40});
    // The new line takes over the slot of "formleft=1", spelling included, and the later duplicate
    // stays. "FormLeft=20" must remain ahead of "FormLeft=2", since the first line of a name wins
    // on loading; sorting by whole lines would swap them and bring back 2.
    EXPECT_EQ(lines, (SettingsLines{"b=1", "FormHeight=10", "FormLeft=20", "FormLeft=2",
                                    "FormTop=30", "FormWidth=40"}));
}

// Whatever the file held, the bounds just saved are the ones read back, and the other keys
// keep the values they had.
TEST(SettingsFile, SavedBoundsReadBackEvenBesideDuplicateOrStrayLines)
{
    const char *const contents[] = {
        "",
        "ErrorColor=255\r\nSourcePath=/d/\r\nTagColor=1\r\nTextColor=2\r\n",
        "FormHeight=300\nFormHeight=300\nFormWidth=9", // a key twice
        "FormHeight=1\nformheight=2\nFORMHEIGHT=3\n",  // three spellings of one name
        "FormTop=5\nFormTop\nFormTop1=6\nFormTop =7",  // names that only look alike
        "TagColor=1\nTagColor=2\n\nFormLeft=x\nFormLeft=4\nzzz\n=v",
    };
    // Each bound differs from the fallback {1, 2, 3, 4} passed below, so a key that is not found
    // shows up as a mismatch. The negative left edge checks that the sign survives.
    const WindowBounds saved{700, -20, 40, 1024};
    for (const char *content : contents) {
        SCOPED_TRACE(content);
        const SettingsLines before = SplitSettingsLines(content);
        const SettingsLines after =
            SplitSettingsLines(JoinSettingsLines(SaveFormPosition(before, "Form", saved)));
        EXPECT_EQ(LoadFormPosition(after, "Form", {1, 2, 3, 4}), saved);
        const EditorSettings was = LoadSettings(before), is = LoadSettings(after);
        EXPECT_EQ(is.ErrorColor, was.ErrorColor);
        EXPECT_EQ(is.TagColor, was.TagColor);
        EXPECT_EQ(is.TextColor, was.TextColor);
        EXPECT_EQ(is.SourcePath, was.SourcePath);
    }
}

TEST(SettingsFile, AFolderThatCannotStayOnOneLineIsNotStored)
{
    // Written out unchecked, the third folder would put a line "TagColor=1/" ahead of the real
    // "TagColor=5" and win on loading. The whole SourcePath line is dropped instead, not cut at
    // the break.
    for (const char *folder : {"/a\nb/", "/a\rb/", "/a\r\nTagColor=1/", "\n"}) {
        SCOPED_TRACE(folder);
        const SettingsLines lines =
            SplitSettingsLines(JoinSettingsLines(SaveSettings({255, 5, 6, folder})));
        EXPECT_EQ(lines, (SettingsLines{"ErrorColor=255", "TagColor=5", "TextColor=6"}));
        EXPECT_EQ(LoadSettings(lines).SourcePath, "");
    }
}

TEST(SettingsFile, LoadFormPositionKeepsCurrentBoundsForMissingOrBadKeys)
{
    const WindowBounds b = LoadFormPosition(
        SplitSettingsLines("FormLeft=5\nFormTop=x\nFormWidth=$10"), "Form", {1, 2, 3, 4});
    // Height is missing and top is not a number, so both keep the current 1 and 3; left becomes 5
    // and width $10 becomes 16.
    EXPECT_EQ(b, (WindowBounds{1, 5, 3, 16}));
}

using SettingsFileOnDisk = TempFolderTest;

// Whatever stands at the settings file's name is either read and written as a file or refused
// at once, left as it was: nothing waits for a pipe, reads an endless device or fills memory.
TEST_F(SettingsFileOnDisk, OnlyARegularFileOfAtMostTheLimitIsReadOrWritten)
{
    namespace fs = std::filesystem;
    // "TagColor=1\r\n" takes 12 bytes, so the filler brings the content to exactly
    // kSettingsFileLimit; one more '#' makes the case over the limit.
    const std::string atLimit = "TagColor=1\r\n" + std::string(kSettingsFileLimit - 12, '#');
    struct Case
    {
        const char *name;
        std::function<void(const fs::path &)> make;
        // An empty text means success. The limit binds reading alone: a file that is too large to
        // read can still be overwritten.
        const char *readError;
        const char *writeError;
    };
    const Case cases[] = {
        {"folder", [](const fs::path &p) { fs::create_directory(p); }, "Is a directory",
         "Is a directory"},
        {"fifo", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file", "No such device or address"},
        {"device link", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file", "not a regular file"},
        {"over the limit",
         [&](const fs::path &p) { std::ofstream(p, std::ios::binary) << atLimit << '#'; },
         "File too large", ""},
        {"at the limit", [&](const fs::path &p) { std::ofstream(p, std::ios::binary) << atLimit; },
         "", ""},
        {"missing", [](const fs::path &) {}, "No such file or directory", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / c.name;
        c.make(path);
        // symlink_status looks at the link itself, so a link to the device that got replaced by a
        // plain file would be noticed.
        const auto typeBefore = fs::symlink_status(path).type();
        const Watchdog watchdog(std::chrono::seconds(20), c.name);
        // A failed read must also clear what the caller's list held before.
        SettingsLines lines{"left over"};
        EXPECT_EQ(ReadSettingsFile(path, lines), c.readError);
        // The one readable case, "at the limit", has two lines: the TagColor line and the filler.
        EXPECT_EQ(lines.size(), *c.readError ? 0u : 2u);
        EXPECT_EQ(WriteSettingsFile(path, {"TagColor=2"}), c.writeError);
        if (*c.writeError) {
            EXPECT_EQ(fs::symlink_status(path).type(), typeBefore);
        } else {
            // Finding a single line shows that the old content was replaced, not appended to, and
            // that a missing file was created.
            ASSERT_EQ(ReadSettingsFile(path, lines), "");
            EXPECT_EQ(lines, SettingsLines{"TagColor=2"});
        }
    }
}

} // namespace
} // namespace brevlin
