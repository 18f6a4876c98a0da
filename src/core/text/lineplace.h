#pragma once

// Places in the editor's text given as a line and a column, as Go to Line asks for them and
// as the XML check reports them. Lines are 1-based and end at each "\n"; columns are 1-based
// and count characters, a surrogate pair being one (as libxml2 counts them). Positions are
// the editor's 0-based offsets in UTF-16 code units.

#include <optional>
#include <string_view>

namespace brevlin {

// What the user typed: "line" or "line:column", blanks allowed around each number.
struct LineEntry
{
    int line = 0;
    int column = 0; // 0 when the entry names no column
};

// The entry read from `text`, or nothing when it is no such entry (a number missing, a sign,
// another character, a number above what an int holds, a 0).
std::optional<LineEntry> ParseLineEntry(std::u16string_view text);

struct LinePlace
{
    enum Outcome
    {
        Found,
        NoSuchLine,   // line lies outside [1, lineCount]
        NoSuchColumn, // column lies outside [1, columnCount + 1]
    };
    Outcome outcome = Found;
    int position = 0;    // Found: the offset of the place
    int lineCount = 0;   // the lines of the text
    int columnCount = 0; // the characters of the line, when it exists
};

// Where `entry` lies in `text`. A column of 0 is the start of the line; the column after the
// line's last character is its end.
LinePlace FindLinePlace(std::u16string_view text, LineEntry entry);

// The offset of a reported place, clipped into the text: a line past the last is the end of
// the text, a column past the line's end is its end, 0 for either is the line's (or the
// text's) start.
int ClippedLinePosition(std::u16string_view text, int line, int column);

} // namespace brevlin
