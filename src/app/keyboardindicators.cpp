#include "keyboardindicators.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace brevlin {

LockKeys lockKeyState()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    // Look the indicators up by name: their bit numbers differ between keyboard maps.
    const auto isOn = [display](const char *name) {
        Bool on = False;
        const Atom atom = XInternAtom(display, name, True);
        return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
    };
    return {true, isOn("Caps Lock"), isOn("Num Lock")};
}

} // namespace brevlin
