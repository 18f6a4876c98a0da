#pragma once

#include "settings/settingsfile.h"

#include <QRect>
#include <QString>

class QWidget;

namespace brevlin {

// Places `window` centred over `owner`, kept 20 pixels inside the screen where it would stick
// out of it.
void CenterFormOver(QWidget *owner, QWidget *window);

// The x (or y) that CenterFormOver gives a window of size `size` over an owner at `ownerPos`
// of size `ownerSize` on a screen of `screenSize`.
int centredCoordinate(int ownerPos, int ownerSize, int size, int screenSize);

// `stored` bounds fitted into `available` (a screen's area less the window's frame): a width or
// height that is not positive becomes the one of `defaultSize`, one larger than the area
// shrinks to it, and the window moves the least that puts it wholly inside the area.
QRect fittedBounds(const WindowBounds &stored, const QRect &available, QSize defaultSize);

// Applies the window keys with `prefix` from the settings file at `path` to `window`, fitted
// into the available area of the screen the stored bounds lie on (fittedBounds). Returns
// false when nothing was applied (no file, an empty or unreadable file or an empty prefix).
bool LoadFormPosition(QWidget *window, const QString &path, const QString &prefix,
                      QSize defaultSize);

} // namespace brevlin
