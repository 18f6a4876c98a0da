#pragma once

// An interrupted run removes its temporary files before it ends.

#include <csignal>
#include <iterator>
#include <thread>

namespace brevlin {

class TemporaryFiles;

// While it lives, SIGINT and SIGTERM end the process only after the files noted in
// `temporaries` are removed: the signal then ends it as it would have, which a shell reports
// as status 128 plus the signal's number (130, 143). A signal the process was started to
// ignore stays ignored. The handler only writes the signal's number to a pipe, which is safe
// in a signal handler; a thread of its own removes the files and ends the process.
class InterruptCleanup
{
public:
    explicit InterruptCleanup(TemporaryFiles &temporaries);
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup &) = delete;
    InterruptCleanup &operator=(const InterruptCleanup &) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM};
    int m_pipe[2] = {-1, -1};
    struct sigaction m_before[std::size(kSignals)] = {};
    bool m_installed[std::size(kSignals)] = {};
    std::thread m_watcher;
};

} // namespace brevlin
