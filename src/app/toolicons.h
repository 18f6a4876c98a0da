#pragma once

#include <QIcon>
#include <QString>

namespace brevlin {

// The icon of a tool button: the desktop theme's icon `themeName` where the desktop has a theme
// (not just "hicolor") and it holds that icon, else a glyph drawn here for `glyph` (one of "open",
// "close", "save", "check", "clear", "optimize", "undo", "find", "replace", "properties",
// "selectall", "cut", "copy", "paste", "delete", "about"). Qt derives the disabled look from it.
QIcon toolIcon(const QString &themeName, const QString &glyph);

// Makes "Adwaita" the icon theme Qt falls back to when the desktop names no fallback theme of
// its own (none, or only "hicolor", which holds next to no icons), so that folders and files
// get icons on any desktop. Call it once the QApplication exists and before any icon is looked
// up: Qt keeps a theme's fallback from its first lookup.
void useFallbackIconTheme();

} // namespace brevlin
