/*
 * Keeps one colour per character as runs: run k goes from m_starts[k] to the next run's start, or
 * to m_length for the last, in m_colours[k]. The starts rise from 0, neighbouring runs differ in
 * colour, and an empty text has no runs. setColour and remove work out the few runs that take the
 * place of a span and merge equal neighbours, and replaceRuns writes them into both sequences,
 * which must stay in step.
 */
#include "colour/colourruns.h"

#include <algorithm>

namespace brevlin {

// For an empty text `colour` is dropped, and lookups answer m_defaultColour. m_hint may be left
// past the last run; runIndex copes with that.
void ColourRuns::reset(int length, int colour)
{
    m_starts.clear();
    m_colours.clear();
    m_length = std::max(length, 0);
    m_insertPosition = -1;
    if (m_length > 0) {
        m_starts.pushBack(0);
        m_colours.insert(0, colour);
    }
}

void ColourRuns::reserve(std::size_t runs)
{
    m_starts.reserve(runs);
    m_colours.reserve(runs);
}

// Needs a text that is not empty and a position from 0 up: the first start is 0, so the search
// finds at least one start at or before it. A stale m_hint costs only the search.
int ColourRuns::runIndex(int position) const
{
    // Runs are mostly visited in order: try the last one found and the next before searching.
    const int count = runCount();
    for (int i = m_hint; i < count && i <= m_hint + 1; ++i) {
        if (m_starts[i] > position)
            break;
        if (i + 1 == count || position < m_starts[i + 1])
            return m_hint = i;
    }
    return m_hint = int(m_starts.upperBound(position)) - 1;
}

int ColourRuns::colourAt(int position) const
{
    if (m_length == 0)
        return m_defaultColour;
    return m_colours[runIndex(std::clamp(position, 0, m_length - 1))];
}

int ColourRuns::insertColour(int position) const
{
    // A colour set for the caret wins only at that very position, and only until text is inserted
    // or removed, which puts m_insertPosition back to -1.
    if (position == m_insertPosition)
        return m_insertColour;
    if (m_length == 0)
        return m_defaultColour;
    return position > 0 ? colourAt(position - 1) : m_colours[0];
}

void ColourRuns::setInsertColour(int position, int colour)
{
    m_insertPosition = position;
    m_insertColour = colour;
}

// Puts `count` runs in place of the runs from `first` up to, not including, `last`; equal bounds
// make it a pure insertion.
void ColourRuns::replaceRuns(int first, int last, const Run *runs, int count)
{
    const int old = last - first;
    const int common = std::min(old, count);
    for (int k = 0; k < common; ++k) {
        m_starts.set(std::size_t(first + k), runs[k].start);
        m_colours.set(std::size_t(first + k), runs[k].colour);
    }
    if (count > old) {
        for (int k = common; k < count; ++k) {
            m_starts.insert(std::size_t(first + k), runs[k].start);
            m_colours.insert(std::size_t(first + k), runs[k].colour);
        }
    } else if (count < old) {
        m_starts.erase(std::size_t(first + count), std::size_t(last));
        m_colours.erase(std::size_t(first + count), std::size_t(last));
    }
}

void ColourRuns::shiftStarts(int fromIndex, int delta)
{
    m_starts.shift(std::size_t(fromIndex), delta);
}

// Returns the end of the range and moves a negative start to 0: start -2 with count 5 becomes 0 to
// 3. A start past the text gives an end before it, which callers take as empty. Comparing with
// m_length - start keeps start + count from overflowing.
int ColourRuns::clip(int &start, int count) const
{
    if (start < 0) {
        count += start;
        start = 0;
    }
    return count > m_length - start ? m_length : start + count;
}

void ColourRuns::setColour(int start, int count, int colour)
{
    const int end = clip(start, count);
    if (start >= end)
        return;
    const int i = runIndex(start);
    const int j = runIndex(end - 1);
    if (i == j && m_colours[i] == colour)
        return;

    // The runs i..j give way to at most three: what is left of run i before `start`, the new
    // run, and what is left of run j after `end`; pieces of the new colour merge with it.
    Run runs[3];
    int n = 0;
    int first = i;
    int last = j + 1;
    int newStart = start;
    if (m_starts[i] < start) {
        if (m_colours[i] == colour)
            newStart = m_starts[i];
        else
            runs[n++] = {m_starts[i], m_colours[i]};
    } else if (i > 0 && m_colours[i - 1] == colour) {
        first = i - 1;
        newStart = m_starts[i - 1];
    }
    runs[n++] = {newStart, colour};
    if (end < runEnd(j)) {
        if (m_colours[j] != colour)
            runs[n++] = {end, m_colours[j]};
    } else if (last < runCount() && m_colours[last] == colour) {
        ++last;
    }
    replaceRuns(first, last, runs, n);
}

void ColourRuns::insert(int position, int count, int colour)
{
    if (count <= 0)
        return;
    position = std::clamp(position, 0, m_length);
    m_insertPosition = -1;
    if (m_length == 0) {
        reset(count, colour);
        return;
    }
    if (position == 0) {
        // The shift leaves a gap before the first run, closed by moving that run's start back to 0
        // or by a new run there.
        shiftStarts(0, count);
        m_length += count;
        if (m_colours[0] == colour) {
            m_starts.set(0, 0);
        } else {
            const Run run{0, colour};
            replaceRuns(0, 0, &run, 1);
        }
        return;
    }
    // The new characters first join the run before them, then take their own colour.
    shiftStarts(runIndex(position - 1) + 1, count);
    m_length += count;
    // Inserting 3 blue characters at 5 in 10 red ones first makes a red run of 13, which this
    // splits into red from 0, blue from 5 and red from 8.
    setColour(position, count, colour);
}

void ColourRuns::remove(int position, int count)
{
    const int end = clip(position, count);
    if (position >= end)
        return;
    count = end - position;
    m_insertPosition = -1;
    if (count == m_length) {
        reset(0, m_defaultColour);
        return;
    }
    const int i = runIndex(position);
    const int j = runIndex(end - 1);
    const bool keepsLeft = m_starts[i] < position;
    const bool keepsRight = end < runEnd(j);
    int first = i;
    int last = j + 1;
    Run runs[2];
    int n = 0;
    if (keepsLeft)
        runs[n++] = {m_starts[i], m_colours[i]};
    if (keepsRight)
        runs[n++] = {position, m_colours[j]};

    // Whatever meets across the removed range merges when the colours agree.
    if (keepsLeft && keepsRight) {
        if (runs[0].colour == runs[1].colour)
            n = 1;
    } else if (keepsRight) {
        if (i > 0 && m_colours[i - 1] == m_colours[j])
            n = 0;
    } else if (last < runCount()) {
        // Nothing is kept of run j: the run after it meets what stands before the range.
        const bool hasBefore = keepsLeft || i > 0;
        // With red from 0, blue from 4 and red from 7, removing 4 to 7 makes the two reds meet;
        // the later run is dropped too, leaving one.
        const int before = keepsLeft ? m_colours[i] : hasBefore ? m_colours[i - 1] : 0;
        if (hasBefore && before == m_colours[last])
            ++last;
    }
    replaceRuns(first, last, runs, n);
    // A kept right piece already starts at `position`, its place after the removal, so only the
    // runs behind the replaced ones move.
    shiftStarts(first + n, -count);
    m_length -= count;
}

} // namespace brevlin
