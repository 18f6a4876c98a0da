#include "check/xmlcheck.h"

#include "file/fileio.h"
#include "text/codec.h"
#include "text/trim.h"

#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

namespace brevlin {
namespace {

using namespace std::string_view_literals;

// The first error of a parse, kept by the parse's own error handlers so that parses on other
// threads never see it; libxml2's own "last error" is the last one, not the first.
struct ErrorCapture
{
    xmlParserCtxtPtr document = nullptr; // the context that parses the document itself
    std::stop_token stop;
    bool stopped = false;
    bool outOfMemory = false;
    bool inputFailed = false; // reading the input failed (its encoding): it was not read whole
    bool haveFatal = false;
    bool haveError = false;
    // The reason came without a position (an input error): the next error of the parse, or
    // where the parse ended, gives it.
    bool positionPending = false;
    std::string reason;
    int line = 0;
    int column = 0;
};

// libxml2's message on one line: trimmed, inner line breaks turned into blanks.
std::string oneLine(const char *message)
{
    std::string out;
    bool blank = false;
    for (char c : TrimBlanks(message ? std::string_view(message) : std::string_view())) {
        if (c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string reasonText(const xmlError &error)
{
    // str1 holds the open element, str2 the end tag that closed it wrongly.
    if (error.code == XML_ERR_TAG_NAME_MISMATCH && error.str1 && error.str2)
        return std::string("End tag '") + error.str2 + "' does not match the start tag '" +
               error.str1 + "'.";
    return oneLine(error.message);
}

bool isOutOfMemory(const xmlError &error)
{
    return error.code == XML_ERR_NO_MEMORY || error.domain == XML_FROM_MEMORY;
}

// Where the parse of the document stands: the position of the reference, while an entity's
// text is parsed.
void takeDocumentPosition(ErrorCapture &capture)
{
    const xmlParserCtxtPtr doc = capture.document;
    if (doc->inputNr >= 1) {
        capture.line = doc->inputTab[0]->line;
        capture.column = doc->inputTab[0]->col;
    }
}

void captureError(void *data, xmlErrorPtr error)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(data);
    auto *capture = ctxt ? static_cast<ErrorCapture *>(ctxt->_private) : nullptr;
    if (!capture || !error || error->level < XML_ERR_ERROR)
        return;
    if (isOutOfMemory(*error)) {
        capture->outOfMemory = true;
        return;
    }
    if (!capture->positionPending) {
        const bool fatal = error->level == XML_ERR_FATAL;
        if (capture->haveFatal || (!fatal && capture->haveError))
            return;
        capture->haveFatal = fatal;
        capture->haveError = true;
        capture->reason = reasonText(*error);
    }
    capture->positionPending = false;
    // Errors inside an entity's text count lines of that text; point at the reference in the
    // document instead, so that the position and the source line belong to the document.
    if (ctxt != capture->document || ctxt->inputNr > 1) {
        takeDocumentPosition(*capture);
    } else {
        capture->line = error->line;
        capture->column = error->int2;
    }
}

// libxml2 names the four bytes from the one it could not convert on, even those past the end
// of the document; name only those the document holds.
std::string conversionFailure(const ErrorCapture &capture, const xmlError &error)
{
    const xmlParserInputPtr input = capture.document->input;
    const xmlBufPtr raw = input && input->buf ? input->buf->raw : nullptr;
    if (error.code != XML_I18N_CONV_FAILED || !raw)
        return oneLine(error.message);
    std::string message = "input conversion failed due to input error, bytes";
    const std::size_t count = std::min<std::size_t>(xmlBufUse(raw), 4);
    for (std::size_t k = 0; k < count; ++k) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X", xmlBufContent(raw)[k]);
        message += hex;
    }
    return message;
}

// Errors raised without a parser context while the document is read (converting its
// encoding) reach the thread's own handler; catching them there also keeps libxml2 from
// printing them. libxml2 raises them when it reads ahead, so they carry no position of their
// own: the parse stops where the input ran out, and its next error says where.
void captureInputError(void *data, xmlErrorPtr error)
{
    auto *capture = static_cast<ErrorCapture *>(data);
    if (!capture || !error || error->level < XML_ERR_ERROR)
        return;
    if (isOutOfMemory(*error)) {
        capture->outOfMemory = true;
        return;
    }
    capture->inputFailed = true;
    if (capture->haveFatal)
        return;
    capture->haveFatal = true;
    capture->haveError = true;
    capture->positionPending = true;
    capture->reason = conversionFailure(*capture, *error);
}

// Installs a structured error handler for this thread and puts the previous one back.
class ThreadErrorHandler
{
public:
    ThreadErrorHandler(void *data, xmlStructuredErrorFunc handler)
        : m_data(xmlStructuredErrorContext), m_handler(xmlStructuredError)
    {
        xmlSetStructuredErrorFunc(data, handler);
    }
    ~ThreadErrorHandler() { xmlSetStructuredErrorFunc(m_data, m_handler); }
    ThreadErrorHandler(const ThreadErrorHandler &) = delete;
    ThreadErrorHandler &operator=(const ThreadErrorHandler &) = delete;

private:
    void *m_data;
    xmlStructuredErrorFunc m_handler;
};

// An entity that only the unread external DTD can declare is taken as declared and empty, as
// libxml2 itself accepts it; left undeclared, every reference to it counts toward libxml2's
// guard against entity bombs, which past 10000 of them reports an entity loop in a long book
// full of "&nbsp;"s. Declared entities and documents without an external DTD are not affected.
//
// Every reference passes here, so a stop asked for while the parse runs takes effect here:
// libxml2 looks at its state right after the lookup.
xmlEntityPtr lookUpEntity(void *data, const xmlChar *name)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(data);
    auto *capture = static_cast<ErrorCapture *>(ctxt->_private);
    if (capture && capture->stop.stop_requested()) {
        capture->stopped = true;
        xmlStopParser(ctxt);
        return nullptr;
    }
    if (const xmlEntityPtr entity = xmlSAX2GetEntity(data, name))
        return entity;
    const bool declaredOutside =
        (ctxt->hasExternalSubset || ctxt->hasPErefs) && ctxt->standalone != 1;
    if (!declaredOutside || ctxt->inSubset || !ctxt->myDoc || !ctxt->myDoc->intSubset)
        return nullptr;
    return xmlAddDocEntity(ctxt->myDoc, name, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr,
                           BAD_CAST "");
}

// External entities and DTDs are never fetched, whatever the options say.
xmlParserInputPtr refuseEntity(void *, const xmlChar *, const xmlChar *)
{
    return nullptr;
}

struct ContextDeleter
{
    void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct DocDeleter
{
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

} // namespace

XmlCheckResult CheckXmlWellFormed(const std::string &path)
{
    std::string bytes;
    if (const std::string error = ReadRegularFile(path, bytes); !error.empty()) {
        XmlCheckResult result;
        result.status = XmlCheckResult::Unreadable;
        result.reason = "cannot read the file: " + error;
        return result;
    }
    return CheckXmlBytes(bytes);
}

XmlCheckResult CheckXmlBytes(std::string_view bytes, std::stop_token stop)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    XmlCheckResult result;
    const Encoding wide = DetectWideEncoding(bytes);
    result.units = {int(wide.unitSize()), wide.isBigEndian()};
    if (std::string refusal = EncodingRefusal(bytes, wide); !refusal.empty()) {
        result.status = XmlCheckResult::Unreadable;
        result.reason = std::move(refusal);
        return result;
    }
    // libxml2 takes the UTF-32 mark for UTF-16: it reads the UTF-8 form, and no declaration
    // may switch that to another encoding.
    const std::string utf8 = wide.isUtf32() ? utf16ToUtf8(Decode(bytes, wide)) : std::string();
    const std::string_view parsed = wide.isUtf32() ? std::string_view(utf8) : bytes;
    if (parsed.size() > std::size_t(std::numeric_limits<int>::max())) {
        result.status = XmlCheckResult::Unreadable;
        result.reason = "the document is too large to check: libxml2 reads at most 2 GB";
        return result;
    }
    std::unique_ptr<xmlParserCtxt, ContextDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt || !ctxt->sax) {
        result.status = XmlCheckResult::ParserUnavailable;
        return result;
    }
    ErrorCapture capture;
    capture.document = ctxt.get();
    capture.stop = stop;
    ctxt->_private = &capture;
    xmlSAXHandler &sax = *ctxt->sax;
    sax.serror = captureError;
    sax.resolveEntity = refuseEntity;
    sax.getEntity = lookUpEntity;
    // The parser itself decides well-formedness; the tree of the content is not needed, and
    // building it would cost most of the time and memory. The document and its DTD (with the
    // entities) are still built.
    sax.startElementNs = nullptr;
    sax.endElementNs = nullptr;
    sax.startElement = nullptr;
    sax.endElement = nullptr;
    sax.characters = nullptr;
    sax.ignorableWhitespace = nullptr;
    sax.cdataBlock = nullptr;
    sax.comment = nullptr;
    sax.processingInstruction = nullptr;
    sax.reference = nullptr;

