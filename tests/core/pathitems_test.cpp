/*
 * Checks how BuildItems turns roots, a desktop folder and a path into a flat list with one
 * selected entry. The table compares whole lists, which begin with the desktop and the computer. A
 * second test shows that the desktop is matched by exact case.
 */
#include "filedialog/pathitems.h"

#include <gtest/gtest.h>

namespace brevlin {
namespace {

const std::string Desktop = "/home/ann/Desktop/";

struct Case
{
    const char *what;
    std::vector<std::string> roots;
    std::string path;
    // The number rises by 4 with each level, and the last folder of a chain below its root adds 1:
    // /home/ann/Books/ is at level 5, so 5 * 4 + 1 = 21. A root that is itself the path keeps 8.
    std::vector<PathItem> extra; // the entries after the desktop and the computer
    // Index in the whole list, so the desktop is 0, the computer 1 and the first root 2; -1 when
    // no root holds the path.
    int selected;
};

TEST(PathItems, BuildItemsPlacesTheFolderChainUnderItsRoot)
{
    const Case cases[] = {
        {"the root itself", {"/"}, "/", {{"/", 8}}, 2},
        {"a deep folder",
         {"/"},
         "/home/ann/Books/",
         {{"/", 8}, {"/home/", 12}, {"/home/ann/", 16}, {"/home/ann/Books/", 21}},
         5},
        {"the desktop lists the roots", {"/", "/mnt/"}, Desktop, {{"/", 8}, {"/mnt/", 8}}, 0},
        {"the computer lists the roots", {"/", "/mnt/"}, "", {{"/", 8}, {"/mnt/", 8}}, 1},
        {"a path under no root", {"/"}, "books/", {}, -1},
        // Several roots: the chain follows its own root, the later roots come after it.
        {"the chain sits between the roots",
         {"C:/", "D:/", "E:/"},
         "D:/Books/Fiction/",
         {{"C:/", 8}, {"D:/", 8}, {"D:/Books/", 12}, {"D:/Books/Fiction/", 17}, {"E:/", 8}},
         5},
        {"the longest matching root wins",
         {"/", "/mnt/usb/"},
         "/mnt/usb/x/",
         {{"/", 8}, {"/mnt/usb/", 8}, {"/mnt/usb/x/", 13}},
         4},
        {"case counts", {"/"}, "/home/Books/", {{"/", 8}, {"/home/", 12}, {"/home/Books/", 17}}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PathItems built = BuildItems(c.roots, Desktop, c.path);
        std::vector<PathItem> expected = {{Desktop, 0}, {"", 4}};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(built.items, expected);
        EXPECT_EQ(built.selected, c.selected);
    }
}

TEST(PathItems, ADesktopPathThatDiffersInCaseIsAnOrdinaryFolder)
{
    const PathItems built = BuildItems({"/"}, Desktop, "/home/ann/desktop/");
    // The desktop, the computer, the root and three folders: the path gets a chain instead of
    // selecting entry 0.
    EXPECT_EQ(built.items.size(), 6u);
    EXPECT_EQ(built.selected, 5);
    EXPECT_TRUE(built.items[5].isCurrent());
    EXPECT_EQ(built.items[5].level(), 5);
}

} // namespace
} // namespace brevlin
