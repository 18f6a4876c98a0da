/*
 * Finds and replaces text in the document editor by offsets into its whole text. The two start
 * functions turn the current selection into a search start; selectNextMatch takes such a start,
 * while replaceMatches works out its own. Both search the editor's text first and touch the cursor
 * only when something is found.
 */
#include "editorfind.h"

#include "editor/documenteditor.h"

#include <QTextCursor>

namespace brevlin {

namespace {

std::u16string_view view(const QString &s)
{
    // Shares the string's buffer without a copy, so the view must not outlive the string.
    return {reinterpret_cast<const char16_t *>(s.utf16()), std::size_t(s.size())};
}

void select(QTextCursor &cursor, int start, int length)
{
    // Anchor at the start, caret at the end: the selection's end is then the place behind the
    // match.
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
}

} // namespace

int findDialogStart(const DocumentEditor *editor)
{
    const QTextCursor cursor = editor->textCursor();
    return cursor.hasSelection() ? cursor.selectionEnd() : 0;
}

int replaceDialogStart(const DocumentEditor *editor, const QString &search)
{
    const QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection())
        return 0;
    return cursor.selectedText() == search ? cursor.selectionEnd() : cursor.selectionStart();
}

bool selectNextMatch(DocumentEditor *editor, const QString &search, int start, FindOptions options)
{
    const std::ptrdiff_t found = FindText(view(editor->text()), view(search), start, -1, options);
    if (found < 0)
        return false;
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    select(cursor, int(found), int(search.size()));
    editor->setTextCursor(cursor);
    return true;
}

int replaceMatches(DocumentEditor *editor, const QString &search, const QString &replacement,
                   FindOptions options, bool all)
{
    const QTextCursor current = editor->textCursor();
    const int start = current.hasSelection() ? current.selectionStart() : 0;
    const QString text = editor->text();
    std::vector<std::ptrdiff_t> offsets;
    if (all) {
        offsets =
            ReplaceAllFrom(view(text), view(search), view(replacement), start, options).offsets;
    } else if (const std::ptrdiff_t found = FindText(view(text), view(search), start, -1, options);
               found >= 0) {
        offsets.push_back(found);
    }
    if (offsets.empty())
        return 0;

    editor->setFocus();
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    for (const std::ptrdiff_t at : offsets) {
        // Offsets apply to the text as the earlier replacements left it: "a" by "bbb" in "a a"
        // needs 0 and 4, not 0 and 2.
        select(cursor, int(at), int(search.size()));
        cursor.insertText(replacement);
    }
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    return int(offsets.size());
}

} // namespace brevlin
