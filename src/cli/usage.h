#pragma once

// The command line's arguments, its usage text, its usage errors and its error lines.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevlin {

inline constexpr std::string_view kUsage =
    "usage: brevlin-cli optimize [-o DIR] [--report] FILE...\n"
    "       brevlin-cli check FILE...\n"
    "       brevlin-cli --help | --version\n";

// Prints "brevlin-cli: " + message and the usage to standard error; returns the exit status
// of a usage error, 2.
int usageError(std::string_view message);

// The line "brevlin-cli: NAME: REASON" for standard error, line break included; the name is
// escaped (ReadableName), so no file name breaks the line or reaches the terminal as a command.
std::string errorLine(std::string_view name, std::string_view reason);

// Prints the usage to standard output; returns 0, or 2 when it cannot be written.
int printUsage();

// Prints "brevlin-cli " and the version to standard output; returns as printUsage does.
int printVersion();

struct Arguments
{
    std::optional<std::filesystem::path> outputFolder; // -o DIR
    bool report = false;                               // --report
    std::vector<std::string> files;
};

// Reads the arguments of the command argv[0]: "--help" or "-h", "-o DIR" and "--report"
// where `optimizeOptions`, and files; "--" ends the options, so the arguments after it are files
// whatever they look like. Returns the exit status when the command ends here (help printed,
// or a usage error: an unknown option, no file), else nothing.
std::optional<int> parseArguments(int argc, char **argv, bool optimizeOptions,
                                  Arguments &arguments);

} // namespace brevlin
