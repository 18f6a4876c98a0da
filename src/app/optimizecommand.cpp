#include "optimizecommand.h"

#include "document/documentfile.h"
#include "optimize/optimizeforreader.h"

namespace brevlin {

QString optimizedEditorText(const QString &documentName, const std::string &bytes,
                            Encoding encoding, ProgressSink *progress)
{
    const std::string result =
        OptimizeForReader(documentName.toStdString(), bytes, encoding, progress);
    std::u16string text = EditorTextFromBytes(result, encoding);
    // Every line comes back ended; in the editor a break at the end would show an empty line.
    if (!text.empty() && text.back() == u'\n')
        text.pop_back();
    return QString::fromStdU16String(text);
}

} // namespace brevlin
