#include "usage.h"

#include <iostream>

namespace brevlin {

int usageError(std::string_view message)
{
    std::cerr << "brevlin-cli: " << message << '\n' << kUsage;
    return 2;
}

} // namespace brevlin
