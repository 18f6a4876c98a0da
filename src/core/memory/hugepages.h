#pragma once

#include <cstddef>

namespace brevlin {

// Asks the system to back the whole 2 MB pages inside a large buffer with huge pages. The first
// write to every 4 KB page of fresh memory costs a fault, and on a document of tens of
// megabytes those faults cost more than the work done on the bytes. Only advice: where the
// system has no huge pages to give, nothing changes.
void AdviseHugePages(const void *data, std::size_t size);

} // namespace brevlin
