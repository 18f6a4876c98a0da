#include "checkcommand.h"

#include "check/errormarks.h"
#include "check/xmlcheck.h"
#include "text/trim.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace brevlin {
namespace {

std::optional<std::string> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// The lines reported for a file that is not well-formed, without the file-name prefix.
std::vector<std::string> failureLines(const std::string &path, const XmlCheckResult &result)
{
    const std::string_view source = TrimBlanks(result.sourceLine);
    std::vector<std::string> lines{ErrorListLine(result), "source: " + std::string(source)};
    const std::optional<std::string> text = readFile(path);
    if (!text)
        return lines;
    const ErrorMarks marks = LocateErrorMarks(result.reason, source, *text);
    if (marks.startTag) {
        const std::size_t at = marks.startTag->start;
        const std::size_t lineBreak = at == 0 ? std::string::npos : text->rfind('\n', at - 1);
        const std::size_t column = lineBreak == std::string::npos ? at + 1 : at - lineBreak;
        const auto line = 1 + std::count(text->begin(), text->begin() + std::ptrdiff_t(at), '\n');
        lines.push_back("start tag: line " + std::to_string(line) + ", column " +
                        std::to_string(column));
    }
    return lines;
}

} // namespace

int runCheck(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: brevlin-cli check FILE...\n";
        return 2;
    }
    const bool prefix = argc > 2;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        const XmlCheckResult result = CheckXmlWellFormed(path);
        std::vector<std::string> lines;
        switch (result.status) {
        case XmlCheckResult::Unreadable:
            std::cerr << "brevlin-cli: " << path << ": " << result.reason << '\n';
            status = 2;
            continue;
        case XmlCheckResult::ParserUnavailable:
            lines = {ErrorListLine(result)};
            status = 2;
            break;
        case XmlCheckResult::WellFormed:
            lines = {ErrorListLine(result)};
            break;
        case XmlCheckResult::NotWellFormed:
            lines = failureLines(path, result);
            status = std::max(status, 1);
            break;
        }
        for (const std::string &line : lines)
            std::cout << (prefix ? path + ": " : std::string()) << line << '\n';
    }
    return status;
}

} // namespace brevlin
