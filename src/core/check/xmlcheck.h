#pragma once

// The well-formedness check of a document with libxml2: only the first fatal error is
// reported, with its position and the line of the document it stands on.

#include <stop_token>
#include <string>
#include <string_view>

namespace brevlin {

// The code units a document's characters are read in: of one byte, or of two or four when
// the codec reads the document as UTF-16 or UTF-32 (DetectWideEncoding: by its byte-order
// mark, or by "<?" or "<" spelt in that encoding, as libxml2 tells them).
struct XmlCodeUnits
{
    int width = 1;          // bytes per code unit: 1, 2 or 4
    bool bigEndian = false; // for widths 2 and 4
    friend bool operator==(const XmlCodeUnits &, const XmlCodeUnits &) = default;
};

struct XmlCheckResult
{
    enum Status
    {
        WellFormed,
        NotWellFormed,     // reason, line, column and sourceLine describe the first error
        ParserUnavailable, // libxml2 could not create a parser context
        Unreadable,        // the file could not be read, or is too large to parse; reason says why
        Stopped,           // the caller stopped the check before it came to an end
    };

    Status status = WellFormed;
    // One line of UTF-8. For NotWellFormed it ends with " (line L, column C)"; an end tag
    // that does not match its start tag reads "End tag 'p' does not match the start tag 'br'."
    std::string reason;
    // The bytes of line `line` of the document as it holds them, in its code units (a CR
    // before the line feed included); empty when the line lies past the end. Lines end at each
    // line feed, as libxml2 counts them.
    std::string sourceLine;
    int line = 0;   // 1-based, as libxml2 counts; 0 when not known
    int column = 0; // 1-based, as libxml2 counts; 0 when not known
    XmlCodeUnits units;

    bool isWellFormed() const { return status == WellFormed; }
};

// Parses the file at `path` for well-formedness alone: no DTD is loaded or validated, no
// external entity is fetched, no network is used and nothing is printed. The file is read
// whole first (ReadRegularFile: only regular files are read) and checked as
// CheckXmlBytes checks its bytes; a compressed file is checked as it stands, not unpacked.
// Safe to call on several threads at once. Throws std::bad_alloc when memory runs out.
XmlCheckResult CheckXmlWellFormed(const std::string &path);

// Checks a document's bytes as CheckXmlWellFormed checks a file. Every error libxml2 raises
// while it parses them, the encoding's included, makes the document not well-formed; bytes
// the codec refuses (EncodingRefusal: cut UTF-16 or UTF-32) are Unreadable, with the reason.
// UTF-32, which libxml2 cannot read by its mark, is parsed in its UTF-8 form, its positions
// being the same. The result depends on the bytes alone. Throws std::bad_alloc when memory
// runs out, libxml2's included.
//
// A stop requested through `stop` ends the parse at libxml2's next entity lookup (a document
// of a million references keeps it busy for minutes) or at its end, with the status Stopped.
// Stretches of libxml2's work that call nothing back (the attributes of one tag) run to
// their end first.
XmlCheckResult CheckXmlBytes(std::string_view bytes, std::stop_token stop = {});

// The code units `bytes` are read in (the first four bytes tell).
XmlCodeUnits DetectXmlCodeUnits(std::string_view bytes);

// Line `line` (1-based) of `bytes` read in `units`: from the unit after the (line - 1)-th line
// feed up to the next line feed (a CR before it included) or the end; empty when there are
// fewer lines. Trailing bytes that make no whole unit belong to none.
std::string_view LineOfDocument(std::string_view bytes, int line, XmlCodeUnits units);

// The line the error list shows for a result: "(no errors)", "ERROR:  " + reason, or
// "ERROR: creation of XML DOM document failed".
std::string ErrorListLine(const XmlCheckResult &result);

} // namespace brevlin
