#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls `answer` with the next modal dialog or pop-up menu once it is showing, so that a test
// can answer a dialog its code under test runs with exec().
inline void answerNextModal(std::function<void(QWidget *)> answer, int triesLeft = 200)
{
    QTimer::singleShot(10, [answer = std::move(answer), triesLeft]() mutable {
        QWidget *widget = QApplication::activePopupWidget();
        if (!widget)
            widget = QApplication::activeModalWidget();
        if (widget && widget->isVisible())
            answer(widget);
        else if (triesLeft > 0)
            answerNextModal(std::move(answer), triesLeft - 1);
    });
}
