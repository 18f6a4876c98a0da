// libFuzzer target over the codec and a document's way into the editor and back: any bytes
// the codec does not refuse come back exactly in the encoding detected for them, and a document
// without line breaks is saved unchanged but for the CR LF that ends its last line.

#include "document/documentfile.h"
#include "require.h"
#include "text/codec.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace brevlin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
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
