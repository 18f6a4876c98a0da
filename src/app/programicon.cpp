#include "programicon.h"

#include <QDirIterator>

namespace brevlin {

QIcon programIcon()
{
    // The build puts one PNG per size under :/icons; QIcon reads each one's size from the file.
    QIcon icon;
    QDirIterator images(QStringLiteral(":/icons"), {QStringLiteral("brevlin-*.png")});
    while (images.hasNext())
        icon.addFile(images.next());
    return icon;
}

} // namespace brevlin
