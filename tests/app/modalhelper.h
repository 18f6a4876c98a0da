#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls `answer` with the widget `pick` returns once it is showing, so that a test can drive a
// dialog or pop-up that the code under test runs with exec(). Gives up after about two seconds,
// closing whatever modal window is up, so that a missing dialog fails instead of hanging.
inline void whenShowing(std::function<QWidget *()> pick, std::function<void(QWidget *)> answer,
                        int triesLeft = 200)
{
    QTimer::singleShot(10, qApp,
                       [pick = std::move(pick), answer = std::move(answer), triesLeft]() mutable {
                           QWidget *widget = pick();
                           if (widget && widget->isVisible())
                               answer(widget);
                           else if (triesLeft > 0)
                               whenShowing(std::move(pick), std::move(answer), triesLeft - 1);
                           else if (QWidget *modal = QApplication::activeModalWidget())
                               modal->close();
                       });
}

// The next pop-up menu or modal window, whatever its type.
inline void answerNextModal(std::function<void(QWidget *)> answer)
{
    whenShowing(
        [] {
            QWidget *popup = QApplication::activePopupWidget();
            return popup ? popup : QApplication::activeModalWidget();
        },
        std::move(answer));
}

// The next modal window of type T.
template <typename T> void onNextModal(std::function<void(T *)> action)
{
    whenShowing(
        [] { return static_cast<QWidget *>(qobject_cast<T *>(QApplication::activeModalWidget())); },
        [action = std::move(action)](QWidget *w) { action(static_cast<T *>(w)); });
}
