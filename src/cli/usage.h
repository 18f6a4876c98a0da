#pragma once

// The command line's usage text and its usage errors.

#include <string_view>

namespace brevlin {

inline constexpr std::string_view kUsage = "usage: brevlin-cli optimize [-o DIR] FILE...\n"
                                           "       brevlin-cli check FILE...\n";

// Prints "brevlin-cli: " + message and the usage to standard error; returns the exit status
// of a usage error, 2.
int usageError(std::string_view message);

} // namespace brevlin
