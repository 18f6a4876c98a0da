// libFuzzer target over the optimizer. The first byte chooses the encoding (bit 0: UTF-8) and
// the document kind (bit 1: plain text); the rest is the tag text and the document. Checks what
// must hold for every input besides the sanitizers' findings.

#include "optimize/documentpass.h"
#include "optimize/optimizeforreader.h"
#include "optimize/tagrewriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace brevlin;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Whether a character above 128 stands outside "<" ... ">" (U+0080 is not above 128).
bool hasRawCharacterOutsideTags(std::string_view text, bool utf8)
{
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (c > 128 && !inTag && !(utf8 && text.substr(i, 2) == "\xC2\x80"))
            return true;
        else if (utf8 && c == 0xC2)
            ++i;
    }
    return false;
}

class CheckingSink : public ProgressSink
{
public:
    void begin(Pos largest) override
    {
        require(state == 0 && largest >= 0);
        state = 1;
    }
    void step(Pos position) override
    {
        require(state == 1 && position > last);
        last = position;
    }
    void end() override
    {
        require(state == 1);
        state = 2;
    }

    int state = 0;
    Pos last = 0;
};

void checkRewriteTag(std::string_view tag)
{
    const std::string rewrite = RewriteTag(tag);
    require(rewrite.size() <= 3 * tag.size() + 256);
    // The rewrite adds no "<" or ">" of its own, so a document's tags stay where they were.
    require(rewrite.find('<') == std::string::npos || tag.find('<') != std::string_view::npos);
    require(rewrite.find('>') == std::string::npos || tag.find('>') != std::string_view::npos);
}

void checkOptimizeDocument(std::string_view document, Encoding encoding)
{
    CheckingSink sink;
    const std::string result = OptimizeDocument(std::string(document), encoding, &sink);
    require(sink.state == (document.empty() ? 0 : 2));
    require(result.find("  ") == std::string::npos);
    require(result.empty() || (result.front() != ' ' && result.back() != ' '));
    require(!hasRawCharacterOutsideTags(result, encoding.isUtf8()));
    if (encoding.isUtf8() && isValidUtf8(document))
        require(isValidUtf8(result));
}

void checkOptimizeForReader(std::string_view document, Encoding encoding, bool plainText)
{
    const std::string result =
        OptimizeForReader(plainText ? "doc.txt" : "doc.htm", document, encoding);
    std::string_view rest = result;
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        require(end != std::string_view::npos);
        const std::string_view line = rest.substr(0, end);
        require(line.find_first_of("\r\n") == std::string_view::npos);
        bool blank = true;
        for (char c : line)
            blank = blank && static_cast<unsigned char>(c) <= 32;
        require(!blank);
        rest.remove_prefix(end + 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    const Encoding encoding{(mode & 1) ? Encoding::Utf8 : Encoding::Windows1252, false};
    checkRewriteTag(input);
    checkOptimizeDocument(input, encoding);
    checkOptimizeForReader(input, encoding, (mode & 2) != 0);
    return 0;
}
