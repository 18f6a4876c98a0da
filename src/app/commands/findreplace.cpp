/*
 * Turns the buttons of the two dialogs into searches and changes of the editor's text, along two
 * paths. A plain search or single replacement works on the editor at once; a regular expression,
 * and either kind of Replace All, runs on the command runner over a copy of the text, and a
 * callback then applies the result to the editor. The selection decides where a search starts, and
 * m_emptyMatchAt adds what a selection cannot show: that the last match was empty. Replace All
 * builds a whole new document, which must belong to the editor's thread before adoptReplaced()
 * shows it.
 */
#include "commands/findreplace.h"

#include "dialogs/finddialog.h"
#include "dialogs/replacedialog.h"
#include "documentcontext.h"
#include "editor/documenteditor.h"
#include "regexsearch.h"
#include "stringview.h"
#include "text/editorsearch.h"

#include <QScreen>
#include <QTextCursor>
#include <QThread>

#include <algorithm>

namespace brevlin {

namespace {

// Where `dialog` (its frame) may stand so that it leaves `match` (on the screen) in view:
// where it is when it covers no part of it, else just below the match, else just above it,
// inside `area`.
QPoint clearOf(const QRect &dialog, const QRect &match, const QRect &area)
{
    if (!dialog.intersects(match))
        return dialog.topLeft();
    constexpr int gap = 8;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a match at row 100, 20
    // high, has bottom 119, and the dialog goes to 128.
    int y = match.bottom() + 1 + gap;
    // A dialog 300 high does not fit at 128 when the area ends at row 399, as 428 is more than
    // 400. Above the match it would start at -208, so it is held at the area's top: staying on the
    // screen comes before uncovering the match.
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
    editor->select(int(found), int(search.size()));

    // The match's box joins the caret rectangles at its two ends. They are measured after
    // select(), so any scrolling it causes is already in the coordinates.
    QTextCursor first = editor->textCursor();
    first.setPosition(editor->editorPosition(int(found)));
    QTextCursor last = first;
    last.setPosition(editor->editorPosition(int(found + search.size())));
    const QRect inViewport = editor->cursorRect(first).united(editor->cursorRect(last));
    // cursorRect() answers in viewport coordinates, while the dialog's frame and the screen's area
    // are global; the box is mapped before clearOf() compares them.
    const QRect match(editor->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    const QScreen *screen = editor->screen();
    if (dialog->isVisible() && screen)
        dialog->move(clearOf(dialog->frameGeometry(), match, screen->availableGeometry()));
}

} // namespace

FindReplace::FindReplace(DocumentContext &context) : m_context(context) {}

// Both members are QPointers: a dialog already destroyed elsewhere reads as null here, and
// deleting null does nothing.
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
        // The inner max keeps the bounds in order, which std::clamp requires, when the dialog is
        // wider than the area; its left edge then wins. With an area from 0 to 1919 and a dialog
        // 400 wide, x = 1700 becomes 1519. The height is treated alike.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(
            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    dialog->move(at);
}

void FindReplace::showFind()
{
    if (!m_findDialog) {
        m_findDialog = new FindDialog(m_context.editor()->window());
        m_findDialog->setObjectName(QStringLiteral("FindDialog1"));
        QObject::connect(m_findDialog, &FindDialog::find, [this] { findNext(); });
    }
    // Placed before showing so that it does not first appear elsewhere, and again afterwards, when
    // the frame has its real size.
    place(m_findDialog);
    m_findDialog->showAndRaise();
    place(m_findDialog);
    if (m_findDialog->isVisible())
        m_context.FormatText(WholeTextRun);
}

void FindReplace::showReplace()
{
    if (!m_replaceDialog) {
        m_replaceDialog = new ReplaceDialog(m_context.editor()->window());
        m_replaceDialog->setObjectName(QStringLiteral("ReplaceDialog1"));
        QObject::connect(m_replaceDialog, &ReplaceDialog::find, [this] { findNextToReplace(); });
        QObject::connect(m_replaceDialog, &ReplaceDialog::replace,
                         [this](bool all) { replace(all); });
    }
    place(m_replaceDialog);
    m_replaceDialog->showAndRaise();
    place(m_replaceDialog);
    if (m_replaceDialog->isVisible())
        m_context.FormatText(WholeTextRun);
}

// With a selection, the flag picks its end or its start: for 10 to 15 that is 15 or 10. Without
// one the search starts at 0, unless the caret still stands at the last empty match; moving the
// caret away therefore cancels the step past it.
int FindReplace::startAfterSelection(bool afterAnyMatch) const
{
    const DocumentEditor *editor = m_context.editor();
    if (editor->textCursor().hasSelection())
        return afterAnyMatch ? editor->selectionEnd() : editor->selectionStart();
    if (editor->caretPosition() != m_emptyMatchAt)
        return 0;
    // An empty match was found here: the search moves on by one character.
    const QString &text = editor->text();
    const int at = m_emptyMatchAt;
    // At the end of the text there is no character to step over, so the start stays inside the
    // text.
    if (at >= text.size())
        return at;
    // A surrogate pair is one character in two units: from 7 the search goes on at 9 past an
    // emoji, at 8 past a letter. Starting at 8 in the first case would split the pair.
    return at + (text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1);
}

void FindReplace::selectMatch(int start, int length)
{
    DocumentEditor *editor = m_context.editor();
    editor->setFocus();
    editor->select(start, length);
    // An empty match leaves no selection behind, so without this mark the next search would start
    // at 0 and find the same place again. A match with a length clears the mark.
    m_emptyMatchAt = length == 0 ? start : -1;
}

// Answers true when a message was shown, so callers can chain checks with || and stop at the first
// error, with one message at most.
bool FindReplace::reportPattern(const QString &error)
{
    if (error.isEmpty())
        return false;
    m_context.feedback().message(QMessageBox::Warning,
                                 tr("The regular expression cannot be used: %1.").arg(error));
    return true;
}

void FindReplace::reportRunaway(int at)
{
    const QString &text = m_context.editor()->text();
    const int line = 1 + int(QStringView(text).left(at).count(QLatin1Char('\n')));
    m_context.feedback().message(
        QMessageBox::Warning,
        tr("The regular expression tries too many ways to match (from line %1) and was "
           "stopped. Nothing was found or changed; make the pattern more specific, for example "
           "without a repetition inside a repetition.")
            .arg(line));
}

void FindReplace::findRegex(const FindDialog *dialog, int start, const QString *replacement,
                            std::function<void(const Found &)> then)
{
    const RegexSearch search(dialog->findText(), dialog->options());
    if (reportPattern(search.patternError()) ||
        (replacement && reportPattern(search.replacementError(*replacement))))
        return;
    // A pattern can take long on a large text: it runs as a long command.
    const QString text = m_context.editor()->text();
    // `replacement` may point to a local of the caller, which is gone when the callback runs, so
    // its text is copied. The flag keeps "no replacement" apart from an empty one.
    const QString expandWith = replacement ? *replacement : QString();
    const bool expand = replacement != nullptr;
    CommandRunner::Options runOptions;
    runOptions.stoppable = true;
    // The first function works on captured copies alone; the editor is left to the second, which
    // receives the match.
    m_context.runner().start(
        [search, text, start](std::stop_token, ProgressCounter &) {
            return search.find(text, start);
        },
        [this, search, start, expandWith, expand, then](RegexSearch::Match match) {
            // Tested before the start offset, so that a runaway pattern is explained and not
            // passed over silently as no match.
            if (match.runaway) {
                reportRunaway(start);
                return;
            }
            if (match.start < 0)
                return;
            then({match.start, match.length,
                  expand ? search.expand(expandWith, match.captures) : QString()});
        },
        std::move(runOptions));
}

void FindReplace::findNext()
{
    if (m_findDialog->isRegularExpression()) {
        // True because Find Next leaves whatever is selected behind, whether or not it matches the
        // pattern.
        findRegex(m_findDialog, startAfterSelection(true), nullptr,
                  [this](const Found &found) { selectMatch(found.start, found.length); });
        return;
    }
    DocumentEditor *editor = m_context.editor();
    selectNextMatch(editor, m_findDialog, m_findDialog->findText(),
                    editor->textCursor().hasSelection() ? editor->selectionEnd() : 0,
                    m_findDialog->options());
}

// A selection that already matches is skipped, which leaves it unreplaced; any other selection is
// just the place to start from, so a match beginning inside it is still found.
void FindReplace::findNextToReplace()
{
    DocumentEditor *editor = m_context.editor();
    const QString search = m_replaceDialog->findText();
    const bool selected = editor->textCursor().hasSelection();
    const int selectionStart = editor->selectionStart();
    const int selectionLength = editor->selectionEnd() - selectionStart;
    if (m_replaceDialog->isRegularExpression()) {
        const RegexSearch regex(search, m_replaceDialog->options());
        // The whole text goes in with the range, not the selection cut out, so what surrounds it
        // stays available to the pattern.
        const bool selectionMatches =
            selected && regex.matchesExactly(editor->text(), selectionStart, selectionLength);
        findRegex(m_replaceDialog, startAfterSelection(selectionMatches), nullptr,
                  [this](const Found &found) { selectMatch(found.start, found.length); });
        return;
    }
    // With "cat" sought and selected at 10 to 13 the search starts at 13. With "Cat" selected
    // there it starts at 10, since == compares letter case whatever the options say.
    int start = 0;
    if (selected)
        start = QStringView(editor->text()).mid(selectionStart, selectionLength) == search
                    ? selectionStart + selectionLength
                    : selectionStart;
    selectNextMatch(editor, m_replaceDialog, search, start, m_replaceDialog->options());
}

void FindReplace::replace(bool all)
{
    DocumentEditor *editor = m_context.editor();
    const QString search = m_replaceDialog->findText();
    const QString replacement = m_replaceDialog->replaceText();
    const FindOptions options = m_replaceDialog->options();
    // The selection's start, not its end, so that the match Find Next has just selected is the one
    // replaced.
    const int start = editor->textCursor().hasSelection() ? editor->selectionStart() : 0;
    if (m_replaceDialog->isRegularExpression()) {
        if (all) {
            replaceAllRegex(search, replacement, start);
            return;
        }
        findRegex(m_replaceDialog, startAfterSelection(false), &replacement,
                  [this](const Found &found) {
                      // Selecting comes first because replaceSelection() acts on the selection.
                      selectMatch(found.start, found.length);
                      m_context.editor()->replaceSelection(found.replacement);
                      // Moves the mark selectMatch() left to the caret behind the inserted text:
                      // "ab" put in at an empty match at 5 gives 7, and the next search starts at
                      // 8. A mark still at 5 would not equal the caret, and the next Replace would
                      // begin at 0 again.
                      m_emptyMatchAt = found.length == 0 ? m_context.editor()->caretPosition() : -1;
                  });
        return;
    }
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
        editor->select(int(found), int(search.size()));
        editor->replaceSelection(replacement);
        return;
    }

