/*
 * Creates temporary files and tracks their names in a list under one mutex, which the final
 * removal takes and keeps.
 */
#include "file/temporaryfiles.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

namespace brevlin {

int TemporaryFiles::create(std::string &path)
{
    const std::lock_guard lock(m_mutex);
    const int fd = ::mkstemp(path.data());
    // Noted only after mkstemp() has filled in the real name; a failed creation leaves nothing to
    // remove.
    if (fd >= 0)
        m_paths.push_back(path);
    return fd;
}

void TemporaryFiles::forget(const std::string &path)
{
    const std::lock_guard lock(m_mutex);
    if (const auto it = std::find(m_paths.begin(), m_paths.end(), path); it != m_paths.end())
        m_paths.erase(it);
}

void TemporaryFiles::removeAllAndStop()
{
    m_mutex.lock(); // never unlocked: the process ends
    for (const std::string &path : m_paths)
        ::unlink(path.c_str());
    m_paths.clear();
}

} // namespace brevlin
