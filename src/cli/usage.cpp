/*
 * Parses a command's arguments and words its messages. Parsing goes left to right and stops at the
 * first help request or error, whose exit status it returns; with no status returned, the caller
 * has at least one file to work on.
 */
#include "usage.h"

#include "check/readableline.h"
#include "file/fileio.h"

#include <iostream>

#include <unistd.h>

namespace brevlin {

std::string errorLine(std::string_view name, std::string_view reason)
{
    std::string line = "brevlin-cli: ";
    line += ReadableName(name);
    line += ": ";
    line += reason;
    line += '\n';
    return line;
}

int usageError(std::string_view message)
{
    // The message is printed as it is, so callers escape any command-line text in it with
    // ReadableName first.
    std::cerr << "brevlin-cli: " << message << '\n' << kUsage;
    return 2;
}

namespace {

int print(std::string_view text)
{
    if (const std::string error = WriteAll(STDOUT_FILENO, text); !error.empty()) {
        std::cerr << errorLine("standard output", error);
        return 2;
    }
    return 0;
}

} // namespace

int printUsage()
{
    return print(kUsage);
}

int printVersion()
{
    return print("brevlin-cli " BREVLIN_VERSION "\n");
}

std::optional<int> parseArguments(int argc, char **argv, bool optimizeOptions, Arguments &arguments)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            return printUsage();
        } else if (!optionsEnded && optimizeOptions && arg == "--report") {
            arguments.report = true;
        } else if (!optionsEnded && optimizeOptions && arg == "-o") {
            if (arguments.outputFolder)
                return usageError("-o given twice");
            // An empty folder name is refused like a missing one.
            if (i + 1 >= argc || *argv[i + 1] == '\0')
                return usageError("-o needs a folder");
            // Takes the next argument whatever it looks like, even "--", and steps over it.
            arguments.outputFolder = argv[++i];
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // Also reached by -o and --report where optimizeOptions is false. A lone "-" is too
            // short for this branch and counts as a file name.
            return usageError("unknown option \"" + ReadableName(arg) + "\"");
        } else {
            arguments.files.emplace_back(arg);
        }
    }
    if (arguments.files.empty())
        return usageError(std::string(argv[0]) + " needs a FILE");
    return std::nullopt;
}

} // namespace brevlin
