#pragma once

#include <QByteArrayView>
#include <QString>

namespace brevlin {

// Writes `bytes` to `path` through a temporary file that is synced and then renamed over it
// (ReplaceFile), so that a failure at any byte, a full disk included, leaves the old file
// whole. Returns an empty string, or the system's reason for the failure.
QString writeWholeFile(const QString &path, QByteArrayView bytes);

// `text` ending in a full stop, for a reason the system gives ("Permission denied") inside a
// message of ours.
QString sentence(const QString &text);

} // namespace brevlin
