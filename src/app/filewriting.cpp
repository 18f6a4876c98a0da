#include "filewriting.h"

#include <QSaveFile>

namespace brevlin {

QString writeWholeFile(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace brevlin
