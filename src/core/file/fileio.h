#pragma once

// Whole-file reading and writing. Failures come back as the reason a user reads after the
// file's name: the system's message ("No such file or directory", "Permission denied", "Is a
// directory", ...); an empty reason means success.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace brevlin {

// Reads the whole regular file at `path` into `bytes`. Anything else is refused with "not a
// regular file" (a folder with "Is a directory") before anything is read, so a device or an
// endless pipe cannot fill the memory. A file of more than `maxBytes` is refused with "File
// too large", also when the system gives its size as smaller. Throws std::bad_alloc when the
// file does not fit in memory.
std::string ReadRegularFile(const std::filesystem::path &path, std::string &bytes,
                            std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

class TemporaryFiles;

// Replaces `target` by `bytes` through a temporary file in the same folder (".NAME.XXXXXX"),
// synced and renamed over it, so a reader never sees half a file and a failure leaves the old
// one as it was. An existing target keeps its permission bits; a new one gets `newFileMode`.
// The temporary file is noted in `temporaries`, when given, while it exists.
std::string ReplaceFile(const std::filesystem::path &target, std::string_view bytes,
                        mode_t newFileMode, TemporaryFiles *temporaries = nullptr);

// The permission bits a new file gets from open() with 0666: those less the process's umask.
// Reads the umask without setting it, so that other threads may create files meanwhile.
mode_t NewFileMode();

// Writes all of `bytes` to the descriptor `fd`.
std::string WriteAll(int fd, std::string_view bytes);

} // namespace brevlin
