#pragma once

#include <QIcon>

namespace brevlin {

// The program's own icon, in every size the icon theme installs it in; the application sets it
// as the icon of all its windows.
QIcon programIcon();

} // namespace brevlin
