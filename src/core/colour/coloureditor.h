#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevlin {

// The editor operations that the tag colouring and the error marking work through; the program
// implements them over its editor widget, the tests over a fake that keeps a colour per
// character.
//
// The text has one character per line break ("\n"). Selection offsets are 0-based and count the
// same characters: offset k lies just before the character at 1-based position k + 1 of text().
// Colours are 0x00BBGGRR integers.
class ColourEditor
{
public:
    virtual ~ColourEditor() = default;

    // The whole text; the view stays valid until the text changes.
    virtual std::u16string_view text() = 0;

    virtual std::ptrdiff_t selectionStart() = 0;
    virtual std::ptrdiff_t selectionLength() = 0;
    // Makes the selection an empty caret at `start` (clamped to the text).
    virtual void setSelectionStart(std::ptrdiff_t start) = 0;
    // Makes the selection [selectionStart(), selectionStart() + length), clipped to the text,
    // and scrolls the caret into view.
    virtual void setSelectionLength(std::ptrdiff_t length) = 0;
    virtual void selectAll() = 0;

    // The colour of the first selected character; for an empty selection the colour that text
    // typed at the caret would take.
    virtual int selectionColour() = 0;
    // Colours the selection; on an empty selection, sets the colour that text typed there takes.
    virtual void setSelectionColour(int colour) = 0;

    // Between begin and end the editor does not redraw; the calls nest and the outermost end
    // redraws what changed.
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    virtual void repaint() = 0;

    // Shows `text` in the first status panel at once and lets waiting events be handled.
    virtual void showProgress(const std::string &text) = 0;
    // Rewrites the status panels (the caret position again in the first).
    virtual void updateStatus() = 0;
};

} // namespace brevlin
