/*
 * Looks up the marks once, then colours each by selecting it, since ColourEditor colours
 * characters only through the selection.
 */
#include "check/markerror.h"

#include "check/errormarks.h"

namespace brevlin {

void MarkError(ColourEditor &editor, std::u16string_view reason, std::u16string_view source,
               int errorColour)
{
    editor.beginUpdate();
    const ErrorMarks marks = LocateErrorMarks(reason, source, editor.text());
    for (const auto &range : {marks.startTag, marks.source}) {
        if (!range)
            continue;
        // The start must come before the length: setting it empties the selection, and the length
        // then counts from it.
        editor.setSelectionStart(std::ptrdiff_t(range->start));
        editor.setSelectionLength(std::ptrdiff_t(range->length));
        editor.setSelectionColour(errorColour);
    }
    if (marks.caret)
        editor.setSelectionStart(std::ptrdiff_t(*marks.caret));
    editor.setSelectionLength(0);
    editor.repaint();
    editor.endUpdate();
    editor.updateStatus();
}

} // namespace brevlin
