#pragma once

// What a document loses on its way to Reader, counted by OptimizeForReader when asked.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace brevlin {

struct OptimizeReport
{
    using Counts = std::map<std::string, std::size_t, std::less<>>;

    Counts attributesRemoved;       // by attribute name (a valueless one by its token)
    Counts tagsRemoved;             // by tag name, "/" + name for an end tag
    std::size_t scriptsBlanked = 0; // script elements and self-closed script tags
    std::size_t metaTagsBlanked = 0;
    std::size_t emptyLinesRemoved = 0; // lines empty or of characters of code 32 and below
    std::size_t linkTargetsAdded = 0;  // anchors that keep the id of a tag that lost it

    friend bool operator==(const OptimizeReport &, const OptimizeReport &) = default;
};

// The report as one line of UTF-8 without a line break, for instance "attributes removed:
// class 12, onclick 3; tags removed: tbody 2, /tbody 2; scripts blanked: 1; meta tags
// blanked: 2; empty lines removed: 40; link targets added: 5". Names come most frequent
// first (then in byte order), each shown by ReadableLine; "none" stands for no name at all.
std::string DescribeOptimizeReport(const OptimizeReport &report);

} // namespace brevlin
