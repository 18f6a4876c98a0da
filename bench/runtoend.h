#pragma once

#include "commands/commandrunner.h"

#include <QEventLoop>

#include <functional>

// Runs `command`, then the event loop until the long command it started, if any, has ended and
// shown its result.
inline void runToEnd(brevlin::CommandRunner &runner, const std::function<void()> &command)
{
    QEventLoop loop;
    QObject::connect(&runner, &brevlin::CommandRunner::busyChanged, &loop, [&](bool busy) {
        if (!busy)
            loop.quit();
    });
    command();
    if (runner.isBusy())
        loop.exec();
}
