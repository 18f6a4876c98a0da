#include "optimize/optimizeforreader.h"

#include "optimize/documentpass.h"
#include "optimize/texttohtml.h"
#include "text/textsearch.h"

#include <algorithm>

namespace brevlin {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

bool IsTextDocumentName(std::string_view documentName)
{
    const std::size_t dot = documentName.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string extension(documentName.substr(dot));
    for (char &c : extension)
        c = detail::foldAscii(c);
    return extension == ".txt";
}

namespace {

// The name up to its first ".", in the document's encoding.
std::string anchorName(std::string_view documentName, Encoding encoding)
{
    const std::string_view name = documentName.substr(0, documentName.find('.'));
    if (encoding.isUtf8() || !isValidUtf8(name))
        return std::string(name);
    return Encode(utf8ToUtf16(name), encoding);
}

// Calls `f` with every line of `text`, without its break (CR LF, LF or a lone CR). A break at
// the end of the text does not start another line. The break is judged before `f` runs, so `f`
// may overwrite the text up to and including it.
template <typename F> void forEachLine(std::string_view text, F &&f)
{
    // The next CR and the next LF are each found once, not searched for at every line.
    std::size_t cr = text.find('\r');
    std::size_t lf = text.find('\n');
    for (std::size_t start = 0; start < text.size();) {
        if (cr < start)
            cr = text.find('\r', start);
        if (lf < start)
            lf = text.find('\n', start);
        const std::size_t end = std::min({cr, lf, text.size()});
        const bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        f(text.substr(start, end - start));
        start = end + (crLf ? 2 : 1);
    }
}

bool isBlankLine(std::string_view line)
{
    for (char c : line) {
        if (static_cast<unsigned char>(c) > 32)
            return false;
    }
    return true;
}

// Turns `text` in place into `prefix` and the lines of `text` that are not blank, each ended
// by CR LF; returns how many blank lines went. The kept lines are first moved down, each
// ended by LF, then moved up from the end to make room for the CRs and the prefix, so that a
// long text is never copied.
std::size_t keepVisibleLines(std::string &text, std::string_view prefix)
{
    if (!text.empty() && text.back() != '\r' && text.back() != '\n')
        text += '\n'; // so that every line has a break for its LF to take the place of
    std::size_t kept = 0;
    std::size_t lines = 0;
    std::size_t blankLines = 0;
    forEachLine(text, [&](std::string_view line) {
        if (isBlankLine(line)) {
            ++blankLines;
            return;
        }
        std::char_traits<char>::move(text.data() + kept, line.data(), line.size());
        kept += line.size();
        text[kept++] = '\n';
        ++lines;
    });

    const std::size_t size = prefix.size() + kept + lines;
    text.resize(size);
    char *const data = text.data();
    std::size_t to = size;
    for (std::size_t from = kept; from > 0;) {
        const std::size_t lineStart = std::string_view(data, from - 1).rfind('\n') + 1;
        const std::size_t length = from - 1 - lineStart;
        to -= 2;
        data[to] = '\r';
        data[to + 1] = '\n';
        to -= length;
        std::char_traits<char>::move(data + to, data + lineStart, length);
        from = lineStart;
    }
    std::char_traits<char>::copy(data, prefix.data(), prefix.size());
    return blankLines;
}

} // namespace

std::string OptimizeForReader(std::string_view documentName, std::string_view bytes,
                              Encoding encoding, ProgressSink *progress, OptimizeReport *report)
{
    // The pass reads 8-bit text: UTF-16 and UTF-32 go through it as UTF-8, the result comes
    // back to the document's encoding.
    if (encoding.unitSize() > 1) {
        const std::string utf8 = utf16ToUtf8(Decode(bytes, encoding));
        const std::string result =
            OptimizeForReader(documentName, utf8, {Encoding::Utf8, false}, progress, report);
        const std::u16string text = utf8ToUtf16(result);
        return Encode(text, EncodingToWrite(text, encoding));
    }
    if (encoding.isUtf8() && bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());

    std::string text;
    if (IsTextDocumentName(documentName)) {
        std::string lines;
        lines.reserve(bytes.size() + 2);
        forEachLine(bytes, [&](std::string_view line) {
            lines += line;
            lines += "\r\n";
        });
        text = TextToHtml(anchorName(documentName, encoding), lines);
    } else {
        text = OptimizeDocument(bytes, encoding, progress, report);
    }

    const std::size_t blankLines =
        keepVisibleLines(text, encoding.isUtf8() && encoding.byteOrderMark ? kUtf8Bom : "");
    if (report)
        report->emptyLinesRemoved += blankLines;
    return text;
}

} // namespace brevlin
