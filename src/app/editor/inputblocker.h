#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;

namespace brevlin {

// While it lives, keyboard and mouse input to any object of the application is held back and
// requests to close a window are refused, so that letting events through during a long command
// can neither start another command nor change the text. The held input is delivered, in order,
// after it is destroyed.
class InputBlocker : public QObject
{
public:
    InputBlocker();
    ~InputBlocker() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Held
    {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

} // namespace brevlin
