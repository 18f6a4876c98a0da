#pragma once

// Makes this process's writes past a size fail while the object lives, as writes fail on a
// full disk: with SIGXFSZ ignored, write() answers EFBIG instead of the signal ending the
// process. Files written before, and after the object is gone, are not limited.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limited = m_before;
        limited.rlim_cur = std::min(bytes, m_before.rlim_max);
        m_handlerBefore = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handlerBefore);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_handlerBefore)(int) = SIG_DFL;
};
