/*
 * Completes a folder path with "/", keeping an empty path empty rather than making it the root.
 */
#include "textsearch.h"

namespace brevlin {

void AppendSeparator(std::string &path)
{
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
}

} // namespace brevlin
