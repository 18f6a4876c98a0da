// libFuzzer target over the optimizer. The first byte chooses the encoding (bit 0: UTF-8) and
// the document kind (bit 1: plain text); the rest is the tag text and the document. Checks what
// must hold for every input besides the sanitizers' findings.

#include "optimize/documentpass.h"
#include "optimize/optimizeforreader.h"
#include "optimize/tagrewriter.h"
#include "readertextchecks.h"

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
    require(linesEndInCrLfAndNoneIsBlank(result));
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
