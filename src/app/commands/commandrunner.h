#pragma once

#include "optimize/progresssink.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <vector>

namespace brevlin {

// Runs the window's one long command (Open, Optimize, Replace All, the Syntax Check) without
// holding the window's thread: the command's work runs on a thread of its own, a timer here
// follows its progress, and the result comes back as a signal on this object's thread, where
// the command's finishing half adopts it. Nothing else runs the event loop meanwhile, so the
// window stays alive and the caller decides what a busy window allows (busyChanged).
//
// A command that is stopped changes nothing: its finishing half never runs. Work that cannot
// stop at once (libxml2 in a stretch without a callback) goes on out of sight and is dropped
// when it ends.
class CommandRunner : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Shown (failed) when the work runs out of memory; the command then changes nothing.
        QString tooLarge;
        // Whether the user may stop the command (stop()); Optimize may not.
        bool stoppable = false;
        // Called here with the percentage the work's progress() reports, when it changes.
        std::function<void(int)> showProgress;
    };

    explicit CommandRunner(QObject *parent = nullptr);
    ~CommandRunner() override;
    Q_DISABLE_COPY_MOVE(CommandRunner)

    bool isBusy() const { return m_current != nullptr; }
    // Whether the running command may be stopped by the user.
    bool isStoppable() const { return isBusy() && m_options.stoppable; }

    // Runs `work(stop, progress)` on a thread of its own and then `finish(result)` here,
    // unless the command was stopped before. `work` must not touch widgets nor anything that
    // may die before it ends: it takes a snapshot of what it needs, looks at the
    // std::stop_token where it can stop, and reports how far it has come to the
    // ProgressCounter. An exception of `work` other than std::bad_alloc is thrown again here,
    // from the signal that delivers the result. Returns false, starting nothing, while
    // another command runs.
    template <typename Work, typename Finish>
    bool start(Work work, Finish finish, Options options = {});

    // Stops the running command, if any: its work is asked to stop and its result will be
    // dropped. The runner is idle again at once.
    void stop();

signals:
    // A command started (true) or ended, finished or stopped (false).
    void busyChanged(bool busy);
    // The work ran out of memory; `message` is the command's Options::tooLarge.
    void failed(const QString &message);

private:
    // One command's run: what its worker thread shares with this object.
    struct Run;
    using Body = std::function<void(std::stop_token, ProgressCounter &)>;
    // Starts `body` on a new worker thread; `deliver` runs here once it has ended.
    void begin(Body body, std::function<void()> deliver, Options options);
    void workEnded(Run *run);
    void followProgress();

    std::unique_ptr<Run> m_current;              // the running command; null when idle
    std::vector<std::unique_ptr<Run>> m_stopped; // stopped runs whose work has not ended yet
    Options m_options;
    int m_shownPercent = -1;
    QTimer m_progressTimer;
};

template <typename Work, typename Finish>
bool CommandRunner::start(Work work, Finish finish, Options options)
{
    using Result = std::invoke_result_t<Work &, std::stop_token, ProgressCounter &>;
    if (isBusy())
        return false;
    // Owned by the worker's body and the delivery alike: a stopped run's work may outlive
    // this object.
    struct Outcome
    {
        std::optional<Result> result;
        std::exception_ptr failure;
        bool outOfMemory = false;
    };
    auto outcome = std::make_shared<Outcome>();
    auto body = [outcome, work = std::move(work)](std::stop_token stop,
                                                  ProgressCounter &progress) mutable {
        try {
            outcome->result.emplace(work(stop, progress));
        } catch (const std::bad_alloc &) {
            outcome->outOfMemory = true;
        } catch (...) {
            outcome->failure = std::current_exception();
        }
    };
    auto deliver = [this, outcome, tooLarge = options.tooLarge,
                    finish = std::move(finish)]() mutable {
        if (outcome->outOfMemory)
            emit failed(tooLarge);
        else if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        else
            finish(std::move(*outcome->result));
    };
    begin(std::move(body), std::move(deliver), std::move(options));
    return true;
}

} // namespace brevlin
