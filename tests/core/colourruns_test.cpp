/*
 * Checks two containers, runs of colours and sorted positions, against plain vectors. Each random
 * test makes the same edit on the container and on its vector, step after step, and compares them
 * from time to time. Both generators have fixed seeds, so a failure comes back at the same step.
 * Smaller tests fix the rules for clipping, for the colour of inserted text and for a full
 * palette.
 */
#include "colour/colourruns.h"
#include "colour/shiftedpositions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace brevlin {
namespace {

// The runs must always describe the same colours as a plain colour-per-character array, with
// no empty runs and no two neighbours of one colour.
void expectSameColours(const ColourRuns &runs, const std::vector<int> &expected)
{
    // The length comes first, since the loop indexes expected by it. A failed ASSERT leaves only
    // this helper, so a caller in a loop has to ask HasFatalFailure.
    ASSERT_EQ(runs.length(), int(expected.size()));
    int changes = 0;
    for (int i = 0; i < runs.length(); ++i) {
        ASSERT_EQ(runs.colourAt(i), expected[i]) << "at " << i;
        if (i > 0 && expected[i] != expected[i - 1])
            ++changes;
    }
    // One run more than there are colour changes: {1, 1, 3} has one change and two runs.
    EXPECT_EQ(runs.runCount(), expected.empty() ? 0 : changes + 1);

    std::vector<int> walked;
    runs.forEachRun(0, runs.length(), [&](int start, int count, int colour) {
        EXPECT_EQ(start, int(walked.size()));
        EXPECT_GT(count, 0);
        walked.insert(walked.end(), std::size_t(count), colour);
    });
    EXPECT_EQ(walked, expected);
}

TEST(ColourRuns, RandomEditsAgreeWithAColourPerCharacter)
{
    std::mt19937 random(20240601);
    // Gives 0 to n - 1. n must not be 0, hence the length + 1 below, which also allows edits at
    // the very end.
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    ColourRuns runs(7);
    std::vector<int> model;
    for (int step = 0; step < 20000; ++step) {
        const int length = int(model.size());
        const int position = below(length + 1);
        const int count = below(step % 50 == 0 ? 40 : 6);
        // With only three colours, neighbours often match, so runs have to merge.
        const int colour = below(3);
        switch (below(3)) {
        case 0:
            runs.setColour(position, count, colour);
            for (int i = position; i < std::min(length, position + count); ++i)
                model[i] = colour;
            break;
        case 1:
            runs.insert(position, count, colour);
            model.insert(model.begin() + position, std::size_t(count), colour);
            break;
        default:
            runs.remove(position, count);
            model.erase(model.begin() + position,
                        model.begin() + std::min(length, position + count));
            break;
        }
        // A full comparison is slow, so it is spaced out, except for short texts, where edits
        // often touch both ends.
        if (step % 97 == 0 || model.size() < 8)
            expectSameColours(runs, model);
        if (HasFatalFailure())
            return;
    }
    expectSameColours(runs, model);
}

TEST(ColourRuns, RangesOutsideTheTextAreClipped)
{
    ColourRuns runs;
    runs.reset(4, 1);
    // A negative start uses up part of the count: three from -2 leave one character.
    runs.setColour(-2, 3, 2);  // [0, 1)
    runs.setColour(3, 100, 3); // [3, 4)
    runs.remove(-5, 6);        // [0, 1)
    expectSameColours(runs, {1, 1, 3});
    runs.remove(0, 100);
    expectSameColours(runs, {});
}

TEST(ColourRuns, InsertedTextTakesTheColourBeforeItOrTheOneSetForIt)
{
    ColourRuns runs(9);
    EXPECT_EQ(runs.insertColour(0), 9); // empty text: the default colour
    runs.setInsertColour(0, 4);
    EXPECT_EQ(runs.insertColour(0), 4);

    runs.reset(3, 1);
    runs.setColour(1, 2, 2);
    // The 4 set for position 0 did not outlast the reset and the recolouring.
    EXPECT_EQ(runs.insertColour(0), 1); // at the start: the first character's colour
    EXPECT_EQ(runs.insertColour(2), 2);
    runs.setInsertColour(3, 5);
    EXPECT_EQ(runs.insertColour(3), 5);
    EXPECT_EQ(runs.insertColour(2), 2); // only at its own position
    runs.insert(0, 1, 1);
    // The text is now {1, 1, 2, 2}, so position 3 takes the 2 before it.
    EXPECT_EQ(runs.insertColour(3), 2); // any edit drops it
}

// Runs keep a byte per colour into a palette of 256: a colour that no run uses any more leaves
// room for a new one, and beyond 256 colours in use the runs keep the colours themselves.
TEST(ColourRuns, EveryColourSurvivesAFullPalette)
{
    ColourRuns runs;
    runs.reset(600, 0);
    std::vector<int> model(600, 0);
    const auto colour = [&](int position, int value) {
        runs.setColour(position, 1, value);
        model[std::size_t(position)] = value;
    };
    // 256 new colours and the 0 between them make 257 in use, one more than the palette holds.
    for (int i = 0; i < 256; ++i)
        colour(2 * i, 1000 + i);
    expectSameColours(runs, model);

    runs.setColour(0, 600, 5);
    model.assign(600, 5);
    colour(10, 77); // the palette is full, but only 5 is in use
    colour(11, 78);
    expectSameColours(runs, model);

    // The even positions get 300 colours, and 5 and 78 remain at odd ones: 302 in use.
    for (int i = 0; i < 300; ++i)
        colour(2 * i, 2000 + i);
    expectSameColours(runs, model);
    runs.insert(3, 2, 4000);
    model.insert(model.begin() + 3, 2, 4000);
    // Two of the 100 removed are the inserted ones, so position 0 now holds what stood at 98,
    // colour 2049.
    runs.remove(0, 100);
    model.erase(model.begin(), model.begin() + 100);
    expectSameColours(runs, model);
}

// The shift an edit leaves pending must never show: every position and every search agree
// with a plain vector that takes each shift at once.
TEST(ShiftedPositions, AgreeWithAPlainVector)
{
    std::mt19937 random(20261218);
    const auto below = [&](int n) { return std::int32_t(random() % unsigned(n)); };
    ShiftedPositions positions;
    std::vector<std::int32_t> model;
    for (int step = 0; step < 20000; ++step) {
        const std::size_t size = model.size();
        const auto at = std::size_t(below(int(size) + 1));
        // The neighbours bound each new value, so the vector stays sorted, as the searches need.
        // Equal values can occur.
        const std::int32_t before = at > 0 ? model[at - 1] : 0;
        const std::int32_t after = at < size ? model[at] : before + 20;
        switch (below(5)) {
        case 0: { // a shift that keeps the order
            // Never below minus the gap to the position before: with a gap of 4, delta is -4 to
            // 15.
            const std::int32_t delta = below(20) - std::min(after - before, 10);
            positions.shift(at, delta);
            for (std::size_t i = at; i < size; ++i)
                model[i] += delta;
            break;
        }
        case 1:
        case 2: {
            const std::int32_t position = before + below(after - before + 1);
            positions.insert(at, position);
            model.insert(model.begin() + std::ptrdiff_t(at), position);
            break;
        }
        case 3: {
            const std::size_t last = std::min(size, at + std::size_t(below(4)));
            positions.erase(at, last);
            model.erase(model.begin() + std::ptrdiff_t(at), model.begin() + std::ptrdiff_t(last));
            break;
        }
        default:
            if (at < size) {
                const std::int32_t next = at + 1 < size ? model[at + 1] : model[at] + 5;
                const std::int32_t position = before + below(next - before + 1);
                positions.set(at, position);
                model[at] = position;
            }
        }
        ASSERT_EQ(positions.size(), model.size());
        // Reading rarely lets 37 edits pile up between comparisons, so that shifts can still be
        // pending when they are read.
        if (step % 37 != 0)
            continue;
        for (std::size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(positions[i], model[i]) << "step " << step << ", index " << i;
        for (std::int32_t probe = -1; probe <= (model.empty() ? 1 : model.back() + 1); probe += 3) {
            // The search starts in the first half, yet its result counts from the start of the
            // whole vector.
            const auto from = std::size_t(below(int(model.size()) + 1)) / 2;
            const auto start = model.begin() + std::ptrdiff_t(from);
            ASSERT_EQ(positions.lowerBound(probe, from),
                      std::size_t(std::lower_bound(start, model.end(), probe) - model.begin()));
            ASSERT_EQ(positions.upperBound(probe, from),
                      std::size_t(std::upper_bound(start, model.end(), probe) - model.begin()));
        }
    }
}

} // namespace
} // namespace brevlin
