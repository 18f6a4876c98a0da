#pragma once

// The filter texts of the document file dialog. A filter text is a list of lines joined by
// CR LF; each line holds three fields separated by "|": the caption (the dialog's title while
// the filter is current), the description (one entry of the filter box) and the mask ("*.htm").

#include <string>
#include <string_view>
#include <vector>

namespace brevlin {

// The filter texts of open and save mode, three lines each.
inline constexpr std::string_view OpenFilters = "Open HTM|HTM Documents (*.htm)|*.htm\r\n"
                                                "Open HTML|HTML Documents (*.html)|*.html\r\n"
                                                "Open Text|Text Documents (*.txt)|*.txt";
inline constexpr std::string_view SaveFilters = "Save As HTM|HTM Documents (*.htm)|*.htm\r\n"
                                                "Save As HTML|HTML Documents (*.html)|*.html\r\n"
                                                "Save As Text|Text Documents (*.txt)|*.txt";

// The lines of a filter text split at CR LF; a final empty line is not a line, and an empty
// text has none.
std::vector<std::string> FilterLines(std::string_view filters);

// The text before the first "|" of a filter line; empty when the line has no "|".
std::string FilterCaption(std::string_view line);

// The text between the first and the second "|"; empty when the line lacks either.
std::string FilterDescription(std::string_view line);

// The text after the second "|"; empty when the line lacks either.
std::string FilterMask(std::string_view line);

// Every line's description followed by CR LF, in order; empty for no lines.
std::string FilterDescriptionList(const std::vector<std::string> &lines);

// `fileName` with its extension (from its last dot on, the dot included) replaced by the
// extension of the line's mask (the mask without its first character: "*.htm" gives ".htm").
// Empty when the name or the line is empty; a name without a dot comes back unchanged.
std::string ApplyFilterExtension(std::string_view fileName, std::string_view line);

} // namespace brevlin
