// libFuzzer target over the codec and a document's way into the editor and back: any bytes
// the codec does not refuse come back exactly in the encoding detected for them, and a document
// without line breaks is saved unchanged but for the CR LF that ends its last line. The same
// bytes taken as a file name are shown as one line of well-formed UTF-8 that holds no control
// character and no line or paragraph separator, and a name without any is shown as it is.

#include "check/readableline.h"
#include "document/documentfile.h"
#include "require.h"
#include "text/codec.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace brevlin;

namespace {

// Whether `utf8`, well-formed, holds a control character or a line or paragraph separator.
bool breaksALine(std::string_view utf8)
{
    const std::u16string text = utf8ToUtf16(utf8);
    for (const char16_t c : text) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return true;
    }
    return false;
}

void requireReadableName(std::string_view bytes)
{
    const std::string shown = ReadableName(bytes);
    require(isValidUtf8(shown));
    require(!breaksALine(shown));
    if (isValidUtf8(bytes) && !breaksALine(bytes))
        require(shown == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    requireReadableName(bytes);
    const Encoding encoding = DetectEncoding(bytes);
    require(encoding == DetectWideEncoding(bytes) || encoding.unitSize() == 1);
    if (!EncodingRefusal(bytes, encoding).empty()) {
        require(encoding.unitSize() > 1);
        return 0;
    }
    require(size % encoding.unitSize() == 0);
    const std::u16string text = Decode(bytes, encoding);
    bool lossless = false;
    require(Encode(text, encoding, &lossless) == bytes);
    require(lossless);

    const std::u16string editorText = EditorTextFromBytes(bytes, encoding);
    require(editorText.find(u'\r') == std::u16string::npos);
    if (text.find_first_of(u"\r\n") == std::u16string::npos) {
        require(editorText == text);
        Encoding saved = encoding;
        const std::string lineEnd = text.empty() ? "" : Encode(u"\r\n", {encoding.kind, false});
        require(DocumentBytes(editorText, saved) == std::string(bytes) + lineEnd);
        require(saved == encoding);
    }
    return 0;
}
