#pragma once

// Whole-file reading and replacing for the command line. Failures come back as the reason a
// user reads after "brevlin-cli: FILE: "; an empty reason means success.

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace brevlin {

// Reads the regular file at `path` into `bytes`. Reasons: the system's message ("No such file
// or directory", "Permission denied", "Is a directory", ...).
std::string readWholeFile(const std::filesystem::path &path, std::string &bytes);

// Replaces `target` by `bytes` through a temporary file in the same folder, synced and renamed
// over it, so a reader never sees half a file and a failure leaves the old one as it was. An
// existing target keeps its permission bits; a new one gets `newFileMode`.
std::string replaceFile(const std::filesystem::path &target, std::string_view bytes,
                        mode_t newFileMode);

// Writes all of `bytes` to the descriptor `fd`.
std::string writeAll(int fd, std::string_view bytes);

} // namespace brevlin
