/*
 * Replaces a file's content through ReplaceFile and rounds off the system's error texts for
 * messages, turning "Permission denied" into "Permission denied.".
 */
#include "filewriting.h"

#include "file/fileio.h"

#include <QFile>
#include <QFileInfo>

namespace brevlin {

QString writeWholeFile(const QString &path, QByteArrayView bytes)
{
    // A linked document is replaced where the link leads; the link itself stays.
    const QFileInfo info(path);
    // A link that leads nowhere has no canonical path; the empty string then makes path itself the
    // target.
    const QString canonical = info.isSymLink() ? info.canonicalFilePath() : QString();
    const QString target = canonical.isEmpty() ? path : canonical;
    const std::string error =
        ReplaceFile(QFile::encodeName(target).toStdString(),
                    std::string_view(bytes.data(), std::size_t(bytes.size())), NewFileMode());
    return QString::fromLocal8Bit(error);
}

QString sentence(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(QLatin1Char('.')) ? trimmed : trimmed + QLatin1Char('.');
}

} // namespace brevlin
