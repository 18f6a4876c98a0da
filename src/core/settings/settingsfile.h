#pragma once

// The settings file: a plain list of "Name=Value" lines (no sections). Names are compared
// without regard to case and the first matching line wins; reading accepts CR, LF and CR LF,
// writing ends every line in CR LF.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevlin {

using SettingsLines = std::vector<std::string>;

// The lines of a settings file's content; a final line break adds no empty line.
SettingsLines SplitSettingsLines(std::string_view content);

// The file content for `lines`, every line ended by CR LF.
std::string JoinSettingsLines(const SettingsLines &lines);

// The value of the first line whose name (the text before its first "=") equals `name` without
// regard to case; empty when no line defines it. Neither name nor value is trimmed.
std::string ReadSettingsValue(const SettingsLines &lines, std::string_view name);

// Converts an integer value: leading blanks, an optional sign, then decimal digits or hex
// digits after "$", "x", "X", "0x" or "0X"; nothing may follow and the value must fit in 32
// bits (hex values up to FFFFFFFF wrap to negative numbers). Empty when it is no integer.
std::optional<std::int32_t> ParseSettingsInteger(std::string_view value);

// The integer value of `name`, or `fallback` when the key is absent or not an integer.
std::int32_t ReadSettingsInteger(const SettingsLines &lines, std::string_view name,
                                 std::int32_t fallback);

// What the settings file keeps besides the window bounds, as a first start writes it.
struct EditorSettings
{
    std::int32_t ErrorColor = 255;   // red
    std::int32_t TagColor = 8388736; // purple; also the colour an unreadable value gives
    std::int32_t TextColor = 0;      // black; likewise
    std::string SourcePath;          // a folder ending in "/"
};

// The error colour that an absent or unreadable ErrorColor gives: blue, not the red of a new
// file.
inline constexpr std::int32_t kErrorColourWhenUnreadable = 16711680;

// Reads the four editor keys. Absent or malformed colours take the defaults above;
// SourcePath is taken as it stands, the caller checks that the folder exists.
EditorSettings LoadSettings(const SettingsLines &lines);

// The four lines that make a new settings file, in the order ErrorColor, SourcePath, TagColor,
// TextColor. A SourcePath holding a line break cannot be read back and is left out.
SettingsLines SaveSettings(const EditorSettings &settings);

struct WindowBounds
{
    int height = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    friend bool operator==(const WindowBounds &, const WindowBounds &) = default;
};

// Reads prefix + "Height", "Left", "Top" and "Width", each defaulting to the current bound.
WindowBounds LoadFormPosition(const SettingsLines &lines, std::string_view prefix,
                              WindowBounds current);

// Stores the four window keys: the first line of each name takes the new value (a key that is
// missing is appended), then the lines are sorted by name without regard to case, lines of
// one name keeping their order, so the bounds read back are the ones just stored.
SettingsLines SaveFormPosition(SettingsLines lines, std::string_view prefix,
                               const WindowBounds &bounds);

// The largest settings file read; eight short lines need far less, and a larger file is no
// settings file.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// Reads the lines of the settings file at `path`. Only a regular file of at most
// kSettingsFileLimit bytes is read, so a folder, a pipe or a device can neither stop nor
// flood the program. Returns the reason it could not be read ("No such file or directory",
// "not a regular file", "File too large", ...), empty on success.
std::string ReadSettingsFile(const std::string &path, SettingsLines &lines);

// Writes `lines` as the whole settings file at `path`, creating it when missing. Refuses with
// "not a regular file" (a folder: "Is a directory") to write anywhere else, and never waits
// for a pipe's reader. Returns the reason of a failure, empty on success.
std::string WriteSettingsFile(const std::string &path, const SettingsLines &lines);

} // namespace brevlin
