#pragma once

#include "dialogs/replacedialog.h"
#include "editor/editordocument.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace brevlin {

class DocumentContext;

// Find and Replace: the two modeless dialogs and what their buttons do to the editor's text.
// Offsets are the editor's 0-based positions (a line break counts one). The search runs toward
// the end of the text only, never wraps and reports no failure.
class FindReplace
{
    Q_DECLARE_TR_FUNCTIONS(brevlin::FindReplace)

public:
    explicit FindReplace(DocumentContext &context);
    ~FindReplace();
    Q_DISABLE_COPY_MOVE(FindReplace)

    // Opens the Find (Replace) dialog near the editor's top-left corner, or brings it to the
    // front, and recolours the whole text. The dialog is made at its first use and keeps its
    // texts and boxes from one opening to the next.
    void sbFindClick();
    void sbReplaceClick();

    // Find Next of the Find dialog: the first match after a non-empty selection, else from the
    // start of the text, is selected; nothing changes when there is none.
    void FindDialog1Find();
    // Find Next of the Replace dialog: as above, but from the selection's start unless the
    // selection is exactly the search text (letter case included).
    void ReplaceDialog1Find();
    // Replace (all = false) the first match at or after the start of a non-empty selection
    // (else the start of the text), or Replace All every match from there, searching on behind
    // each inserted text; one step of the undo history. The caret ends behind the last
    // inserted text.
    void ReplaceDialog1Replace(bool all);

    FindDialog *findDialog() const { return m_findDialog; }
    ReplaceDialog *replaceDialog() const { return m_replaceDialog; }

private:
    // The text after Replace All, ready to show, and where the caret goes in it; no document
    // when nothing matched.
    struct ReplacedText
    {
        std::unique_ptr<EditorDocument> document;
        int caret = 0; // behind the last inserted text
    };
    void adoptReplaced(ReplacedText replaced);

    // Puts a dialog at the editor's top-left corner on the screen plus (200, 50), inside the
    // screen.
    void place(QWidget *dialog) const;

    DocumentContext &m_context;
    QPointer<FindDialog> m_findDialog;       // FindDialog1
    QPointer<ReplaceDialog> m_replaceDialog; // ReplaceDialog1
};

} // namespace brevlin
