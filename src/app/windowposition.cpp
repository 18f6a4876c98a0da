#include "windowposition.h"

#include "settings/settingsfile.h"

#include <QFileInfo>
#include <QScreen>
#include <QWidget>

namespace brevlin {

int centredCoordinate(int ownerPos, int ownerSize, int size, int screenSize)
{
    int x = ownerPos + (ownerSize - size) / 2;
    if (x + size > screenSize)
        x = screenSize - size - 20;
    else if (x < 0)
        x = 20;
    return x;
}

void CenterFormOver(QWidget *owner, QWidget *window)
{
    const QScreen *screen = owner->screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(800, 600);
    const QRect o = owner->frameGeometry();
    const QSize w = window->frameGeometry().size();
    window->move(centredCoordinate(o.left(), o.width(), w.width(), screenSize.width()),
                 centredCoordinate(o.top(), o.height(), w.height(), screenSize.height()));
}

bool LoadFormPosition(QWidget *window, const QString &path, const QString &prefix)
{
    if (prefix.isEmpty() || !QFileInfo::exists(path))
        return false;
    const auto lines = ReadSettingsFile(path.toStdString());
    if (!lines || lines->empty())
        return false;
    const QRect g = window->geometry();
    const WindowBounds b =
        LoadFormPosition(*lines, prefix.toStdString(), {g.height(), g.left(), g.top(), g.width()});
    window->setGeometry(b.left, b.top, b.width, b.height);
    return true;
}

} // namespace brevlin
