#pragma once

#include "colour/coloureditor.h"

namespace brevlin {

// The run argument of FormatText, with the numbers the design gives them: the whole text (1)
// or only the stretch around the caret (any other value).
enum FormatRun : int
{
    LocalRun = 0,
    WholeTextRun = 1
};

// Colours the editor's text: characters strictly between a "<" and the ">" that closes it take
// `tagColour`, all others `textColour`. The knowledge of HTML ends at those two characters.
//
// Whole-text run: everything takes `textColour`, then each "<" ... ">" pair (the last "<" before
// a ">") has its inside coloured; progress is shown about 100 times as "formatting... N%".
// Local run: from the last ">" before the caret to the character after the first "<" after it,
// each character is read and only rewritten when its colour is wrong.
// Both runs leave the selection as they found it and end with updateStatus(); an empty text
// leaves everything, the status bar included, untouched.
void FormatText(ColourEditor &editor, FormatRun run, int textColour, int tagColour);

} // namespace brevlin
