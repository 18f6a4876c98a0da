#pragma once

#include "colour/colourruns.h"
#include "colour/shiftedpositions.h"

#include <string_view>

namespace brevlin {

// Keeps a text's colours equal to what a whole-text colouring run gives it while the text
// changes, at a cost that grows with the change, not with the text.
//
// The run's rule, put locally: a character takes the tag colour when it is no bracket, the
// nearest bracket ("<" or ">") before it is a "<" and the nearest one after it is a ">"; every
// other character takes the text colour. So a change can only recolour the stretch between the
// nearest brackets around it, and only when it adds or removes a bracket; otherwise just the
// inserted characters need a colour. The positions of all brackets are kept in order, so that
// the nearest ones are found without reading the text.
//
// Positions are 0-based indexes into the text, which the caller keeps.
class TagColouring
{
public:
    // Indexes the brackets of `text` and colours all of it.
    void reset(std::u16string_view text, ColourRuns &colours, int textColour, int tagColour);

    // The text changed: at `at`, `removed` characters gave way to the `inserted` characters now
    // at text[at, at + inserted). Recolours what that can change; colours elsewhere, error marks
    // included, stay.
    void edit(std::u16string_view text, int at, int removed, int inserted, ColourRuns &colours,
              int textColour, int tagColour);

    // Colours the whole text again from the kept brackets, as after a change of colours.
    void recolour(std::u16string_view text, ColourRuns &colours, int textColour,
                  int tagColour) const;
    // Colours [start, start + count) again, as after marks set there by hand: the stretch
    // between the nearest brackets around it.
    void recolour(std::u16string_view text, int start, int count, ColourRuns &colours,
                  int textColour, int tagColour) const;

    int bracketCount() const { return int(m_brackets.size()); }

private:
    // Colours the characters strictly between the brackets with indexes `first` and `last`
    // (either -1 or bracketCount() for the text's start or end) and the brackets in between.
    void colourBetween(std::u16string_view text, int first, int last, ColourRuns &colours,
                       int textColour, int tagColour) const;

    ShiftedPositions m_brackets; // positions of every "<" and ">", in order
};

} // namespace brevlin