    // No DTDLOAD, DTDVALID, NOENT or HUGE: nothing outside the document is read and libxml2's
    // limits on entity expansion and nesting depth stay on.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                        XML_PARSE_BIG_LINES | (wide.isUtf32() ? XML_PARSE_IGNORE_ENC : 0);
    std::unique_ptr<xmlDoc, DocDeleter> doc;
    {
        // libxml2 makes some of its input errors from errno and keeps the thread's last
        // error; neither may carry over from earlier work into this result.
        errno = 0;
        xmlResetLastError();
        const ThreadErrorHandler inputErrors(&capture, captureInputError);
        doc.reset(xmlCtxtReadMemory(ctxt.get(), parsed.data(), int(parsed.size()), nullptr, nullptr,
                                    options));
    }
    if (capture.outOfMemory)
        throw std::bad_alloc();
    if (capture.stopped || stop.stop_requested()) {
        result.status = XmlCheckResult::Stopped;
        return result;
    }
    if (doc && ctxt->wellFormed && !capture.inputFailed)
        return result;

    result.status = XmlCheckResult::NotWellFormed;
    if (!capture.haveError || capture.positionPending)
        takeDocumentPosition(capture);
    result.reason = capture.haveError ? capture.reason : "The document is not well-formed.";
    result.line = capture.line;
    result.column = capture.column;
    result.reason +=
        " (line " + std::to_string(result.line) + ", column " + std::to_string(result.column) + ")";
    result.sourceLine = LineOfDocument(bytes, result.line, result.units);
    return result;
}

XmlCodeUnits DetectXmlCodeUnits(std::string_view bytes)
{
    const Encoding wide = DetectWideEncoding(bytes);
    return {int(wide.unitSize()), wide.isBigEndian()};
}

std::string_view LineOfDocument(std::string_view bytes, int line, XmlCodeUnits units)
{
    if (line < 1)
        return {};
    const std::size_t width = std::size_t(units.width);
    const std::size_t usable = bytes.size() - bytes.size() % width;
    // The index of the first line feed unit at or after `from`, or `usable` when none is left.
    std::string lineFeed(width, '\0');
    lineFeed[units.bigEndian ? width - 1 : 0] = '\n';
    const auto lineFeedFrom = [&](std::size_t from) {
        if (width == 1)
            return std::min(bytes.find('\n', from), usable);
        for (std::size_t at = from; at < usable; at += width) {
            if (bytes.substr(at, width) == lineFeed)
                return at;
        }
        return usable;
    };
    std::size_t start = 0;
    for (int l = 1; l < line; ++l) {
        const std::size_t lineFeed = lineFeedFrom(start);
        if (lineFeed == usable)
            return {};
        start = lineFeed + width;
    }
    return bytes.substr(start, lineFeedFrom(start) - start);
}

std::string ErrorListLine(const XmlCheckResult &result)
{
    switch (result.status) {
    case XmlCheckResult::WellFormed:
        return "(no errors)";
    case XmlCheckResult::ParserUnavailable:
        return "ERROR: creation of XML DOM document failed";
    case XmlCheckResult::Stopped:
        return "ERROR: the check was stopped";
    case XmlCheckResult::NotWellFormed:
    case XmlCheckResult::Unreadable:
        break;
    }
    return "ERROR:  " + result.reason;
}

} // namespace brevlin
