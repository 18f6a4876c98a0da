// libFuzzer target over the XML check, through its public entry on a file: the input is the
// document. Its verdict must be libxml2's own (a plain parse that builds the tree), the source
// line must be the reported line of the file, and checking the same bytes again must give the
// same result.

#include "check/xmlcheck.h"
#include "require.h"
#include "text/codec.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brevlin;

void ignoreError(void *, xmlErrorPtr) {}

struct PlainParse
{
    bool wellFormed = false;
    bool entityLoop = false; // libxml2 counted references to undeclared entities as a loop
    bool inputError = false; // an error came without the context (converting the encoding)
};

void noteEntityLoop(void *data, xmlErrorPtr error)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(data);
    if (error && error->code == XML_ERR_ENTITY_LOOP)
        static_cast<PlainParse *>(ctxt->_private)->entityLoop = true;
}

void noteInputError(void *data, xmlErrorPtr error)
{
    if (error && error->level >= XML_ERR_ERROR)
        static_cast<PlainParse *>(data)->inputError = true;
}

// libxml2 alone, with the check's options: the default handlers build the whole tree. libxml2
// itself can call a document well-formed whose input it failed to convert past the root
// element; every error it raises counts here, as it does in the check.
PlainParse parsePlainly(std::string_view bytes)
{
    PlainParse parse;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    require(ctxt != nullptr);
    ctxt->_private = &parse;
    ctxt->sax->serror = noteEntityLoop;
    const int options =
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
    xmlSetStructuredErrorFunc(&parse, noteInputError);
    const xmlDocPtr doc =
        xmlCtxtReadMemory(ctxt, bytes.data(), int(bytes.size()), nullptr, nullptr, options);
    xmlSetStructuredErrorFunc(nullptr, ignoreError);
    parse.wellFormed = doc != nullptr && ctxt->wellFormed && !parse.inputError;
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return parse;
}

// The lines of `bytes` in `units`, split at each line feed unit, counted independently of
// the check.
std::vector<std::string_view> linesOf(std::string_view bytes, XmlCodeUnits units)
{
    const std::size_t width = std::size_t(units.width);
    const std::size_t end = bytes.size() - bytes.size() % width;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < end; at += width) {
        const std::string_view unit = bytes.substr(at, width);
        const std::size_t lowAt = units.bigEndian ? width - 1 : 0;
        const bool highZero =
            std::count(unit.begin(), unit.end(), '\0') == std::ptrdiff_t(width - 1);
        if (unit[lowAt] == '\n' && highZero) {
            lines.push_back(bytes.substr(start, at - start));
            start = at + width;
        }
    }
    lines.push_back(bytes.substr(start, end - start));
    return lines;
}

const std::string &documentPath()
{
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("brevlin-xmlcheck-fuzz-" + std::to_string(::getpid())))
                                        .string();
    return path;
}

void removeDocument()
{
    std::remove(documentPath().c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Errors raised outside a parser context would otherwise be printed.
    xmlSetStructuredErrorFunc(nullptr, ignoreError);
    std::atexit(removeDocument);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::ofstream(documentPath(), std::ios::binary | std::ios::trunc) << bytes;

    const XmlCheckResult result = CheckXmlWellFormed(documentPath());
    const Encoding encoding = DetectEncoding(bytes);
    const std::string refusal = EncodingRefusal(bytes, encoding);
    if (!refusal.empty())
        require(result.status == XmlCheckResult::Unreadable && result.reason == refusal);
    else
        require(result.status == XmlCheckResult::WellFormed ||
                result.status == XmlCheckResult::NotWellFormed);
    require(result.units == (XmlCodeUnits{int(encoding.unitSize()), encoding.isBigEndian()}));

    // libxml2 alone cannot read UTF-32 by its mark; the check reads its UTF-8 form.
    if (refusal.empty() && !encoding.isUtf32()) {
        const PlainParse plain = parsePlainly(bytes);
        // The check declares the entities of an unread external DTD instead of counting them.
        require(result.isWellFormed() == plain.wellFormed ||
                (result.isWellFormed() && plain.entityLoop));
    }

    if (result.status == XmlCheckResult::NotWellFormed) {
        require(result.line >= 1 && result.column >= 0);
        const std::string suffix = " (line " + std::to_string(result.line) + ", column " +
                                   std::to_string(result.column) + ")";
        require(result.reason.ends_with(suffix));
        const std::vector<std::string_view> lines = linesOf(bytes, result.units);
        const std::size_t line = std::size_t(result.line);
        require(result.sourceLine == (line <= lines.size() ? lines[line - 1] : ""));
    }

    const XmlCheckResult again = CheckXmlBytes(bytes);
    require(again.status == result.status && again.reason == result.reason &&
            again.sourceLine == result.sourceLine && again.units == result.units);
    return 0;
}
