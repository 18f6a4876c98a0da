/*
 * Places windows, either centred over an owner or at bounds kept in a settings file. For stored
 * bounds, LoadFormPosition reads them, availableArea finds the screen they belong to and
 * fittedBounds clamps them to it. The arithmetic on stored values runs in 64 bits, since a
 * settings file may hold any number.
 */
#include "windowposition.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace brevlin {

namespace {

// The area a window with the stored bounds `b` may take: the available area of the screen
// its centre lies on (else of the window's own screen), less the window's frame.
QRect availableArea(const QWidget *window, const WindowBounds &b)
{
    // The sum is clamped back into int: an edge of 2147483600 with a width of 800 would otherwise
    // overflow.
    const auto centre = [](int edge, int size) {
        return int(std::clamp<qint64>(edge + qint64(size) / 2, INT_MIN, INT_MAX));
    };
    const QScreen *screen =
        QGuiApplication::screenAt(QPoint(centre(b.left, b.width), centre(b.top, b.height)));
    if (!screen)
        screen = window->screen();
    if (!screen)
        return QRect(0, 0, 800, 600);
    // Each side moves in by the thickness of the frame there; with a title bar 30 pixels high the
    // top edge moves down by 30.
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return screen->availableGeometry().adjusted(
        inner.left() - frame.left(), inner.top() - frame.top(), inner.right() - frame.right(),
        inner.bottom() - frame.bottom());
}

} // namespace

// An owner at 700 of size 800 and a window of 400 give 900; on a screen of 1000 the window would
// end at 1300, so it goes to 1000 - 400 - 20 = 580.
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
    // The size includes the frame because move() places the corner of the frame.
    const QSize w = window->frameGeometry().size();
    window->move(centredCoordinate(o.left(), o.width(), w.width(), screenSize.width()),
                 centredCoordinate(o.top(), o.height(), w.height(), screenSize.height()));
}

QRect fittedBounds(const WindowBounds &stored, const QRect &available, QSize defaultSize)
{
    const auto fit = [](int size, int fallback, int room) {
        return std::min(size > 0 ? size : fallback, room);
    };
    const int width = fit(stored.width, defaultSize.width(), available.width());
    const int height = fit(stored.height, defaultSize.height(), available.height());
    // In 64 bits: a stored edge near the end of the int range overflows when a size is added.
    const auto place = [](int edge, int size, int first, int room) {
        // `fit` has already limited the size to the room, so the upper bound is not below the
        // lower one, as std::clamp requires. A window 800 wide stored at 1500 on an area from 0 to
        // 1920 moves to 1120.
        return int(std::clamp<qint64>(edge, first, qint64(first) + room - size));
    };
    return QRect(place(stored.left, width, available.left(), available.width()),
                 place(stored.top, height, available.top(), available.height()), width, height);
}

bool LoadFormPosition(QWidget *window, const QString &path, const QString &prefix,
                      QSize defaultSize)
{
    if (prefix.isEmpty() || !QFileInfo::exists(path))
        return false;
    SettingsLines lines;
    if (!ReadSettingsFile(QFile::encodeName(path).toStdString(), lines).empty() || lines.empty())
        return false;
    const QRect g = window->geometry();
    const WindowBounds b =
        LoadFormPosition(lines, prefix.toStdString(), {g.height(), g.left(), g.top(), g.width()});
    // setGeometry sets the area inside the frame, which is why availableArea takes the frame off.
    window->setGeometry(fittedBounds(b, availableArea(window, b), defaultSize));
    return true;
}

} // namespace brevlin
