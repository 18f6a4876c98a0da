#pragma once

// The pieces of the Optimize for Reader command that work on the editor and the temporary
// source document; the main window's handler runs them in the command's order.

#include "optimize/progresssink.h"
#include "text/codec.h"

#include <QString>

#include <string>

namespace brevlin {

// The document `bytes` (in `encoding`) rewritten for Reader by OptimizeForReader, as editor
// text: "\n" line breaks, no empty line and no break at the end. `progress` may be null.
QString optimizedEditorText(const QString &documentName, const std::string &bytes,
                            Encoding encoding, ProgressSink *progress);

} // namespace brevlin
