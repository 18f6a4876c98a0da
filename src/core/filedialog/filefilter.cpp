/*
 * Cuts dialog filter texts into lines and lines into fields, and swaps a file name's extension for
 * the one in a mask. The field functions share one split at the first bar, repeated on the
 * remainder to reach later fields.
 */
#include "filefilter.h"

#include "text/textsearch.h"

namespace brevlin {

namespace {

// The text after the first "|" of a line; empty when there is none.
std::string afterFirstBar(std::string_view line)
{
    std::string head, tail;
    SplitAtFirst(line, "|", head, tail);
    return tail;
}

} // namespace

std::vector<std::string> FilterLines(std::string_view filters)
{
    std::vector<std::string> lines;
    while (!filters.empty()) {
        const std::size_t end = filters.find("\r\n");
        lines.emplace_back(filters.substr(0, end));
        // The last line has no CR LF after it; substr() with npos has already taken all that was
        // left.
        if (end == std::string_view::npos)
            break;
        filters.remove_prefix(end + 2);
    }
    return lines;
}

std::string FilterCaption(std::string_view line)
{
    std::string head, tail;
    SplitAtFirst(line, "|", head, tail);
    return head;
}

std::string FilterDescription(std::string_view line)
{
    return FilterCaption(afterFirstBar(line));
}

std::string FilterMask(std::string_view line)
{
    return afterFirstBar(afterFirstBar(line));
}

std::string FilterDescriptionList(const std::vector<std::string> &lines)
{
    std::string list;
    for (const std::string &line : lines)
        list += FilterDescription(line) + "\r\n";
    return list;
}

std::string ApplyFilterExtension(std::string_view fileName, std::string_view line)
{
    if (fileName.empty() || line.empty())
        return {};
    // Only the last dot counts: "a.b.html" with the mask "*.txt" becomes "a.b.txt".
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(fileName);
    const std::string mask = FilterMask(line);
    // substr(1) on an empty view would throw, so an empty mask just drops the extension.
    const std::string_view extension =
        mask.empty() ? std::string_view{} : std::string_view(mask).substr(1);
    return std::string(fileName.substr(0, dot)) + std::string(extension);
}

} // namespace brevlin
