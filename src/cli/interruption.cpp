#include "interruption.h"

#include "file/temporaryfiles.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace brevlin {

namespace {

int g_signalPipe = -1; // the write end, for the handler

void onSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe, &number, 1);
    errno = savedErrno;
}

// The next byte from `fd`: a signal's number, or 0 when the run ends normally.
unsigned char nextByte(int fd)
{
    unsigned char byte = 0;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    return byte;
}

} // namespace

InterruptCleanup::InterruptCleanup(TemporaryFiles &temporaries)
{
    if (::pipe2(m_pipe, O_CLOEXEC) != 0)
        return;
    g_signalPipe = m_pipe[1];
    m_watcher = std::thread([this, &temporaries] {
        const unsigned char signal = nextByte(m_pipe[0]);
        if (signal == 0)
            return;
        temporaries.removeAllAndStop();
        // Ended by the signal itself, so a calling shell sees an interrupt and stops too;
        // the status is 128 + its number all the same.
        struct sigaction defaultAction = {};
        defaultAction.sa_handler = SIG_DFL;
        ::sigaction(signal, &defaultAction, nullptr);
        ::kill(::getpid(), signal);
        ::_exit(128 + signal);
    });
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(kSignals[i], nullptr, &m_before[i]) != 0 ||
            m_before[i].sa_handler == SIG_IGN)
            continue;
        m_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

InterruptCleanup::~InterruptCleanup()
{
    if (!m_watcher.joinable())
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (m_installed[i])
            ::sigaction(kSignals[i], &m_before[i], nullptr);
    }
    const unsigned char end = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_pipe[1], &end, 1);
    m_watcher.join();
    g_signalPipe = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

} // namespace brevlin
