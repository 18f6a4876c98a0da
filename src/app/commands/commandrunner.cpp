#include "commands/commandrunner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brevlin {

namespace {

// How often the progress of the work is looked at.
constexpr int kProgressInterval = 50;
// How long a dying runner waits for the work it asked to stop before leaving it behind.
constexpr auto kStopWait = std::chrono::seconds(2);

} // namespace

struct CommandRunner::Run
{
    // What the worker thread holds on to: it may outlive the runner.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable endedChanged;
        bool ended = false;
        CommandRunner *runner = nullptr; // told when the work ends; null once nobody waits
        Run *run = nullptr;
        ProgressCounter progress;
    };

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::function<void()> deliver;
    std::jthread thread;
};

CommandRunner::CommandRunner(QObject *parent) : QObject(parent)
{
    m_progressTimer.setInterval(kProgressInterval);
    connect(&m_progressTimer, &QTimer::timeout, this, &CommandRunner::followProgress);
}

CommandRunner::~CommandRunner()
{
    if (m_current)
        m_stopped.push_back(std::move(m_current));
    for (const auto &run : m_stopped) {
        run->thread.request_stop();
        std::unique_lock lock(run->shared->mutex);
        run->shared->runner = nullptr;
        // Work that cannot stop in time is left to end on its own; it owns what it uses.
        if (!run->shared->endedChanged.wait_for(lock, kStopWait,
                                                [&] { return run->shared->ended; }))
            run->thread.detach();
    }
}

void CommandRunner::begin(Body body, std::function<void()> deliver, Options options)
{
    auto run = std::make_unique<Run>();
    run->deliver = std::move(deliver);
    run->shared->runner = this;
    run->shared->run = run.get();
    run->thread =
        std::jthread([shared = run->shared, body = std::move(body)](std::stop_token stop) {
            body(stop, shared->progress);
            const std::lock_guard lock(shared->mutex);
            shared->ended = true;
            shared->endedChanged.notify_all();
            if (CommandRunner *runner = shared->runner)
                QMetaObject::invokeMethod(
                    runner, [runner, run = shared->run] { runner->workEnded(run); },
                    Qt::QueuedConnection);
        });
    m_current = std::move(run);
    m_options = std::move(options);
    m_shownPercent = -1;
    m_progressTimer.start();
    emit busyChanged(true);
}

void CommandRunner::stop()
{
    if (!m_current)
        return;
    m_progressTimer.stop();
    m_current->thread.request_stop();
    m_stopped.push_back(std::move(m_current));
    emit busyChanged(false);
}

void CommandRunner::workEnded(Run *run)
{
    if (m_current.get() != run) {
        // A stopped run: its result goes unused.
        std::erase_if(m_stopped, [run](const auto &stopped) { return stopped.get() == run; });
        return;
    }
    m_progressTimer.stop();
    followProgress();
    const std::unique_ptr<Run> ended = std::move(m_current);
    // The command's controls come back before its result is shown, as after any command.
    emit busyChanged(false);
    ended->deliver();
}

void CommandRunner::followProgress()
{
    const Run *run = m_current.get();
    if (!run || !m_options.showProgress)
        return;
    const int percent = run->shared->progress.percent();
    if (percent != m_shownPercent) {
        m_shownPercent = percent;
        m_options.showProgress(percent);
    }
}

} // namespace brevlin
