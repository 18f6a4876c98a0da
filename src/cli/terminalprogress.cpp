/*
 * Redraws a progress bar in place on one line of standard error, and remembers the text shown so
 * that an unchanged line is not written again.
 */
#include "terminalprogress.h"

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace brevlin {

namespace {

constexpr int kBarWidth = 30;

} // namespace

TerminalProgress::TerminalProgress() : m_shown(::isatty(STDERR_FILENO) == 1) {}

void TerminalProgress::draw(double fraction, std::size_t done, std::size_t total)
{
    if (!m_shown)
        return;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // Rounds down: 0.99 fills 29 of the 30 places.
    const int filled = int(fraction * kBarWidth);
    std::string line = "[" + std::string(std::size_t(filled), '#') +
                       std::string(std::size_t(kBarWidth - filled), '.') + "] ";
    char figures[64];
    std::snprintf(figures, sizeof figures, "%3d%%  %zu/%zu files", int(fraction * 100), done,
                  total);
    line += figures;
    if (line == m_line)
        return;
    m_line = line;
    // Returns to the line's start and erases whatever a longer previous line left behind.
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
}

void TerminalProgress::clear()
{
    if (!m_shown || m_line.empty())
        return;
    // Forgetting the line makes the next draw write even if its text is the same.
    m_line.clear();
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

} // namespace brevlin
