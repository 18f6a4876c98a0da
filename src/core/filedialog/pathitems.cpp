/*
 * Lays out the path box as a flat list in display order. It finds the longest root that the path
 * starts with, lists the roots up to that one, cuts the rest of the path at each slash, and then
 * adds the remaining roots.
 */
#include "pathitems.h"

namespace brevlin {

namespace {

constexpr int RootLevel = 2;

} // namespace

PathItems BuildItems(const std::vector<std::string> &roots, std::string_view desktopPath,
                     std::string_view path)
{
    PathItems result;
    auto &items = result.items;
    items.push_back({std::string(desktopPath), 0});
    items.push_back({std::string(), 4});
    auto addRoot = [&](const std::string &root) { items.push_back({root, RootLevel * 4}); };

    if (path.empty() || path == desktopPath) {
        for (const std::string &root : roots)
            addRoot(root);
        result.selected = path.empty() ? 1 : 0;
        return result;
    }

    std::size_t own = roots.size(); // index of the root that `path` lies under
    for (std::size_t r = 0; r < roots.size(); ++r) {
        // With roots "/" and "/mnt/usb/", the path "/mnt/usb/a/" matches both and takes the
        // longer.
        if (!roots[r].empty() && path.starts_with(roots[r]) &&
            (own == roots.size() || roots[r].size() > roots[own].size()))
            own = r;
    }
    if (own == roots.size())
        return result;

    for (std::size_t r = 0; r <= own; ++r)
        addRoot(roots[r]);
    result.selected = int(items.size()) - 1; // the root itself, unless a folder follows
    int level = RootLevel + 1;
    // Starts behind the root, whose own slashes make no entries. For "/home/docs/" under "/", this
    // adds "/home/" with value 12 and "/home/docs/" with 17.
    for (std::size_t k = roots[own].size(); k < path.size(); ++k) {
        if (path[k] != '/')
            continue;
        const bool current = k + 1 == path.size();
        items.push_back({std::string(path.substr(0, k + 1)), level * 4 + (current ? 1 : 0)});
        if (current)
            result.selected = int(items.size()) - 1;
        ++level;
    }
    for (std::size_t r = own + 1; r < roots.size(); ++r)
        addRoot(roots[r]);
    return result;
}

} // namespace brevlin
