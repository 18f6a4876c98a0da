#pragma once

// The program's options, kept in a settings file of their own beside the editor settings, so
// that file keeps exactly the lines it always had.

#include "settings/settingsfile.h"

namespace brevlin {

struct ProgramOptions
{
    bool LineNumbers = true;     // the editor shows a gutter with line numbers
    bool CheckAsYouType = false; // the text is checked a moment after each edit
    friend bool operator==(const ProgramOptions &, const ProgramOptions &) = default;
};

// Reads "LineNumbers" and "CheckAsYouType" (0 off, any other integer on); an absent or
// malformed value takes the default above.
ProgramOptions LoadProgramOptions(const SettingsLines &lines);

// The lines of the options file, sorted by name, each value 0 or 1.
SettingsLines SaveProgramOptions(const ProgramOptions &options);

} // namespace brevlin
