#pragma once

#include "dialogs/replacedialog.h"
#include "editor/editordocument.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>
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

    // sbFindClick (sbReplaceClick), from the tool button and the key. Opens the Find (Replace)
    // dialog near the editor's top-left corner, or brings it to the front, and recolours the
    // whole text. The dialog is made at its first use and keeps its texts and boxes from one
    // opening to the next.
    void showFind();
    void showReplace();

    // FindDialog1Find, the Find dialog's Find Next: the first match after a non-empty selection,
    // else from the start of the text, is selected; nothing changes when there is none. With
    // "Regular expression" the search text is a pattern (RegexSearch); after an empty match the
    // next search starts one character on. A pattern error, a replacement naming a capture the
    // pattern lacks, or a pattern that runs away is told in a message and changes nothing; the
    // regular expression searches run off the window's thread.
    void findNext();
    // ReplaceDialog1Find, the Replace dialog's Find Next: as above, but from the selection's
    // start unless the selection is exactly the search text (letter case included).
    void findNextToReplace();
    // ReplaceDialog1Replace, shared by the Replace and Replace All buttons: Replace (all =
    // false) the first match at or after the start of a non-empty selection (else the start of
    // the text), or Replace All every match from there, searching on behind each inserted text;
    // one step of the undo history. The caret ends behind the last inserted text.
    void replace(bool all);

private:
    struct Found
    {
        int start = -1; // -1: nothing found, or the user was told why
        int length = 0;
        QString replacement; // the replacement with the captures put in
    };
    // Looks for the next regular expression match of `dialog` from `start` off the window's
    // thread and hands it to `then`; `replacement`, when given, is expanded for it. Nothing
    // is handed on after a message about the pattern, or when nothing matched.
    void findRegex(const FindDialog *dialog, int start, const QString *replacement,
                   std::function<void(const Found &)> then);
    // Where a search after the current selection starts: behind it, or one character on from
    // an empty match found last.
    int startAfterSelection(bool afterAnyMatch) const;
    void selectMatch(int start, int length);
    bool reportPattern(const QString &error);
    void reportRunaway(int at);
    void replaceAllRegex(const QString &pattern, const QString &replacement, int start);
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
    int m_emptyMatchAt = -1; // where the last regular expression search found an empty match
};

} // namespace brevlin
