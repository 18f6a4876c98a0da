#pragma once

// The well-formedness check of a document file with libxml2: only the first fatal error is
// reported, with its position and the line of the file it stands on.

#include <string>

namespace brevlin {

struct XmlCheckResult
{
    enum Status
    {
        WellFormed,
        NotWellFormed,     // reason, line, column and sourceLine describe the first error
        ParserUnavailable, // libxml2 could not create a parser context
        Unreadable,        // the file could not be read; reason says why
    };

    Status status = WellFormed;
    // One line of UTF-8. For NotWellFormed it ends with " (line L, column C)"; an end tag
    // that does not match its start tag reads "End tag 'p' does not match the start tag 'br'."
    std::string reason;
    // The bytes of line `line` of the file as the file holds them (a CR before the line
    // feed included); empty when the line lies past the end of the file.
    std::string sourceLine;
    int line = 0;   // 1-based, as libxml2 counts; 0 when not known
    int column = 0; // 1-based, as libxml2 counts; 0 when not known

    bool isWellFormed() const { return status == WellFormed; }
};

// Parses the file at `path` for well-formedness alone: no DTD is loaded or validated, no
// external entity is fetched, no network is used and nothing is printed. Safe to call on
// several threads at once.
XmlCheckResult CheckXmlWellFormed(const std::string &path);

// The line the error list shows for a result: "(no errors)", "ERROR:  " + reason, or
// "ERROR: creation of XML DOM document failed".
std::string ErrorListLine(const XmlCheckResult &result);

} // namespace brevlin
