// libFuzzer target over the location of the error marks. The first byte shapes the reason:
// bit 0 makes it a mismatch naming the start tag given, bits 2 to 7 give it a line (0: none);
// the rest is the start tag's name (or the whole reason), the source text and the text,
// separated by NUL bytes. The marks over the 8-bit text and over the same text in UTF-16 must
// agree, and lie where the text holds what they mark.

#include "check/errormarks.h"
#include "require.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace brevlin;

std::u16string widen(std::string_view bytes)
{
    std::u16string wide;
    for (char c : bytes)
        wide += char16_t(static_cast<unsigned char>(c));
    return wide;
}

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i]))
            return false;
    }
    return true;
}

// The next part of `rest` up to a NUL byte (all of it when there is none).
std::string_view nextPart(std::string_view &rest)
{
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string_view first = nextPart(rest);
    const std::string_view source = nextPart(rest);
    const std::string_view text = rest;
    std::string reason =
        (mode & 1) ? "End tag 'x' does not match the start tag '" + std::string(first) + "'."
                   : std::string(first);
    if (mode >> 2)
        reason += " (line " + std::to_string(mode >> 2) + ", column 1)";

    const ErrorMarks marks = LocateErrorMarks(reason, source, text);
    const ErrorMarks wide = LocateErrorMarks(widen(reason), widen(source), widen(text));
    require(marks.startTag == wide.startTag && marks.source == wide.source &&
            marks.caret == wide.caret);

    if (marks.source) {
        require(marks.source->start + marks.source->length <= text.size());
        require(equalIgnoringCase(text.substr(marks.source->start, marks.source->length), source));
    }
    if (marks.startTag) {
        const std::string_view tag = text.substr(marks.startTag->start, marks.startTag->length);
        require(tag.size() == marks.startTag->length && tag.size() >= 2);
        require(tag.front() == '<' && tag.back() == '>' && tag.find('>') == tag.size() - 1);
    }
    require(!marks.caret || *marks.caret <= text.size());
    return 0;
}
