#pragma once

#include <QByteArrayView>
#include <QString>

namespace brevlin {

// Writes `bytes` to `path` through a temporary file and a rename, so that a failure leaves the
// old file whole. Returns an empty string, or the reason of the failure.
QString writeWholeFile(const QString &path, QByteArrayView bytes);

// `text` ending in a full stop, for a reason the system gives ("Permission denied") inside a
// message of ours.
QString sentence(const QString &text);

} // namespace brevlin
