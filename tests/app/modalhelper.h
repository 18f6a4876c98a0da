#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` on the next application-modal dialog of type T once it shows, so that a test
// can drive a dialog that its code runs with exec(). Gives up (rejecting whatever modal
// window is up) after about two seconds, so that a missing dialog fails instead of hanging.
template <typename T> void onNextModal(std::function<void(T *)> action, int triesLeft = 200)
{
    QTimer::singleShot(10, qApp, [action, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<T *>(modal))
            action(dialog);
        else if (triesLeft > 0)
            onNextModal<T>(action, triesLeft - 1);
        else if (modal)
            modal->close();
    });
}
