/*
 * Maps the two program switches to and from settings lines, leaving the parsing to the settings
 * file functions.
 */
#include "settings/programoptions.h"

namespace brevlin {

namespace {

bool readSwitch(const SettingsLines &lines, std::string_view name, bool fallback)
{
    // The fallback travels as 1 or 0, so a missing or malformed value comes back as the default,
    // while -1 or 7 reads as on.
    return ReadSettingsInteger(lines, name, fallback ? 1 : 0) != 0;
}

std::string switchLine(std::string_view name, bool on)
{
    return std::string(name) + (on ? "=1" : "=0");
}

} // namespace

ProgramOptions LoadProgramOptions(const SettingsLines &lines)
{
    const ProgramOptions defaults;
    ProgramOptions options;
    options.LineNumbers = readSwitch(lines, "LineNumbers", defaults.LineNumbers);
    options.CheckAsYouType = readSwitch(lines, "CheckAsYouType", defaults.CheckAsYouType);
    return options;
}

SettingsLines SaveProgramOptions(const ProgramOptions &options)
{
    // Listed by name to keep the lines sorted.
    return {switchLine("CheckAsYouType", options.CheckAsYouType),
            switchLine("LineNumbers", options.LineNumbers)};
}

} // namespace brevlin
