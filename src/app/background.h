#pragma once

#include "editor/inputblocker.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <type_traits>

namespace brevlin {

// Runs `work` on a thread of its own and returns its result, while this thread goes on
// painting and running its timers: a long command keeps the window alive without handing it
// to the user. Keyboard and mouse input is held back and close requests refused until the work
// ends (InputBlocker); the held input is delivered afterwards. `tick`, when given, runs here
// about every 50 ms meanwhile, to show progress. An exception of `work` is thrown again here.
//
// `work` must not touch widgets; objects it creates belong to its thread until it moves them.
template <typename Work>
std::invoke_result_t<Work> runInBackground(Work &&work, const std::function<void()> &tick = {})
{
    using Result = std::invoke_result_t<Work>;
    InputBlocker blocker;
    QEventLoop loop;
    QObject receiver; // lives here: the worker's "done" is delivered on this thread
    std::exception_ptr failure;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    bool done = false;

    QTimer ticker;
    if (tick) {
        QObject::connect(&ticker, &QTimer::timeout, tick);
        ticker.start(50);
    }
    std::thread worker([&] {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                result.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&receiver, [&] {
            done = true;
            loop.quit();
        });
    });
    if (!done)
        loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<Result>)
        return std::move(*result);
}

} // namespace brevlin
