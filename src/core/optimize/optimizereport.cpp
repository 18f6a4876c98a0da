/*
 * Formats the counts of an OptimizeReport as one line for people to read. The two maps of names go
 * through describeCounts, which sorts and joins them, while the plain totals are printed as
 * numbers.
 */
#include "optimize/optimizereport.h"

#include "check/readableline.h"
#include "text/codec.h"

#include <algorithm>
#include <vector>

namespace brevlin {

namespace {

// "name count, name count", most frequent first; "none" for no names.
std::string describeCounts(const OptimizeReport::Counts &counts)
{
    if (counts.empty())
        return "none";
    // Sorts pointers to the map's entries, so no name is copied; they stay valid because the map
    // is not changed here. Counts a 2, b 5, c 2 come out as "b 5, a 2, c 2".
    std::vector<const OptimizeReport::Counts::value_type *> order;
    order.reserve(counts.size());
    for (const auto &entry : counts)
        order.push_back(&entry);
    // The map's order breaks ties, so equal counts stay in byte order.
    std::ranges::stable_sort(order, std::ranges::greater(),
                             [](const auto *entry) { return entry->second; });
    std::string text;
    for (const auto *entry : order) {
        if (!text.empty())
            text += ", ";
        // ReadableLine works on UTF-16, hence the conversion there and back.
        text += utf16ToUtf8(ReadableLine(utf8ToUtf16(entry->first)));
        text += ' ';
        text += std::to_string(entry->second);
    }
    return text;
}

} // namespace

std::string DescribeOptimizeReport(const OptimizeReport &report)
{
    // Zero totals are printed too, so the six parts keep their places.
    return "attributes removed: " + describeCounts(report.attributesRemoved) +
           "; tags removed: " + describeCounts(report.tagsRemoved) +
           "; scripts blanked: " + std::to_string(report.scriptsBlanked) +
           "; meta tags blanked: " + std::to_string(report.metaTagsBlanked) +
           "; empty lines removed: " + std::to_string(report.emptyLinesRemoved) +
           "; link targets added: " + std::to_string(report.linkTargetsAdded);
}

} // namespace brevlin
