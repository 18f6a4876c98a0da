// brevlin-cli: the batch command line over the core. Each command lives in a file of its own.
#include "checkcommand.h"
#include "optimizecommand.h"
#include "usage.h"

#include "check/readableline.h"

#include <string>
#include <string_view>

#include <malloc.h>

namespace {

struct Command
{
    std::string_view name;
    int (*run)(int argc, char **argv); // argv[0] is the command's name
};

constexpr Command kCommands[] = {
    {"optimize", brevlin::runOptimize},
    {"check", brevlin::runCheck},
};

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory for the next file rather than handing it back: each worker then faults
    // the pages of its buffers in once, not again for every file.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    if (argc < 2)
        return brevlin::usageError("no command given");
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h")
        return brevlin::printUsage();
    if (name == "--version" || name == "-v")
        return brevlin::printVersion();
    for (const Command &command : kCommands) {
        if (command.name == name)
            return command.run(argc - 1, argv + 1);
    }
    return brevlin::usageError("unknown command \"" + brevlin::ReadableName(name) + "\"");
}
