// brevlin-cli: the batch command line over the core.
#include "checkcommand.h"

#include <cstring>
#include <iostream>

namespace {

constexpr const char *kUsage = "usage: brevlin-cli optimize [-o DIR] FILE...\n"
                               "       brevlin-cli check FILE...\n";

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0)
        return brevlin::runCheck(argc - 1, argv + 1);
    std::cerr << kUsage;
    return 2;
}
