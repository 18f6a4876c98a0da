/*
 * Holds back user input for the whole application while an InputBlocker lives, then posts it to
 * its receivers in the order it came; attempts to close a window meanwhile are refused, not kept
 * for later.
 */
#include "editor/inputblocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace brevlin {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlocker::InputBlocker()
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputBlocker::~InputBlocker()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (Held &held : m_held) {
        // postEvent takes ownership, hence release(); an event with a null receiver is dropped.
        if (held.receiver)
            QCoreApplication::postEvent(held.receiver, held.event.release());
    }
}

bool InputBlocker::eventFilter(QObject *watched, QEvent *event)
{
    if (isUserInput(event->type())) {
        // The sender may destroy its event once the filter returns, so a clone is kept.
        m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    if (event->type() == QEvent::Close && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow()) {
        // A close event starts out accepted: filtered out without ignore(), it would still let the
        // window close.
        event->ignore();
        return true;
    }
    return false;
}

} // namespace brevlin
