#pragma once

namespace brevlin {

struct LockKeys
{
    bool capsLock = false;
    bool numLock = false;
};

// The toggle state of Caps Lock and Num Lock, read from the X server's keyboard indicators.
LockKeys lockKeyState();

} // namespace brevlin