    // Replace All makes the new text off this thread and shows it as one step of the undo
    // history, however many matches there are.
    const QString text = editor->text();
    // What the work needs is read from the editor here and copied by [=], so the work itself never
    // touches a widget.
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
            // A result without a document makes adoptReplaced() do nothing, which serves both no
            // match and a stop.
            if (replaced.offsets.empty() || stop.stop_requested())
                return ReplacedText{};
            auto document =
                EditorDocument::build(editorText(replaced.text), settings);
            // Qt lets an object be moved only from the thread it lives in, so the work must hand
            // the document over before it returns.
            document->moveToThread(editorThread);
            return ReplacedText{std::move(document),
                                int(replaced.offsets.back() + replacement.size())};
        },
        [this](ReplacedText replaced) { adoptReplaced(std::move(replaced)); },
        std::move(runOptions));
}

// Both checks precede the start, so a bad pattern or replacement costs one message and no command.
void FindReplace::replaceAllRegex(const QString &pattern, const QString &replacement, int start)
{
    const RegexSearch search(pattern, m_replaceDialog->options());
    if (reportPattern(search.patternError()) || reportPattern(search.replacementError(replacement)))
        return;
    DocumentEditor *editor = m_context.editor();
    const QString text = editor->text();
    const EditorDocument::Settings settings = editor->documentSettings();
    QThread *editorThread = editor->thread();
    struct Outcome
    {
        ReplacedText replaced;
        int runawayAt = -1; // where the pattern ran away; -1 when it did not
    };
    CommandRunner::Options runOptions;
    runOptions.tooLarge = tr("The document is too large to replace every match; it was left as "
                             "it was.");
    runOptions.stoppable = true;
    runOptions.showProgress = [this](int percent) {
        m_context.showProgress(tr("replacing... %1%").arg(percent));
    };
    m_context.runner().start(
        [=](std::stop_token, ProgressCounter &progress) {
            RegexSearch::ReplaceAllResult result =
                search.replaceAll(text, replacement, start, &progress);
            Outcome outcome;
            // A runaway discards the replacements made before it: the outcome carries its position
            // or a document, not both. With no match it carries neither, and the undo history
            // gains no step.
            if (result.runaway) {
                outcome.runawayAt = result.runawayAt;
            } else if (result.count > 0) {
                auto document = EditorDocument::build(result.text, settings);
                document->moveToThread(editorThread);
                outcome.replaced = ReplacedText{std::move(document), result.caret};
            }
            return outcome;
        },
        [this](Outcome outcome) {
            if (outcome.runawayAt >= 0)
                reportRunaway(outcome.runawayAt);
            else
                adoptReplaced(std::move(outcome.replaced));
        },
        std::move(runOptions));
}

void FindReplace::adoptReplaced(ReplacedText replaced)
{
    if (!replaced.document)
        return;
    DocumentEditor *editor = m_context.editor();
    editor->setFocus();
    // The caret is set after the new text is in, because its offset counts there: "cat cat" with
    // "horse" for "cat" puts it at 11, past the end of the old text.
    editor->adopt(std::move(replaced.document), DocumentEditor::AsUndoStep);
    editor->select(replaced.caret, 0);
}

} // namespace brevlin
