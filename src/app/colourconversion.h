#pragma once

#include "colour/bgrcolour.h"

#include <QColor>

namespace brevlin {

// The opaque QColor of a 0x00BBGGRR colour.
inline QColor colourFromBgr(int bgr)
{
    const Rgb rgb = BgrToRgb(bgr);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The 0x00BBGGRR colour of a QColor; its alpha is dropped.
inline int bgrFromColour(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return RgbToBgr({c.red(), c.green(), c.blue()});
}

} // namespace brevlin
