#pragma once

// The entries of the "Look in" path box: one indented outline of the desktop, the computer,
// the file-system roots and, under the root of the current path, the chain of folders from
// that root down to the current folder. Paths use "/" and folders end in "/"; the empty path
// stands for the computer. Paths are compared exactly (case-sensitively).

#include <string>
#include <string_view>
#include <vector>

namespace brevlin {

struct PathItem
{
    std::string path;
    // level * 4 + c: level 0 desktop, 1 computer, 2 roots, 3 a folder directly below a root and
    // one more for each folder deeper; c is 1 for the current folder's entry, else 0.
    int value = 0;

    int level() const { return value / 4; }
    bool isCurrent() const { return (value & 1) != 0; }
    friend bool operator==(const PathItem &, const PathItem &) = default;
};

struct PathItems
{
    std::vector<PathItem> items;
    int selected = -1; // 0-based index into items; -1 when none is selected
};

// The entries for `path` (empty, or ending in "/"): the desktop (`desktopPath`, value 0), the
// computer ("", value 4), then every root of `roots` (in their order, each ending in "/", value
// 8) with the folder chain of `path` placed right after the root it starts with (the longest
// one). For the empty path or the desktop every root is listed and the computer or the desktop
// is selected; for a root itself the root is selected; for a path under no known root only the
// desktop and the computer are listed and none is selected.
PathItems BuildItems(const std::vector<std::string> &roots, std::string_view desktopPath,
                     std::string_view path);

} // namespace brevlin
