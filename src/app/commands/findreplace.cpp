#include "commands/findreplace.h"

#include "dialogs/finddialog.h"
#include "dialogs/replacedialog.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "stringview.h"
#include "text/editorsearch.h"

#include <QScreen>
#include <QTextCursor>
#include <QThread>

#include <algorithm>

namespace brevlin {

namespace {

void select(QTextCursor &cursor, int start, int length)
{
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
}

// Where `dialog` (its frame) may stand so that it leaves `match` (on the screen) in view:
// where it is when it covers no part of it, else just below the match, else just above it,
// inside `area`.
QPoint clearOf(const QRect &dialog, const QRect &match, const QRect &area)
{
    if (!dialog.intersects(match))
        return dialog.topLeft();
    constexpr int gap = 8;
    int y = match.bottom() + 1 + gap;
    if (y + dialog.height() > area.bottom() + 1)
        y = std::max(area.top(), match.top() - gap - dialog.height());
    return {dialog.left(), y};
}

// Selects the first match of `search` at or after `start` and gives the keyboard to the
// editor, moving `dialog` off the match; nothing changes when there is none.
void selectNextMatch(DocumentEditor *editor, QWidget *dialog, const QString &search, int start,
                     FindOptions options)
{
    const std::ptrdiff_t found = FindText(editor->textView(), viewOf(search), start, -1, options);
    if (found < 0)
        return;
    // The dialog is the active window: the editor's window must become it for typing to
    // reach the editor.
    editor->activateWindow();
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    select(cursor, int(found), int(search.size()));
    editor->setTextCursor(cursor);

    QTextCursor first = cursor;
    first.setPosition(int(found));
    QTextCursor last = cursor;
    last.setPosition(int(found + search.size()));
    const QRect inViewport = editor->cursorRect(first).united(editor->cursorRect(last));
    const QRect match(editor->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    const QScreen *screen = editor->screen();
    if (dialog->isVisible() && screen)
        dialog->move(clearOf(dialog->frameGeometry(), match, screen->availableGeometry()));
}

} // namespace

FindReplace::FindReplace(DocumentContext &context) : m_context(context) {}

FindReplace::~FindReplace()
{
    // The dialogs call back into this object; they go with it.
    delete m_findDialog;
    delete m_replaceDialog;
}

void FindReplace::place(QWidget *dialog) const
{
    const DocumentEditor *editor = m_context.editor();
    QPoint at = editor->mapToGlobal(QPoint(200, 50));
    if (const QScreen *screen = editor->screen()) {
        const QRect area = screen->availableGeometry();
        dialog->adjustSize(); // its size before the first showing; the frame is known after it
        const QSize size = dialog->frameGeometry().size();
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(
            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    dialog->move(at);
}

void FindReplace::sbFindClick()
{
    if (!m_findDialog) {
        m_findDialog = new FindDialog(m_context.editor()->window());
        m_findDialog->setObjectName(QStringLiteral("FindDialog1"));
        QObject::connect(m_findDialog, &FindDialog::find, [this] { FindDialog1Find(); });
    }
    place(m_findDialog);
    m_findDialog->showAndRaise();
    place(m_findDialog);
    if (m_findDialog->isVisible())
        m_context.FormatText(WholeTextRun);
}

void FindReplace::sbReplaceClick()
{
    if (!m_replaceDialog) {
        m_replaceDialog = new ReplaceDialog(m_context.editor()->window());
        m_replaceDialog->setObjectName(QStringLiteral("ReplaceDialog1"));
        QObject::connect(m_replaceDialog, &ReplaceDialog::find, [this] { ReplaceDialog1Find(); });
        QObject::connect(m_replaceDialog, &ReplaceDialog::replace,
                         [this](bool all) { ReplaceDialog1Replace(all); });
    }
    place(m_replaceDialog);
    m_replaceDialog->showAndRaise();
    place(m_replaceDialog);
    if (m_replaceDialog->isVisible())
        m_context.FormatText(WholeTextRun);
}

void FindReplace::FindDialog1Find()
{
    DocumentEditor *editor = m_context.editor();
    const QTextCursor cursor = editor->textCursor();
    selectNextMatch(editor, m_findDialog, m_findDialog->findText(),
                    cursor.hasSelection() ? cursor.selectionEnd() : 0, m_findDialog->options());
}

void FindReplace::ReplaceDialog1Find()
{
    DocumentEditor *editor = m_context.editor();
    const QString search = m_replaceDialog->findText();
    const QTextCursor cursor = editor->textCursor();
    int start = 0;
    if (cursor.hasSelection())
        start = cursor.selectedText() == search ? cursor.selectionEnd() : cursor.selectionStart();
    selectNextMatch(editor, m_replaceDialog, search, start, m_replaceDialog->options());
}

void FindReplace::ReplaceDialog1Replace(bool all)
{
    DocumentEditor *editor = m_context.editor();
    const QString search = m_replaceDialog->findText();
    const QString replacement = m_replaceDialog->replaceText();
    const FindOptions options = m_replaceDialog->options();
    const QTextCursor current = editor->textCursor();
    const int start = current.hasSelection() ? current.selectionStart() : 0;
    // Nothing changes the text while a long command works on it.
    if (m_context.runner().isBusy())
        return;
    // Modified follows the text: replacing a match by the same text marks nothing.
    if (!all) {
        const std::ptrdiff_t found =
            FindText(editor->textView(), viewOf(search), start, -1, options);
        if (found < 0)
            return;
        editor->setFocus();
        QTextCursor cursor = editor->textCursor();
        select(cursor, int(found), int(search.size()));
        cursor.insertText(replacement);
        editor->setTextCursor(cursor);
        return;
    }

    // Replace All makes the new text off this thread and shows it as one step of the undo
    // history, however many matches there are.
    const QString text = editor->text();
    const EditorDocument::Settings settings = editor->documentSettings();
    QThread *editorThread = editor->thread();
    CommandRunner::Options runOptions;
    runOptions.tooLarge = tr("The document is too large to replace every match; it was left as "
                             "it was.");
    runOptions.stoppable = true;
    m_context.runner().start(
        [=](std::stop_token stop, ProgressCounter &) {
            const ReplaceAllResult replaced =
                ReplaceAllFrom(viewOf(text), viewOf(search), viewOf(replacement), start, options);
            if (replaced.offsets.empty() || stop.stop_requested())
                return ReplacedText{};
            auto document =
                EditorDocument::build(QString::fromStdU16String(replaced.text), settings);
            document->moveToThread(editorThread);
            return ReplacedText{std::move(document),
                                int(replaced.offsets.back() + replacement.size())};
        },
        [this](ReplacedText replaced) { adoptReplaced(std::move(replaced)); },
        std::move(runOptions));
}

void FindReplace::adoptReplaced(ReplacedText replaced)
{
    if (!replaced.document)
        return;
    DocumentEditor *editor = m_context.editor();
    editor->setFocus();
    editor->adopt(std::move(replaced.document), DocumentEditor::AsUndoStep);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(replaced.caret);
    editor->setTextCursor(cursor);
}

} // namespace brevlin
