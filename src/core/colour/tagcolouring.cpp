#include "colour/tagcolouring.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brevlin {

namespace {

bool isBracket(char16_t c)
{
    return c == u'<' || c == u'>';
}

} // namespace

void TagColouring::reset(std::u16string_view text, ColourRuns &colours, int textColour,
                         int tagColour)
{
    // Counted first: a vector grown by doubling would hold up to twice the positions, and both
    // copies while it moves.
    m_brackets = ShiftedPositions();
    m_brackets.reserve(std::size_t(std::count_if(text.begin(), text.end(), isBracket)));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isBracket(text[i]))
            m_brackets.pushBack(std::int32_t(i));
    }
    recolour(text, colours, textColour, tagColour);
}

void TagColouring::recolour(std::u16string_view text, ColourRuns &colours, int textColour,
                            int tagColour) const
{
    colours.reset(int(text.size()), textColour);
    colours.reserve(std::size_t(bracketCount()) + 1); // a run starts at about every bracket
    colourBetween(text, -1, bracketCount(), colours, textColour, tagColour);
}

void TagColouring::recolour(std::u16string_view text, int start, int count, ColourRuns &colours,
                            int textColour, int tagColour) const
{
    const std::size_t first = m_brackets.lowerBound(start);
    const std::size_t last = m_brackets.lowerBound(start + count, first);
    colourBetween(text, int(first) - 1, int(last), colours, textColour, tagColour);
}

void TagColouring::colourBetween(std::u16string_view text, int first, int last, ColourRuns &colours,
                                 int textColour, int tagColour) const
{
    const int length = int(text.size());
    const auto position = [&](int index) {
        return index < 0 ? -1 : index >= bracketCount() ? length : m_brackets[index];
    };
    for (int i = first; i < last; ++i) {
        const int from = position(i);
        const int to = position(i + 1);
        if (i > first)
            colours.setColour(from, 1, textColour); // the bracket itself
        const bool inside =
            i >= 0 && i + 1 < bracketCount() && text[from] == u'<' && text[to] == u'>';
        colours.setColour(from + 1, to - from - 1, inside ? tagColour : textColour);
    }
}

void TagColouring::edit(std::u16string_view text, int at, int removed, int inserted,
                        ColourRuns &colours, int textColour, int tagColour)
{
    // Brackets before `at` stay; those in the removed stretch go; later ones move.
    const std::size_t begin = m_brackets.lowerBound(at);
    const std::size_t end = m_brackets.lowerBound(at + removed, begin);
    const bool removedBrackets = begin != end;
    m_brackets.shift(end, inserted - removed);
    std::vector<std::int32_t> added;
    for (int i = at; i < at + inserted; ++i) {
        if (isBracket(text[std::size_t(i)]))
            added.push_back(i);
    }
    m_brackets.erase(begin, end);
    const int before = int(begin) - 1; // the nearest bracket before `at`
    m_brackets.insert(begin, added.data(), added.data() + added.size());
    const int after = before + 1 + int(added.size()); // the nearest one after the insertion

    // Without a bracket added or removed every old character keeps its nearest brackets, and
    // only a stretch that received characters needs colouring.
    if (removedBrackets || !added.empty() || inserted > 0)
        colourBetween(text, before, after, colours, textColour, tagColour);
}

} // namespace brevlin
