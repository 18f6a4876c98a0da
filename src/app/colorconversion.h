#pragma once

#include "colour/bgrcolour.h"

#include <QColor>

namespace brevlin {

// The opaque QColor of a 0x00BBGGRR colour.
inline QColor colorFromBgr(int bgr)
{
    const Rgb rgb = BgrToRgb(bgr);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The 0x00BBGGRR colour of a QColor; its alpha is dropped.
inline int bgrFromColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return RgbToBgr({c.red(), c.green(), c.blue()});
}

} // namespace brevlin
