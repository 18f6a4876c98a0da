#include "optimizecommand.h"

#include "document/documentfile.h"
#include "optimize/optimizeforreader.h"

#include <QDir>
#include <QFile>

namespace brevlin {

bool writeTemporaryDocument(const QString &path, const std::string &bytes, QString &error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush())
        return true;
    error = QObject::tr("The temporary source document %1 could not be written: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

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
