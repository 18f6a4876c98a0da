#pragma once

// The Optimize for Reader command's rewrite of one document, shared by the editor and the
// command line.

#include "optimize/optimizereport.h"
#include "optimize/progresssink.h"
#include "text/codec.h"

#include <string>
#include <string_view>

namespace brevlin {

// Whether a document named `documentName` (UTF-8) is plain text: its extension, from its last
// ".", is ".txt" in any case.
bool IsTextDocumentName(std::string_view documentName);

// The document rewritten for Reader, as Save writes it.
//
// `documentName` is the document's file name without folder, in UTF-8. When its extension
// (from its last ".") is ".txt" in any case, the document's lines, each ended in CR LF, are
// wrapped by TextToHtml with the name up to its first "." as the anchor name (in the
// document's encoding); otherwise the text goes through OptimizeDocument with `progress`
// (may be null). Then every line that is empty or holds only characters of code 32 and below
// is deleted, and every remaining line ends in CR LF.
//
// `bytes` is the document in `encoding`; a UTF-8 byte-order mark at its start is set aside,
// and the result starts with one when `encoding.byteOrderMark`. Lines break at CR LF, LF or a
// lone CR. The result is in `encoding`; an empty document gives an empty result (plus the mark).
// A UTF-16 or UTF-32 document is rewritten as its UTF-8 form would be (an unpaired surrogate
// as U+FFFD), and the result, in the document's encoding again, starts with the document's
// mark, or with one where the result needs it to be recognised (EncodingToWrite: the pass
// drops the XML declaration that told a document without a mark apart).
//
// `report` (may be null) gets what the rewrite removed, blanked and added, as OptimizeDocument
// counts it, and the blank lines deleted.
std::string OptimizeForReader(std::string_view documentName, std::string_view bytes,
                              Encoding encoding, ProgressSink *progress = nullptr,
                              OptimizeReport *report = nullptr);

} // namespace brevlin
