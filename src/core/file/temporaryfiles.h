#pragma once

// The temporary files that a run is writing, kept so that an interrupted run can remove them
// before it ends. Safe to use from several threads.

#include <mutex>
#include <string>
#include <vector>

namespace brevlin {

class TemporaryFiles
{
public:
    // Creates a file from the mkstemp() template `path` (which becomes the file's name) and
    // notes it. Returns the open descriptor, or -1 with errno set.
    int create(std::string &path);
    // Drops `path` from the files noted, once it is renamed or removed.
    void forget(const std::string &path);
    // Removes every file noted and, for a process about to end, creates none afterwards:
    // create() then waits for ever.
    void removeAllAndStop();

private:
    std::mutex m_mutex; // held across mkstemp() and the noting, so no file escapes removal
    std::vector<std::string> m_paths;
};

} // namespace brevlin
