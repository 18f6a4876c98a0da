/*
 * Checks that XML files are well-formed and reports the findings as text lines. runCheck parses
 * the arguments and hands checkFile to a Batch, which calls it on several threads; checkFile turns
 * the parser's result into a status and lines, and failureLines adds the source line and, where
 * one is found, the place of the start tag concerned.
 */
#include "checkcommand.h"

#include "batch.h"
#include "usage.h"

#include "check/errormarks.h"
#include "check/readableline.h"
#include "check/xmlcheck.h"
#include "file/fileio.h"
#include "text/codec.h"
#include "text/trim.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace brevlin {
namespace {

// The lines reported for a document that is not well-formed, without the file-name prefix.
std::vector<std::string> failureLines(std::string_view bytes, const XmlCheckResult &result)
{
    // The marks search 8-bit text: the document's bytes, or the UTF-8 of a UTF-16 or UTF-32
    // document (its lines are the same).
    std::string utf8;
    std::string_view text = bytes;
    std::string_view line = result.sourceLine;
    Encoding encoding = DetectEncoding(bytes);
    // From here on `text`, `line` and `encoding` have to agree, so all three switch to the
    // converted copy. `utf8` is declared outside the block because `text` points into it.
    if (encoding.unitSize() > 1) {
        utf8 = utf16ToUtf8(Decode(bytes, encoding));
        text = utf8;
        line = LineOfDocument(text, result.line, {});
        encoding = {Encoding::Utf8, false};
    }
    const std::string_view source = TrimBlanks(line);
    std::vector<std::string> lines{
        ErrorListLine(result),
        "source: " + utf16ToUtf8(ReadableLine(Decode(source, encoding))),
    };
    const ErrorMarks marks = LocateErrorMarks(result.reason, source, text);
    if (marks.startTag) {
        const std::size_t at = marks.startTag->start;
        // At offset 0 there is nothing before the tag, and at - 1 would wrap round and search the
        // whole text.
        const std::size_t lineBreak = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        const std::size_t column = lineBreak == std::string::npos ? at + 1 : at - lineBreak;
        const auto number = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n');
        lines.push_back("start tag: line " + std::to_string(number) + ", column " +
                        std::to_string(column));
    }
    return lines;
}

FileOutcome checkFile(const std::string &path, const std::string &prefix)
{
    std::string bytes;
    // A read error goes to standard error with the highest status, so it decides the exit status
    // of the whole run.
    if (const std::string error = ReadRegularFile(path, bytes); !error.empty())
        return {UsageOrReadError, {}, errorLine(path, "cannot read the file: " + error)};
    const XmlCheckResult result = CheckXmlBytes(bytes);
    FileOutcome outcome;
    // This single line serves every status but NotWellFormed, which replaces it, and Unreadable,
    // which returns before it is used.
    std::vector<std::string> lines{ErrorListLine(result)};
    switch (result.status) {
    case XmlCheckResult::WellFormed:
        break;
    case XmlCheckResult::Unreadable:
        return {FileFailed, {}, errorLine(path, result.reason)};
    case XmlCheckResult::ParserUnavailable:
    case XmlCheckResult::Stopped: // the command line never stops a check
        outcome.status = FileFailed;
        break;
    case XmlCheckResult::NotWellFormed:
        outcome.status = FileFailed;
        lines = failureLines(bytes, result);
        break;
    }
    for (const std::string &line : lines)
        outcome.output += prefix + line + '\n';
    return outcome;
}

} // namespace

int runCheck(int argc, char **argv)
{
    Arguments arguments;
    if (const std::optional<int> status = parseArguments(argc, argv, false, arguments))
        return *status;
    // Taken before the list is moved into the batch; with a single file the lines carry no name.
    const bool prefixed = arguments.files.size() > 1;
    Batch batch(std::move(arguments.files));
    // The lambda only reads what it captures, so workers can share it. It leaves the byte counter
    // alone, so the bar advances by whole files.
    return batch
        .run([&](std::size_t index, std::atomic<std::uint64_t> &) {
            const std::string &path = batch.files()[index];
            return checkFile(path, prefixed ? ReadableName(path) + ": " : std::string());
        })
        .status;
}

} // namespace brevlin
