/*
 * Checks how a filter line of the form caption|description|mask is taken apart, how a text of
 * several such lines is split, and how the chosen line's mask changes a file name's extension. The
 * splitting functions work on single lines, so the program's filter texts go through FilterLines
 * first.
 */
#include "filedialog/filefilter.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

TEST(FileFilter, FieldsAreSplitAtTheFirstAndSecondBar)
{
    struct Case
    {
        std::string_view line, caption, description, mask;
    };
    // The caption needs the first bar, so a line without bars gives three empty fields and not a
    // caption.
    const Case cases[] = {
        {"Open HTM|HTM Documents (*.htm)|*.htm", "Open HTM", "HTM Documents (*.htm)", "*.htm"},
        {"a|b|c|d", "a", "b", "c|d"}, // a further bar belongs to the mask
        {"a||", "a", "", ""},
        {"a|b", "a", "", ""}, // no second bar: neither description nor mask
        {"no bars", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FilterCaption(c.line), c.caption);
        EXPECT_EQ(FilterDescription(c.line), c.description);
        EXPECT_EQ(FilterMask(c.line), c.mask);
    }
}

TEST(FileFilter, TheProgramsFilterTextsGiveThreeLinesEach)
{
    const auto open = FilterLines(OpenFilters);
    const auto save = FilterLines(SaveFilters);
    // The checks below index into both lists, so a wrong count has to end the test here.
    ASSERT_EQ(open.size(), 3u);
    ASSERT_EQ(save.size(), 3u);
    EXPECT_EQ(FilterCaption(open[2]), "Open Text");
    EXPECT_EQ(FilterCaption(save[1]), "Save As HTML");
    EXPECT_EQ(FilterMask(save[2]), "*.txt");
    // The CR LF follows the last description too; it is not just a separator.
    EXPECT_EQ(FilterDescriptionList(save),
              "HTM Documents (*.htm)\r\nHTML Documents (*.html)\r\nText Documents (*.txt)\r\n");
    EXPECT_EQ(FilterDescriptionList({}), "");
    EXPECT_TRUE(FilterLines("").empty());
    // A line break at the end closes the line and does not start an empty second one.
    EXPECT_EQ(FilterLines("a|b|c\r\n").size(), 1u);
}

TEST(FileFilter, ApplyFilterExtensionReplacesOnlyTheLastExtension)
{
    const std::string htm = "Save As HTM|HTM Documents (*.htm)|*.htm";
    const std::string html = "Save As HTML|HTML Documents (*.html)|*.html";
    const std::string txt = "Save As Text|Text Documents (*.txt)|*.txt";
    struct Case
    {
        std::string_view name;
        // Refers to one of the three strings above, which outlive the table.
        const std::string &line;
        std::string_view expected;
    };
    // What follows the last dot is replaced by the mask's extension, so "a.txt.txt" becomes
    // "a.txt.htm". Without a dot the name stays as it is. A dot at the end counts as an empty
    // extension, and one at the start makes the whole of ".profile" an extension, leaving just
    // ".txt".
    const Case cases[] = {
        {"notes.txt", htm, "notes.htm"}, {"notes.htm", txt, "notes.txt"},
        {"doc.htm", html, "doc.html"},   {"a.txt.txt", htm, "a.txt.htm"},
        {"readme", htm, "readme"},       {"name.", htm, "name.htm"},
        {".profile", txt, ".txt"},       {"", htm, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyFilterExtension(c.name, c.line), c.expected) << c.name << " / " << c.line;
    // Without a filter line the result is empty, not the unchanged name.
    EXPECT_EQ(ApplyFilterExtension("notes.txt", ""), "");
}

} // namespace
} // namespace brevlin
