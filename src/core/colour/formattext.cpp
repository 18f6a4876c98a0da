#include "colour/formattext.h"

#include "text/textsearch.h"

#include <algorithm>
#include <string>

namespace brevlin {

namespace {

using Text = std::u16string_view;

// Progress is reckoned on the length the text has when saved, with CR LF line breaks, so the
// figures match the character count in the status bar.
void wholeTextRun(ColourEditor &editor, Text text, int textColour, int tagColour)
{
    editor.selectAll();
    editor.setSelectionColour(textColour);
    editor.setSelectionStart(0);
    editor.setSelectionLength(0);

    const Pos total = Pos(text.size()) + Pos(std::count(text.begin(), text.end(), u'\n'));
    const Pos step = total / 100 + 1;
    Pos k = 0;                    // the step, in characters of the saved text
    Pos nextShown = total % step; // the next k with (total - k) mod step = 0
    const auto stepTo = [&](Pos next) {
        k = next;
        if (k == nextShown) {
            editor.showProgress("formatting... " + std::to_string(100 - (total - k) / step) + "%");
            nextShown += step;
        }
    };

    Pos pending = 0; // 1-based position of the "<" waiting for its ">", 0 for none
    stepTo(0);
    for (Pos p = 1; p <= Pos(text.size()); ++p) {
        const char16_t c = text[std::size_t(p - 1)];
        if (c == u'\n') {
            stepTo(k + 1); // CR
        } else if (c == u'<') {
            pending = p;
        } else if (c == u'>' && pending > 0) {
            // Strictly between the brackets; both brackets keep the text colour.
            editor.setSelectionStart(pending);
            editor.setSelectionLength(p - 1 - pending);
            editor.setSelectionColour(tagColour);
            pending = 0;
        }
        stepTo(k + 1);
    }
}

void localRun(ColourEditor &editor, Text text, Pos caret, int textColour, int tagColour)
{
    const Pos n = Pos(text.size());
    // The character just before the caret is left out, so a ">" typed just now is recoloured.
    Pos p1 = FindBackFrom<char16_t>(u">", text, std::max<Pos>(caret - 1, 1), IgnoreCase);
    if (p1 == 0)
        p1 = 1;
    const Pos q = FindFrom<char16_t>(u"<", text, std::min<Pos>(caret + 1, n), IgnoreCase);
    const Pos p2 = q > 0 ? q - 1 : n;

    int colour = textColour;
    for (Pos i = p1; i <= p2; ++i) {
        const char16_t c = text[std::size_t(i - 1)];
        if (c == u'<')
            colour = tagColour;
        else if (c == u'>')
            colour = textColour;
        // The target is the character after T[i]; after a ">" the ">" itself goes with it.
        if (c == u'>' && i > p1) {
            editor.setSelectionStart(i - 1);
            editor.setSelectionLength(2);
        } else {
            editor.setSelectionStart(i);
            editor.setSelectionLength(1);
        }
        if (editor.selectionColour() != colour)
            editor.setSelectionColour(colour);
    }
}

} // namespace

void FormatText(ColourEditor &editor, FormatRun run, int textColour, int tagColour)
{
    const Text text = editor.text();
    if (text.empty())
        return;
    const Pos start = editor.selectionStart();
    const Pos length = editor.selectionLength();
    editor.beginUpdate();
    if (run == WholeTextRun)
        wholeTextRun(editor, text, textColour, tagColour);
    else
        localRun(editor, text, start, textColour, tagColour);
    editor.setSelectionStart(start);
    editor.setSelectionLength(length);
    editor.repaint();
    editor.endUpdate();
    editor.updateStatus();
}

} // namespace brevlin
