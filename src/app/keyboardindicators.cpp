#include "keyboardindicators.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace brevlin {

LockKeys lockKeyState()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    // Look the indicators up by name: their bit numbers differ between keyboard maps. The names'
    // atoms are asked once, since this runs on every key release.
    static const Atom capsLock = XInternAtom(display, "Caps Lock", True);
    static const Atom numLock = XInternAtom(display, "Num Lock", True);
    const auto isOn = [display](Atom atom) {
        Bool on = False;
        return atom != None &&
               XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
    };
    return {isOn(capsLock), isOn(numLock)};
}

} // namespace brevlin
