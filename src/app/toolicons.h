#pragma once

#include <QIcon>
#include <QString>

namespace brevlin {

// The icon of a tool button: the desktop theme's icon `themeName` where the theme has one,
// else a glyph drawn here for `glyph` (one of "open", "close", "save", "check", "clear",
// "optimize", "undo", "find", "replace", "properties", "selectall", "cut", "copy", "paste",
// "delete", "about"). Qt derives the disabled look from it.
QIcon toolIcon(const QString &themeName, const QString &glyph);

// The drawn glyph alone.
QIcon drawnIcon(const QString &glyph);

} // namespace brevlin
