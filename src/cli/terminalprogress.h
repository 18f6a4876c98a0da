#pragma once

// A one-line progress bar for a batch, on standard error, shown only when standard error is a
// terminal. Not thread-safe: the caller serialises drawing and other output to standard error.

#include <cstddef>
#include <string>

namespace brevlin {

class TerminalProgress
{
public:
    TerminalProgress();

    bool isShown() const { return m_shown; }
    // Draws the bar for `fraction` (0 to 1) of the work and `done` of `total` files; writes
    // nothing when the line would not change.
    void draw(double fraction, std::size_t done, std::size_t total);
    // Erases the bar, so another line can be written in its place; draw shows it again.
    void clear();

private:
    bool m_shown;
    std::string m_line; // what the terminal shows now; empty when nothing
};

} // namespace brevlin
