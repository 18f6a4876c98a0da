#pragma once

#include <QString>

class QWidget;

namespace brevlin {

// Places `window` centred over `owner`, kept 20 pixels inside the screen where it would stick
// out of it.
void CenterFormOver(QWidget *owner, QWidget *window);

// The x (or y) that CenterFormOver gives a window of size `size` over an owner at `ownerPos`
// of size `ownerSize` on a screen of `screenSize`.
int centredCoordinate(int ownerPos, int ownerSize, int size, int screenSize);

// Applies the window keys with `prefix` from the settings file at `path` to `window`. Returns
// false when nothing was applied (no file, an empty file or an empty prefix).
bool LoadFormPosition(QWidget *window, const QString &path, const QString &prefix);

} // namespace brevlin
