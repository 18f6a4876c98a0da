#pragma once

#include "colour/runcolours.h"
#include "colour/shiftedpositions.h"

#include <cstdint>

namespace brevlin {

// The colours of a text kept beside it, one entry per run of characters of equal colour, so
// that colouring never touches the text itself. Positions are 0-based; the text covers
// [0, length()). Colours are plain integers (the program uses 0x00BBGGRR).
class ColourRuns
{
public:
    explicit ColourRuns(int defaultColour = 0) : m_defaultColour(defaultColour) {}

    int length() const { return m_length; }
    int runCount() const { return int(m_starts.size()); }
    int defaultColour() const { return m_defaultColour; }

    // All `length` characters take `colour`; a pending insert colour is dropped.
    void reset(int length, int colour);
    // Room for `runs` runs, so that a colouring which knows about how many it makes does not
    // grow the runs by doubling.
    void reserve(std::size_t runs);

    // Colour of the character at `position`, 0 <= position < length().
    int colourAt(int position) const;

    // Gives the characters of [start, start + count) `colour`; the range is clipped to the text.
    void setColour(int start, int count, int colour);

    // The colour that text inserted at `position` (0 <= position <= length()) takes: the one set
    // with setInsertColour() for this position since the last edit, else that of the character
    // before it, else that of the first character, else the default colour.
    int insertColour(int position) const;
    // Makes text inserted at `position` take `colour`, until the next edit.
    void setInsertColour(int position, int colour);

    // `count` characters inserted at `position` (0 <= position <= length()) take `colour`.
    void insert(int position, int count, int colour);
    // Removes the characters of [position, position + count), clipped to the text.
    void remove(int position, int count);

    // Calls f(start, count, colour) for each run in [start, end), clipped to that range.
    template <typename F> void forEachRun(int start, int end, F &&f) const
    {
        if (start < 0)
            start = 0;
        if (end > m_length)
            end = m_length;
        for (int i = start < end ? runIndex(start) : runCount(); i < runCount(); ++i) {
            const int from = m_starts[i] > start ? m_starts[i] : start;
            const int to = runEnd(i) < end ? runEnd(i) : end;
            if (from >= end)
                break;
            f(from, to - from, m_colours[i]);
        }
    }

private:
    struct Run
    {
        int start;
        int colour;
    };

    int runIndex(int position) const;
    // Clips [start, start + count) to the text: moves `start` up to 0 and returns the end.
    int clip(int &start, int count) const;
    int runEnd(int index) const { return index + 1 < runCount() ? m_starts[index + 1] : m_length; }
    // Replaces the runs [first, last) by `count` runs from `runs`, moving the tail only when the
    // number of runs changes.
    void replaceRuns(int first, int last, const Run *runs, int count);
    void shiftStarts(int fromIndex, int delta);

    // Parallel arrays: run i covers [m_starts[i], m_starts[i + 1]) in m_colours[i]. Adjacent runs
    // differ in colour and none is empty.
    ShiftedPositions m_starts;
    RunColours m_colours;
    int m_length = 0;
    int m_defaultColour;
    mutable int m_hint = 0;    // the run runIndex() found last
    int m_insertPosition = -1; // where the pending insert colour applies; -1 for none
    int m_insertColour = 0;
};

} // namespace brevlin
