#include "check/xmlcheck.h"

#include "text/trim.h"

#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/xmlerror.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

namespace brevlin {
namespace {

// The first error of a parse, kept by the parse's own error handler so that parses on other
// threads never see it; libxml2's own "last error" is the last one, not the first.
struct ErrorCapture
{
    xmlParserCtxtPtr document = nullptr; // the context that parses the file itself
    std::string ioError; // a read error that libxml2 raised outside the parser context
    bool haveFatal = false;
    bool haveError = false;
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

void captureError(void *data, xmlErrorPtr error)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(data);
    auto *capture = ctxt ? static_cast<ErrorCapture *>(ctxt->_private) : nullptr;
    if (!capture || !error || error->level < XML_ERR_ERROR || capture->haveFatal)
        return;
    const bool fatal = error->level == XML_ERR_FATAL;
    if (!fatal && capture->haveError)
        return;
    capture->haveFatal = fatal;
    capture->haveError = true;
    capture->reason = reasonText(*error);
    // Errors inside an entity's text count lines of that text; point at the reference in
    // the file instead, so that the position and the source line belong to the document.
    xmlParserCtxtPtr doc = capture->document;
    if ((ctxt != doc || doc->inputNr > 1) && doc->inputNr >= 1) {
        capture->line = doc->inputTab[0]->line;
        capture->column = doc->inputTab[0]->col;
    } else {
        capture->line = error->line;
        capture->column = error->int2;
    }
}

// Errors raised without a parser context (reading the file) reach the thread's own handler;
// catching them there also keeps libxml2 from printing them.
void captureIoError(void *data, xmlErrorPtr error)
{
    auto *capture = static_cast<ErrorCapture *>(data);
    if (capture && error && error->domain == XML_FROM_IO && capture->ioError.empty())
        capture->ioError = oneLine(error->message);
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
xmlEntityPtr lookUpEntity(void *data, const xmlChar *name)
{
    auto *ctxt = static_cast<xmlParserCtxtPtr>(data);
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

// Why a file that libxml2 could not open cannot be read.
std::string whyUnreadable(const std::string &path)
{
    errno = 0;
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        std::fgetc(file); // a folder opens but cannot be read
        std::fclose(file);
    }
    return errno ? std::strerror(errno) : "unknown error";
}

std::string lineOfFile(const std::string &path, int line)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    for (int i = 1; i <= line; ++i) {
        if (!std::getline(in, text))
            return {};
    }
    return text;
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
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    XmlCheckResult result;
    std::unique_ptr<xmlParserCtxt, ContextDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt || !ctxt->sax) {
        result.status = XmlCheckResult::ParserUnavailable;
        return result;
    }
    ErrorCapture capture;
    capture.document = ctxt.get();
    ctxt->_private = &capture;
    ctxt->sax->serror = captureError;
    ctxt->sax->resolveEntity = refuseEntity;
    ctxt->sax->getEntity = lookUpEntity;

    // No DTDLOAD, DTDVALID, NOENT or HUGE: nothing outside the file is read and libxml2's
    // limits on entity expansion and nesting depth stay on.
    const int options =
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
    std::unique_ptr<xmlDoc, DocDeleter> doc;
    {
        const ThreadErrorHandler ioErrors(&capture, captureIoError);
        doc.reset(xmlCtxtReadFile(ctxt.get(), path.c_str(), nullptr, options));
    }

    if (!doc && (ctxt->wellFormed || !capture.ioError.empty())) {
        result.status = XmlCheckResult::Unreadable;
        result.reason = "cannot read the file: " +
                        (capture.ioError.empty() ? whyUnreadable(path) : capture.ioError);
        return result;
    }
    if (ctxt->wellFormed)
        return result;
    result.status = XmlCheckResult::NotWellFormed;
    result.reason = capture.haveError ? capture.reason : "The document is not well-formed.";
    result.line = capture.line;
    result.column = capture.column;
    result.reason +=
        " (line " + std::to_string(result.line) + ", column " + std::to_string(result.column) + ")";
    result.sourceLine = lineOfFile(path, result.line);
    return result;
}

std::string ErrorListLine(const XmlCheckResult &result)
{
    switch (result.status) {
    case XmlCheckResult::WellFormed:
        return "(no errors)";
    case XmlCheckResult::ParserUnavailable:
        return "ERROR: creation of XML DOM document failed";
    case XmlCheckResult::NotWellFormed:
    case XmlCheckResult::Unreadable:
        break;
    }
    return "ERROR:  " + result.reason;
}

} // namespace brevlin
